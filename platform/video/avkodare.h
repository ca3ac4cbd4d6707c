#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <memory>

// An MPEG-1 (or MPEG-2) video elementary stream, decoded frame by frame with libmpeg2 and converted to
// pictures of a chosen size. Not thread-safe: one thread at a time.
class Avkodare {
public:
    // No video area is ever larger: a film beyond it in either direction is refused at opening, before
    // a frame of it is held in memory.
    static constexpr int kStorstaSida = 4096;

    Avkodare();
    ~Avkodare();
    Avkodare(const Avkodare&) = delete;
    Avkodare& operator=(const Avkodare&) = delete;

    // Opens the stream and reads up to its first picture. Throws Rastfel when the file is missing or
    // unreadable, holds no sequence of a size up to kStorstaSida, or its first picture is not whole.
    void oppna(const QString& fil);
    // Converts the next frame in display order into bild at storlek (the frame's own size when empty);
    // bild's memory is used again when it already has that size and is not shared. False at the end
    // of the stream. A later sequence of another size goes on at its size; a frame is converted only
    // while it belongs to the sequence in force.
    bool nasta(QImage& bild, QSize storlek = {});

    // Did the first picture of the stream come whole: a slice for every row, and ended by the next
    // start code?
    bool senasteHel() const;
    QSize storlek() const;       // of the sequence that holds the first picture
    double bildfrekvens() const; // frames a second

private:
    struct Data;
    std::unique_ptr<Data> d_;
};
