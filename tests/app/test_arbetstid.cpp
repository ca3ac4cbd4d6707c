/*
 * Tables of fixed moments check the rules for working hours: reading their text, telling whether a
 * moment is inside them, finding their next start and their end, and working out when a pause
 * ends. A row writes its moments as wall time, klockan turns them into Stockholm time, and visa
 * turns a result back into the same form, so failures read as plain dates. Schedules are built
 * from a TParametrar through ur. The moment taken as now is passed in, so the outcome does not
 * depend on the day the tests run.
 */
#include "core/arbetstid.h"

#include "core/globalaparametrar.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

using namespace arbetstid;

// Named rather than taken from the machine, whose own zone may differ. The daylight saving rows
// also need a zone that changes its clocks.
const QTimeZone kZon("Europe/Stockholm");

// A wall time in Stockholm: "2026-12-18 17:30" (18 December 2026 is a Friday).
QDateTime klockan(const char* text) {
    QDateTime t = QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm"));
    // setTimeZone keeps the digits and changes only the zone they belong to. toTimeZone would keep
    // the instant instead and shift the digits on a machine in another zone.
    t.setTimeZone(kZon);
    return t;
}

QString visa(const QDateTime& t) {
    // An invalid time would otherwise print as an empty string; the word makes a missing result
    // visible in the tables.
    return t.isValid() ? t.toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QStringLiteral("ingen");
}

// The factory working hours, switched on: Monday to Friday 08:00-17:00.
Arbetstid kontorstid() {
    TParametrar p;
    // Only the switch is set. Days and hours stay at their defaults, so the rows using this also
    // pin those defaults.
    p.arbetstid = true;
    return ur(p);
}

Arbetstid med(const char* dagar, const char* tider) {
    TParametrar p;
    p.arbetstid = true;
    p.arbetsdagar = QString::fromLatin1(dagar);
    // The same text goes into all seven days, so dagar alone decides which days count. Its digits
    // run from Monday to Sunday: "1000000" is Monday only, "0000001" Sunday only.
    for (QString* t : {&p.arbetstidman, &p.arbetstidtis, &p.arbetstidons, &p.arbetstidtor, &p.arbetstidfre,
                       &p.arbetstidlor, &p.arbetstidson})
        *t = QString::fromLatin1(tider);
    return ur(p);
}

TEST(Arbetstid, HoursReadFromTheirText) {
    struct Fall {
        const char* text;
        bool lases;
        const char* fran;
        const char* till;
    } const fall[] = {
        {"08:00-17:00", true, "08:00", "17:00"},
        {"8-17", true, "08:00", "17:00"},
        {" 7.30 \u2013 16:15 ", true, "07:30", "16:15"},
        {"22:00-06:00", true, "22:00", "06:00"},
        {"08:00-24:00", true, "08:00", "00:00"},
        {"25:00-17:00", false, "", ""},
        {"08:00", false, "", ""},
        {"", false, "", ""},
        {"a-b", false, "", ""},
    };
    for (const Fall& c : fall) {
        QTime fran, till;
        // fromUtf8 because one row holds an en dash, which Latin-1 would read as three characters.
        // A refused text makes no demand on what fran and till hold afterwards.
        ASSERT_EQ(lasTider(QString::fromUtf8(c.text), fran, till), c.lases) << c.text;
        if (c.lases) {
            EXPECT_EQ(fran.toString(QStringLiteral("HH:mm")), QLatin1String(c.fran)) << c.text;
            EXPECT_EQ(till.toString(QStringLiteral("HH:mm")), QLatin1String(c.till)) << c.text;
        }
    }
    // QTime has no hour 24, so an end at midnight is held as 00:00 and has to be written back as
    // 24:00.
    EXPECT_EQ(tidtext(QTime(8, 0), QTime(0, 0)), QStringLiteral("08:00-24:00"));
}

// The start is inside and the end outside. With Monday alone at 22:00-06:00, Tuesday 05:59 is
// inside although Tuesday is off, while Monday 05:00 is outside because it would belong to a shift
// begun on Sunday.
TEST(Arbetstid, InsideTheHoursByWeekdayAndTime) {
    struct Fall {
        Arbetstid a;
        const char* nu;
        bool inom;
    } const fall[] = {
        {kontorstid(), "2026-12-14 08:00", true},  // Monday, the first minute
        {kontorstid(), "2026-12-14 07:59", false}, //
        {kontorstid(), "2026-12-14 16:59", true},  //
        {kontorstid(), "2026-12-14 17:00", false}, // the end is outside
        {kontorstid(), "2026-12-19 10:00", false}, // Saturday
        {Arbetstid{}, "2026-12-19 03:00", true},   // without working hours, always
        // A night shift belongs to the day it starts on.
        {med("1000000", "22:00-06:00"), "2026-12-14 23:00", true},
        {med("1000000", "22:00-06:00"), "2026-12-15 05:59", true},
        {med("1000000", "22:00-06:00"), "2026-12-15 06:00", false},
        {med("1000000", "22:00-06:00"), "2026-12-14 05:00", false},
        {med("1111111", "08:00-24:00"), "2026-12-14 23:59", true},
        {med("1111111", "08:00-08:00"), "2026-12-14 08:00", false}, // an empty day
        // An unreadable day has the factory hours.
        {med("1111100", "xx"), "2026-12-14 09:00", true},
    };
    for (const Fall& c : fall)
        EXPECT_EQ(inom(c.a, klockan(c.nu)), c.inom) << c.nu;
}

// The next start lies after now even when now is inside the hours: Monday 12:00 gives Tuesday
// 08:00. With Sunday as the only day, Sunday 09:00 gives the Sunday after, so the search has to
// reach a whole week ahead. Without any day there is no start.
TEST(Arbetstid, NextStartAcrossWeekdaysAndMidnight) {
    struct Fall {
        Arbetstid a;
        const char* nu;
        const char* start;
        const char* slut; // of the hours now, or "ingen"
    } const fall[] = {
        {kontorstid(), "2026-12-14 07:00", "2026-12-14 08:00", "ingen"},
        {kontorstid(), "2026-12-14 12:00", "2026-12-15 08:00", "2026-12-14 17:00"},
        {kontorstid(), "2026-12-18 17:30", "2026-12-21 08:00", "ingen"}, // Friday evening
        {kontorstid(), "2026-12-20 23:59", "2026-12-21 08:00", "ingen"}, // Sunday before midnight
        {med("0000001", "08:00-17:00"), "2026-12-20 09:00", "2026-12-27 08:00", "2026-12-20 17:00"},
        {med("1000000", "22:00-06:00"), "2026-12-15 03:00", "2026-12-21 22:00", "2026-12-15 06:00"},
        {med("0000000", "08:00-17:00"), "2026-12-14 07:00", "ingen", "ingen"},
    };
    for (const Fall& c : fall) {
        EXPECT_EQ(visa(nastaStart(c.a, klockan(c.nu))), QLatin1String(c.start)) << c.nu;
        EXPECT_EQ(visa(slutet(c.a, klockan(c.nu))), QLatin1String(c.slut)) << c.nu;
    }
}

TEST(Arbetstid, WhenAPauseEnds) {
    struct Fall {
        Pausval val;
        Arbetstid a;
        const char* nu;
        const char* slut;
        qint64 minuter; // of real time until then
    } const fall[] = {
        {Pausval::Halvtimme, {}, "2026-12-18 14:00", "2026-12-18 14:30", 30},
        {Pausval::Timme, {}, "2026-12-18 14:00", "2026-12-18 15:00", 60},
        {Pausval::TvaTimmar, {}, "2026-12-18 14:00", "2026-12-18 16:00", 120},
        {Pausval::Halvtimme, {}, "2026-12-18 23:50", "2026-12-19 00:20", 30}, // across midnight
        {Pausval::RestenAvDagen, {}, "2026-12-18 14:00", "2026-12-19 07:00", 17 * 60},
        {Pausval::RestenAvDagen, {}, "2026-12-18 00:30", "2026-12-19 07:00", 30 * 60 + 30},
        // Friday evening with working hours: until Monday's start.
        {Pausval::RestenAvDagen, kontorstid(), "2026-12-18 20:00", "2026-12-21 08:00", 60 * 60},
        {Pausval::RestenAvDagen, kontorstid(), "2026-12-15 10:00", "2026-12-16 08:00", 22 * 60},
        // Working hours on but without a day: 07:00 as without them.
        {Pausval::RestenAvDagen, med("0000000", "08:00-17:00"), "2026-12-18 20:00", "2026-12-19 07:00",
         11 * 60},
        // Daylight saving: the clocks go from 02:00 to 03:00 in the night to 29 March 2026 and back
        // from 03:00 to 02:00 in the night to 25 October.
        {Pausval::Timme, {}, "2026-03-29 01:30", "2026-03-29 03:30", 60},
        {Pausval::RestenAvDagen, {}, "2026-03-28 22:00", "2026-03-29 07:00", 8 * 60},
        {Pausval::RestenAvDagen, kontorstid(), "2026-03-27 17:00", "2026-03-30 08:00", 62 * 60},
        {Pausval::RestenAvDagen, {}, "2026-10-24 22:00", "2026-10-25 07:00", 10 * 60},
    };
    for (const Fall& c : fall) {
        const QDateTime nu = klockan(c.nu);
        const QDateTime slut = pausslut(c.val, nu, c.a);
        EXPECT_EQ(visa(slut), QLatin1String(c.slut)) << c.nu;
        // msecsTo counts real time, which the wall text cannot show. From 22:00 to 07:00 looks
        // like nine hours, but is eight in the March night and ten in the October one.
        EXPECT_EQ(nu.msecsTo(slut), c.minuter * 60'000) << c.nu;
    }
}

TEST(Arbetstid, AStartThatDaylightSavingSkipsComesAtTheSameWallTimeAfterIt) {
    // 02:30 does not exist on this date. Read with the winter offset +01:00 it is 01:30 UTC, which
    // the clocks show as 03:30 once they are at +02:00.
    const QDateTime start = nastaStart(med("0000001", "02:30-17:00"), klockan("2026-03-29 00:00"));
    EXPECT_EQ(visa(start), QStringLiteral("2026-03-29 03:30"));
}

TEST(Arbetstid, StoredPauseEndReadsBack) {
    const QDateTime nu = klockan("2026-12-18 14:00");
    struct Fall {
        const char* text;
        const char* till;
    } const fall[] = {
        {"2026-12-18T14:30:00", "2026-12-18 14:30"},
        {"2026-12-18 14:31", "2026-12-18 14:31"},
        {" 2026-12-18T9:05 ", "2026-12-18 09:05"},
        {"", "ingen"},
        {"14:30", "ingen"},
        {"2026-02-30T10:00", "ingen"},
        {"2026-12-18T25:00", "ingen"},
    };
    for (const Fall& c : fall)
        EXPECT_EQ(visa(lasPausTill(QString::fromLatin1(c.text), nu)), QLatin1String(c.till)) << c.text;
    const QDateTime slut = klockan("2026-12-18 14:30");
    // Comparing QDateTime values compares instants, so the round trip needs the text to be read in
    // the right zone, not just the right digits.
    EXPECT_EQ(lasPausTill(pausTillText(slut), nu), slut);
    EXPECT_EQ(pausTillText({}), QString());
}

// pausadText needs now to choose its form: seen from Friday evening, 07:00 the next morning stands
// without a weekday, while Monday gets one. utanforText has no now to compare with and names the
// weekday in both dated cases; without a start it leaves that part out.
TEST(Arbetstid, TrayTexts) {
    const QDateTime nu = klockan("2026-12-18 20:00");
    EXPECT_EQ(pausadText(klockan("2026-12-18 20:30"), nu), QStringLiteral("Pausad till 20:30"));
    EXPECT_EQ(pausadText(klockan("2026-12-19 07:00"), nu), QStringLiteral("Pausad till 07:00"));
    EXPECT_EQ(pausadText(klockan("2026-12-21 08:00"), nu), QStringLiteral("Pausad till mån 08:00"));
    EXPECT_EQ(utanforText(klockan("2026-12-21 08:00")),
              QStringLiteral("Utanför arbetstid, börjar mån 08:00"));
    EXPECT_EQ(utanforText(klockan("2026-12-20 09:15")),
              QStringLiteral("Utanför arbetstid, börjar sön 09:15"));
    EXPECT_EQ(utanforText({}), QStringLiteral("Utanför arbetstid"));
}

} // namespace
