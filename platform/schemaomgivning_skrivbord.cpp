#include "platform/schemaomgivning_skrivbord.h"

#include "platform/avslut.h"
#include "platform/felrapport.h"
#include "platform/meddelanden.h"
#include "platform/skrivbord.h"

Upptagen Skrivbordsomgivning::upptagen() {
    Skrivbord& s = skrivbord();
    return s.helskarm() ? Upptagen::Helskarm : s.storEj() ? Upptagen::StorEj : Upptagen::Nej;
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
