#include "platform/meddelanden.h"

#include "platform/tjanster.h"

#include <QCoreApplication>

namespace ruta {
namespace {

Svar visa(const Ruta& r) {
    Meddelanden* m = tjanster().meddelanden;
    return m ? m->visa(r) : Svar::Nej;
}

} // namespace

bool fraga(const QString& text, QWidget* agare) {
    Ruta r;
    r.rubrik = QStringLiteral("Fråga!");
    r.text = text;
    r.ikon = Ikon::Fraga;
    r.knappar = Knappar::JaNej;
    r.systemmodal = true;
    r.agare = agare;
    return visa(r) == Svar::Ja;
}

void upplysning(const QString& text, QWidget* agare) {
    Ruta r;
    r.rubrik = QCoreApplication::applicationName();
    r.text = text;
    r.agare = agare;
    visa(r);
}

void visa(const QString& rubrik, const QString& text, Ikon ikon, QWidget* agare) {
    Ruta r;
    r.rubrik = rubrik;
    r.text = text;
    r.ikon = ikon;
    r.agare = agare;
    visa(r);
}

void visaOverst(const QString& rubrik, const QString& text, Ikon ikon, QWidget* agare) {
    Ruta r;
    r.rubrik = rubrik;
    r.text = text;
    r.ikon = ikon;
    r.systemmodal = true;
    r.agare = agare;
    visa(r);
}

} // namespace ruta
