/*
 * Tests first the rule that tells a call from other streams, then how the scheduler holds breaks
 * back while a call goes on. A capture is added with borja, which gives the number that sluta
 * later takes to end it. The scheduler asks about captures once a break is due, and the tests read
 * the opened windows, the beeps and the countdown text.
 */
#include "core/samtal.h"
#include "tests/support/schemamiljo.h"

#include <QCoreApplication>

namespace {

constexpr qint64 kMin = 60'000;
// applicationPid is static and needs no application object, so it can be read this early.
const qint64 kEgen = QCoreApplication::applicationPid();

Fangst inspelning(qint64 pid = 4242) {
    return {samtal::kLjud, pid, true};
}

// Our own process id is passed in as 100, so the rows do not depend on the real one. A process id
// of 0, not known, counts as another program.
TEST(Samtalsregel, OnlyAnotherProcessTakingFromASourceIsACall) {
    struct Fall {
        const char* vad;
        Fangst fangst;
        bool samtal;
    } const fall[] = {
        {"microphone", {samtal::kLjud, 4242, true}, true},
        {"camera or screen cast", {samtal::kVideo, 4242, true}, true},
        {"process not told", {samtal::kVideo, 0, true}, true},
        {"our own stream", {samtal::kLjud, 100, true}, false},
        {"monitor or unlinked stream", {samtal::kLjud, 4242, false}, false},
        {"playback", {QStringLiteral("Stream/Output/Audio"), 4242, true}, false},
        {"a source itself", {QStringLiteral("Audio/Source"), 4242, true}, false},
    };
    for (const Fall& c : fall)
        EXPECT_EQ(samtal::pagar({c.fangst}, 100), c.samtal) << c.vad;
    EXPECT_FALSE(samtal::pagar({}, 100));
    // Our own stream does not settle the answer: one capture from another process is enough,
    // wherever it stands in the list.
    EXPECT_TRUE(samtal::pagar({{samtal::kLjud, 100, true}, {samtal::kVideo, 7, true}}, 100));
}

// A break due while another program records, films or receives the screen waits for the call.
class Samtal : public Vantemiljo {};

TEST_F(Samtal, ExerciseWaitsUntilTheLastOfTwoCapturesEndsAndComesAfterTheGrace) {
    startaMed({{"signal", "1"}});
    const int mikrofon = f.fangst.borja(inspelning());
    f.tid.framatMin(45);
    const int kamera = f.fangst.borja({samtal::kVideo, 4343, true});
    f.tid.framatMin(40);
    EXPECT_EQ(antal("Ovningsfonster"), 0);
    // The beeps belong to the exercise that comes, so none may sound at the due time while it is
    // held back.
    EXPECT_TRUE(f.ljud.tider.isEmpty());
    EXPECT_EQ(schema->nedrakning(f.tid.nu()), QStringLiteral("Övningen väntar tills samtalet är slut"));

    // The camera goes on after the microphone ends.
    f.fangst.sluta(mikrofon);
    f.tid.framatMin(5);
    EXPECT_EQ(antal("Ovningsfonster"), 0);

    f.fangst.sluta(kamera);
    const int s = sekunderTill(QStringLiteral("Ovningsfonster"), 60);
    // The grace is about 30 seconds, with two seconds of room either way.
    EXPECT_GE(s, 28);
    EXPECT_LE(s, 32);
    EXPECT_EQ(f.ljud.tider.size(), 3);
    // The wait does not shorten what follows: the new interval is counted from the exercise.
    EXPECT_EQ(static_cast<FalskTimer&>(*schema->MainTimer).due() - f.tid.monotonMs(), 45 * kMin);
}

TEST_F(Samtal, ACallHoldsTheBreakTwoHoursThenItComesWithItsWarning) {
    startaMed({{"varningsfonster", "1"}});
    f.fangst.borja(inspelning());
    f.tid.framatMin(45);
    // Longer than a fullscreen window may hold it.
    f.tid.framatMin(119.9);
    EXPECT_TRUE(f.fonster.oppnade.isEmpty());
    // 119.9 + 0.2 = 120.1 minutes after the due time, so the two-hour limit has just passed.
    f.tid.framatMin(0.2);
    EXPECT_EQ(f.fonster.oppnade, (QStringList{"Blinkfonster", "Ovningsfonster"}));
}

TEST_F(Samtal, FullscreenIsAskedFirstAndACallAfterItLengthensTheWait) {
    startaMed();
    f.skrivbord.helskarmsfonster = true;
    f.fangst.borja(inspelning());
    f.tid.framatMin(45);
    // Fullscreen was reason enough to wait, so the captures were not even asked for.
    EXPECT_EQ(f.fangst.fragor, 0);
    EXPECT_EQ(schema->nedrakning(f.tid.nu()), QStringLiteral("Övningen väntar tills helskärmen stängs"));
    // The window leaves fullscreen, the call goes on: the wait is the call's now.
    f.skrivbord.helskarmsfonster = false;
    f.tid.framatMin(60);
    EXPECT_EQ(antal("Ovningsfonster"), 0);
    EXPECT_EQ(schema->nedrakning(f.tid.nu()), QStringLiteral("Övningen väntar tills samtalet är slut"));
}

TEST_F(Samtal, BreakComesOnTimeWithoutACallThatCounts) {
    struct Fall {
        const char* vad;
        const char* vanta;
        std::optional<Fangst> fangst;
        bool nabar;
    } const fall[] = {
        {"setting off", "0", inspelning(), true},
        {"our own stream", "1", inspelning(kEgen), true},
        {"no sound server", "1", std::nullopt, false},
    };
    for (const Fall& c : fall) {
        SCOPED_TRACE(c.vad);
        f.fonster.oppnade.clear();
        // Captures from the row before were never ended, and both they and the count of questions
        // would carry over.
        f.fangst.pagaende.clear();
        f.fangst.fragor = 0;
        f.fangst.nabar = c.nabar;
        startaMed({{"vantasamtal", c.vanta}});
        if (c.fangst)
            f.fangst.borja(*c.fangst);
        // Nothing is asked while no break is due.
        f.tid.framatMin(44.9);
        EXPECT_EQ(f.fangst.fragor, 0);
        f.tid.framatMin(0.1);
        EXPECT_EQ(antal("Ovningsfonster"), 1);
        // With the setting off the question is not asked at all; otherwise one answer at the due
        // time lets the break come.
        EXPECT_EQ(f.fangst.fragor, *c.vanta == '0' ? 0 : 1);
    }
}

TEST_F(Samtal, MicroPauseWaitsForTheCallToo) {
    // A long interval keeps the exercise out of the way, so what the 20 minutes of typing bring
    // due is the micro-pause.
    startaMed({{"Intervall", "180"}});
    const int samtal = f.fangst.borja(inspelning());
    skrivI(20 * 60);
    EXPECT_EQ(antal("Mikropaus"), 0);
    f.fangst.sluta(samtal);
    sekunderTill(QStringLiteral("Mikropaus"), 40, true);
    EXPECT_EQ(antal("Mikropaus"), 1);
}

} // namespace
