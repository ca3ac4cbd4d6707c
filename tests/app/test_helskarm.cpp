#include "tests/support/schemamiljo.h"

namespace {

constexpr qint64 kMin = 60'000;

// A break due while the user is busy with a fullscreen window or do-not-disturb waits for the desktop.
class Helskarm : public Vantemiljo {
protected:
    // A fullscreen window or do-not-disturb, as the case under test has it.
    void upptagen(bool pa) { (helskarmFall_ ? f.skrivbord.helskarmsfonster : f.skrivbord.storInte) = pa; }
    bool helskarmFall_ = true;
};

TEST_F(Helskarm, ExerciseWaitsForFullscreenOrDoNotDisturbAndComesAfterTheGrace) {
    for (const bool helskarmsfonster : {true, false}) {
        SCOPED_TRACE(helskarmsfonster ? "fullscreen" : "do not disturb");
        f.fonster.oppnade.clear();
        f.ljud.tider.clear();
        helskarmFall_ = helskarmsfonster;
        startaMed({{"signal", "1"}});
        upptagen(true);
        f.tid.framatMin(45);
        f.tid.framatMin(20);
        // Neither the warning beeps nor the window came; the countdown says what it waits for.
        EXPECT_EQ(antal("Ovningsfonster"), 0);
        EXPECT_EQ(schema->nedrakning(f.tid.nu()),
                  helskarmsfonster ? QStringLiteral("Övningen väntar tills helskärmen stängs")
                                   : QStringLiteral("Övningen väntar tills Stör ej slås av"));
        EXPECT_TRUE(f.ljud.tider.isEmpty());
        EXPECT_FALSE(schema->MainTimer->pa());
        EXPECT_TRUE(schema->MikroCheckTimer->pa());
        EXPECT_TRUE(falt.ovanu);

        // Busy again during the grace: the grace starts anew.
        upptagen(false);
        f.tid.framatSek(20);
        upptagen(true);
        f.tid.framatSek(20);
        EXPECT_EQ(antal("Ovningsfonster"), 0);

        upptagen(false);
        f.tid.framatSek(4);
        // The grace counts down from an exercise that is due.
        EXPECT_EQ(schema->nedrakning(f.tid.nu()), QStringLiteral("Nästa övning om: 00:00:00"));
        const int s = 4 + sekunderTill(QStringLiteral("Ovningsfonster"), 60);
        // Counted from the last check that saw it busy, at most one check interval earlier.
        EXPECT_GE(s, 28);
        EXPECT_LE(s, 32);
        EXPECT_EQ(f.ljud.tider.size(), 3);
        // Afterwards a full interval, as after any series.
        EXPECT_TRUE(schema->MainTimer->pa());
        EXPECT_EQ(static_cast<FalskTimer&>(*schema->MainTimer).due() - f.tid.monotonMs(), 45 * kMin);
    }
}

TEST_F(Helskarm, ExerciseThatWaitedHalfAnHourComesWithItsWarning) {
    startaMed({{"varningsfonster", "1"}});
    f.skrivbord.helskarmsfonster = true;
    f.tid.framatMin(45);
    EXPECT_TRUE(f.fonster.oppnade.isEmpty());
    f.tid.framatMin(29.9);
    EXPECT_TRUE(f.fonster.oppnade.isEmpty());
    f.tid.framatMin(0.2);
    EXPECT_EQ(f.fonster.oppnade, (QStringList{"Blinkfonster", "Ovningsfonster"}));
}

TEST_F(Helskarm, SettingOffOrFreeDesktopBreaksComeAtOnce) {
    struct Fall {
        const char* vanta;
        bool helskarmsfonster;
    } const fall[] = {{"0", true}, {"1", false}};
    for (const Fall& c : fall) {
        f.fonster.oppnade.clear();
        f.skrivbord.fragor = 0;
        startaMed({{"vantahelskarm", c.vanta}});
        f.skrivbord.helskarmsfonster = c.helskarmsfonster;
        // While nothing is due the desktop is never asked.
        f.tid.framatMin(44.9);
        EXPECT_EQ(f.skrivbord.fragor, 0);
        f.tid.framatMin(0.1);
        EXPECT_EQ(antal("Ovningsfonster"), 1) << c.vanta;
    }
}

TEST_F(Helskarm, RestingDuringTheWaitDropsTheBreak) {
    // Watching a film, hands off the keys: the idle rule starts the interval anew.
    startaMed({{"timertyp", "1"}, {"muskontroll", "0"}, {"keykontroll", "0"}});
    f.skrivbord.helskarmsfonster = true;
    skrivI(45 * 60);
    EXPECT_FALSE(schema->MainTimer->pa());
    f.tid.framatMin(5);
    EXPECT_TRUE(schema->MainTimer->pa());
    f.skrivbord.helskarmsfonster = false;
    f.tid.framatMin(1);
    EXPECT_EQ(antal("Ovningsfonster"), 0);
}

TEST_F(Helskarm, MicroPauseWaitsTheSameWay) {
    // The fullscreen window leaves after five minutes, or stays for good.
    for (const bool slutar : {true, false}) {
        f.fonster.oppnade.clear();
        startaMed({{"Intervall", "180"}});
        f.skrivbord.helskarmsfonster = true;
        skrivI(15 * 60 + 10);
        EXPECT_EQ(antal("Mikropaus"), 0);
        if (slutar) {
            skrivI(5 * 60 - 30);
            f.skrivbord.helskarmsfonster = false;
            const int s = sekunderTill(QStringLiteral("Mikropaus"), 60, true);
            EXPECT_GE(s, 28);
            EXPECT_LE(s, 32);
        } else {
            skrivI(29 * 60 + 50);
            EXPECT_EQ(antal("Mikropaus"), 0);
            EXPECT_GT(sekunderTill(QStringLiteral("Mikropaus"), 30, true), 0);
        }
        EXPECT_EQ(antal("Mikropaus"), 1);
        f.skrivbord.helskarmsfonster = false;
    }
}

} // namespace
