// The data generator's rules: the timeline of a film (pause points, Stopp pairs, Langd), the recipe
// and catalogue checks, and the RTF it writes.

#include <gtest/gtest.h>

#include "core/rtftolkare.h"
#include "katalogdef.h"
#include "rorelse.h"
#include "rtfskrivare.h"

namespace {

// Reads the recipe and builds its timeline in one step, so a fault from either stage reaches the
// caller. The name "test" is the source name that error messages begin with, as in "test:2:".
Tidslinje tidslinje(const QString& recept) {
    return byggTidslinje(lasRecept(recept, QStringLiteral("test")), QStringLiteral("test"));
}

TEST(Tidslinje, PausePointsStopAndLength) {
    // Frame 0 is the start pose; "vila 0.5" is 13 frames (12.5 rounded), the first move ends at frame
    // 38 = 1520 ms, so its pause point is the first whole 100 ms at least 300 ms later: 1900. The
    // video stands until 2200 ms (frame 55); the second move ends at frame 80 = 3200 ms, pause 3500.
    // The 105 frames (101 padded to a multiple of 5) are 4200 ms, plus 3500 ms of holds.
    const Tidslinje t = tidslinje(QStringLiteral("vy fram\n"
                                                 "vila 0.5\n"
                                                 "ga 1 nacke=10\n"
                                                 "hall 2\n"
                                                 "ga 1 nacke=0 # tillbaka\n"
                                                 "hall 1.5\n"
                                                 "vila 0.2\n"));
    EXPECT_EQ(t.pauspunkterMs, (std::vector<int>{1900, 3500}));
    // Stopp pairs count exercise time, which includes the holds already made. The first pause at
    // 1900 lasts 2000 ms and ends at 3900. The second is at 3500 in the video, so 3500 + 2000 =
    // 5500, and its 1500 ms end at 7000.
    ASSERT_EQ(t.stopp.size(), 2u);
    EXPECT_EQ(t.stopp[0], (TStopp{1900, 3900}));
    EXPECT_EQ(t.stopp[1], (TStopp{5500, 7000}));
    // After the second pause the figure stands until 3800 ms, frame 95, and "vila 0.2" adds 5
    // frames. The last is then frame 100, which makes 101 with frame 0.
    EXPECT_EQ(t.bilder.size(), 105u);
    EXPECT_EQ(t.langd, 7700);
    // Still from the pose's arrival until 300 ms after each pause point.
    for (int paus : t.pauspunkterMs) {
        // Whole division rounds down to the frame showing at the pause: 1900 / 40 gives 47 and
        // 3500 / 40 gives 87. The 300 ms margin is 7 frames, so frames 40 to 54 and 80 to 94 must
        // equal the middle one. Both ranges begin no earlier than the pose's arrival, at frames 38
        // and 80.
        const size_t mitt = static_cast<size_t>(paus / kBildMs);
        for (size_t i = mitt - kStillaMarginalMs / kBildMs; i <= mitt + kStillaMarginalMs / kBildMs; ++i) {
            EXPECT_EQ(t.bilder[i], t.bilder[mitt]) << "bild " << i;
        }
    }
    EXPECT_DOUBLE_EQ(t.bilder[38][Nacke], 10.0);
    // No hold is marked in this recipe, and the picture shows the pose of the first one, nacke 10,
    // not the 0 of the second.
    EXPECT_DOUBLE_EQ(t.bildpose[Nacke], 10.0);

    // The record has room for six pairs whatever the film uses. The places after the last real
    // hold carry kOanvandStopp in both fields.
    const std::array<TStopp, 6> par = stoppPar(t);
    EXPECT_EQ(par[1], (TStopp{5500, 7000}));
    for (size_t k = 2; k < par.size(); ++k) {
        EXPECT_EQ(par[k], (TStopp{kOanvandStopp, kOanvandStopp}));
    }
}

TEST(Tidslinje, RepeatAndFrameMarks) {
    const Tidslinje t =
        tidslinje(QStringLiteral("vy sida\nupprepa 3\nga 0.4 haka=-8\nhall 1\nga 0.4 haka=0\nslut\n"
                                 "ga 0.4 bal=5\nhall 1 bild\n"));
    // The block's single hold is repeated three times and one more follows it, which gives four
    // stops.
    EXPECT_EQ(t.stopp.size(), 4u);
    // The word "bild" picks the last hold for the picture. Its pose has bal 5, and haka is back at
    // 0 because the repeated block ends by resetting it.
    EXPECT_DOUBLE_EQ(t.bildpose[Bal], 5.0);
    EXPECT_DOUBLE_EQ(t.bildpose[Haka], 0.0);
    // A side-less joint name moves both sides.
    const Recept r = lasRecept(QStringLiteral("vy fram\nstart overarm=30\nga 1 axel=4\nhall 1\n"), {});
    EXPECT_DOUBLE_EQ(r.start[OverarmH], 30.0);
    EXPECT_DOUBLE_EQ(r.start[OverarmV], 30.0);
    EXPECT_EQ(r.steg[0].mal.size(), 2u);
}

// Each recipe breaks one rule and must be refused with a message containing the given text. Seven
// repeated holds are one more than the six pairs of a record, 0.25 s is not a whole number of
// tenths, and holds of 60 and 6 s make 66000 ms, more than 16 bits can count. Where a position is
// expected, it is the line of the fault, or for an unclosed block the line where it opens.
TEST(Tidslinje, FaultyRecipes) {
    const struct {
        const char* recept;
        const char* fel; // part of the message
    } fall[] = {
        {"vy fram\nga 1 nacke=5\n", "ingen hållning"},
        {"vy fram\nupprepa 7\nga 0.2 nacke=5\nhall 1\nslut\n", "7 hållningar"},
        {"vy fram\nga 1 nacke=5\nhall 0.25\n", "tiondels"},
        {"vy fram\nga 1 nacke=5\nhall 60\nhall 6\n", "Langd"},
        {"vy fram\nga 1 armbage=5\nhall 1\n", "test:2: okänd led"},
        {"vy fram\nupprepa 2\nhall 1\n", "test:2: upprepa utan slut"},
        {"vy fram\nga 1 nacke=fem\nhall 1\n", "inget tal"},
        {"vy fram\nhall 1\nkamera 0 0 1\n", "före rörelsen"},
        {"ga 1 nacke=5\nhall 1\n", "vy saknas"},
    };
    for (const auto& f : fall) {
        try {
            // Must throw; if it returns, the next line reports the recipe as accepted. An
            // exception of another type than Kallfel is not caught here and fails the test as
            // well.
            tidslinje(QString::fromUtf8(f.recept));
            ADD_FAILURE() << "godtogs: " << f.recept;
        } catch (const Kallfel& e) {
            EXPECT_NE(QString::fromUtf8(e.what()).indexOf(QString::fromUtf8(f.fel)), -1) << e.what();
        }
    }
}

TEST(Katalogdef, ReadsExercisesAndFilms) {
    const Katalogdef k =
        lasKatalogdef(QStringLiteral("[ovningar]\n"
                                     "2 | normal | vald | Axellyft\n"
                                     "1 | prioriterad | ej vald | Nackböj åt sidan # kommentar\n"
                                     "[filmer]\n"
                                     "101 | 1 | Lotta | 288x320 | pip\n"
                                     "1 | 1 | Nicke | 336x334 | -\n"),
                      QStringLiteral("k"));
    ASSERT_EQ(k.ovningar.size(), 2);
    // Exercises keep the order of the text, so number 1 comes second. "prioriterad" is read as 1
    // and "ej vald" as 0, and the remark after # is not part of the name.
    EXPECT_EQ(k.ovningar[1], (TOvningspost{1, QStringLiteral("Nackböj åt sidan"), 1, 0}));
    EXPECT_EQ(k.ovningar[0].Prioritet, 2);
    EXPECT_EQ(k.ovningar[0].Vald, 1);
    ASSERT_EQ(k.filmerAv(1).size(), 2);
    // Film 101 is written first in the text, yet film 1 comes first among the films of the
    // exercise.
    EXPECT_EQ(k.filmerAv(1)[0]->nummer, 1);
    EXPECT_TRUE(k.film(101)->pip);
    EXPECT_EQ(k.film(1)->bredd, 336);
    EXPECT_EQ(k.film(1)->hojd, 334);
}

TEST(Katalogdef, FaultyDefinitions) {
    // A valid beginning that ends inside [filmer], so that a film case adds only the lines at
    // fault. The exercise cases write out their own text instead.
    const QString ovning = QStringLiteral("[ovningar]\n1 | normal | vald | Axellyft\n[filmer]\n");
    const struct {
        QString text;
        const char* fel;
    } fall[] = {
        {ovning + QStringLiteral("1 | 2 | Nicke | 288x320 | -\n"), "övning 2 är inte definierad"},
        {ovning + QStringLiteral("1 | 1 | Nicke | 340x320 | -\n"), "storleken"},
        {ovning + QStringLiteral("1 | 1 | Nicke | 287x320 | -\n"), "storleken"},
        {ovning + QStringLiteral("1 | 1 | Nicke | 288x320 | -\n1 | 1 | Lotta | 288x320 | -\n"),
         "film 1 finns redan"},
        {ovning + QStringLiteral("0 | 1 | Nicke | 288x320 | -\n"), "1..65535"},
        {ovning + QStringLiteral("1 | 1 | Nicke | 288x320 | ja\n"), "pip eller -"},
        {QStringLiteral("[ovningar]\n1 | normal | vald | ") + QString(81, u'a') + u'\n', "1..80 tecken"},
        {QStringLiteral("[ovningar]\n1 | normal | vald | Nackböj Ω\n"), "Windows-1252 saknar"},
        {QStringLiteral("[ovningar]\n1 | normal | vald | A\n1 | normal | vald | B\n"),
         "övning 1 finns redan"},
        {QStringLiteral("1 | normal | vald | A\n"), "hör till [ovningar]"},
    };
    for (const auto& f : fall) {
        try {
            lasKatalogdef(f.text, QStringLiteral("k"));
            ADD_FAILURE() << "godtogs: " << f.text.toStdString();
        } catch (const Kallfel& e) {
            EXPECT_NE(QString::fromUtf8(e.what()).indexOf(QString::fromUtf8(f.fel)), -1) << e.what();
        }
    }
}

// Characters found in Windows-1252 become a two-digit hex code, such as 80 for the euro sign;
// others, such as Ω, use the Unicode form followed by a question mark for readers that cannot show
// them. Backslash and braces are RTF syntax and need a backslash in front. The space after \tab
// ends the control word and is not text.
TEST(Rtfskrivare, EscapesCharacters) {
    const struct {
        QString text;
        QByteArray rtf;
    } fall[] = {
        {QStringLiteral("åäö ÅÄÖ"), "\\'e5\\'e4\\'f6 \\'c5\\'c4\\'d6"},
        {QStringLiteral("{a}\\b"), "\\{a\\}\\\\b"},
        {QStringLiteral("5 €"), "5 \\'80"},
        {QStringLiteral("Ω"), "\\u937?"},
        {QStringLiteral("a\tb"), "a\\tab b"},
    };
    for (const auto& f : fall) {
        EXPECT_EQ(rtfskrivare::escape(f.text), f.rtf) << f.text.toStdString();
    }
}

// Writes a small text and reads it back with the program's own RTF reader, so the two must agree
// on escapes and formatting. The first line becomes the bold, coloured title with its leading
// spaces removed, and the blank line after it gives no paragraph.
TEST(Rtfskrivare, TitleAndParagraphsReadBack) {
    const QByteArray rtf =
        rtfskrivare::fran(QStringLiteral("  Övning å {1}\n\n1. Böj \\ sträck.\n2. Håll kvar €.\n"));
    for (char c : rtf) {
        // The cast matters where char is signed: a byte above 0x7f would be negative there and
        // pass the comparison.
        EXPECT_LT(static_cast<unsigned char>(c), 0x80) << "bara 7-bitars RTF";
    }
    const rtf::Dokument d = rtf::tolka(rtf);
    EXPECT_TRUE(d.anmarkningar.isEmpty()) << d.anmarkningar.join(u'\n').toStdString();
    // At least three, so an extra paragraph at the end is tolerated; fewer would make the indexing
    // below invalid.
    ASSERT_GE(d.stycken.size(), 3);
    EXPECT_EQ(d.stycken[0].text(), QStringLiteral("Övning å {1}"));
    EXPECT_TRUE(d.stycken[0].bitar[0].format.fet);
    EXPECT_EQ(d.stycken[0].bitar[0].format.farg, (rtf::Farg{0, 100, 100}));
    EXPECT_EQ(d.stycken[1].text(), QStringLiteral("1. Böj \\ sträck."));
    EXPECT_FALSE(d.stycken[1].bitar[0].format.fet);
    EXPECT_EQ(d.stycken[2].text(), QStringLiteral("2. Håll kvar €."));
}

} // namespace
