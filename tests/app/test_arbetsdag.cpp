// A working day through the scheduler on simulated time. The expected times are worked out by
// hand from the rules: checks every 4 s from the moment the check timer was last switched on, a
// micro-pause at the first check more than 15 minutes into a period of intensive work, left out when
// the exercise falls due less than 30 minutes after the period's start, a series every 45 minutes
// that restarts both counts, natural pauses longer than 20 s, the idle rule over lunch.
#include "tests/support/schemamiljo.h"

#include <functional>

namespace {

enum class Gor { Inget, Tangent, Klick };

QString klockslag(qint64 dygnsMs) {
    const qint64 s = dygnsMs / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

constexpr qint64 tid(int h, int m, int s = 0) {
    return ((h * 60LL + m) * 60 + s) * 1000;
}

class Arbetsdag : public Schemamiljo {
protected:
    void SetUp() override { katalog(14); }

    // Runs the day from `start` until `slut`, the user doing what `dagen` says at each whole second;
    // an exercise takes the user 2 minutes, a micro-pause 10 seconds.
    void kor(qint64 start, qint64 slut, const std::function<Gor(qint64)>& dagen, bool timertyp) {
        lagra({{"timertyp", timertyp ? "1" : "0"}});
        f.tid.sattTid(0, 0);
        f.tid.framatMs(0);
        f.tid.sattTid(static_cast<int>(start / 3'600'000), static_cast<int>(start / 60'000 % 60));
        f.fonster.skript["Ovningsfonster"] = [&] {
            serier.append(klockslag(f.tid.dygnsMs()));
            f.tid.framatSek(120);
        };
        f.fonster.skript["Mikropaus"] = [&] {
            mikropauser.append(klockslag(f.tid.dygnsMs()));
            f.tid.framatSek(10);
        };
        starta();
        const qint64 langd = (slut - start + tid::kMsPerDygn) % tid::kMsPerDygn;
        const qint64 mal = f.tid.monotonMs() + langd;
        while (f.tid.monotonMs() < mal) {
            switch (dagen(f.tid.dygnsMs())) {
            case Gor::Tangent:
                f.aktivitet.tangent();
                break;
            case Gor::Klick:
                f.aktivitet.mus();
                break;
            case Gor::Inget:
                break;
            }
            // Plain moves never count, whatever else happens.
            f.aktivitet.skicka(1025, 512);
            f.tid.framatMs(1000);
        }
    }

    QStringList serier;
    QStringList mikropauser;
};

// 08:00-10:00 typing, 10:00-11:00 clicking only, 11:00-12:00 typing with a 30-second pause at 11:20,
// lunch 12:00-12:50 with no input, then typing until 16:00.
Gor kontorsdag(qint64 t) {
    const qint64 s = t / 1000;
    if (t >= tid(12, 0) && t < tid(12, 50))
        return Gor::Inget;
    if (t >= tid(11, 20) && t <= tid(11, 20, 30))
        return Gor::Inget;
    if (t >= tid(10, 0) && t < tid(11, 0))
        return (s - tid(10, 0) / 1000) % 8 == 0 ? Gor::Klick : Gor::Inget;
    return s % 5 == 0 ? Gor::Tangent : Gor::Inget;
}

TEST_F(Arbetsdag, AdaptingToIdleTime) {
    kor(tid(8, 0), tid(16, 0), kontorsdag, true);
    EXPECT_EQ(mikropauser, (QStringList{"08:15:04", "09:02:04", "09:49:04", "10:36:08", "11:35:36",
                                        "13:05:04", "13:52:04", "14:39:04", "15:26:04"}));
    // Over lunch the idle rule holds the exercise back until 45 minutes after the return.
    EXPECT_EQ(serier, (QStringList{"08:45:00", "09:32:00", "10:19:00", "11:06:00", "11:53:00", "13:35:00",
                                   "14:22:00", "15:09:00", "15:56:00"}));
}

TEST_F(Arbetsdag, ByTheClock) {
    kor(tid(8, 0), tid(16, 0), kontorsdag, false);
    EXPECT_EQ(mikropauser, (QStringList{"08:15:04", "09:02:04", "09:49:04", "10:36:08", "11:35:36",
                                        "13:05:04", "13:44:04", "14:31:04", "15:18:04"}));
    EXPECT_EQ(serier, (QStringList{"08:45:00", "09:32:00", "10:19:00", "11:06:00", "11:53:00", "12:40:00",
                                   "13:27:00", "14:14:00", "15:01:00", "15:48:00"}));
}

TEST_F(Arbetsdag, AcrossMidnight) {
    kor(
        tid(23, 0), tid(1, 0), [](qint64 t) { return (t / 1000) % 5 == 0 ? Gor::Tangent : Gor::Inget; },
        true);
    // The check just after midnight starts the period anew; the exercise before midnight still counts as
    // due "late enough" for the comparison of times of day.
    EXPECT_EQ(mikropauser, (QStringList{"23:15:04", "00:15:04", "00:30:18", "00:49:04"}));
    EXPECT_EQ(serier, (QStringList{"23:45:00", "00:32:00"}));
}

} // namespace
