#include "app/fonster.h"

#include "platform/modal.h"

// Each window's own unit provides its class; a method stays empty until its window exists.

void RiktigFonsterfabrik::visaUppstartwizard() {}

void RiktigFonsterfabrik::visaSplash() {}

void RiktigFonsterfabrik::visaBlinkfonster(bool stannakvar) {
    Q_UNUSED(stannakvar);
}

void RiktigFonsterfabrik::visaOvningsfonster() {}

void RiktigFonsterfabrik::visaMikropaus() {}

void RiktigFonsterfabrik::visaInstallningar() {}

void RiktigFonsterfabrik::visaTipsa() {}

void RiktigFonsterfabrik::visaOnline() {}

void RiktigFonsterfabrik::visaOm() {}
