#pragma once

#include <QtGlobal>
#include <functional>

// The main window opens every other window through this seam. Each call creates the window, shows it
// modally, releases it when it closes and returns then. Once the end of the program has been
// requested, the calls open nothing.
class Fonsterfabrik {
public:
    virtual ~Fonsterfabrik() = default;
    virtual void visaUppstartwizard() = 0;
    virtual void visaSplash() = 0;
    // The pre-warning; with stannakvar it waits for a click, and calls hoppaOver when it gives up.
    virtual void visaBlinkfonster(bool stannakvar, std::function<void()> hoppaOver) = 0;
    // The exercise window for the film in the setting "Nuvarandeovning".
    virtual void visaOvningsfonster() = 0;
    // The micro-pause; sedanTangent tells how many milliseconds ago the user last typed.
    virtual void visaMikropaus(std::function<qint64()> sedanTangent) = 0;
    virtual void visaInstallningar() = 0;
    virtual void visaTipsa() = 0;
    virtual void visaOnline() = 0;
    virtual void visaOm() = 0;
    // The history of the breaks.
    virtual void visaStatistik() = 0;
};
