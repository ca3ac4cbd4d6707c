/*
 * The history is checked in three steps. First the recorder stands alone, with a clock the test
 * sets and a store in memory, to see which rows its calls write. Then hand-built events go through
 * the daily and weekly totals, today's line and the CSV text. Last the scheduler gets a recorder
 * and runs on the fake clock, so that series, pauses, mode changes and waits must produce their
 * rows by themselves. Rows gather in lager.handelser, which tests clear before the stretch they
 * count.
 */
#include "core/historik.h"
#include "tests/support/falskt_historiklager.h"
#include "tests/support/schemamiljo.h"
#include "tests/support/skrivare.h"

#include <QTimeZone>

namespace {

using historik::Handelse;
using historik::Slag;

const QTimeZone kSthlm("Europe/Stockholm");

QDateTime sthlm(int ar, int man, int dag, int tim, int min, int sek = 0) {
    return QDateTime(QDate(ar, man, dag), QTime(tim, min, sek), kSthlm);
}

// The recorder on a clock of its own in Stockholm's time, which the test sets.
class Inspelning : public ::testing::Test {
protected:
    // The recorder asks for the time through a function that reads this field, so assigning to it
    // moves the recorder's clock.
    QDateTime nu = sthlm(2026, 12, 14, 9, 0);
    FalsktHistoriklager lager;
    // Holds this and the address of lager, so both nu and lager are declared before it and outlive
    // it.
    historik::Inspelare inspelare{[this] { return nu; }, &lager};
};

TEST_F(Inspelning, EveryKindOfEventLandsWithItsFields) {
    inspelare.serie(QStringLiteral("ovanu"));
    inspelare.ovning(7, QStringLiteral("Lotta"), historik::kKlar);
    inspelare.mikropaus(true);
    inspelare.mikropaus(false);
    // Waits are given in milliseconds and stored in whole seconds, rounded to the nearest: 95'400
    // becomes 95 and 61'600 becomes 62. Pauses are given in seconds already, and a length of 0 is
    // recorded as the end of a pause.
    inspelare.vantan(QStringLiteral("samtal"), 95'400);
    inspelare.mikrovantan(QStringLiteral("helskarm"), 61'600);
    inspelare.paus(1800);
    inspelare.paus(0);
    inspelare.lage(QStringLiteral("manuell"));
    const std::vector<Handelse> vantat = {
        {nu, Slag::Serie, "ovanu", 0, {}, 0},
        {nu, Slag::Ovning, "klar", 7, "Lotta", 0},
        {nu, Slag::Mikropaus, "anvandare", 0, {}, 0},
        {nu, Slag::Mikropaus, "timer", 0, {}, 0},
        {nu, Slag::Vantan, "samtal", 0, {}, 95},
        {nu, Slag::Mikrovantan, "helskarm", 0, {}, 62},
        {nu, Slag::Paus, "", 0, {}, 1800},
        {nu, Slag::Paus, "slut", 0, {}, 0},
        {nu, Slag::Lage, "manuell", 0, {}, 0},
    };
    EXPECT_EQ(lager.handelser, vantat);
}

// Each input marks its minute, and the hour's count is written when input falls in another hour or
// when skrivTimmen is called. For these rows langd is a number of minutes. A later write holds
// only the minutes added since the one before, so the rows of one hour can be summed.
TEST_F(Inspelning, ActiveMinutesAreCountedPerLocalHour) {
    struct Fall {
        const char* namn;
        std::vector<QDateTime> inmatning; // an invalid time: the hour under way is written there
        std::vector<std::pair<QDateTime, qint64>> timmar; // written before the end, then at the end
    };
    const Fall fall[] = {
        {"the same minute counts once",
         {sthlm(2026, 12, 14, 9, 5, 1), sthlm(2026, 12, 14, 9, 5, 40), sthlm(2026, 12, 14, 9, 59, 59)},
         {{sthlm(2026, 12, 14, 9, 0), 2}}},
        // The window opens at 10:05:20 and writes the hour so far; the hour goes on.
        {"a minute on both sides of a write counts once",
         {sthlm(2026, 12, 14, 10, 5, 1),
          {},
          sthlm(2026, 12, 14, 10, 5, 40),
          sthlm(2026, 12, 14, 10, 7),
          {},
          {}},
         {{sthlm(2026, 12, 14, 10, 0), 1}, {sthlm(2026, 12, 14, 10, 0), 1}}},
        {"midnight starts a new hour and a new day",
         {sthlm(2026, 12, 14, 23, 59), sthlm(2026, 12, 15, 0, 0, 3)},
         {{sthlm(2026, 12, 14, 23, 0), 1}, {sthlm(2026, 12, 15, 0, 0), 1}}},
        // 29 March 2026: 02:00 becomes 03:00.
        {"the spring night has no hour 02",
         {sthlm(2026, 3, 29, 1, 59), sthlm(2026, 3, 29, 3, 0)},
         {{sthlm(2026, 3, 29, 1, 0), 1}, {sthlm(2026, 3, 29, 3, 0), 1}}},
        // 25 October 2026: 03:00 becomes 02:00 again; the two hours 02 are two rows.
        {"the autumn night has hour 02 twice",
         {QDateTime::fromSecsSinceEpoch(1792886400 - 1800, kSthlm),  // 02:30 +02:00
          QDateTime::fromSecsSinceEpoch(1792886400 + 1800, kSthlm)}, // 02:30 +01:00
         {{QDateTime::fromSecsSinceEpoch(1792886400 - 3600, kSthlm), 1},
          {QDateTime::fromSecsSinceEpoch(1792886400, kSthlm), 1}}},
    };
    for (const Fall& c : fall) {
        // One recorder and store serve the whole table, so the rows of the previous case must go.
        lager.handelser.clear();
        for (const QDateTime& t : c.inmatning) {
            if (t.isValid())
                inspelare.aktiv(t);
            else
                inspelare.skrivTimmen();
        }
        // The last hour is still under way and would otherwise be missing. Where the case has just
        // written it, this must add no empty row.
        inspelare.skrivTimmen();
        ASSERT_EQ(lager.handelser.size(), c.timmar.size()) << c.namn;
        for (size_t i = 0; i < c.timmar.size(); ++i) {
            EXPECT_EQ(lager.handelser[i].slag, Slag::Aktiv) << c.namn;
            EXPECT_EQ(lager.handelser[i].tid, c.timmar[i].first) << c.namn << " " << i;
            // Equal QDateTime values are only the same instant; the offset is compared separately
            // so that the row also keeps its local time.
            EXPECT_EQ(lager.handelser[i].tid.offsetFromUtc(), c.timmar[i].first.offsetFromUtc()) << c.namn;
            EXPECT_EQ(lager.handelser[i].langd, c.timmar[i].second) << c.namn;
        }
    }
}

// The limit is a date and not 365 times 24 hours back from now: at 09:00 on 14 December 2026 an
// event from 00:00 on 14 December 2025 stays, and the one a second older goes.
TEST_F(Inspelning, StartUpPrunesWhatIsOlderThan365LocalDays) {
    nu = sthlm(2026, 12, 14, 9, 0);
    for (const QDateTime& t :
         {sthlm(2025, 12, 13, 23, 59, 59), sthlm(2025, 12, 14, 0, 0), sthlm(2026, 6, 1, 12, 0)})
        lager.skriv({t, Slag::Serie, "timer", 0, {}, 0});
    inspelare.rensa();
    ASSERT_EQ(lager.handelser.size(), 2u);
    EXPECT_EQ(lager.handelser[0].tid, sthlm(2025, 12, 14, 0, 0));
}

// The exercise number and model are fixed, as the totals look only at time and outcome; they show
// up again in the CSV test.
Handelse ovning(const QDateTime& t, const char* utfall) {
    return {t, Slag::Ovning, QString::fromLatin1(utfall), 3, QStringLiteral("Nicke"), 0};
}

TEST(Historiksumma, EventsCountOnTheirLocalDateAndWeek) {
    const std::vector<Handelse> h = {
        ovning(sthlm(2026, 3, 28, 23, 59), "klar"),
        // The short night: 23 hours, and the event just before midnight belongs to it.
        ovning(sthlm(2026, 3, 29, 0, 0), "klar"),
        ovning(sthlm(2026, 3, 29, 23, 59, 59), "uppskjuten"),
        ovning(sthlm(2026, 3, 30, 0, 0), "avbruten"),
        ovning(sthlm(2026, 3, 30, 8, 0), "stangd"),
        ovning(sthlm(2026, 3, 30, 9, 0), "hoppadover"),
        {sthlm(2026, 3, 30, 9, 0), Slag::Mikropaus, "timer", 0, {}, 0},
        {sthlm(2026, 3, 30, 10, 0), Slag::Aktiv, {}, 0, {}, 40},
        {sthlm(2026, 3, 30, 11, 0), Slag::Aktiv, {}, 0, {}, 60},
    };
    // The given date is the last day and the result runs from the oldest, so d[0] is 28 March and
    // d[2] is 30 March.
    const std::vector<historik::Summa> d = historik::perDag(h, QDate(2026, 3, 30), 3);
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0].fran, QDate(2026, 3, 28));
    EXPECT_EQ(d[0].gjorda, 1);
    EXPECT_EQ(d[1].gjorda, 1);
    EXPECT_EQ(d[1].uppskjutna, 1);
    // Three outcomes land in the same total: avbruten, stangd and hoppadover. Each of them also
    // counts as an exercise.
    EXPECT_EQ(d[2].avbrutna, 3);
    EXPECT_EQ(d[2].ovningar, 3);
    EXPECT_EQ(d[2].mikropauser, 1);
    // Active minutes are added over the day's hours, 40 and 60.
    EXPECT_EQ(d[2].aktivMinuter, 100);

    // Monday 30 March begins a week; the 28th and 29th are the week before.
    const std::vector<historik::Summa> v = historik::perVecka(h, QDate(2026, 4, 2), 2);
    // 2 April 2026 is a Thursday, so its week starts on Monday 30 March and the week before on 23
    // March. That earlier week gets one exercise from the 28th and two from the 29th.
    EXPECT_EQ(v[0].fran, QDate(2026, 3, 23));
    EXPECT_EQ(v[0].ovningar, 3);
    EXPECT_EQ(v[1].fran, QDate(2026, 3, 30));
    EXPECT_EQ(v[1].ovningar, 3);
}

// 340 minutes become 5 h 40 min, while 7 minutes stand without hours. The postponed part is left
// out at zero, and one postponed exercise or one micro-pause takes the singular form.
TEST(Historiksumma, TodaysLine) {
    struct Fall {
        historik::Summa s;
        const char* text;
    } const fall[] = {
        {{.fran = {}, .gjorda = 3, .uppskjutna = 1, .ovningar = 4, .mikropauser = 5, .aktivMinuter = 340},
         "Idag: 3 av 4 övningar gjorda, 1 uppskjuten · 5 mikropauser · 5 h 40 min aktiv"},
        {{.fran = {}, .gjorda = 0, .uppskjutna = 2, .ovningar = 2, .mikropauser = 1, .aktivMinuter = 7},
         "Idag: 0 av 2 övningar gjorda, 2 uppskjutna · 1 mikropaus · 7 min aktiv"},
        {{}, "Idag: 0 av 0 övningar gjorda · 0 mikropauser · 0 min aktiv"},
    };
    for (const Fall& c : fall)
        EXPECT_EQ(historik::idagText(c.s), QString::fromUtf8(c.text));
}

// A field is quoted when it holds a comma or a quote, and quotes inside it are doubled. Events
// without an exercise leave ovning and modell empty, but a zero langd is written out. Times keep
// the offset of their own event, also one of half an hour, and UTC is written as +00:00.
TEST(Historiksumma, CsvHasAHeaderIsoTimesWithOffsetsAndQuotedFields) {
    const std::vector<Handelse> h = {
        ovning(sthlm(2026, 12, 14, 9, 5, 7), "klar"),
        {sthlm(2026, 7, 1, 12, 0), Slag::Ovning, "klar", 2, QStringLiteral("Åsa, \"den andra\""), 0},
        {sthlm(2026, 7, 1, 13, 0), Slag::Vantan, "helskarm", 0, {}, 61},
        {QDateTime(QDate(2026, 7, 1), QTime(11, 0), Qt::UTC), Slag::Lage, "avstangd", 0, {}, 0},
        {QDateTime(QDate(2026, 7, 1), QTime(6, 0), QTimeZone("America/St_Johns")), Slag::Paus, {}, 0, {}, 60},
    };
    EXPECT_EQ(QString::fromUtf8(historik::csv(h)),
              QStringLiteral("tid,slag,detalj,ovning,modell,langd\r\n"
                             "2026-12-14T09:05:07+01:00,ovning,klar,3,Nicke,0\r\n"
                             "2026-07-01T12:00:00+02:00,ovning,klar,2,\"Åsa, \"\"den andra\"\"\",0\r\n"
                             "2026-07-01T13:00:00+02:00,vantan,helskarm,,,61\r\n"
                             "2026-07-01T11:00:00+00:00,lage,avstangd,,,0\r\n"
                             "2026-07-01T06:00:00-02:30,paus,,,,60\r\n"));
}

// The scheduler tells the recorder what happens, on the fake clock.
class Schemahistorik : public Schemamiljo {
protected:
    void SetUp() override { katalog(3); }
    // The base start comes first, and the recorder is then attached to the schema that stands
    // after it.
    void starta() override {
        Schemamiljo::starta();
        schema->inspelare = &inspelare;
    }
    // Active rows are left out because they follow the input and the hours, and would otherwise
    // turn up in the middle of the sequences compared here.
    std::vector<std::pair<Slag, QString>> slag() const {
        std::vector<std::pair<Slag, QString>> ut;
        for (const Handelse& h : lager.handelser)
            if (h.slag != Slag::Aktiv)
                ut.emplace_back(h.slag, h.detalj);
        return ut;
    }
    FalsktHistoriklager lager;
    // Leaves the fullscreen window in place when it returns; the caller decides when it closes.
    // skrivI counts in seconds.
    void skrivIHelskarm(int minuter) {
        f.skrivbord.helskarmsfonster = true;
        skrivI(minuter * 60);
    }
    historik::Inspelare inspelare{[this] { return f.tid.lokalNu(); }, &lager};
};

TEST_F(Schemahistorik, ASeriesRecordsHowItCameAndEachWindowsOutcome) {
    startaMed({{"antalpergang", "3"}, {"timertyp", "0"}, {"muskontroll", "0"}, {"keykontroll", "0"}});
    // One outcome for each of the three windows, in the order they open.
    const QString utfall[] = {historik::kKlar, historik::kUppskjuten, historik::kAvbruten};
    int i = 0;
    f.fonster.skript[QStringLiteral("Ovningsfonster")] = [&] {
        // The outcome reaches the recorder through this shared variable, not through a return
        // value, so the script sets it while the window counts as open.
        historik::ovningsutfall = utfall[i];
        // Set only in the third window; set earlier it would end the series before all three
        // outcomes had been seen.
        avbrytserie = i == 2;
        ++i;
    };
    schema->serie();
    const std::vector<std::pair<Slag, QString>> vantat = {{Slag::Serie, "ovanu"},
                                                          {Slag::Ovning, "klar"},
                                                          {Slag::Ovning, "uppskjuten"},
                                                          {Slag::Ovning, "avbruten"}};
    EXPECT_EQ(slag(), vantat);
    EXPECT_EQ(lager.handelser[1].modell, QStringLiteral("Nicke"));
    // Which exercise comes up is not fixed by the test, so only a valid number is asked for.
    EXPECT_GE(lager.handelser[1].ovning, 1);

    // By the timer, a window closed without a word from it.
    lager.handelser.clear();
    // Must go before the next series: i is 3 by now, and another run would read past the end of
    // utfall.
    f.fonster.skript.clear();
    f.tid.framatMin(45);
    // The last scripted outcome was avbruten. Getting stangd here shows that an old outcome does
    // not carry over to a window that reports nothing.
    const std::vector<std::pair<Slag, QString>> timern = {
        {Slag::Serie, "timer"}, {Slag::Ovning, "stangd"}, {Slag::Ovning, "stangd"}, {Slag::Ovning, "stangd"}};
    EXPECT_EQ(slag(), timern);
}

TEST_F(Schemahistorik, ModesPausesAndAWaitAreRecorded) {
    startaMed({{"timertyp", "0"}, {"muskontroll", "0"}, {"keykontroll", "0"}});
    lager.handelser.clear();
    schema->aktivera(true);
    schema->aktivera(true); // no change, no row
    schema->pausa(arbetstid::Pausval::Halvtimme);
    schema->fortsatt();
    schema->avstang();
    const std::vector<std::pair<Slag, QString>> vantat = {
        {Slag::Lage, "manuell"}, {Slag::Paus, ""}, {Slag::Paus, "slut"}, {Slag::Lage, "avstangd"}};
    EXPECT_EQ(slag(), vantat);
    // Half an hour in seconds, at the place of the pause's first row.
    EXPECT_EQ(lager.handelser[1].langd, 1800);

    // A due exercise held back by a fullscreen window for 5 minutes, then 30 s of grace.
    schema->aktivera(false);
    lager.handelser.clear();
    f.skrivbord.helskarmsfonster = true;
    f.tid.framatMin(45);
    f.tid.framatMin(5);
    f.skrivbord.helskarmsfonster = false;
    // Enough for the 30 s of grace and the check that follows it.
    f.tid.framatSek(40);
    const std::vector<Handelse> vantan = lager.av(Slag::Vantan);
    ASSERT_EQ(vantan.size(), 1u);
    EXPECT_EQ(vantan[0].detalj, QStringLiteral("helskarm"));
    // 5 minutes of fullscreen and the grace make about 332 s. Checks come at intervals, so the
    // length may fall anywhere from 328 to 336 s.
    EXPECT_NEAR(vantan[0].langd, 5 * 60 + 32, 4);
    EXPECT_EQ(lager.av(Slag::Serie).size(), 1u);
}

TEST_F(Schemahistorik, AMicroPauseThatWaitedIsRecordedWithItsLength) {
    startaMed({{"Intervall", "180"}, {"timertyp", "0"}});
    lager.handelser.clear();
    // Typing in a fullscreen window: the micro-pause falls due after 15 minutes and waits 5 more.
    skrivIHelskarm(20);
    f.skrivbord.helskarmsfonster = false;
    // Asserted because the wait is recorded when it ends; without the micro-pause there would be
    // no row to look at.
    ASSERT_GT(sekunderTill(QStringLiteral("Mikropaus"), 60, true), 0);
    const std::vector<Handelse> vantan = lager.av(Slag::Mikrovantan);
    ASSERT_EQ(vantan.size(), 1u);
    EXPECT_EQ(vantan[0].detalj, QStringLiteral("helskarm"));
    // About 330 s, from 5 minutes of waiting and the grace, with a wider margin than for the
    // exercise.
    EXPECT_NEAR(vantan[0].langd, 5 * 60 + 30, 15);
    // A waiting micro-pause has a kind of its own and must not be counted among the exercise
    // waits.
    EXPECT_TRUE(lager.av(Slag::Vantan).empty());
}

// A wait that ends without its break, because the user paused the reminders or rested, still counts.
TEST_F(Schemahistorik, AWaitEndedWithoutItsBreakIsRecordedToo) {
    startaMed({{"timertyp", "0"}, {"muskontroll", "0"}, {"keykontroll", "0"}});
    lager.handelser.clear();
    f.skrivbord.helskarmsfonster = true;
    f.tid.framatMin(45);
    f.tid.framatMin(3);
    // Pausing ends the wait at once, so the row is written here with the 3 minutes that had
    // passed, and no series follows it.
    schema->pausa(arbetstid::Pausval::Halvtimme);
    const std::vector<Handelse> vantan = lager.av(Slag::Vantan);
    ASSERT_EQ(vantan.size(), 1u);
    EXPECT_EQ(vantan[0].detalj, QStringLiteral("helskarm"));
    EXPECT_NEAR(vantan[0].langd, 3 * 60, 8);
    EXPECT_TRUE(lager.av(Slag::Serie).empty());
    schema->pausa(arbetstid::Pausval::Halvtimme); // nothing waits any more: no second row
    EXPECT_EQ(lager.av(Slag::Vantan).size(), 1u);
}

TEST_F(Schemahistorik, AMicroPauseWaitEndedByTheUsersRestIsRecorded) {
    startaMed({{"Intervall", "180"}, {"timertyp", "0"}});
    lager.handelser.clear();
    // The micro-pause falls due after 15 minutes, so it has waited about 3 when the typing stops.
    skrivIHelskarm(18);
    // The user stops typing while the fullscreen window is still there: the micro-pause is not needed.
    f.tid.framatMin(2);
    EXPECT_EQ(antal(QStringLiteral("Mikropaus")), 0);
    const std::vector<Handelse> vantan = lager.av(Slag::Mikrovantan);
    ASSERT_EQ(vantan.size(), 1u);
    EXPECT_EQ(vantan[0].detalj, QStringLiteral("helskarm"));
    // Only a lower bound, since the wait goes on until the rest has been long enough to make the
    // micro-pause needless.
    EXPECT_GT(vantan[0].langd, 2 * 60);
}

// The minutes with input the source told, also those while a window kept the checks at rest.
TEST_F(Schemahistorik, InputCountsAsActiveAlsoWhileAnExerciseWindowIsOpen) {
    startaMed({{"antalpergang", "1"}, {"timertyp", "0"}});
    // Input comes at both ends of a two-minute stretch. The minute between has none, so the count
    // is 2 and not 3.
    f.fonster.skript[QStringLiteral("Ovningsfonster")] = [&] {
        f.aktivitet.mus();
        f.tid.framatMin(2);
        f.aktivitet.tangent();
    };
    lager.handelser.clear();
    schema->serie();
    // The hour is still under way, and its minutes reach the store only when it is written.
    inspelare.skrivTimmen();
    const std::vector<Handelse> aktiv = lager.av(Slag::Aktiv);
    ASSERT_EQ(aktiv.size(), 1u);
    EXPECT_EQ(aktiv[0].langd, 2);
}

} // namespace
