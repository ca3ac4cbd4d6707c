#pragma once

#include "platform/video/videospelare.h"

#include <QSize>
#include <memory>

// The player on libmpeg2. A decoding thread keeps a few frames ahead, converted at the size they are
// drawn into a few pictures used again and again; the user-interface thread shows them at the
// stream's frame rate in a picture of its own that fills the display area.
class Mpeg2Spelare : public Videospelare {
public:
    Mpeg2Spelare();
    ~Mpeg2Spelare() override;
    Mpeg2Spelare(const Mpeg2Spelare&) = delete;
    Mpeg2Spelare& operator=(const Mpeg2Spelare&) = delete;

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
