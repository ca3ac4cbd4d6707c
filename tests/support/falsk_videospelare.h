#pragma once

#include "platform/video/videospelare.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

// A player that only keeps its state and a log of the calls made to it, in order ("oppna mpeg/3.m1v",
// "spela", "pausa", "ateruppta", "stoppa", "stang"). It opens a file that exists, as the real one opens
// a film; with felVidOppning set it fails every opening.
class FalskVideospelare : public Videospelare {
public:
    void oppna(const QString& fil, QWidget* yta) override;
    void spela() override;
    void pausa() override;
    void ateruppta() override;
    void stoppa() override;
    void stang() override;
    Lage lage() const override { return lage_; }

    bool felVidOppning = false;
    QStringList logg;
    QString fil;           // the file open, empty when closed
    QPointer<QWidget> yta; // the area drawn into

private:
    Lage lage_ = Lage::Stangd;
};
