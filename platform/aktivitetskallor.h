#pragma once

#include "core/aktivitetskalla.h"
#include "platform/riktiga.h"

#include <memory>
#include <vector>

// A source of the desktop's idle information: nothing to start or stop at the window.
class Tomgangskalla : public Aktivitetskalla {
public:
    void startaMus(std::uintptr_t, int) override {}
    void startaTangentbord(std::uintptr_t, int) override {}
    void stoppaMus() override {}
    void stoppaTangentbord() override {}
    Aktivitetssort sort() const override { return Aktivitetssort::Tomgangstid; }
};

// The sources the program can choose among at start.
enum class Kalltyp { Bibliotek, IdleNotify, KdeIdle, Mutter, Skarmslackare };

// The order in which they are tried. The library sees only the input that goes to X windows: in a
// Wayland session, where the user types into Wayland windows too, it is never the source.
std::vector<Kalltyp> kallordning(bool waylandsession);

// Each returns null where the desktop does not offer it.
std::unique_ptr<Aktivitetskalla> skapaWaylandTomgang();
std::unique_ptr<Aktivitetskalla> skapaKdeTomgang();
std::unique_ptr<Aktivitetskalla> skapaMutterTomgang();
std::unique_ptr<Aktivitetskalla> skapaSkarmslackareTomgang();
