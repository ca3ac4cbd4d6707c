#pragma once

#include "core/aktivitetskalla.h"
#include "platform/riktiga.h"

#include <memory>

// A source of the desktop's idle information: nothing to start or stop at the window.
class Tomgangskalla : public Aktivitetskalla {
public:
    void startaMus(std::uintptr_t, int) override {}
    void startaTangentbord(std::uintptr_t, int) override {}
    void stoppaMus() override {}
    void stoppaTangentbord() override {}
    Aktivitetssort sort() const override { return Aktivitetssort::Tomgangstid; }
};

// The sources the program can choose among at start; each returns null where the desktop does not
// offer it.
std::unique_ptr<Aktivitetskalla> skapaWaylandTomgang();
std::unique_ptr<Aktivitetskalla> skapaMutterTomgang();
std::unique_ptr<Aktivitetskalla> skapaSkarmslackareTomgang();
