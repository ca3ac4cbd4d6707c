#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Small MPEG-1 elementary streams for the player's tests, made with libavcodec's MPEG-1 encoder.
// Frame i is one even grey whose level niva(forsta + i) (0..255 on screen) tells which frame is shown.
namespace testfilm {

struct Val {
    int bredd = 160;
    int hojd = 120;
    int bilder = 25;
    int frekvens = 25; // frames a second
    int forsta = 0;    // the number of the first frame, so that a film can go on where another ends
    // A moving picture (a figure swinging over a drifting pattern) in place of the even greys, for
    // measurements that need a film as costly to decode as a real one.
    bool rorelse = false;
    // An MPEG-2 stream, which may be larger than MPEG-1's 4095 in either direction.
    bool mpeg2 = false;
};

constexpr int niva(int bild) {
    return 10 + 9 * (bild % 27);
}
// The frame whose level is nearest to a grey read off the screen.
int bildAvNiva(int gra);

// The film's bytes; empty when the encoder is missing or fails.
QByteArray koda(const Val& val = {});
// Writes the film; false when the encoder is missing or fails.
bool skriv(const QString& fil, const Val& val = {});

// A film whose picture size changes mid-stream: a sequence of the first size whose one picture is cut
// off halfway (or left out), then a sequence of the second size with `bilder` frames numbered on from
// 1, and the end of the file. The frames of the first sequence count from 0.
struct Storleksbyte {
    bool forstaBild = true;
    int bilder = 0;
    int forstaBredd = 291, forstaHojd = 317;
    int andraBredd = 288, andraHojd = 320;
};
QByteArray storleksbyte(const Storleksbyte& val);

} // namespace testfilm
