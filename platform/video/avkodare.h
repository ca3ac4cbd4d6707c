#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <memory>

// One video stream of a file, decoded frame by frame and converted to pictures of a chosen size.
// Not thread-safe: one thread at a time.
class Avkodare {
public:
    Avkodare();
    ~Avkodare();
    Avkodare(const Avkodare&) = delete;
    Avkodare& operator=(const Avkodare&) = delete;

    // Opens the file's best video stream. Throws Rastfel when the file is missing or unreadable, or
    // holds no video stream that a decoder opens.
    void oppna(const QString& fil);
    // The next frame in display order, converted to storlek (the stream's own size when empty); a
    // null image at the end of the stream. Frames that fail to decode are passed over.
    QImage nasta(QSize storlek = {});

    // Did the frame last returned decode whole, with nothing concealed?
    bool senasteHel() const;
    QSize storlek() const;
    double bildfrekvens() const; // frames a second

private:
    bool taEmot();
    struct Data;
    std::unique_ptr<Data> d_;
};
