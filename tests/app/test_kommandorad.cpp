/*
 * Feeds argument lists to the parser and Status values to the two status writers, and compares the
 * results with tables. tolka gives back one Kommando, where an empty fel means that the line was
 * accepted and a filled one tells in Swedish what was wrong. statusrad and statusJson take the
 * same Status, one writing a line to read and the other JSON. The tests share no state, so a new
 * case is a new row.
 */
#include "app/kommandorad.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

using kommandorad::Kommando;
using kommandorad::Status;
using kommandorad::Verb;

// Times come back in seconds, while a number without a unit is read as minutes: "45" gives 45 * 60
// = 2700. The upper limits are accepted themselves: 10080 minutes is seven days, 604800 seconds,
// and 720 minutes is 43200 seconds. Each row checks five fields, so one that the verb does not use
// must stay zero, empty or false.
TEST(Kommandorad, VerbsAndTheirValues) {
    struct Fall {
        // The program name is not in the list, which is why an empty one is a plain start.
        QStringList argument;
        Verb verb;
        uint sekunder;
        const char* lage;
        bool json;
    } const fall[] = {
        {{}, Verb::Starta, 0, "", false},
        // Qt's options for the window system leave a start a start.
        {{"-platform", "offscreen"}, Verb::Starta, 0, "", false},
        {{"--status"}, Verb::Status, 0, "", false},
        {{"--status", "--json"}, Verb::Status, 0, "", true},
        {{"--json", "--status"}, Verb::Status, 0, "", true},
        {{"--pausa", "30m"}, Verb::Pausa, 1800, "", false},
        {{"--pausa", "1h"}, Verb::Pausa, 3600, "", false},
        {{"--pausa=2h"}, Verb::Pausa, 7200, "", false},
        {{"--pausa", "45"}, Verb::Pausa, 2700, "", false},
        {{"--pausa", "10080"}, Verb::Pausa, 604800, "", false},
        {{"--fortsatt"}, Verb::Fortsatt, 0, "", false},
        {{"--skjut-upp", "15"}, Verb::SkjutUpp, 900, "", false},
        {{"--skjut-upp", "720"}, Verb::SkjutUpp, 43200, "", false},
        {{"--ova-nu"}, Verb::OvaNu, 0, "", false},
        {{"--mikropaus-nu"}, Verb::MikropausNu, 0, "", false},
        {{"--installningar"}, Verb::Installningar, 0, "", false},
        {{"--lage", "manuell"}, Verb::Lage, 0, "manuell", false},
        {{"--lage", "avstangd"}, Verb::Lage, 0, "avstangd", false},
        {{"--avsluta"}, Verb::Avsluta, 0, "", false},
        {{"--help"}, Verb::Hjalp, 0, "", false},
        {{"-h"}, Verb::Hjalp, 0, "", false},
        {{"--version"}, Verb::Version, 0, "", false},
        {{"-v"}, Verb::Version, 0, "", false},
    };
    for (const Fall& c : fall) {
        const Kommando k = kommandorad::tolka(c.argument);
        const std::string namn = c.argument.join(' ').toStdString();
        EXPECT_EQ(k.fel, QString()) << namn;
        EXPECT_EQ(k.verb, c.verb) << namn;
        EXPECT_EQ(k.sekunder, c.sekunder) << namn;
        EXPECT_EQ(k.lage, QLatin1String(c.lage)) << namn;
        EXPECT_EQ(k.json, c.json) << namn;
    }
}

// The expected text is only the beginning of fel, so one row can spell out the range and the
// quoted value and the next ones just the first words. 169h falls to the minute limit, as 169 * 60
// = 10140 is above 10080.
TEST(Kommandorad, BadLinesSayWhy) {
    struct Fall {
        QStringList argument;
        const char* fel;
    } const fall[] = {
        {{"--pausa", "0"}, "--pausa vill ha 30m, 1h, 2h eller minuter från 1 till 10080, inte \"0\""},
        {{"--pausa", "10081"}, "--pausa vill ha"},
        {{"--pausa", "-5"}, "--pausa vill ha"},
        {{"--pausa", "1,5h"}, "--pausa vill ha"},
        {{"--pausa", "h"}, "--pausa vill ha"},
        {{"--pausa", "169h"}, "--pausa vill ha"},
        {{"--pausa", "99999999999"}, "--pausa vill ha"},
        {{"--skjut-upp", "0"}, "--skjut-upp vill ha minuter från 1 till 720, inte \"0\""},
        {{"--skjut-upp", "721"}, "--skjut-upp vill ha"},
        {{"--skjut-upp", "10m"}, "--skjut-upp vill ha"},
        {{"--lage", "Aktiverad"}, "--lage vill ha aktiverad, manuell eller avstangd, inte \"Aktiverad\""},
        {{"--lage", ""}, "--lage vill ha"},
        {{"--json"}, "--json hör till --status"},
        {{"--ova-nu", "--json"}, "--json hör till --status"},
        {{"--ova-nu", "--avsluta"}, "en flagga i taget"},
        {{"--status", "--status"}, ""}, // the same flag twice is one verb
        {{"--ovanu"}, "okänd flagga: ovanu"},
        {{"nu"}, "oväntat argument: nu"},
        {{"--pausa"}, "--pausa vill ha ett värde"},
    };
    for (const Fall& c : fall) {
        const Kommando k = kommandorad::tolka(c.argument);
        const std::string namn = c.argument.join(' ').toStdString();
        // Any text starts with the empty string, so startsWith would accept every error in a row
        // that expects none.
        if (*c.fel == '\0')
            EXPECT_EQ(k.fel, QString()) << namn;
        else
            EXPECT_TRUE(k.fel.startsWith(QString::fromUtf8(c.fel))) << namn << ": " << k.fel.toStdString();
    }
}

// A pause end goes before the mode: avstangd with a pause still reads "Pausad till 14:30". Seconds
// of -1 mean that no exercise is being counted down to, while 0 is a countdown that has run out.
// 754 seconds is 12 * 60 + 34, hence 00:12:34.
TEST(Kommandorad, StatusLineAndJson) {
    const QDateTime nu(QDate(2026, 12, 14), QTime(13, 0));
    // Built from local time like nu, so the expected 14:30 does not depend on the time zone of the
    // machine.
    const qint64 halvTre = QDateTime(QDate(2026, 12, 14), QTime(14, 30)).toSecsSinceEpoch();
    struct Fall {
        Status s;
        const char* rad;
    } const fall[] = {
        {{}, "Inte igång"},
        {{true, "aktiverad", 0, 754, "", false}, "Aktiverad · nästa övning om 00:12:34"},
        {{true, "manuell", 0, 3 * 3600 + 5, "", false}, "Manuell · nästa övning om 03:00:05"},
        {{true, "aktiverad", 0, 0, "", false}, "Aktiverad · nästa övning om 00:00:00"},
        {{true, "aktiverad", halvTre, -1, "", false}, "Pausad till 14:30"},
        {{true, "avstangd", halvTre, -1, "", false}, "Pausad till 14:30"},
        {{true, "avstangd", 0, -1, "", false}, "Avstängd"},
        {{true, "aktiverad", 0, -1, "", false}, "Aktiverad · utanför arbetstid"},
        {{true, "aktiverad", 0, 0, "helskarm", false}, "Aktiverad · övningen väntar tills helskärmen stängs"},
        {{true, "aktiverad", 0, 0, "storej", false}, "Aktiverad · övningen väntar tills Stör ej slås av"},
        {{true, "manuell", 0, 0, "samtal", false}, "Manuell · övningen väntar tills samtalet är slut"},
        {{true, "aktiverad", 0, 0, "", true}, "Aktiverad · paus pågår"},
    };
    for (const Fall& c : fall)
        EXPECT_EQ(kommandorad::statusrad(c.s, nu), QString::fromUtf8(c.rad));

    // When nothing is running the JSON holds that one key, and the other fields are left out.
    EXPECT_EQ(kommandorad::statusJson({}), QStringLiteral(R"({"Running":false})"));
    EXPECT_EQ(kommandorad::statusJson({true, "aktiverad", 1797255000, 754, "storej", true}),
              QStringLiteral(R"({"BreakOpen":true,"Mode":"aktiverad","PausedUntil":1797255000,)"
                             R"("Running":true,"SecondsToExercise":754,"Waiting":"storej"})"));
}

} // namespace
