/*
 * Answers the scheduler's questions about the desktop by passing each on to the adapter or helper
 * that knows.
 */
#include "platform/schemaomgivning_skrivbord.h"

#include "core/samtal.h"
#include "core/tjanster.h"

#include "platform/avslut.h"
#include "platform/felrapport.h"
#include "platform/meddelanden.h"
#include "platform/skrivbord.h"

#include <QCoreApplication>

Upptagen Skrivbordsomgivning::upptagen() {
    Skrivbord& s = skrivbord();
    // Fullscreen goes first: when it holds, do-not-disturb, which may have to wait for other
    // programs, is not asked.
    return s.helskarm() ? Upptagen::Helskarm : s.storEj() ? Upptagen::StorEj : Upptagen::Nej;
}

bool Skrivbordsomgivning::samtal() {
    Fangstkalla* kalla = tjanster().fangst;
    if (!kalla)
        return false;
    const std::optional<std::vector<Fangst>> fangster = kalla->fangster();
    // Captures that cannot be read count as no call, so they do not hold up a break.
    return fangster && samtal::pagar(*fangster, QCoreApplication::applicationPid());
}

bool Skrivbordsomgivning::avslutBegart() {
    return avslut::begart();
}

void Skrivbordsomgivning::upplysning(const QString& text) {
    ruta::upplysning(text);
}

void Skrivbordsomgivning::skyddat(const std::function<void()>& handlare) {
    felrapport::skyddat(handlare);
}
