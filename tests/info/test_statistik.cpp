/*
 * Checks the statistics window against ten fixed events and a fixed present time, so that the
 * expected counts can be worked out by hand. The fixture's constructor writes the events to the
 * store in memory; each test then builds a window over that store and presses its buttons. One
 * test reads the texts and the bars, the other the exported file and the messages shown. The order
 * in which the events are written matters, since the export test picks one by its index.
 */
#include "info/Statistik.h"
#include "tests/support/falska_tjanster.h"
#include "tests/support/falskt_historiklager.h"
#include "tests/support/skrivare.h"
#include "tests/support/tempmiljo.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

using historik::Handelse;
using historik::Slag;

// The window over a history in memory; today is Thursday 17 December 2026.
class Statistik : public ::testing::Test {
protected:
    Statistik() {
        const auto ovning = [this](QDateTime t, const char* utfall) {
            lager.skriv({t, Slag::Ovning, QString::fromLatin1(utfall), 3, QStringLiteral("Nicke"), 0});
        };
        ovning(nu.addSecs(-3600), "klar");
        ovning(nu.addSecs(-3000), "klar");
        ovning(nu.addSecs(-2000), "uppskjuten");
        ovning(nu.addSecs(-1000), "avbruten");
        lager.skriv({nu.addSecs(-500), Slag::Mikropaus, "timer", 0, {}, 0});
        lager.skriv({QDateTime(nu.date(), QTime(9, 0)), Slag::Aktiv, {}, 0, {}, 45});
        // The seventh event written, so the export test finds it as handelser[6]; if it moves,
        // that index must follow.
        ovning(nu.addDays(-3), "klar");   // Monday, in this week and the 7 days
        ovning(nu.addDays(-20), "klar");  // in the 30 days only
        ovning(nu.addDays(-70), "klar");  // in the 12 weeks only
        ovning(nu.addDays(-200), "klar"); // in none
    }
    Tempmiljo miljo;
    FalskaTjanster f;
    FalsktHistoriklager lager;
    const QDateTime nu = QDateTime(QDate(2026, 12, 17), QTime(15, 0));
};

// Adds up the exercises over all bars, which shows that events outside the period have not landed
// in one; no bars give 0.
int summa(const std::vector<historik::Summa>& s) {
    int n = 0;
    for (const historik::Summa& e : s)
        n += e.ovningar;
    return n;
}

TEST_F(Statistik, TodayInNumbersAndThreePeriodsOfBars) {
    TStatistik fonster(&lager, nu);
    EXPECT_EQ(fonster.Idag->text(),
              QStringLiteral("Idag: 2 av 4 övningar gjorda, 1 uppskjuten · 1 mikropaus · 45 min aktiv"));
    // The chart's name and description tell a screen reader what the bars show.
    struct Fall {
        QRadioButton* knapp;
        size_t staplar;
        // Exercises in the whole period: today's 4 and Monday's make 5, the one 20 days back makes
        // 6 and the one 70 days back 7.
        int ovningar;
        const char* namn;
        const char* beskrivning;
    } const fall[] = {
        {fonster.Dagar30, 30, 6, "Diagram över de senaste 30 dagarna",
         "Under perioden 4 av 6 övningar gjorda, 1 uppskjuten, 1 avbruten · 1 mikropaus · 45 min aktiv"},
        {fonster.Veckor12, 12, 7, "Diagram över de senaste 12 veckorna",
         "Under perioden 5 av 7 övningar gjorda, 1 uppskjuten, 1 avbruten · 1 mikropaus · 45 min aktiv"},
        {fonster.Dagar7, 7, 5, "Diagram över de senaste 7 dagarna",
         "Under perioden 3 av 5 övningar gjorda, 1 uppskjuten, 1 avbruten · 1 mikropaus · 45 min aktiv"},
    };
    for (const Fall& c : fall) {
        c.knapp->click();
        EXPECT_EQ(fonster.Diagram->staplar().size(), c.staplar);
        // The last bar is the present one: today with its 4 exercises, or for the 12 weeks this
        // week, where Monday's makes 5.
        EXPECT_EQ(fonster.Diagram->staplar().back().ovningar, c.staplar == 12 ? 5 : 4);
        EXPECT_EQ(summa(fonster.Diagram->staplar()), c.ovningar) << c.staplar;
        EXPECT_EQ(fonster.Diagram->accessibleName(), QString::fromUtf8(c.namn));
        EXPECT_EQ(fonster.Diagram->accessibleDescription(), QString::fromUtf8(c.beskrivning));
    }
    // Drawn without a fault on every view, and with no history at all.
    for (QRadioButton* k : {fonster.Dagar7, fonster.Dagar30, fonster.Veckor12}) {
        k->click();
        EXPECT_FALSE(fonster.Diagram->grab().isNull());
    }
    TStatistik tom(nullptr, nu);
    EXPECT_EQ(tom.Idag->text(), QStringLiteral("Idag: 0 av 0 övningar gjorda · 0 mikropauser · 0 min aktiv"));
    EXPECT_FALSE(tom.grab().isNull());
}

TEST_F(Statistik, ExporteraWritesThePeriodShownAsCsvAndSaysWhenItCannot) {
    TStatistik fonster(&lager, nu);
    const QString fil = miljo.sokvag(QStringLiteral("ut.csv"));
    fonster.valjFil = [&] { return fil; };
    fonster.Exportera->click();
    QFile f1(fil);
    ASSERT_TRUE(f1.open(QIODevice::ReadOnly));
    const QList<QByteArray> rader = f1.readAll().split('\n');
    // Splitting at the line feed leaves the carriage return on each row. The 7 events are today's
    // 6 and Monday's; no period button was pressed, so the window starts on the 7 days.
    ASSERT_EQ(rader.size(), 1 + 7 + 1); // header, the events of the 7 days, the last line's end
    EXPECT_EQ(rader[0], QByteArray("tid,slag,detalj,ovning,modell,langd\r"));
    const QDateTime mandag = nu.addDays(-3);
    // Monday's event was written after today's but comes first in the file, so the rows go by
    // time, oldest first.
    EXPECT_EQ(rader[1], historik::csv({lager.handelser[6]}).split('\n')[1]);
    EXPECT_TRUE(rader[1].startsWith(mandag.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toUtf8()));

    // No file chosen: nothing written, nothing said.
    fonster.valjFil = [] { return QString(); };
    fonster.Exportera->click();
    EXPECT_TRUE(f.meddelanden.visade.isEmpty());

    fonster.valjFil = [&] { return miljo.sokvag(QStringLiteral("saknas/ut.csv")); };
    fonster.Exportera->click();
    ASSERT_EQ(f.meddelanden.visade.size(), 1);
    EXPECT_TRUE(f.meddelanden.visade[0].text.startsWith(QStringLiteral("Historiken kunde inte sparas i ")));
}

} // namespace
