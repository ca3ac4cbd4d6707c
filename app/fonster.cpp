#include "app/fonster.h"

#include "breaks/Blinkfonster.h"
#include "breaks/Mikropaus.h"
#include "platform/modal.h"

// Each window's own unit provides its class; a method stays empty until its window exists.

void RiktigFonsterfabrik::visaUppstartwizard() {}

void RiktigFonsterfabrik::visaSplash() {}

void RiktigFonsterfabrik::visaBlinkfonster(bool stannakvar) {
    TBlinkform fonster;
    fonster.forbered(stannakvar);
    visaModalt(fonster);
}

void RiktigFonsterfabrik::visaOvningsfonster() {}

void RiktigFonsterfabrik::visaMikropaus() {
    skapaOchVisa<TMikroform>();
}

void RiktigFonsterfabrik::visaInstallningar() {}

void RiktigFonsterfabrik::visaTipsa() {}

void RiktigFonsterfabrik::visaOnline() {}

void RiktigFonsterfabrik::visaOm() {}
