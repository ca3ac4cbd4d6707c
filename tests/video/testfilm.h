#pragma once

#include <QString>
#include <QtGlobal>

// Small MPEG-1 elementary streams for the player's tests, made with libavcodec's MPEG-1 encoder.
// Frame i is one even grey whose level niva(i) (0..255 on screen) tells which frame is shown.
namespace testfilm {

struct Val {
    int bredd = 160;
    int hojd = 120;
    int bilder = 25;
    int frekvens = 25; // frames a second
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

// Writes the film; false when the encoder is missing or fails.
bool skriv(const QString& fil, const Val& val = {});

} // namespace testfilm
