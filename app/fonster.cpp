#include "app/fonster.h"

#include "breaks/Blinkfonster.h"
#include "breaks/Mikropaus.h"
#include "breaks/Ovn1.h"
#include "config/ConfigUnit.h"
#include "config/wizard.h"
#include "info/UOnline.h"
#include "info/om_rast.h"
#include "info/splashform.h"
#include "info/tips.h"
#include "platform/modal.h"

// Each window's own unit provides its class; a method stays empty until its window exists.

void RiktigFonsterfabrik::visaUppstartwizard() {
    skapaOchVisa<TUppstartwizard>();
}

void RiktigFonsterfabrik::visaSplash() {
    skapaOchVisa<TSplash>();
}

void RiktigFonsterfabrik::visaBlinkfonster(bool stannakvar) {
    TBlinkform fonster;
    fonster.forbered(stannakvar);
    visaModalt(fonster);
}

void RiktigFonsterfabrik::visaOvningsfonster() {
    skapaOchVisa<TOvningsform>();
}

void RiktigFonsterfabrik::visaMikropaus() {
    skapaOchVisa<TMikroform>();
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
