#pragma once

#include <QByteArray>
#include <QImage>
#include <memory>

// An MPEG-1 video elementary stream at 25 frames a second, encoded with libavcodec at fixed
// settings (constant quantiser, one thread, bit-exact), so that the same pictures give the same
// bytes. A keyframe every second lets a player cue any second quickly.
class Mpegkodare {
public:
    // Throws std::runtime_error when the encoder cannot be opened.
    Mpegkodare(int bredd, int hojd);
    ~Mpegkodare();
    Mpegkodare(const Mpegkodare&) = delete;
    Mpegkodare& operator=(const Mpegkodare&) = delete;

    // One frame; the picture has the stream's size.
    void lagg(const QImage& bild);
    // Flushes the encoder and gives the whole stream, ended by a sequence end code.
    QByteArray avsluta();

private:
    void tomma(bool sista);
    struct Data;
    std::unique_ptr<Data> d_;
};

// BT.601 studio-range Y'CbCr 4:2:0 from RGB, as MPEG-1 carries it (integer arithmetic).
void tillYuv420(const QImage& bild, quint8* y, int ySteg, quint8* u, int uSteg, quint8* v, int vSteg);
