/*
 * Imitates a video player as a small state machine without playing anything. Each call is logged
 * before the state is checked, so the log also holds calls that had no effect. Only a successful
 * oppna leaves the closed state; after that the other calls move between stopped, playing and
 * paused until stang.
 */
#include "tests/support/falsk_videospelare.h"

#include "core/rastfel.h"

#include <QFileInfo>

void FalskVideospelare::oppna(const QString& f, QWidget* y) {
    // Closes what was open, as the real one does, without a call of its own in the log.
    lage_ = Lage::Stangd;
    fil.clear();
    yta = nullptr;
    logg.append(QStringLiteral("oppna ") + f);
    // The state was reset above, so a failed opening leaves the player closed even if another film
    // was playing.
    if (felVidOppning || !QFileInfo(f).isFile())
        throw Rastfel(QStringLiteral("Videofilen %1 kan inte spelas upp.").arg(f));
    fil = f;
    yta = y;
    lage_ = Lage::Stoppad;
}

void FalskVideospelare::spela() {
    logg.append(QStringLiteral("spela"));
    if (lage_ != Lage::Stangd)
        lage_ = Lage::Spelar;
}

void FalskVideospelare::pausa() {
    logg.append(QStringLiteral("pausa"));
    if (lage_ == Lage::Spelar)
        lage_ = Lage::Pausad;
    else if (lage_ == Lage::Pausad)
        lage_ = Lage::Spelar;
}

void FalskVideospelare::ateruppta() {
    logg.append(QStringLiteral("ateruppta"));
    if (lage_ != Lage::Stangd)
        lage_ = Lage::Spelar;
}

void FalskVideospelare::stoppa() {
    logg.append(QStringLiteral("stoppa"));
    if (lage_ == Lage::Spelar || lage_ == Lage::Pausad)
        lage_ = Lage::Stoppad;
}

void FalskVideospelare::stang() {
    logg.append(QStringLiteral("stang"));
    lage_ = Lage::Stangd;
    fil.clear();
    yta = nullptr;
}
