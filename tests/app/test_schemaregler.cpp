/*
 * Checks the pure time rules of namespace schema against tables whose rows sit on a limit and a
 * millisecond beside it. Rows are written in whole milliseconds, and vid turns them into the
 * double time values that tomgang, nedrakning, tidshopp and mikrobeslut take. Those functions get
 * their whole state as arguments, so their rows are independent of each other. Vantan is
 * different: it takes plain milliseconds and remembers earlier calls, so its steps must run in
 * order on one object per case.
 */
#include "core/schemaregler.h"

#include "core/klocka.h"

#include <gtest/gtest.h>

namespace {

using namespace schema;
using tid::kMsPerDygn;

constexpr qint64 kMin = 60'000;

// Moments and lengths both go through this one conversion. The rows stay integers, so a limit such
// as 240 001 ms is written exactly and becomes a double only at the call.
double vid(qint64 ms) {
    return tid::millisekunder(static_cast<double>(ms));
}

// Both rests must exceed 240 000 ms. With 240 001 for the mouse and 240 000 for the keyboard the
// answer is still false, and a mouse that rested an hour does not make up for a key pressed just
// now.
TEST(Schemaregler, IdleNeedsBothInputsRestedStrictlyMoreThanFourMinutes) {
    const qint64 nu = 10 * 3'600'000;
    struct Fall {
        qint64 musvila;
        qint64 tangentvila;
        bool tomgang;
    } const fall[] = {
        {4 * kMin, 4 * kMin, false},        {4 * kMin + 1, 4 * kMin, false}, {4 * kMin, 4 * kMin + 1, false},
        {4 * kMin + 1, 4 * kMin + 1, true}, {60 * kMin, 0, false},           {60 * kMin, 60 * kMin, true},
    };
    for (const Fall& c : fall)
        EXPECT_EQ(tomgang(vid(nu), vid(nu - c.musvila), vid(nu - c.tangentvila)), c.tomgang)
            << c.musvila << " " << c.tangentvila;
}

// The rest is start + langd - nu, cut down to whole seconds and never rounded up: after 999 ms of
// 45 minutes 44:59.001 remains and shows as 00:44:59, after 1 001 ms 44:58.999 shows as 00:44:58.
// In the midnight row 23:50 to 00:10 is 20 minutes gone, which leaves 25. The 65 535 minutes are
// 45 days and 12:15, and the days are dropped.
TEST(Schemaregler, CountdownText) {
    struct Fall {
        qint64 nu;
        qint64 start;
        qint64 langd;
        const char* text;
    } const fall[] = {
        {10 * 3'600'000, 10 * 3'600'000, 45 * kMin, "Nästa övning om: 00:45:00"},
        {10 * 3'600'000 + 999, 10 * 3'600'000, 45 * kMin, "Nästa övning om: 00:44:59"},
        {10 * 3'600'000 + 1'000, 10 * 3'600'000, 45 * kMin, "Nästa övning om: 00:44:59"},
        {10 * 3'600'000 + 1'001, 10 * 3'600'000, 45 * kMin, "Nästa övning om: 00:44:58"},
        {10 * 3'600'000, 10 * 3'600'000, 180 * kMin, "Nästa övning om: 03:00:00"},
        // Overdue: 00:00:00 until the exercise opens.
        {11 * 3'600'000, 10 * 3'600'000, 45 * kMin, "Nästa övning om: 00:00:00"},
        // Across midnight.
        {10 * kMin, kMsPerDygn - 10 * kMin, 45 * kMin, "Nästa övning om: 00:25:00"},
        // A hand-typed 65 535 minutes: only the time-of-day part of the rest.
        {0, 0, 65'535 * kMin, "Nästa övning om: 12:15:00"},
    };
    for (const Fall& c : fall)
        EXPECT_EQ(nedrakning(vid(c.nu), vid(c.start), vid(c.langd)), QString::fromUtf8(c.text)) << c.nu;
}

// The jump is the wall clock's step less the monotonic step, and its sign is kept. The sort goes
// by size alone: up to 4 000 ms is Inget, up to 240 000 ms is Kort, and anything larger is Langt.
// Setting the clock back two hours during a 4 second step gives -7 204 000, which is Langt.
TEST(Schemaregler, TimeJumpAgainstTheMonotonicClock) {
    const qint64 klockan = 10 * 3'600'000;
    struct Fall {
        qint64 forraVagg;
        qint64 vagg;
        qint64 monotontSteg;
        qint64 hopp;
        Hopp sort;
    } const fall[] = {
        {klockan, klockan + 4'000, 4'000, 0, Hopp::Inget},
        {klockan, klockan + 8'000, 4'000, 4'000, Hopp::Inget},
        {klockan, klockan + 8'001, 4'000, 4'001, Hopp::Kort},
        {klockan, klockan - 1, 4'000, -4'001, Hopp::Kort},
        {klockan, klockan + 4'000 + 4 * kMin, 4'000, 4 * kMin, Hopp::Kort},
        {klockan, klockan + 4'001 + 4 * kMin, 4'000, 4 * kMin + 1, Hopp::Langt},
        {klockan, klockan - 2 * 3'600'000, 4'000, -2 * 3'600'000 - 4'000, Hopp::Langt},
        // The short way round midnight: a step of 4 seconds, not of almost a day.
        {kMsPerDygn - 2'000, 2'000, 4'000, 0, Hopp::Inget},
        {2'000, kMsPerDygn - 2'000, 0, -4'000, Hopp::Inget},
        // A suspend of an hour across midnight; the monotonic clock stood still.
        {kMsPerDygn - 30 * kMin, 30 * kMin, 0, 60 * kMin, Hopp::Langt},
    };
    for (const Fall& c : fall) {
        // An arbitrary base: the expected jumps depend only on the step added to it.
        const qint64 monoton = 5'000'000;
        const qint64 hopp = tidshopp(vid(c.forraVagg), vid(c.vagg), monoton, monoton + c.monotontSteg);
        EXPECT_EQ(hopp, c.hopp) << c.forraVagg << " -> " << c.vagg;
        EXPECT_EQ(hoppsort(hopp), c.sort) << hopp;
    }
}

// Dags needs work of more than 900 000 ms and an exercise at least 1 800 000 ms after the
// intensive start. Vila needs a rest of more than 20 000 ms on each watched device, so with both
// watched one busy device is enough to prevent it. The rest of an unwatched device counts for
// nothing.
TEST(Schemaregler, MicroPauseDecision) {
    // A micro-interval of 15 minutes and a sensitivity of 20 seconds; times in milliseconds before now
    // (rests, intensive work) or after the start of the intensive work (the exercise).
    constexpr qint64 kLangtBort = 45 * kMin;
    struct Fall {
        const char* namn;
        bool mus, tangent, aktivitet;
        qint64 musvila, tangentvila, arbete, ovningEfterStart;
        Mikrobeslut beslut;
    } const fall[] = {
        {"due", true, true, true, 0, 0, 15 * kMin + 1, kLangtBort, Mikrobeslut::Dags},
        {"exactly mikrotid is not more", true, true, true, 0, 0, 15 * kMin, kLangtBort, Mikrobeslut::Ejannu},
        {"nothing watched", false, false, true, 0, 0, 15 * kMin + 1, kLangtBort, Mikrobeslut::Ingen},
        {"no readable input", true, true, false, 0, 0, 15 * kMin + 1, kLangtBort, Mikrobeslut::Ingen},
        // The sensitivity is strict: exactly 20 seconds is no rest.
        {"both rested 20 s", true, true, true, 20'000, 20'000, 15 * kMin + 1, kLangtBort, Mikrobeslut::Dags},
        {"both rested 20.001 s", true, true, true, 20'001, 20'001, 0, kLangtBort, Mikrobeslut::Vila},
        {"only the mouse watched, rested 20 s", true, false, true, 20'000, 0, 15 * kMin + 1, kLangtBort,
         Mikrobeslut::Dags},
        {"only the keyboard watched, rested 20 s", false, true, true, 0, 20'000, 15 * kMin + 1, kLangtBort,
         Mikrobeslut::Dags},
        {"only the mouse rested, both watched", true, true, true, 60'000, 0, 15 * kMin + 1, kLangtBort,
         Mikrobeslut::Dags},
        {"the mouse rested, only it watched", true, false, true, 60'000, 0, 0, kLangtBort, Mikrobeslut::Vila},
        {"the keyboard rested, only the mouse watched", true, false, true, 0, 60'000, 15 * kMin + 1,
         kLangtBort, Mikrobeslut::Dags},
        {"the keyboard rested, only it watched", false, true, true, 0, 60'000, 0, kLangtBort,
         Mikrobeslut::Vila},
        // The exercise must come no sooner than two micro-intervals after the intensive start.
        {"exercise exactly two intervals on", true, true, true, 0, 0, 15 * kMin + 1, 30 * kMin,
         Mikrobeslut::Dags},
        {"exercise a millisecond sooner", true, true, true, 0, 0, 15 * kMin + 1, 30 * kMin - 1,
         Mikrobeslut::Ejannu},
    };
    const qint64 nu = 10 * 3'600'000;
    for (const Fall& c : fall) {
        // The intensive work and the exercise interval begin at the same moment here, so
        // ovningstid is directly the distance that is held against two micro-intervals.
        const qint64 start = nu - c.arbete;
        EXPECT_EQ(mikrobeslut({.tangenttid = vid(nu - c.tangentvila),
                               .mustid = vid(nu - c.musvila),
                               .intensivstart = vid(start),
                               .ovningsstart = vid(start),
                               .ovningstid = vid(c.ovningEfterStart),
                               .mikrotid = vid(15 * kMin),
                               .pausgrans = vid(20'000)},
                              vid(nu), {.mus = c.mus, .tangent = c.tangent, .aktivitet = c.aktivitet}),
                  c.beslut)
            << c.namn;
    }
}

// A wait begins at a busy check and lasts until kNad has passed since the latest busy one, so the
// check at 60 s moves the release on. Past kLangst from the first check the break comes even if
// the user is still busy. Across midnight, 23:59:50 to 00:00:10 counts as 20 seconds and is still
// held; at 30 seconds it is released.
TEST(Schemaregler, WaitWhileBusy) {
    // Checks of one due break: the time of day and whether the user is busy; true while held back.
    struct Steg {
        qint64 nu;
        bool upptagen;
        bool haller;
    };
    const qint64 t0 = 10 * 3'600'000;
    struct Fall {
        const char* namn;
        std::vector<Steg> steg;
    } const fall[] = {
        {"not busy: never held", {{t0, false, false}, {t0 + 4'000, false, false}}},
        {"comes kNad after the last busy check",
         {{t0, true, true},
          {t0 + 60'000, true, true},
          {t0 + 64'000, false, true},
          {t0 + 60'000 + Vantan::kNad - 1, false, true},
          {t0 + 60'000 + Vantan::kNad, false, false}}},
        {"at most kLangst",
         {{t0, true, true}, {t0 + Vantan::kLangst, true, true}, {t0 + Vantan::kLangst + 1, true, false}}},
        {"across midnight",
         {{kMsPerDygn - 10'000, true, true}, {10'000, false, true}, {20'000, false, false}}},
        {"a new wait after the release",
         {{t0, true, true}, {t0 + Vantan::kNad, false, false}, {t0 + 40'000, true, true}}},
    };
    for (const Fall& c : fall) {
        // A fresh object for each case, since a wait left over from the case before would hold its
        // first step.
        Vantan v;
        for (const Steg& s : c.steg) {
            EXPECT_EQ(v.haller(s.nu, s.upptagen), s.haller) << c.namn << " at " << s.nu;
            // Read after haller, whose call has just begun, kept or ended the wait.
            EXPECT_EQ(v.pagar(), s.haller) << c.namn << " at " << s.nu;
        }
    }
    Vantan v;
    v.haller(t0, true);
    // Ends the wait at once. Without it the idle check a second later would still be held, as the
    // row at 64 s above shows.
    v.slapp();
    EXPECT_FALSE(v.pagar());
    EXPECT_FALSE(v.haller(t0 + 1'000, false));
}

} // namespace
