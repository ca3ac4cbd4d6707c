#pragma once

#include "platform/video/videospelare.h"

#include <QSize>
#include <memory>

// The player on FFmpeg. A decoding thread keeps a few frames ahead, converted at the film's own size;
// the user-interface thread shows them at the stream's frame rate in a picture of its own that fills
// the display area.
class FfmpegSpelare : public Videospelare {
public:
    FfmpegSpelare();
    ~FfmpegSpelare() override;
    FfmpegSpelare(const FfmpegSpelare&) = delete;
    FfmpegSpelare& operator=(const FfmpegSpelare&) = delete;

    void oppna(const QString& fil, QWidget* yta) override;
    void spela() override;
    void pausa() override;
    void ateruppta() override;
    void stoppa() override;
    void stang() override;
    Lage lage() const override;

    // The number of the frame that the area shows, counted from 0; -1 when none is shown.
    int bildnummer() const;
    // Has the last frame been shown?
    bool vidSlutet() const;
    double bildfrekvens() const;
    QSize videostorlek() const;
    // The most frames held at once: the queue ahead, the one being decoded and the one shown.
    static constexpr int kHogstAntalBilder = 5;

private:
    struct Data;
    std::unique_ptr<Data> d_;
};
