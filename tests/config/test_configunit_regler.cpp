/*
 * Tests the rules behind the settings dialog without any window. Text from a field goes through
 * `tolkaHeltal`, and `kontrollera` applies it to the four number fields in turn, collecting
 * corrections and the values to store, or stopping at text that is no number. Separate rules cover
 * the up and down steps, the remembered page, the key filter and the exercise lists. Most tests
 * are tables of cases, with a trace naming the failing row.
 */
#include "core/installningsregler.h"

#include <gtest/gtest.h>

using namespace installningar;

namespace {

const QString kMikroOver = QStringLiteral("Intervallet för mikropaus kan ej vara över 60 minuter!");
const QString kOvnUnder = QStringLiteral("Övningsintervallet kan ej vara mindre än 5 minuter!");
const QString kKansUnder = QStringLiteral("Känsligheten kan ej vara mindre än 10 sekunder!");
const QString kAntalOver = QStringLiteral("Antal övningar per gång bör inte överstiga 5 st!");

TEST(Heltal, WholeNumbersAndEverythingElse) {
    // Spaces around the number, leading zeros and a plus sign are accepted; anything else beside
    // the digits and a minus sign makes the whole text invalid. The lowest value is written as a
    // subtraction because 2147483648 does not fit an int.
    struct Fall {
        const char* text;
        std::optional<qint32> varde;
    } fall[] = {
        {"5", 5},
        {"100", 100},
        {"007", 7},
        {"+12", 12},
        {"-3", -3},
        {"0", 0},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"abc", std::nullopt},
        {"5a", std::nullopt},
        {" 5", 5},
        {" 15 ", 15},
        {"1e3", std::nullopt},
        {"1.5", std::nullopt},
        {"2,5", std::nullopt},
        {"0x10", std::nullopt},
        {"5 5", std::nullopt},
        {"٣", std::nullopt}, // a digit of another script
        // The signed 32-bit range and just past it: too large to convert is no number.
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    // The optional is compared as a whole, so a 0 read from the text differs from no number.
    for (const Fall& f : fall)
        EXPECT_EQ(tolkaHeltal(QString::fromUtf8(f.text)), f.varde) << f.text;
    EXPECT_EQ(ogiltigtHeltal(QStringLiteral("ab")), QStringLiteral("'ab' är inte ett giltigt heltal."));
}

// One value inside the range of each field, in the order micro-pause interval, exercise interval,
// sensitivity, number per time.
Faltvarden giltiga() {
    return {QStringLiteral("15"), QStringLiteral("45"), QStringLiteral("20"), QStringLiteral("1")};
}

// Every bound and just past it, in each field; the other fields hold valid values.
TEST(Kontroll, EveryBoundAndJustPastIt) {
    // A row gives the text of one field and what must come of it: the message, the corrected text
    // and the number to store. The ranges are 5 to 60, 5 to 180, 10 to 60 and 1 to 5. The bounds
    // themselves pass without a message.
    struct Fall {
        Falt falt;
        const char* text;
        const char* meddelande; // empty: no message
        const char* nyText;
        quint16 lagras;
    } fall[] = {
        {Falt::Mikrointervall, "5", "", "", 5},
        {Falt::Mikrointervall, "60", "", "", 60},
        {Falt::Mikrointervall, "4", "Intervallet för mikropaus kan ej vara mindre 5 minuter!", "5", 5},
        {Falt::Mikrointervall, "61", "Intervallet för mikropaus kan ej vara över 60 minuter!", "60", 60},
        {Falt::Ovningsintervall, "5", "", "", 5},
        {Falt::Ovningsintervall, "180", "", "", 180},
        {Falt::Ovningsintervall, "4", "Övningsintervallet kan ej vara mindre än 5 minuter!", "5", 5},
        {Falt::Ovningsintervall, "181", "Övningsintervallet kan ej vara över 180 minuter!", "180", 180},
        {Falt::Mikronoll, "10", "", "", 10},
        {Falt::Mikronoll, "60", "", "", 60},
        {Falt::Mikronoll, "9", "Känsligheten kan ej vara mindre än 10 sekunder!", "10", 10},
        {Falt::Mikronoll, "61", "Känsligheten kan ej vara över 60 sekunder!", "60", 60},
        {Falt::Antalpergang, "1", "", "", 1},
        {Falt::Antalpergang, "5", "", "", 5},
        {Falt::Antalpergang, "0", "Antal övningar per gång får inte vara 0 st!", "1", 1},
        {Falt::Antalpergang, "6", "Antal övningar per gång bör inte överstiga 5 st!", "5", 5},
        // Beyond what 16 bits hold, and below zero: corrected to the nearer bound.
        {Falt::Ovningsintervall, "65541", "Övningsintervallet kan ej vara över 180 minuter!", "180", 180},
        {Falt::Mikronoll, "2147483647", "Känsligheten kan ej vara över 60 sekunder!", "60", 60},
        {Falt::Mikrointervall, "-20", "Intervallet för mikropaus kan ej vara mindre 5 minuter!", "5", 5},
        {Falt::Antalpergang, "-1", "Antal övningar per gång får inte vara 0 st!", "1", 1},
        {Falt::Antalpergang, "00", "Antal övningar per gång får inte vara 0 st!", "1", 1},
        {Falt::Antalpergang, "65536", "Antal övningar per gång bör inte överstiga 5 st!", "5", 5},
    };
    // The range must be checked before the number is narrowed to 16 bits. 65541 would be cut to 5
    // and pass as a valid interval, but has to become 180; 65536 would be cut to 0 and draw the
    // message for too few, but has to become 5.
    for (const Fall& f : fall) {
        Faltvarden v = giltiga();
        // Points at the one field under test. As the others are valid, any correction in the
        // result belongs to it.
        QString* mal = f.falt == Falt::Mikrointervall     ? &v.mikrointervall
                       : f.falt == Falt::Ovningsintervall ? &v.ovningsintervall
                       : f.falt == Falt::Mikronoll        ? &v.mikronoll
                                                          : &v.antalpergang;
        *mal = QString::fromUtf8(f.text);
        const Kontrollresultat r = kontrollera(v);
        SCOPED_TRACE(f.text);
        // An out-of-range number is a correction and not an error; the error is kept for text that
        // is no number.
        EXPECT_FALSE(r.fel);
        const QString meddelande = QString::fromUtf8(f.meddelande);
        if (meddelande.isEmpty()) {
            EXPECT_TRUE(r.rattelser.isEmpty());
            EXPECT_FALSE(r.korrigerat());
        } else {
            ASSERT_EQ(r.rattelser.size(), 1);
            EXPECT_EQ(r.rattelser[0], (Rattelse{f.falt, meddelande, QString::fromUtf8(f.nyText)}));
            EXPECT_TRUE(r.korrigerat());
        }
        // Fetches the stored number of the same field. The sensitivity is called `mikronoll` as
        // text and `mikrokanslighet` as a result.
        const quint16 lagrat = f.falt == Falt::Mikrointervall     ? r.mikrointervall
                               : f.falt == Falt::Ovningsintervall ? r.ovningsintervall
                               : f.falt == Falt::Mikronoll        ? r.mikrokanslighet
                                                                  : r.antalpergang;
        EXPECT_EQ(lagrat, f.lagras);
    }
}

TEST(Kontroll, SeveralCorrectionsComeInTheOrderOfTheChecks) {
    // All four values are out of range: 75 becomes 60, 3 becomes 5, 0 becomes 10 and 9 becomes 5.
    // A correction does not end the checks, and the messages keep the order of the fields.
    const Kontrollresultat r =
        kontrollera({QStringLiteral("75"), QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("9")});
    ASSERT_FALSE(r.fel);
    const QList<Rattelse> vantat = {
        {Falt::Mikrointervall, kMikroOver, QStringLiteral("60")},
        {Falt::Ovningsintervall, kOvnUnder, QStringLiteral("5")},
        {Falt::Mikronoll, kKansUnder, QStringLiteral("10")},
        {Falt::Antalpergang, kAntalOver, QStringLiteral("5")},
    };
    EXPECT_EQ(r.rattelser, vantat);
    EXPECT_EQ(r.mikrointervall, 60);
    EXPECT_EQ(r.ovningsintervall, 5);
    EXPECT_EQ(r.mikrokanslighet, 10);
    EXPECT_EQ(r.antalpergang, 5);
}

TEST(Kontroll, TextThatIsNoNumberEndsTheChecksThere) {
    struct Fall {
        Faltvarden v;
        Falt fel;
        // How many corrections were collected before the check stopped.
        int rattelserFore;
        const char* felText;
    } fall[] = {
        {{"", "45", "20", "1"}, Falt::Mikrointervall, 0, "'' är inte ett giltigt heltal."},
        {{"75", "4x", "0", "0"}, Falt::Ovningsintervall, 1, "'4x' är inte ett giltigt heltal."},
        {{"75", "3", "abc", "0"}, Falt::Mikronoll, 2, "'abc' är inte ett giltigt heltal."},
        {{"15", "45", "20", ""}, Falt::Antalpergang, 0, "'' är inte ett giltigt heltal."},
        {{"15", "45", "99999999999999999999", "1"},
         Falt::Mikronoll,
         0,
         "'99999999999999999999' är inte ett giltigt heltal."},
    };
    // In the third case 75 and 3 are corrected, "abc" ends the checks, and the 0 after it draws no
    // message, which leaves two corrections. The corrections made before the stop stay in the
    // result.
    for (const Fall& f : fall) {
        const Kontrollresultat r = kontrollera(f.v);
        SCOPED_TRACE(f.felText);
        ASSERT_TRUE(r.fel);
        EXPECT_EQ(*r.fel, f.fel);
        EXPECT_EQ(r.felText, QString::fromUtf8(f.felText));
        EXPECT_EQ(r.rattelser.size(), f.rattelserFore);
    }
}

TEST(Uppner, StepsWithinTheRangeWithoutWrappingAround) {
    // The step starts from the typed number if it lies within the range, otherwise from
    // `position`. It is 5 wide, but 1 for the number of exercises, and is held at the bounds: 178
    // goes to 180, not 183. The text is to be written only if the number differs from the start,
    // so "x" at position 60 stays as it is when stepping up.
    struct Fall {
        const char* text;
        int position;
        Stegomrade omrade;
        int riktning;
        int ny;
        bool skriv;
    } fall[] = {
        {"45", 45, kOvningsomrade, 1, 50, true},
        {"45", 45, kOvningsomrade, -1, 40, true},
        {"180", 180, kOvningsomrade, 1, 180, false},
        {"5", 5, kOvningsomrade, -1, 5, false},
        {"178", 45, kOvningsomrade, 1, 180, true}, // from the typed number, held at the bound
        {"17", 45, kOvningsomrade, 1, 22, true},
        {"200", 45, kOvningsomrade, 1, 50, true}, // a number out of range counts as no number
        {"", 60, kMikroomrade, -1, 55, true},
        {"x", 60, kMikroomrade, 1, 60, false},
        {"0", 20, kKanslighetsomrade, -1, 15, true},
        {"5", 5, kAntalomrade, 1, 5, false},
        {"1", 1, kAntalomrade, -1, 1, false},
        {"3", 1, kAntalomrade, 1, 4, true},
    };
    for (const Fall& f : fall) {
        const Steg s = stega(QString::fromUtf8(f.text), f.position, f.omrade, f.riktning);
        EXPECT_EQ(s.position, f.ny) << f.text << " " << f.riktning;
        EXPECT_EQ(s.skrivText, f.skriv) << f.text << " " << f.riktning;
    }
    // The same limits applied without a step: a value outside moves to the nearer bound and one
    // inside is left alone.
    EXPECT_EQ(begransa(0, kOvningsomrade), 5);
    EXPECT_EQ(begransa(200, kOvningsomrade), 180);
    EXPECT_EQ(begransa(65535, kMikroomrade), 60);
    EXPECT_EQ(begransa(30, kMikroomrade), 30);
}

TEST(Sida, TheRememberedPage) {
    // An unknown name, a differently cased one included, opens the first page and asks for "Tab1"
    // to be written. "Tab3" is treated apart: it gives no page and asks for no write.
    struct Fall {
        const char* varde;
        std::optional<int> sida;
        bool skrivTab1;
    } fall[] = {
        {"Tab1", 0, false},
        {"Tab2", 1, false},
        {"Tab4", 2, false},
        {"TabArbetstid", 3, false},
        {"Tab3", std::nullopt, false},
        {"", 0, true},
        {"tab4", 0, true},
        {"Tab5", 0, true},
    };
    for (const Fall& f : fall) {
        const Sidval s = sidaFor(QString::fromUtf8(f.varde));
        EXPECT_EQ(s.sida, f.sida) << f.varde;
        EXPECT_EQ(s.skrivTab1, f.skrivTab1) << f.varde;
    }
    // The way back from index to name. The numbers do not follow the names: index 2 is "Tab4".
    EXPECT_EQ(sidnamn(0), QStringLiteral("Tab1"));
    EXPECT_EQ(sidnamn(1), QStringLiteral("Tab2"));
    EXPECT_EQ(sidnamn(2), QStringLiteral("Tab4"));
    EXPECT_EQ(sidnamn(3), QStringLiteral("TabArbetstid"));
}

TEST(Siffrefilter, OnlyDigitsAndBackspacePass) {
    // The filter is narrower than `tolkaHeltal`: signs and spaces, which the conversion accepts,
    // are stopped here. Digits of other scripts and the raised 2 are stopped as well, so a general
    // test for digits would let too much through.
    for (char c = '0'; c <= '9'; ++c)
        EXPECT_TRUE(tillatetTecken(QLatin1Char(c)));
    EXPECT_TRUE(tillatetTecken(QChar(8)));
    for (QChar c : {QChar(u'a'), QChar(u'-'), QChar(u'+'), QChar(u' '), QChar(u'.'), QChar(0x16), QChar(13),
                    QChar(27), QChar(u'٣'), QChar(u'²')})
        EXPECT_FALSE(tillatetTecken(c)) << int(c.unicode());
}

TEST(Ovningslistor, ListingPrioritiesAndFactoryValues) {
    // Exercise 1 has a film by Nicke and exercise 2 one by Lotta, while exercise 3 has none.
    const QList<TFilmpost> filmer = [] {
        TFilmpost a;
        a.Nummer = 1;
        a.Ovning = 1;
        a.Modell = QStringLiteral("Nicke");
        TFilmpost b;
        b.Nummer = 2;
        b.Ovning = 2;
        b.Modell = QStringLiteral("Lotta");
        return QList<TFilmpost>{a, b};
    }();
    const TOvningspost ett{1, QStringLiteral("Ett"), 1, 1};
    const TOvningspost tva{2, QStringLiteral("Två"), 1, 1};
    const TOvningspost utan{3, QStringLiteral("Utan film"), 1, 1};
    // The built-in name lists every exercise, with or without a film. Any other name needs a film
    // that has both this exercise and exactly this model.
    EXPECT_TRUE(listas(ett, filmer, kSlumpmassig));
    EXPECT_TRUE(listas(utan, filmer, kSlumpmassig));
    EXPECT_TRUE(listas(ett, filmer, QStringLiteral("Nicke")));
    EXPECT_FALSE(listas(tva, filmer, QStringLiteral("Nicke")));
    EXPECT_FALSE(listas(utan, filmer, QStringLiteral("Nicke")));
    EXPECT_FALSE(listas(ett, filmer, QStringLiteral("nicke")));
    // An empty name is not taken for the built-in one here, so a caller that wants it to list
    // everything must replace it first.
    EXPECT_FALSE(listas(ett, filmer, QString()));
    EXPECT_FALSE(listas(ett, filmer, QStringLiteral("slumpmässig")));

    // Of these values only 1 and 3 count as prioritised; 0 and 5, outside the values used, do not.
    const std::pair<quint16, bool> prio[] = {{0, false}, {1, true},  {2, false},
                                             {3, true},  {4, false}, {5, false}};
    for (auto [p, vantat] : prio)
        EXPECT_EQ(prioriterad(p), vantat) << p;

    // These are the exercises that the priority reset in the dialog marks.
    for (quint16 n : {1, 4, 5, 6, 7, 8, 12})
        EXPECT_EQ(grundprioritet(n), 1) << n;
    for (quint16 n : {2, 3, 9, 10, 11, 13})
        EXPECT_EQ(grundprioritet(n), 2) << n;
    // No factory value is different from normal: the reset then leaves the stored priority alone
    // instead of setting it to 2.
    for (quint16 n : {0, 14, 15, 100, 65535})
        EXPECT_EQ(grundprioritet(n), std::nullopt) << n;
}

} // namespace
