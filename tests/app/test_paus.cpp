/*
 * Drives the scheduler through pauses, postponements and working hours by moving a fake clock, and
 * reads the outcome from its timers, the tray icon, the countdown text and the stored settings.
 * While breaks are held back, MainTimer and MikroCheckTimer are both off and Grindtimer alone
 * waits for the moment that ends it. When that moment comes, the mode from before decides whether
 * the two start again, and then with a full interval. A test that needs another date or time sets
 * it before startaVid, since the start already judges the stored pause and the working hours.
 */
#include "tests/support/schemamiljo.h"

#include "core/klocka.h"

namespace {

constexpr qint64 kMin = 60'000;

// The pause from the tray, the postponement and the working hours, on the fake clock, which starts on
// Monday 14 December 2026 at 08:00.
class Paus : public Schemamiljo {
protected:
    // The catalogue must not be empty: without a film a due exercise shows a notice instead of its
    // window, and ovningar() would stay at 0.
    void SetUp() override { katalog(3); }
    FalskTimer& timer(const std::unique_ptr<Periodtimer>& t) { return static_cast<FalskTimer&>(*t); }
    // Both values are on the monotonic clock, so a jump of the wall clock alone does not change
    // the difference.
    qint64 tillOvning() { return timer(schema->MainTimer).due() - f.tid.monotonMs(); }
    int ovningar() const {
        return static_cast<int>(f.fonster.oppnade.count(QStringLiteral("Ovningsfonster")));
    }
    bool vilar() const { return !schema->MainTimer->pa() && !schema->MikroCheckTimer->pa(); }
    QString tips() const { return schema->nedrakning(schema->nu()); }
    // By the clock, without micro-pauses, so that only the exercises count.
    void startaVid(const QMap<QString, QString>& andra = {}) {
        // The values in andra are inserted last and replace those with the same key, so a test can
        // override these three too.
        QMap<QString, QString> m{{"timertyp", "0"}, {"muskontroll", "0"}, {"keykontroll", "0"}};
        m.insert(andra);
        startaMed(m);
    }
};

// The pause is set at 08:30, when 15 minutes of the interval are left. It ends at 09:00, and those
// 15 minutes are not resumed: the next exercise is due 45 minutes later, at 09:45. In mode "2" the
// timers were off before the pause and stay off after it.
TEST_F(Paus, APauseEndsByItselfAndTheModeBeforeComesBackWithAFullInterval) {
    struct Fall {
        const char* mode;
        int ikon;
        bool timrar;
    } const fall[] = {{"0", 0, true}, {"1", 3, true}, {"2", 1, false}};
    for (const Fall& c : fall) {
        // The fixture lives through all the rows, so the clock and the list of windows are set
        // back; the expected end 09:00 depends on it.
        f.tid.sattTid(8, 0);
        f.fonster.oppnade.clear();
        startaVid({{"Mode", c.mode}});
        f.tid.framatMin(30);
        schema->pausa(arbetstid::Pausval::Halvtimme);
        EXPECT_EQ(falt.ikon, 4);
        EXPECT_TRUE(vilar());
        EXPECT_EQ(lagrat(QStringLiteral("pausatill")), QStringLiteral("2026-12-14T09:00:00"));
        EXPECT_EQ(tips(), QStringLiteral("Pausad till 09:00"));
        EXPECT_EQ(lagrat(QStringLiteral("Mode")), QLatin1String(c.mode)) << "the mode before it is kept";

        // The exercise due at 08:45 does not come; nothing wakes before the pause's end.
        EXPECT_EQ(timer(schema->Grindtimer).due() - f.tid.monotonMs(), 30 * kMin);
        f.tid.framatMin(30);
        EXPECT_EQ(ovningar(), 0) << c.mode;
        EXPECT_FALSE(schema->pausad());
        EXPECT_EQ(falt.ikon, c.ikon);
        EXPECT_EQ(lagrat(QStringLiteral("pausatill")), QString());
        EXPECT_EQ(schema->MainTimer->pa(), c.timrar);
        EXPECT_EQ(schema->MikroCheckTimer->pa(), c.timrar);
        if (c.timrar) {
            EXPECT_EQ(tillOvning(), 45 * kMin);
            f.tid.framatMin(45);
            EXPECT_EQ(ovningar(), 1);
        }
    }
}

// aktivera, fortsatt and avstang each end a pause, while serie leaves it in force. fortsatt goes
// back to the mode that held when the pause was set, here Manuell with icon 3.
TEST_F(Paus, AModeOperationEndsAPauseAndOvaNuStillRunsASeries) {
    startaVid();
    schema->pausa(arbetstid::Pausval::TvaTimmar);
    schema->serie();
    EXPECT_EQ(ovningar(), 1);
    EXPECT_TRUE(vilar()) << "after the series the pause goes on";
    EXPECT_EQ(falt.ikon, 4);

    f.tid.framatMin(10);
    schema->aktivera(true);
    EXPECT_FALSE(schema->pausad());
    EXPECT_EQ(falt.ikon, 3);
    EXPECT_EQ(tillOvning(), 45 * kMin);
    EXPECT_EQ(lagrat(QStringLiteral("pausatill")), QString());

    schema->pausa(arbetstid::Pausval::Timme);
    schema->fortsatt();
    EXPECT_FALSE(schema->pausad());
    EXPECT_EQ(falt.ikon, 3);
    EXPECT_EQ(tillOvning(), 45 * kMin);

    schema->pausa(arbetstid::Pausval::Timme);
    schema->avstang();
    EXPECT_FALSE(schema->pausad());
    // With the pause gone there is nothing left to wait for, and a timer still armed could wake
    // the scheduler in Avstängd.
    EXPECT_FALSE(schema->Grindtimer->pa());
    EXPECT_EQ(falt.ikon, 1);
}

TEST_F(Paus, APauseThatEndsDuringAnExerciseWindowArmsTheTimersOnlyAfterIt) {
    startaVid();
    schema->pausa(arbetstid::Pausval::Halvtimme);
    // Starts as true so that the check below also fails if the window's script never runs.
    bool paUnderFonstret = true;
    f.fonster.skript[QStringLiteral("Ovningsfonster")] = [&] {
        f.tid.framatMin(31);
        paUnderFonstret = schema->MainTimer->pa() || schema->MikroCheckTimer->pa();
    };
    schema->serie();
    EXPECT_FALSE(paUnderFonstret);
    EXPECT_FALSE(schema->pausad());
    EXPECT_EQ(falt.ikon, 0);
    EXPECT_EQ(tillOvning(), 45 * kMin);
    EXPECT_TRUE(schema->MikroCheckTimer->pa());
}

// The rows use mode "2", where the timers are off with or without a pause, so the icon tells them
// apart: 4 for paused, 1 for Avstängd.
TEST_F(Paus, AStoredPauseGoesOnAfterARestartAndOneThatIsOverDoesNot) {
    struct Fall {
        const char* pausatill;
        bool pausad;
    } const fall[] = {
        {"2026-12-14T08:20:00", true},
        {"2026-12-14 08:01", true}, // as typed by hand
        {"2026-12-14T07:59:00", false},
        {"i morgon", false},
    };
    for (const Fall& c : fall) {
        f.tid.sattTid(8, 0);
        startaVid({{"Mode", "2"}, {"pausatill", c.pausatill}});
        EXPECT_EQ(schema->pausad(), c.pausad) << c.pausatill;
        EXPECT_EQ(falt.ikon, c.pausad ? 4 : 1) << c.pausatill;
        EXPECT_TRUE(vilar());
        // An end that has passed or cannot be read is removed from the store at the start, not
        // just ignored.
        EXPECT_EQ(lagrat(QStringLiteral("pausatill")).isEmpty(), !c.pausad) << c.pausatill;
    }
    f.tid.sattTid(8, 0);
    startaVid({{"pausatill", "2026-12-14T08:01:00"}});
    EXPECT_TRUE(vilar());
    f.tid.framatMin(1);
    EXPECT_FALSE(schema->pausad());
    EXPECT_EQ(falt.ikon, 0);
    EXPECT_EQ(tillOvning(), 45 * kMin);
}

TEST_F(Paus, ThePauseEndIsATimeOfDayAcrossASuspendAndAClockStep) {
    startaVid();
    schema->pausa(arbetstid::Pausval::Halvtimme); // until 08:30
    // Woken after the end: it is over at once.
    f.tid.hoppaVaggklocka(60 * kMin);
    f.tid.vaknaUpp();
    EXPECT_FALSE(schema->pausad());
    EXPECT_EQ(tillOvning(), 45 * kMin);

    // A clock set back by ten minutes: the end stays at its time of day, ten minutes later on the timers.
    f.tid.sattTid(8, 0);
    schema->pausa(arbetstid::Pausval::Halvtimme);
    f.tid.hoppaVaggklocka(-10 * kMin);
    f.tid.framatMin(30);
    // The wall clock went from 08:00 to 07:50, so 30 minutes of running time only bring it to
    // 08:20. The last ten reach 08:30.
    EXPECT_TRUE(schema->pausad());
    f.tid.framatMin(10);
    EXPECT_FALSE(schema->pausad());
    EXPECT_EQ(f.tid.dygnsMs(), (8 * 60 + 30) * kMin);
}

TEST_F(Paus, PostponingMovesTheNextExerciseTenMinutesEachTime) {
    startaVid();
    f.tid.framatMin(5);
    schema->skjutUpp();
    // 45 - 5 = 40 minutes were left and ten are added; the second call makes it 60.
    EXPECT_EQ(tillOvning(), 50 * kMin);
    EXPECT_EQ(tips(), QStringLiteral("Nästa övning om: 00:50:00"));
    schema->skjutUpp();
    EXPECT_EQ(tips(), QStringLiteral("Nästa övning om: 01:00:00"));
    // Between Aktiverad and Manuell the postponed countdown runs on.
    schema->aktivera(true);
    EXPECT_EQ(tillOvning(), 60 * kMin);
    f.tid.framatMs(60 * kMin - 1);
    EXPECT_EQ(ovningar(), 0);
    f.tid.framatMs(1);
    EXPECT_EQ(ovningar(), 1);
    EXPECT_EQ(tillOvning(), 45 * kMin) << "the next interval is a full one";
}

TEST_F(Paus, OutsideWorkingHoursNoBreakComesAndTheHoursStartAFullInterval) {
    startaVid({{"arbetstid", "1"}, {"arbetstidman", "09:00-12:00"}});
    EXPECT_TRUE(vilar());
    EXPECT_EQ(tips(), QStringLiteral("Utanför arbetstid, börjar mån 09:00"));
    EXPECT_EQ(timer(schema->Grindtimer).due() - f.tid.monotonMs(), 60 * kMin);
    f.tid.framatMin(60);
    EXPECT_FALSE(vilar());
    EXPECT_EQ(tillOvning(), 45 * kMin);
    // 09:45, 10:30, 11:15; the one due at 12:00 is not cut short: it does not come.
    f.tid.framatMin(3 * 60);
    EXPECT_EQ(ovningar(), 3);
    EXPECT_TRUE(vilar());
    EXPECT_EQ(tips(), QStringLiteral("Utanför arbetstid, börjar tis 08:00"));
    // Tuesday's hours are the factory ones.
    f.tid.framatMin(20 * 60 + 45);
    // 20 hours and 45 minutes after 12:00 is 08:45 on Tuesday, one full interval after the hours
    // start at 08:00.
    EXPECT_EQ(ovningar(), 4);
}

TEST_F(Paus, AFridayEveningWaitsForMondayOnOneTimerAndAClockStepReArmsIt) {
    f.tid.sattDatum(QDate(2026, 12, 18));
    f.tid.sattTid(16, 50);
    startaVid({{"arbetstid", "1"}});
    f.tid.framatMin(10);
    EXPECT_TRUE(vilar());
    // From Friday 17:00 to Monday 08:00: 7 + 24 + 24 + 8 = 63 hours.
    EXPECT_EQ(timer(schema->Grindtimer).due() - f.tid.monotonMs(), 63 * 60 * kMin);
    EXPECT_EQ(tips(), QStringLiteral("Utanför arbetstid, börjar mån 08:00"));
    // Asleep until Monday 08:10.
    f.tid.hoppaVaggklocka((63 * 60 + 10) * kMin);
    f.tid.vaknaUpp();
    EXPECT_FALSE(vilar());
    // The interval counts from the waking at 08:10, not from 08:00 when the hours began.
    EXPECT_EQ(tillOvning(), 45 * kMin);
}

TEST_F(Paus, RestOfTheDayWithWorkingHoursLastsUntilTheirNextStart) {
    f.tid.sattDatum(QDate(2026, 12, 18));
    f.tid.sattTid(10, 0);
    startaVid({{"arbetstid", "1"}});
    schema->pausa(arbetstid::Pausval::RestenAvDagen);
    EXPECT_EQ(lagrat(QStringLiteral("pausatill")), QStringLiteral("2026-12-21T08:00:00"));
    EXPECT_EQ(tips(), QStringLiteral("Pausad till mån 08:00"));
    // At 17:00 the working hours end during the pause; the timer then waits for the pause's end.
    f.tid.framatMin(7 * 60);
    EXPECT_TRUE(schema->pausad());
    // The pause end and the next working hours fall on the same moment, so one wait covers both.
    EXPECT_EQ(timer(schema->Grindtimer).due() - f.tid.monotonMs(), 63 * 60 * kMin);
    f.tid.framatMin(63 * 60);
    EXPECT_FALSE(schema->pausad());
    EXPECT_FALSE(vilar());
    EXPECT_EQ(ovningar(), 0);
}

} // namespace
