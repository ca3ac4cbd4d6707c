#pragma once

#include "core/schemalaggare.h"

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
