#pragma once

#include "platform/fonsterfabrik.h"

// The program's windows, each created, shown modally and released by its method.
class RiktigFonsterfabrik : public Fonsterfabrik {
public:
    void visaUppstartwizard() override;
    void visaSplash() override;
    void visaBlinkfonster(bool stannakvar) override;
    void visaOvningsfonster() override;
    void visaMikropaus() override;
    void visaInstallningar() override;
    void visaTipsa() override;
    void visaOnline() override;
    void visaOm() override;
};
