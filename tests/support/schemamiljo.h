#pragma once

#include "core/globalaparametrar.h"
#include "core/schemalaggare.h"
#include "core/textklass.h"
#include "platform/schemaomgivning_skrivbord.h"
#include "tests/support/falska_tjanster.h"
#include "tests/support/falskt_schemasystemfalt.h"
#include "tests/support/tempmiljo.h"

#include <QMap>
#include <gtest/gtest.h>
#include <memory>

// The scheduler on fakes, without a window: a temporary data directory and settings file, simulated
// time, scripted windows and boxes, and a tray that keeps what the scheduler told it.
class Schemamiljo : public ::testing::Test {
protected:
    Schemamiljo();
    ~Schemamiljo() override;

    // Settings as a returning user has them (wizard done, no splash, Aktiverad), changed by `andra`.
    void lagra(const QMap<QString, QString>& andra = {});
    // A catalogue of n selected exercises, each with a film by "Nicke" (number = exercise).
    void katalog(int antal = 3);
    // Reads the settings and starts the scheduler as the program's start-up does: the times, the
    // activity source, the stored mode.
    virtual void starta();
    // Both: the returning user's settings changed by `andra`, then the start.
    void startaMed(const QMap<QString, QString>& andra = {}) {
        lagra(andra);
        starta();
    }
    // The settings file's value, as stored.
    QString lagrat(const QString& namn) const;

    Tempmiljo miljo;
    FalskaTjanster f;
    FalsktSchemasystemfalt falt;
    Skrivbordsomgivning omgivning;
    Schemalaggare* schema = nullptr; // once started

private:
    std::unique_ptr<Schemalaggare> eget_;
};
