#pragma once

#include "core/tjanster.h"

#include <memory>

class QMessageBox;
struct Ruta;

// The real desktop adapters, owned for the life of the program and installed as the seams in force.
// The window factory is the main window's, set separately.
class RiktigaTjanster {
public:
    RiktigaTjanster();
    ~RiktigaTjanster();
    RiktigaTjanster(const RiktigaTjanster&) = delete;
    RiktigaTjanster& operator=(const RiktigaTjanster&) = delete;

private:
    struct Data;
    std::unique_ptr<Data> d_;
};

std::unique_ptr<Klocka> skapaVaggklocka();
std::unique_ptr<Timerfabrik> skapaQtTimerfabrik();
std::unique_ptr<Meddelanden> skapaMeddelanderutor();
// The real box for a Ruta, owned and placed, not yet shown: what the adapter runs.
std::unique_ptr<QMessageBox> byggRuta(const Ruta& ruta);
std::unique_ptr<Ljud> skapaSystemljud();
std::unique_ptr<Webboppnare> skapaSkrivbordsoppnare();
std::unique_ptr<Notisikon> skapaSystemfaltsikon();
// The X11 or Windows activity library; null where there is no X connection.
std::unique_ptr<Aktivitetskalla> skapaAktivitetsbibliotek();
// The activity source this desktop offers, chosen once at start.
std::unique_ptr<Aktivitetskalla> skapaAktivitetskalla();
// What other programs capture, through PipeWire, else PulseAudio, else the camera devices.
std::unique_ptr<Fangstkalla> skapaFangstkalla();
