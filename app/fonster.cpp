/*
 * Builds the program's windows and hands each what it needs: the model pictures, a callback, or
 * the history and the local time fetched at the call. The blink window is put together by hand,
 * since it needs a step between construction and showing; the others go through skapaOchVisa. The
 * pictures are loaded once and shared by the start wizard and the micro-pause.
 */
#include "app/fonster.h"

#include "breaks/Blinkfonster.h"
#include "breaks/Mikropaus.h"
#include "breaks/Ovn1.h"
#include "config/ConfigUnit.h"
#include "config/wizard.h"
#include "core/klocka.h"
#include "core/sokvag.h"
#include "core/tjanster.h"
#include "fonsterkit/komponent.h"
#include "info/Statistik.h"
#include "info/UOnline.h"
#include "info/om_rast.h"
#include "info/splashform.h"
#include "info/tips.h"
#include "platform/modal.h"

#include <QFileInfo>

namespace {

QPixmap laddaModell(const QString& namn) {
    const QString fil = sokvag::hitta(QStringLiteral("modeller\\") + namn + QStringLiteral(".bmp"));
    QPixmap bild;
    if (QFileInfo(fil).isFile())
        bild = komponent::bmp(fil);
    // A missing file and one that cannot be decoded both leave the pixmap null, so either gives a
    // white picture of the usual size.
    if (bild.isNull()) {
        bild = QPixmap(80, 100);
        bild.fill(Qt::white);
    }
    return bild;
}

} // namespace

const QList<QPixmap>& RiktigFonsterfabrik::Modeller() {
    // A failed load still fills its place in the list, so it is not tried again later.
    if (modeller_.isEmpty())
        modeller_ = {laddaModell(QStringLiteral("Nicke")), laddaModell(QStringLiteral("Lotta"))};
    return modeller_;
}

// Each window's own unit provides its class; a method stays empty until its window exists.

void RiktigFonsterfabrik::visaUppstartwizard() {
    skapaOchVisa<TUppstartwizard>(Modeller());
}

void RiktigFonsterfabrik::visaSplash() {
    skapaOchVisa<TSplash>();
}

void RiktigFonsterfabrik::visaBlinkfonster(bool stannakvar, std::function<void()> hoppaOver) {
    TBlinkform fonster(std::move(hoppaOver));
    // Has to come before visaModalt, which shows the window.
    fonster.forbered(stannakvar);
    visaModalt(fonster);
}

void RiktigFonsterfabrik::visaOvningsfonster() {
    skapaOchVisa<TOvningsform>();
}

void RiktigFonsterfabrik::visaMikropaus(std::function<qint64()> sedanTangent) {
    skapaOchVisa<TMikroform>(Mikrounderlag{Modeller(), std::move(sedanTangent)});
}

void RiktigFonsterfabrik::visaInstallningar() {
    skapaOchVisa<TConfigform>();
}

void RiktigFonsterfabrik::visaTipsa() {
    skapaOchVisa<TTipsa>();
}

void RiktigFonsterfabrik::visaOnline() {
    skapaOchVisa<TOnline>();
}

void RiktigFonsterfabrik::visaOm() {
    skapaOchVisa<TOmrast>();
}

void RiktigFonsterfabrik::visaStatistik() {
    skapaOchVisa<TStatistik>(tjanster().historik, tjanster().klocka->lokalNu());
}
