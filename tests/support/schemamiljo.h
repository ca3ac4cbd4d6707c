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
    // Keeps typing, a key every 10 seconds, for the given seconds.
    void skrivI(qint64 sekunder) {
        for (qint64 t = 0; t < sekunder; t += 10) {
            f.aktivitet.tangent();
            f.tid.framatSek(10);
        }
    }
    // How often the given window has opened.
    int antal(const QString& fonster) const { return static_cast<int>(f.fonster.oppnade.count(fonster)); }
    // Seconds until the given window opens, moving time on in steps of one second (at most max),
    // typing every 10 seconds with `skriv`; -1 when it does not open.
    int sekunderTill(const QString& fonster, int max, bool skriv = false) {
        const int fore = antal(fonster);
        for (int s = 1; s <= max; ++s) {
            if (skriv && s % 10 == 0)
                f.aktivitet.tangent();
            f.tid.framatSek(1);
            if (antal(fonster) > fore)
                return s;
        }
        return -1;
    }

    Tempmiljo miljo;
    FalskaTjanster f;
    FalsktSchemasystemfalt falt;
    Skrivbordsomgivning omgivning;
    Schemalaggare* schema = nullptr; // once started

private:
    std::unique_ptr<Schemalaggare> eget_;
};

// The waits for a busy user: breaks by the clock, three exercises.
class Vantemiljo : public Schemamiljo {
protected:
    void SetUp() override { katalog(3); }
    void startaMed(const QMap<QString, QString>& andringar = {}) {
        QMap<QString, QString> alla{{"timertyp", "0"}};
        alla.insert(andringar);
        lagra(alla);
        starta();
    }
};
