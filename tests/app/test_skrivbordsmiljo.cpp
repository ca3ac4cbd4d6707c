// The desktops beyond X11 with an XEmbed tray: activity from idle time or none at all, suspends and
// clocks set by hand, a tray that shows the tooltip itself, no tray.
#include "tests/support/programmiljo.h"

#include <optional>

namespace {

constexpr qint64 kMin = 60'000;

QString nedrakning(qint64 ms) {
    const qint64 s = ms / 1000;
    return QStringLiteral("Nästa övning om: %1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

class Skrivbordsmiljo : public Programmiljo {
protected:
    void SetUp() override {
        katalog(5);
        f.fonster.skript["Mikropaus"] = [this] { f.tid.framatSek(10); };
    }
    // The source of the given kind; an idle-time source answers from the last input on the fake clock.
    void kalla(Aktivitetssort sort) {
        f.aktivitet.sorten = sort;
        if (sort == Aktivitetssort::Tomgangstid)
            f.aktivitet.tomgang = [this] {
                return std::optional<qint64>(f.tid.monotonMs() - senasteInmatning_);
            };
    }
    void tangent() {
        senasteInmatning_ = f.tid.monotonMs();
        if (f.aktivitet.sorten == Aktivitetssort::Meddelanden)
            f.aktivitet.tangent();
    }
    void skrivI(double minuter) {
        for (qint64 t = 0; t < static_cast<qint64>(minuter * kMin); t += 10'000) {
            tangent();
            f.tid.framatMs(10'000);
        }
    }
    qint64 tillOvning() { return static_cast<FalskTimer&>(*schema->MainTimer).due() - f.tid.monotonMs(); }
    int antal(const QString& fonster) const { return static_cast<int>(f.fonster.oppnade.count(fonster)); }
    bool sagt(const QString& del) const {
        for (const QString& t : f.meddelanden.texter())
            if (t.contains(del))
                return true;
        return false;
    }

    qint64 senasteInmatning_ = 0;
};

// An hour of typing, a pause and idleness: both kinds of source give the same day; without a source
// the exercise comes by the clock and no micro-pause is offered.
TEST_F(Skrivbordsmiljo, EachKindOfSourceThroughAnHour) {
    struct Fall {
        Aktivitetssort sort;
        int mikropauser;
        int ovningar;
        bool upplysning;
    } const fall[] = {
        {Aktivitetssort::Meddelanden, 1, 0, false},
        {Aktivitetssort::Tomgangstid, 1, 0, false},
        {Aktivitetssort::Ingen, 0, 1, true},
    };
    for (const Fall& c : fall) {
        mf.reset();
        f.fonster.oppnade.clear();
        f.meddelanden.visade.clear();
        kalla(c.sort);
        startaMed({{"timertyp", "1"}});
        skrivI(20);          // a micro-pause after 15 minutes
        f.tid.framatSek(30); // a natural pause
        skrivI(10);          // not intensive long enough for another
        f.tid.framatMin(30); // idle through the exercise's time
        const int s = static_cast<int>(c.sort);
        EXPECT_EQ(antal("Mikropaus"), c.mikropauser) << s;
        EXPECT_EQ(antal("Ovningsfonster"), c.ovningar) << s;
        EXPECT_EQ(sagt(QStringLiteral("efter klockan")), c.upplysning) << s;
    }
}

TEST_F(Skrivbordsmiljo, IdleTimeMovesBothStampsAtTheCheck) {
    kalla(Aktivitetssort::Tomgangstid);
    startaMed();
    f.tid.framatSek(30);
    tangent();
    const double vid = f.tid.nu();
    f.tid.framatSek(40);
    EXPECT_NEAR(schema->mustid, vid, 1e-9);
    EXPECT_NEAR(schema->tangenttid, vid, 1e-9);
    // A source that cannot answer leaves the stamps alone.
    f.aktivitet.tomgang = [] { return std::optional<qint64>(); };
    f.tid.framatSek(8);
    EXPECT_NEAR(schema->tangenttid, vid, 1e-9);
}

TEST_F(Skrivbordsmiljo, WithoutASourceEveryExerciseComesByTheClock) {
    kalla(Aktivitetssort::Ingen);
    QList<qint64> tider;
    f.fonster.skript["Ovningsfonster"] = [&] { tider.append(f.tid.monotonMs()); };
    startaMed({{"timertyp", "1"}});
    f.tid.framatMin(181);
    EXPECT_EQ(tider, (QList<qint64>{45 * kMin, 90 * kMin, 135 * kMin, 180 * kMin}));
    EXPECT_EQ(antal("Mikropaus"), 0);
    EXPECT_EQ(f.meddelanden.texter().count(), 1);
    EXPECT_TRUE(sagt(QStringLiteral("kan inte läsa av tangentbord och mus")));
}

// After a suspend the user was away: no micro-pause at the first key, and after more than 4 minutes
// the exercise interval starts anew in both timer modes, so that the tooltip and the timer agree.
TEST_F(Skrivbordsmiljo, SuspendCountsAsTimeWithoutInput) {
    struct Fall {
        int sekunder;
        bool logind;
        bool timertyp;
        bool nyttIntervall;
    } const fall[] = {
        {3600, true, false, true}, {3600, false, true, true}, {3600, false, false, true},
        {120, true, false, false}, {120, false, true, false}, {240, false, false, false},
        {241, false, false, true},
    };
    for (const Fall& c : fall) {
        mf.reset();
        f.fonster.oppnade.clear();
        startaMed({{"timertyp", c.timertyp ? "1" : "0"}});
        skrivI(14.8);
        const qint64 kvarFore = tillOvning();
        f.tid.hoppaVaggklocka(c.sekunder * 1000LL);
        if (c.logind)
            f.tid.vaknaUpp();
        tangent();
        f.tid.framatSek(10);
        tangent();
        const QString namn =
            QStringLiteral("%1 s logind %2 timertyp %3").arg(c.sekunder).arg(c.logind).arg(c.timertyp);
        EXPECT_EQ(antal("Mikropaus"), 0) << namn.toStdString();
        const qint64 vantat = c.nyttIntervall ? 45 * kMin : kvarFore;
        EXPECT_LE(tillOvning(), vantat - 6'000) << namn.toStdString();
        EXPECT_GE(tillOvning(), vantat - 10'000) << namn.toStdString();
        // The countdown says what the timer will do.
        EXPECT_EQ(mf->nedrakning(f.tid.nu()), nedrakning(tillOvning())) << namn.toStdString();
    }
}

// A clock set by hand, forward, back or across midnight, is a jump like a suspend.
TEST_F(Skrivbordsmiljo, AClockStepRestartsTheCountdownWithTheTimer) {
    struct Fall {
        int tim, min;
        qint64 stegMin;
    } const fall[] = {{10, 0, -60}, {10, 0, 180}, {23, 50, 20}};
    for (const Fall& c : fall) {
        mf.reset();
        f.fonster.oppnade.clear();
        f.tid.sattTid(c.tim, c.min);
        startaMed({{"timertyp", "0"}});
        skrivI(10);
        f.tid.hoppaVaggklocka(c.stegMin * kMin);
        f.tid.framatSek(4);
        EXPECT_EQ(mf->nedrakning(f.tid.nu()), QStringLiteral("Nästa övning om: 00:45:00")) << c.stegMin;
        EXPECT_EQ(tillOvning(), 45 * kMin) << c.stegMin;
        EXPECT_EQ(antal("Ovningsfonster"), 0);
        f.tid.framatMin(45);
        EXPECT_EQ(antal("Ovningsfonster"), 1) << c.stegMin;
    }
}

TEST_F(Skrivbordsmiljo, ATrayThatShowsTheTooltipItselfGetsTheCountdownAtTheCheck) {
    struct Fall {
        bool somObjekt;
        QString efter8s;
    } const fall[] = {{true, QStringLiteral("Nästa övning om: 00:44:52")},
                      {false, QStringLiteral("Rastino")}};
    for (const Fall& c : fall) {
        mf.reset();
        f.notisikon.somObjekt = c.somObjekt;
        startaMed({{"timertyp", "0"}});
        EXPECT_EQ(f.notisikon.meny, mf->PopupMenu1);
        f.tid.framatSek(8);
        EXPECT_EQ(f.notisikon.tips, c.efter8s);
        mf->AvstangdClick();
        EXPECT_EQ(f.notisikon.tips, c.somObjekt ? QStringLiteral("Rastino") : c.efter8s);
    }
}

TEST_F(Skrivbordsmiljo, NoTrayIsToldOnceAfterSomeSeconds) {
    for (const bool systemfalt : {false, true}) {
        mf.reset();
        f.fonster.oppnade.clear();
        f.meddelanden.visade.clear();
        f.notisikon.systemfalt = systemfalt;
        startaMed({{"timertyp", "0"}});
        f.tid.framatSek(9);
        EXPECT_TRUE(f.meddelanden.visade.isEmpty());
        f.tid.framatMin(50);
        EXPECT_EQ(sagt(QStringLiteral("AppIndicator")), !systemfalt);
        EXPECT_EQ(f.meddelanden.visade.count(), systemfalt ? 0 : 1);
        EXPECT_EQ(antal("Ovningsfonster"), 1);
    }
}

} // namespace
