/*
 * Packs the arguments of each helper into a Ruta and hands it to the message-box object that
 * tjanster() holds at that moment.
 */
#include "platform/meddelanden.h"

#include "core/tjanster.h"

#include <QCoreApplication>

namespace ruta {
namespace {

Svar visa(const Ruta& r) {
    Meddelanden* m = tjanster().meddelanden;
    // Without such an object nothing is shown, and fraga returns false.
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
    visa(QCoreApplication::applicationName(), text, Ikon::Ingen, agare);
}

void visa(const QString& rubrik, const QString& text, Ikon ikon, QWidget* agare) {
    // The braces build one Ruta in field order, which selects the one-argument visa above.
    visa({rubrik, text, ikon, Knappar::OK, false, agare});
}

void visaOverst(const QString& rubrik, const QString& text, Ikon ikon, QWidget* agare) {
    visa({rubrik, text, ikon, Knappar::OK, true, agare});
}

} // namespace ruta
