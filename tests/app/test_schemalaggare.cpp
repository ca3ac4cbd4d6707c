#include "tests/support/schemamiljo.h"

#include "core/klocka.h"
#include "core/rastfel.h"

namespace {

constexpr qint64 kMin = 60'000;

// The scheduler alone: its tray is the fake that keeps what it was told.
class Schemalaggare : public Schemamiljo {
protected:
    void SetUp() override { katalog(5); }
    FalskTimer& timer(const std::unique_ptr<Periodtimer>& t) { return static_cast<FalskTimer&>(*t); }
    // Milliseconds until the exercise timer fires.
    qint64 tillOvning() { return timer(schema->MainTimer).due() - f.tid.monotonMs(); }
    void tangent() { f.aktivitet.tangent(); }
    void mus() { f.aktivitet.mus(); }
    // A plain move, as the library sends it: the seam never passes it on.
    void rorelse() { f.aktivitet.skicka(1025, 512); }
    // Keeps typing every 10 seconds for the given minutes.
    void skrivI(double minuter) {
        for (qint64 t = 0; t < static_cast<qint64>(minuter * kMin); t += 10'000) {
            tangent();
            f.tid.framatMs(10'000);
        }
    }
};

TEST_F(Schemalaggare, IdleUserGetsNoExerciseAndAFullIntervalAfterwards) {
    startaMed({{"timertyp", "1"}, {"muskontroll", "0"}, {"keykontroll", "0"}});
    f.tid.framatMin(45);
    EXPECT_EQ(antal("Ovningsfonster"), 0);
    EXPECT_TRUE(schema->MainTimer->pa());
    EXPECT_NEAR(schema->ovningsstart, f.tid.nu(), 1e-9);
    // The check restarts the exercise timer every 4 seconds while the user stays idle.
    EXPECT_LE(tillOvning(), 45 * kMin);
    EXPECT_GT(tillOvning(), 45 * kMin - 4'000);
}

TEST_F(Schemalaggare, ByTheClockTheExerciseComesWhateverTheActivity) {
    startaMed({{"timertyp", "0"}});
    f.tid.framatMin(45);
    EXPECT_EQ(antal("Ovningsfonster"), 1);
    EXPECT_EQ(tillOvning(), 45 * kMin);
}

TEST_F(Schemalaggare, ActivityWithinFourMinutesKeepsTheExercise) {
    startaMed({{"timertyp", "1"}, {"muskontroll", "0"}, {"keykontroll", "0"}});
    // A key every 3 minutes 50 seconds: never idle by the rule, which needs more than 4 minutes.
    for (int i = 0; i < 12; ++i) {
        tangent();
        f.tid.framatSek(i < 11 ? 230 : 2700 - 11 * 230 - 1);
    }
    EXPECT_EQ(antal("Ovningsfonster"), 0);
    f.tid.framatSek(1);
    EXPECT_EQ(antal("Ovningsfonster"), 1);
}

TEST_F(Schemalaggare, PlainMouseMovesNeverCountAsActivity) {
    startaMed();
    const double fore = schema->mustid;
    f.tid.framatMin(1);
    rorelse();
    EXPECT_EQ(schema->mustid, fore);
    mus();
    EXPECT_NEAR(schema->mustid, f.tid.nu(), 1e-12);
    f.tid.framatMin(1);
    tangent();
    EXPECT_NEAR(schema->tangenttid, f.tid.nu(), 1e-12);
}

TEST_F(Schemalaggare, ModeOperationsAndTheCountdown) {
    startaMed({{"timertyp", "0"}});
    f.tid.framatMin(10);
    // Between Aktiverad and Manuell the countdown runs on.
    schema->aktivera(true);
    EXPECT_EQ(tillOvning(), 35 * kMin);
    EXPECT_TRUE(lagemanuell);
    EXPECT_EQ(falt.ikon, 3);
    EXPECT_NEAR(schema->intensivstart, f.tid.nu(), 1e-12);
    f.tid.framatMin(5);
    schema->aktivera(false);
    EXPECT_EQ(tillOvning(), 30 * kMin);
    EXPECT_EQ(lagrat("Mode"), "0");
    // Avstängd stops both timers and leaves the times.
    const double start = schema->ovningsstart;
    schema->avstang();
    EXPECT_FALSE(schema->MainTimer->pa());
    EXPECT_FALSE(schema->MikroCheckTimer->pa());
    EXPECT_EQ(falt.ikon, 1);
    EXPECT_EQ(schema->ovningsstart, start);
    EXPECT_EQ(lagrat("Mode"), "2");
    // Leaving it starts a fresh interval.
    f.tid.framatMin(100);
    EXPECT_EQ(antal("Ovningsfonster"), 0);
    schema->aktivera(true);
    EXPECT_EQ(tillOvning(), 45 * kMin);
    EXPECT_NEAR(schema->ovningsstart, f.tid.nu(), 1e-12);
    EXPECT_EQ(lagrat("Mode"), "1");
}

TEST_F(Schemalaggare, SeriesCountsWindowsAndAvbrytEndsIt) {
    struct Fall {
        int antalpergang;
        int avbrytI; // window in which Avbryt is pressed, 0 for none
        int vantat;
    } const fall[] = {{1, 0, 1}, {3, 0, 3}, {3, 2, 2}, {3, 1, 1}, {5, 0, 5}, {0, 0, 1}};
    for (const Fall& c : fall) {
        f.fonster.oppnade.clear();
        startaMed({{"antalpergang", QString::number(c.antalpergang)}, {"timertyp", "0"}});
        int fonster = 0;
        QList<quint16> filmer;
        f.fonster.skript["Ovningsfonster"] = [&] {
            ++fonster;
            filmer.append(Parametrar.Nuvarandeovning);
            EXPECT_FALSE(falt.ovanu);
            EXPECT_FALSE(falt.meny);
            EXPECT_FALSE(schema->MainTimer->pa());
            EXPECT_FALSE(schema->MikroCheckTimer->pa());
            if (fonster == c.avbrytI)
                avbrytserie = true;
        };
        f.tid.framatMin(45);
        EXPECT_EQ(fonster, c.vantat) << c.antalpergang << " " << c.avbrytI;
        EXPECT_EQ(lagrat("Nuvarandeovning").toUShort(), filmer.last());
        EXPECT_TRUE(falt.ovanu);
        EXPECT_EQ(tillOvning(), 45 * kMin);
    }
}

TEST_F(Schemalaggare, PreWarnings) {
    struct Fall {
        const char* namn;
        const char* mode;
        const char* varningsfonster;
        const char* signal;
        bool blink;
        int pip;
    } const fall[] = {
        {"Aktiverad, beeps", "0", "0", "1", false, 3},
        {"Aktiverad, window", "0", "1", "1", true, 0},
        {"Aktiverad, none", "0", "0", "0", false, 0},
        {"Manuell always blinks", "1", "0", "1", true, 0},
    };
    for (const Fall& c : fall) {
        f.fonster.oppnade.clear();
        f.ljud.tider.clear();
        startaMed({{"Mode", c.mode},
                   {"varningsfonster", c.varningsfonster},
                   {"signal", c.signal},
                   {"timertyp", "0"}});
        bool ovanuUnderVarning = true;
        bool ikonloop = false;
        f.fonster.skript["Blinkfonster"] = [&] {
            ovanuUnderVarning = falt.ovanu;
            ikonloop = falt.blinkar;
            EXPECT_TRUE(falt.meny);
            EXPECT_FALSE(schema->MainTimer->pa());
            EXPECT_FALSE(schema->MikroCheckTimer->pa());
        };
        f.tid.framatMin(45);
        const QStringList vantat =
            c.blink ? QStringList{"Blinkfonster", "Ovningsfonster"} : QStringList{"Ovningsfonster"};
        EXPECT_EQ(f.fonster.oppnade, vantat) << c.namn;
        if (c.blink) {
            EXPECT_FALSE(ovanuUnderVarning) << c.namn;
            EXPECT_EQ(f.fonster.senasteStannakvar, QString(c.mode) == "1") << c.namn;
            EXPECT_EQ(ikonloop, QString(c.mode) == "1") << c.namn;
        }
        ASSERT_EQ(f.ljud.tider.size(), c.pip) << c.namn;
        if (c.pip == 3) {
            EXPECT_EQ(f.ljud.tider[1] - f.ljud.tider[0], 400);
            EXPECT_EQ(f.ljud.tider[2] - f.ljud.tider[1], 100);
        }
    }
}

TEST_F(Schemalaggare, ManuellWithoutAClickSkipsTheExercise) {
    startaMed({{"Mode", "1"}, {"timertyp", "0"}});
    f.fonster.skript["Blinkfonster"] = [&] {
        // The window gives up waiting: 60 seconds of blinking.
        f.tid.framatSek(60);
        schema->HoppaOver();
    };
    f.tid.framatMin(45);
    EXPECT_EQ(f.fonster.oppnade, QStringList{"Blinkfonster"});
    EXPECT_FALSE(schema->hoppaover);
    EXPECT_FALSE(falt.blinkar);
    EXPECT_EQ(falt.ikon, 3);
    EXPECT_TRUE(falt.ovanu);
    EXPECT_EQ(tillOvning(), 45 * kMin);
    EXPECT_NEAR(schema->ovningsstart, f.tid.nu(), 1e-12);
}

TEST_F(Schemalaggare, ManuellKeepsBlinkingThroughTheFirstExerciseWindow) {
    startaMed({{"Mode", "1"}, {"timertyp", "0"}, {"antalpergang", "2"}});
    QList<bool> blinkar;
    QList<int> ikon;
    f.fonster.skript["Blinkfonster"] = [&] { f.tid.framatSek(3); };
    f.fonster.skript["Ovningsfonster"] = [&] {
        blinkar.append(falt.blinkar);
        f.tid.framatSek(2);
        ikon.append(falt.ikon);
    };
    f.tid.framatMin(45);
    EXPECT_EQ(blinkar, (QList<bool>{true, false}));
    EXPECT_EQ(falt.ikon, 3);
}

TEST_F(Schemalaggare, OvaNuInAvstangdRunsTheSeriesAndLeavesTheTimersOff) {
    startaMed();
    schema->avstang();
    schema->serie();
    EXPECT_EQ(antal("Ovningsfonster"), 1);
    EXPECT_FALSE(schema->MainTimer->pa());
    EXPECT_FALSE(schema->MikroCheckTimer->pa());
    EXPECT_TRUE(falt.ovanu);
}

TEST_F(Schemalaggare, NoFilmToOfferShowsTheNoticeAndReArms) {
    // In Manuell the series ends as every series does there: no blinking, icon 3.
    for (const char* mode : {"0", "1"}) {
        f.meddelanden.visade.clear();
        katalog(0);
        startaMed({{"timertyp", "0"}, {"Mode", mode}});
        f.tid.framatMin(45);
        EXPECT_EQ(antal("Ovningsfonster"), 0);
        ASSERT_EQ(f.meddelanden.visade.size(), 1);
        EXPECT_EQ(f.meddelanden.visade[0].text,
                  QStringLiteral("Inga övningar kan visas just nu. Välj övningar under Inställningar."));
        EXPECT_EQ(f.meddelanden.visade[0].rubrik, QStringLiteral("Rastino"));
        EXPECT_EQ(tillOvning(), 45 * kMin);
        EXPECT_TRUE(falt.ovanu);
        f.tid.framatSek(3);
        EXPECT_FALSE(falt.blinkar) << mode;
        EXPECT_EQ(falt.ikon, QString(mode) == "1" ? 3 : 0) << mode;
    }
}

TEST_F(Schemalaggare, AnEmptyModelNameChoosesAmongEveryModelAndStaysStored) {
    // What a file without modellnamn reads as: the films are drawn as under "Slumpmässig".
    startaMed({{"timertyp", "0"}, {"modellnamn", ""}});
    schema->serie();
    EXPECT_EQ(antal("Ovningsfonster"), 1);
    EXPECT_TRUE(f.meddelanden.visade.isEmpty());
    f.tid.framatMin(45);
    EXPECT_EQ(antal("Ovningsfonster"), 2);
    // A save at a mode change writes back what was read, not a value of its own.
    schema->aktivera(true);
    EXPECT_EQ(lagrat(QStringLiteral("modellnamn")), QString());
}

TEST_F(Schemalaggare, SettingsDialogRestartsBothIntervalsFromTheSettings) {
    startaMed({{"timertyp", "0"}});
    f.tid.framatMin(30);
    f.fonster.skript["Installningar"] = [&] {
        EXPECT_FALSE(falt.ovanu);
        EXPECT_FALSE(schema->MainTimer->pa());
        Parametrar.intervall = 180;
        Parametrar.mikrointervall = 5;
        Parametrar.mikrokanslighet = 10;
        f.tid.framatMin(20);
    };
    schema->installningar();
    EXPECT_EQ(schema->MainTimer->intervall(), 10'800'000);
    EXPECT_DOUBLE_EQ(schema->ovningstid, 0.125);
    EXPECT_DOUBLE_EQ(schema->mikrotid, 5.0 / 1440);
    EXPECT_DOUBLE_EQ(schema->pausgrans, 10.0 / 86400);
    EXPECT_EQ(tillOvning(), 180 * kMin);
    EXPECT_NEAR(schema->intensivstart, f.tid.nu(), 1e-12);
    EXPECT_TRUE(falt.ovanu);
    EXPECT_EQ(antal("Ovningsfonster"), 0);

    // Unchanged settings restart the intervals too; in Avstängd the timers stay off.
    f.fonster.skript.erase("Installningar");
    f.tid.framatMin(60);
    schema->installningar();
    EXPECT_EQ(tillOvning(), 180 * kMin);
    schema->avstang();
    schema->installningar();
    EXPECT_FALSE(schema->MainTimer->pa());
    EXPECT_FALSE(schema->MikroCheckTimer->pa());
}

TEST_F(Schemalaggare, AnErrorEscapingTheExerciseWindowLeavesTheTimersOff) {
    startaMed({{"antalpergang", "3"}, {"timertyp", "0"}});
    f.fonster.skript["Ovningsfonster"] = [] { throw Rastfel(QStringLiteral("trasig film")); };
    EXPECT_THROW(schema->serie(), Rastfel);
    EXPECT_EQ(antal("Ovningsfonster"), 1);
    EXPECT_FALSE(falt.ovanu);
    EXPECT_FALSE(schema->MainTimer->pa());
    // The window's own release steps did run: the settings were saved with the film.
    EXPECT_EQ(lagrat("Nuvarandeovning").toUShort(), Parametrar.Nuvarandeovning);
    // Through the timer the error reaches the top-level report and the program runs on.
    schema->aktivera(false);
    f.tid.framatMin(45);
    ASSERT_FALSE(f.meddelanden.visade.isEmpty());
    EXPECT_EQ(f.meddelanden.visade.last().text, QStringLiteral("trasig film"));
    EXPECT_EQ(f.meddelanden.visade.last().ikon, Ikon::Fel);
}

// ---- The micro-pause check ----

TEST_F(Schemalaggare, MicroPauseOnlyWhenTheExerciseIsNotDueTooSoon) {
    struct Fall {
        int intervall;
        bool mikropaus;
    } const fall[] = {{20, false}, {29, false}, {30, true}, {45, true}};
    for (const Fall& c : fall) {
        f.fonster.oppnade.clear();
        startaMed({{"Intervall", QString::number(c.intervall)}, {"timertyp", "0"}});
        double oppnad = -1;
        f.fonster.skript["Mikropaus"] = [&] {
            oppnad = f.tid.nu();
            EXPECT_FALSE(schema->MikroCheckTimer->pa());
            EXPECT_FALSE(falt.ovanu);
            EXPECT_TRUE(falt.meny);
            EXPECT_TRUE(schema->MainTimer->pa());
            f.tid.framatSek(60);
        };
        const double start = schema->intensivstart;
        skrivI(std::min(c.intervall, 19) - 0.01);
        EXPECT_EQ(antal("Mikropaus") > 0, c.mikropaus) << c.intervall;
        if (c.mikropaus) {
            // The first check more than 15 minutes after the start: checks run every 4 seconds.
            const double efter = (oppnad - start) * tid::kMsPerDygn;
            EXPECT_GT(efter, 15 * kMin);
            EXPECT_LE(efter, 15 * kMin + 4'000);
            EXPECT_TRUE(schema->MikroCheckTimer->pa());
            EXPECT_TRUE(falt.ovanu);
            EXPECT_NEAR(schema->intensivstart, oppnad + 60.0 / 86'400, 1e-9);
        }
    }
}

TEST_F(Schemalaggare, NaturalPausesByTheWatchedInputs) {
    // Each case: which inputs are watched, what the user does for 16 minutes, whether a micro-pause
    // comes. "klick" is a click every 10 s, "skriv" a key every 10 s, "drag" plain moves only.
    struct Fall {
        const char* mus;
        const char* key;
        const char* gor;
        bool mikropaus;
    } const fall[] = {
        {"1", "1", "klick", true},  {"1", "1", "skriv", true}, {"1", "1", "drag", false},
        {"0", "1", "klick", false}, {"0", "1", "skriv", true}, {"1", "0", "skriv", false},
        {"1", "0", "klick", true},  {"1", "0", "drag", false}, {"0", "0", "skriv", false},
    };
    for (const Fall& c : fall) {
        f.fonster.oppnade.clear();
        startaMed({{"muskontroll", c.mus}, {"keykontroll", c.key}, {"timertyp", "0"}});
        const QString gor = QString::fromLatin1(c.gor);
        for (int s = 0; s < 16 * 60; s += 10) {
            if (gor == "klick")
                mus();
            else if (gor == "skriv")
                tangent();
            else
                rorelse();
            f.tid.framatMs(10'000);
        }
        EXPECT_EQ(antal("Mikropaus") > 0, c.mikropaus) << c.mus << c.key << c.gor;
    }
}

TEST_F(Schemalaggare, IdleRuleAndNaturalPauseNeedStrictlyMore) {
    // The rest of both inputs at the moment of a check: idle after more than 4 minutes, a natural
    // pause after more than "mikrokanslighet" (20 s).
    struct Fall {
        qint64 vila;
        bool tomgang, paus;
    } const fall[] = {{19'999, false, false},
                      {20'000, false, false},
                      {20'001, false, true},
                      {240'000, false, true},
                      {240'001, true, true}};
    startaMed({{"timertyp", "1"}, {"mikrokanslighet", "20"}});
    schema->MikroCheckTimer->sattPa(false);
    for (const Fall& c : fall) {
        tangent();
        mus();
        const double fore = f.tid.nu();
        schema->intensivstart = schema->ovningsstart = fore;
        f.tid.framatMs(c.vila);
        schema->MikroCheckTimerTimer();
        EXPECT_EQ(schema->ovningsstart != fore, c.tomgang) << c.vila;
        EXPECT_EQ(schema->intensivstart != fore, c.paus) << c.vila;
    }
}

TEST_F(Schemalaggare, IdleRuleAndNaturalPauseCountFromTheLastKeyUnderAReportEveryTwoSeconds) {
    // Steady typing stops 100 ms after a notification: the library tells of the last key only in its
    // next one, 1.9 s later, with its age, and the rules count the rest from the key itself.
    struct Fall {
        qint64 vila;
        bool tomgang, paus;
    } const fall[] = {
        {9'900, false, false}, {10'100, false, true}, {239'900, false, true}, {240'100, true, true}};
    startaMed({{"timertyp", "1"}, {"mikrokanslighet", "10"}, {"muskontroll", "0"}});
    schema->MikroCheckTimer->sattPa(false);
    for (const Fall& c : fall) {
        Stadiginmatning skrivare(f, Inmatning::Tangent);
        skrivare.mata(4'200);
        const double fore = f.tid.nu();
        schema->intensivstart = schema->ovningsstart = fore;
        schema->mustid = fore - tid::minuter(10);
        skrivare.vila(c.vila - 100);
        schema->MikroCheckTimerTimer();
        EXPECT_EQ(schema->ovningsstart != fore, c.tomgang) << c.vila;
        EXPECT_EQ(schema->intensivstart != fore, c.paus) << c.vila;
    }
}

TEST_F(Schemalaggare, APauseLongerThanTheSensitivityStartsTheCountAgain) {
    startaMed({{"timertyp", "0"}, {"mikrokanslighet", "20"}});
    skrivI(10);
    // 24 seconds without input: the first check after 20 seconds resets.
    f.tid.framatSek(24);
    skrivI(10);
    EXPECT_EQ(antal("Mikropaus"), 0);
    skrivI(5.2);
    EXPECT_EQ(antal("Mikropaus"), 1);
}

TEST_F(Schemalaggare, MidnightStartsTheCountAnew) {
    lagra({{"timertyp", "0"}});
    f.tid.sattTid(23, 55);
    starta();
    skrivI(4.5);
    EXPECT_GT(schema->intensivstart, 0.99);
    tangent();
    f.tid.framatSek(40);
    EXPECT_LT(schema->intensivstart, 0.01);
    EXPECT_NEAR(schema->tangenttid, schema->intensivstart, 1e-12);
}

TEST_F(Schemalaggare, IntervalTable) {
    // A stored 0 (missing, empty, unreadable) is the factory value; every other value, a hand-edited
    // 1 or a 65 535 from "-1", is used as stored, in 64 bits. The store keeps what it held.
    struct Fall {
        const char* intervall;
        qint64 ms;
        const char* lagrat;
    } const fall[] = {{"5", 300'000, "5"},           {"45", 2'700'000, "45"}, {"180", 10'800'000, "180"},
                      {"0", 2'700'000, "0"},         {"", 2'700'000, "0"},    {"1", 60'000, "1"},
                      {"-1", 3'932'100'000, "65535"}};
    for (const Fall& c : fall) {
        f.fonster.oppnade.clear();
        startaMed({{"Intervall", c.intervall}, {"timertyp", "0"}});
        EXPECT_EQ(schema->MainTimer->intervall(), c.ms) << c.intervall;
        EXPECT_DOUBLE_EQ(schema->ovningstid, tid::millisekunder(c.ms)) << c.intervall;
        EXPECT_EQ(lagrat("Intervall"), QLatin1String(c.lagrat));
        f.tid.framatMs(c.ms - 1);
        EXPECT_EQ(antal("Ovningsfonster"), 0) << c.intervall;
        f.tid.framatMs(1);
        EXPECT_EQ(antal("Ovningsfonster"), 1) << c.intervall;
    }
}

TEST_F(Schemalaggare, StoredZeroMicroValuesAreTheFactoryValues) {
    struct Fall {
        const char* mikrointervall;
        const char* mikrokanslighet;
        double mikrotid, pausgrans; // minutes, seconds
    } const fall[] = {{"0", "0", 15, 20}, {"1", "1", 1, 1}, {"", "abc", 15, 20}, {"30", "60", 30, 60}};
    for (const Fall& c : fall) {
        startaMed({{"mikrointervall", c.mikrointervall}, {"mikrokanslighet", c.mikrokanslighet}});
        EXPECT_DOUBLE_EQ(schema->mikrotid, c.mikrotid / 1440) << c.mikrointervall;
        EXPECT_DOUBLE_EQ(schema->pausgrans, c.pausgrans / 86'400) << c.mikrokanslighet;
        schema->installningar();
        EXPECT_DOUBLE_EQ(schema->mikrotid, c.mikrotid / 1440) << c.mikrointervall;
        EXPECT_DOUBLE_EQ(schema->pausgrans, c.pausgrans / 86'400) << c.mikrokanslighet;
    }
    // With both 0 no micro-pause window opens every few seconds while the user types.
    skrivI(14.9);
    EXPECT_EQ(antal("Mikropaus"), 0);
}

} // namespace
