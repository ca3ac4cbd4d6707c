#pragma once

#include "core/schemalaggare.h"
#include "platform/avslut.h"
#include "platform/felrapport.h"
#include "platform/meddelanden.h"
#include "platform/skrivbord.h"

#include <QStringList>

// The tray as the scheduler tells it, for a scheduler without its window: the icon, the blinking and
// the menu as last set.
class FalsktSchemasystemfalt : public Schemasystemfalt {
public:
    void sattIkon(int index) override { ikon = index; }
    void blinka(bool pa) override { blinkar = pa; }
    void uppdateraTips(double) override { ++tips; }
    void MenyAv() override { meny = ovanu = false; }
    void MenyPa() override { meny = ovanu = true; }
    void sattOvanu(bool pa) override { ovanu = pa; }

    int ikon = -1;
    bool blinkar = false;
    bool meny = true; // Installningar, Tips, RastOnline, Om
    bool ovanu = true;
    int tips = 0;
};

// The desktop around the scheduler through the seams in force, as the main window answers it.
class FalskSchemaomgivning : public Schemaomgivning {
public:
    Upptagen upptagen() override {
        return skrivbord().helskarm() ? Upptagen::Helskarm
               : skrivbord().storEj() ? Upptagen::StorEj
                                      : Upptagen::Nej;
    }
    bool avslutBegart() override { return avslut::begart(); }
    void upplysning(const QString& text) override { ruta::upplysning(text); }
    void skyddat(const std::function<void()>& handlare) override { felrapport::skyddat(handlare); }
};
