/*
 * Gives RTF to tolka() and compares the Dokument it returns: paragraphs (stycken), each with an
 * alignment and runs of equally formatted text (bitar), and notes (anmarkningar) about damage. A
 * table covers the plain text, and separate tests cover formats, alignment, arRtf(), broken input
 * and files like those of word processors. Broken input is expected to yield the text that could
 * be read and a note, not an exception.
 */
#include "core/rtftolkare.h"
#include "tests/support/skrivare.h"

#include <cctype>
#include <gtest/gtest.h>

using namespace rtf;

namespace {

QString u(const char16_t* s) {
    return QString::fromUtf16(s);
}

struct Textfall {
    const char* namn;
    // Passed on as a C string, so it ends at its first zero byte. The case with a zero byte inside
    // is in the table of broken files, where the length is given.
    const char* rtf;
    const char16_t* vantat; // paragraphs separated by '\n'
};

const Textfall kTextfall[] = {
    {"stycken", "{\\rtf1 Hej\\par d\\'e4r}", u"Hej\nd\u00e4r"},
    {"avslutande par ger tomt stycke", "{\\rtf1 Hej\\par}", u"Hej\n"},
    {"line och tab", "{\\rtf1 a\\line b\\tab c}", u"a\u2028b\tc"},
    {"radbrytningar i filen syns inte", "{\\rtf1 a\r\nb\nc}", u"abc"},
    {"backslash och radslut ar par", "{\\rtf1 a\\\nb}", u"a\nb"},
    {"mellanslag efter kontrollord hor till ordet", "{\\rtf1\\b  x}", u" x"},
    {"kontrollord avslutas av siffra eller tecken", "{\\rtf1\\b0x\\i-y}", u"x-y"},
    {"skyddade tecken", "{\\rtf1 \\\\ \\{ \\}}", u"\\ { }"},
    {"\\~ \\- \\_", "{\\rtf1 a\\~b\\-c\\_d}", u"a\u00a0b\u00adc\u2011d"},
    {"\\'hh i Windows-1252", "{\\rtf1 \\'e5\\'e4\\'f6\\'c5\\'C4\\'D6 \\'80\\'96\\'81}",
     u"\u00e5\u00e4\u00f6\u00c5\u00c4\u00d6 \u20ac\u2013\u0081"},
    {"\\u med ett ersattningstecken", "{\\rtf1 \\u8364?x}", u"\u20acx"},
    {"\\u negativ", "{\\rtf1 \\u-3?}", u"\ufffd"},
    {"\\uc2 hoppar tva", "{\\rtf1\\uc2 \\u8364ab c}", u"\u20ac c"},
    {"\\uc0 hoppar inget", "{\\rtf1\\uc0 \\u8364 a}", u"\u20aca"},
    {"ersattning som \\'hh", "{\\rtf1 \\u228\\'e4x}", u"\u00e4x"},
    {"ersattning som kontrollord", "{\\rtf1\\uc1 \\u228\\par x}", u"\u00e4x"},
    {"ersattning slutar vid grupp", "{\\rtf1\\uc3 \\u228 a{b}}", u"\u00e4b"},
    {"\\uc galler i sin grupp", "{\\rtf1 {\\uc2 \\u228 ab}\\u246 cd}", u"\u00e4\u00f6d"},
    {"surrogatpar", "{\\rtf1 \\u-10179?\\u-8704?}", u"\U0001F600"},
    {"ensamt surrogat", "{\\rtf1 \\u-10179?x}", u"\ufffdx"},
    {"specialtecken", "{\\rtf1 \\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote}",
     u"\u2014\u2013\u2022\u2018\u2019\u201c\u201d"},
    {"okand \\* destination", "{\\rtf1 a{\\*\\generator Riched20;}b{\\*\\okand {x}y}c}", u"abc"},
    {"pict info stylesheet",
     "{\\rtf1{\\info{\\title T}{\\author A}}{\\stylesheet{\\s0 Normal;}}a{\\pict\\wmetafile8 0102ff}b}",
     u"ab"},
    {"okant kontrollord ignoreras", "{\\rtf1 \\okantord12 a\\rsid123 b}", u"ab"},
    {"faltets resultat syns", "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt lank}}}", u"lank"},
    {"typsnitt och fargtabell ger ingen text",
     "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red1\\green2\\blue3;}x}", u"x"},
    {"text efter slutet", "{\\rtf1 a}b", u"a"},
    {"styrtecken och dokumentets egna tecken", "{\\rtf1 a\\'0ab\\'01c\\u8233?d\\u-560?e}", u"abc\nd\ufffde"},
    {"ingen rtf-inledning", "bara text", u"bara text"},
};

class Textfallstest : public ::testing::TestWithParam<Textfall> {};

} // namespace

// text() joins the paragraphs with '\n'. A \par ends one paragraph and begins the next, so
// "Hej\par" gives two, the second empty, and the text "Hej\n".
TEST_P(Textfallstest, GivesTheText) {
    const Textfall& f = GetParam();
    EXPECT_EQ(tolka(QByteArray(f.rtf)).text(), u(f.vantat)) << f.namn;
}

// GoogleTest accepts only ASCII letters, digits and underscores in these names, and they must be
// unique. Other characters become '_', and the index keeps apart names that then look alike: the
// ninth row, all signs, ends up as underscores and "_8". The cast is needed because isalnum() is
// undefined for negative values, which the bytes of a non-ASCII name can be.
INSTANTIATE_TEST_SUITE_P(Tabell, Textfallstest, ::testing::ValuesIn(kTextfall), [](const auto& info) {
    std::string namn = info.param.namn;
    for (char& c : namn)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return namn + "_" + std::to_string(info.index);
});

namespace {

// One run: its text and format.
Textbit bit(const char16_t* text, Teckenformat f = {}) {
    return Textbit{u(text), f};
}

Teckenformat fet() {
    Teckenformat f;
    f.fet = true;
    return f;
}

} // namespace

TEST(Rtftolkare, BoldItalicUnderlineWithZeroFormsAndGroups) {
    const Dokument d =
        tolka("{\\rtf1 {\\b a{\\i b}c}\\ul d\\ul0 e\\ul f\\ulnone g\\b1 h\\b0 i\\i j\\plain k}");
    ASSERT_EQ(d.stycken.size(), 1);
    Teckenformat fk = fet();
    fk.kursiv = true;
    Teckenformat ul;
    ul.understruken = true;
    Teckenformat kursiv;
    kursiv.kursiv = true;
    const QList<Textbit> vantat = {bit(u"a", fet()), bit(u"b", fk),     bit(u"c", fet()), bit(u"d", ul),
                                   bit(u"e"),        bit(u"f", ul),     bit(u"g"),        bit(u"h", fet()),
                                   bit(u"i"),        bit(u"j", kursiv), bit(u"k")};
    // Comparing the whole list also checks where the runs are split, not just the format of each
    // letter.
    EXPECT_EQ(d.stycken[0].bitar, vantat);
}

// Each letter follows a change of format, and a format stays in force until something replaces it:
// d is still 16 half points from the \fs16 before b.
TEST(Rtftolkare, SizeFontAndColour) {
    const Dokument d =
        tolka("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
              "{\\f1\\froman{\\*\\panose 02020603050405020304}Times New Roman;}\\f2\\fmodern Courier;}"
              "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue255;}"
              "a\\f1\\fs16 b\\cf1 c\\cf2\\f2 d\\cf0\\f7 e\\cf9 f\\fs99999999999 g\\fs0 h\\plain i}");
    ASSERT_EQ(d.stycken.size(), 1);
    const QList<Textbit>& b = d.stycken[0].bitar;
    // Nine letters but eight runs, as e and f come out with the same format. Checked first,
    // because the lines below index into the list.
    ASSERT_EQ(b.size(), 8);

    EXPECT_EQ(b[0].format.typsnitt, QStringLiteral("Arial")); // \deff0
    EXPECT_EQ(b[0].format.familj, Familj::Sans);
    // Zero means that the text states no size.
    EXPECT_EQ(b[0].format.halvpunkter, 0);
    // The \panose group sits inside the font's entry, and its digits must not end up in the name.
    EXPECT_EQ(b[1].format.typsnitt, QStringLiteral("Times New Roman"));
    EXPECT_EQ(b[1].format.familj, Familj::Serif);
    EXPECT_EQ(b[1].format.halvpunkter, 16);
    // Colour 0 is the empty entry before the first semicolon, so \cf1 is red.
    EXPECT_EQ(b[2].format.farg, (Farg{255, 0, 0}));
    EXPECT_EQ(b[3].format.farg, (Farg{0, 128, 255}));
    EXPECT_EQ(b[3].format.typsnitt, QStringLiteral("Courier")); // an entry outside a group
    EXPECT_EQ(b[3].format.familj, Familj::Fast);
    // \cf0 is automatic, there is no font 7 and no colour 9: one run.
    EXPECT_EQ(b[4].text, QStringLiteral("ef"));
    EXPECT_FALSE(b[4].format.farg.has_value());
    EXPECT_TRUE(b[4].format.typsnitt.isEmpty());
    EXPECT_EQ(b[5].format.halvpunkter, 800); // a broken size is held to 400 points
    // \fs0 goes back to no stated size; it is not held to some smallest one.
    EXPECT_EQ(b[6].format.halvpunkter, 0);
    // \plain drops size and colour but returns to the font named by \deff0, not to an empty
    // format.
    EXPECT_EQ(b[7].format, (Teckenformat{false, false, false, 0, QStringLiteral("Arial"), Familj::Sans, {}}));
    // Unknown font and colour numbers and an oversized \fs are passed over without a note.
    EXPECT_TRUE(d.anmarkningar.isEmpty()) << d.anmarkningar.join(QLatin1Char(';')).toStdString();
}

TEST(Rtftolkare, ParagraphAlignmentHoldsAtPar) {
    // The fourth paragraph starts under \ql, but \qj stands before its \par, so all of it is
    // justified. In the fifth the \par lies inside the \qc group and gives centred; the group then
    // closes and restores the left alignment from \pard, which "slut" takes.
    const Dokument d =
        tolka("{\\rtf1\\qc mitt\\par\\pard vanster\\par\\qr hoger\\par\\qj\\ql sen\\qj jamn\\par\\pard"
              "{\\qc a\\par}slut}");
    ASSERT_EQ(d.stycken.size(), 6);
    const Justering vantat[] = {Justering::Centrerad,  Justering::Vanster,   Justering::Hoger,
                                Justering::Marginaler, Justering::Centrerad, Justering::Vanster};
    // The paragraph takes the alignment in force at its \par (or, for the last one, at its text).
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(d.stycken[i].justering, vantat[i]) << i;
}

// The five characters {\rtf at the very start decide: no version number is needed, and a leading
// space is enough for a no. tolka() asks less, as it still finds the "a" in "}{\rtf1 a}".
TEST(Rtftolkare, ShowsOnlyRtfAsRtf) {
    EXPECT_TRUE(arRtf("{\\rtf1 x}"));
    EXPECT_TRUE(arRtf("{\\rtf"));
    EXPECT_FALSE(arRtf(" {\\rtf1 x}"));
    EXPECT_FALSE(arRtf("{\\rt"));
    EXPECT_FALSE(arRtf("Hej"));
    EXPECT_FALSE(arRtf(""));
}

namespace {

struct Trasigt {
    const char* namn;
    // A QByteArray, since one case holds a zero byte and others are built by repetition.
    QByteArray rtf;
    const char16_t* vantat;
    const char* anmarkning; // the start of the note
};

// Makes inputs large enough to show a reader that uses stack for every open brace.
QByteArray upprepa(const char* s, int n) {
    return QByteArray(s).repeated(n);
}

} // namespace

TEST(Rtftolkare, BrokenRtfGivesWhatCouldBeRead) {
    const Trasigt fall[] = {
        {"grupp som aldrig stangs", "{\\rtf1 {\\b a", u"a", "grupp som aldrig"},
        {"overflodig klammer", "}{\\rtf1 a}", u"a", "överflödig"},
        {"avbrutet kontrollord", "{\\rtf1 a\\", u"a", "avbrutet kontrollord"},
        {"avbrutet hex", "{\\rtf1 a\\'e", u"a", "ofullständigt"},
        {"ogiltigt hex", "{\\rtf1 a\\'zzb}", u"azzb", "ofullständigt"},
        {"hex med en siffra", "{\\rtf1 a\\'eXb}", u"aXb", "ofullständigt"},
        {"text efter slutet", "{\\rtf1 a} b", u"a", "text efter"},
        {"djup nastling", "{\\rtf1 a" + upprepa("{", 5000) + "dold" + upprepa("}", 5000) + "b}", u"ab",
         "för djupt"},
        {"djup nastling utan slut", "{\\rtf1 a" + upprepa("{\\b ", 200000), u"a", "för djupt"},
        {"enormt tal", "{\\rtf1 \\u99999999999999999999999999 a\\uc99999999999 \\u65 bcd}", u"\uffffA",
         nullptr},
        {"langt kontrollord", "{\\rtf1 \\" + upprepa("a", 100000) + "12 x}", u"x", nullptr},
        {"nollbyte", QByteArray("{\\rtf1 a\0b}", 11), u"ab", nullptr},
    };
    for (const Trasigt& f : fall) {
        const Dokument d = tolka(f.rtf);
        EXPECT_EQ(d.text(), u(f.vantat)) << f.namn;
        // nullptr means that the input, odd as it is, must leave no note.
        if (f.anmarkning) {
            ASSERT_FALSE(d.anmarkningar.isEmpty()) << f.namn;
            // Only the first note is compared. Others may follow it, so the order in which notes
            // are added matters here.
            EXPECT_TRUE(d.anmarkningar.front().startsWith(QString::fromUtf8(f.anmarkning)))
                << f.namn << ": " << d.anmarkningar.front().toStdString();
        } else {
            EXPECT_TRUE(d.anmarkningar.isEmpty()) << f.namn;
        }
    }
}

TEST(Rtftolkare, EveryCutOffBeginningIsRead) {
    // Every prefix of a rich file: each a truncated document, none may fail.
    const QByteArray fil =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
        "\\pard\\qc{\\b\\cf1 R\\'e4tt}\\par\\uc1\\u8364?\\'e5{\\*\\x y}\\line\\tab\\~\\-\\_\\\\\\{\\}}";
    // Runs from no bytes at all to the whole file, so the cut also falls inside control words, hex
    // codes, the tables and a skipped group.
    for (qsizetype n = 0; n <= fil.size(); ++n) {
        const Dokument d = tolka(fil.left(n));
        // Even empty input gives a paragraph; a Dokument without one would break code that takes
        // the first.
        EXPECT_GE(d.stycken.size(), 1);
    }
    // The loop asks only that something comes back. This line pins down what the uncut file means.
    EXPECT_EQ(tolka(fil).text(), QStringLiteral("Rätt\n€å\u2028\t\u00a0\u00ad\u2011\\{}"));
    EXPECT_TRUE(tolka(fil).anmarkningar.isEmpty());
}

// Files shaped like those that word processors write.
TEST(Rtftolkare, AFileFromAWordProcessor) {
    // A small editor's file: header, tables, \viewkind, Swedish letters as \'hh, ends with \par.
    const QByteArray liten =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1053{\\fonttbl{\\f0\\fnil\\fcharset0 "
        "MS Sans Serif;}{\\f1\\fswiss\\fcharset0 Arial;}}\r\n"
        "{\\colortbl ;\\red0\\green100\\blue100;}\r\n"
        "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
        "\\pard\\sa200\\sl276\\slmult1\\qc\\b\\f1\\fs20 Sl\\'e4pp axlarna\\b0\\par\r\n"
        "\\pard\\sa200\\sl276\\slmult1\\cf1\\f0\\fs16 L\\'e5t armarna h\\'e4nga och andas "
        "lugnt.\\cf0\\par\r\n"
        "}\r\n";
    // The line ends between the parts of the file must not become text, and unknown words such as
    // \viewkind4 must pass without a note.
    const Dokument d = tolka(liten);
    EXPECT_TRUE(d.anmarkningar.isEmpty());
    // Two \par make three paragraphs, the last one empty.
    ASSERT_EQ(d.stycken.size(), 3);
    EXPECT_EQ(d.stycken[0].text(), QStringLiteral("Släpp axlarna"));
    EXPECT_EQ(d.stycken[0].justering, Justering::Centrerad);
    EXPECT_TRUE(d.stycken[0].bitar[0].format.fet);
    // Half points, so this is a size of 10 points.
    EXPECT_EQ(d.stycken[0].bitar[0].format.halvpunkter, 20);
    EXPECT_EQ(d.stycken[0].bitar[0].format.typsnitt, QStringLiteral("Arial"));
    EXPECT_EQ(d.stycken[1].text(), QStringLiteral("Låt armarna hänga och andas lugnt."));
    // \pard ends the centring of the heading. Without that reset the \qc would carry over.
    EXPECT_EQ(d.stycken[1].justering, Justering::Vanster);
    EXPECT_EQ(d.stycken[1].bitar[0].format.farg, (Farg{0, 100, 100}));
    // The font number changes from \f1 to \f0 here, which the first entry of the table answers.
    EXPECT_EQ(d.stycken[1].bitar[0].format.typsnitt, QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(d.stycken[2].text(), QString());

    // A large word processor's file: info, stylesheet, list tables, rsid tables, theme data, a picture,
    // \u with fallbacks, a field, document variables.
    const QByteArray stor =
        "{\\rtf1\\adeflang1025\\ansi\\ansicpg1252\\uc1\\adeff31507\\deff0\\stshfdbch31505\\deflang1053"
        "{\\fonttbl{\\f0\\fbidi \\froman\\fcharset0\\fprq2{\\*\\panose 02020603050405020304}Times New Roman;}"
        "{\\f37\\fbidi \\fswiss\\fcharset0\\fprq2{\\*\\panose 020f0502020204030204}Calibri;}"
        "{\\flomajor\\f31500\\fbidi \\froman\\fcharset0\\fprq2 Times New Roman;}}"
        "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red192\\green0\\blue0;}"
        "{\\*\\defchp \\f31506\\fs22 }{\\*\\defpap \\ql \\li0\\ri0\\sa160\\sl259\\slmult1}"
        "\\noqfpromote {\\stylesheet{\\ql \\li0\\ri0\\sa160 \\rtlch\\fcs1 \\af31507 \\snext0 \\sqformat "
        "\\spriority0 "
        "Normal;}{\\*\\cs10 \\additive \\ssemihidden Default Paragraph Font;}}"
        "{\\*\\listtable{\\list\\listtemplateid-1{\\listlevel\\levelnfc23{\\leveltext\\'01\\u-3913 "
        "?;}{\\levelnumbers;}}"
        "\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}"
        "{\\*\\rsidtbl \\rsid1456\\rsid2233}{\\*\\generator Microsoft Word 16.0;}"
        "{\\info{\\title \\'d6vning}{\\author Rastino}{\\creatim\\yr2024\\mo3\\dy1\\hr9\\min5}}"
        "{\\*\\xmlnstbl {\\xmlns1 http://schemas.example/office}}\\paperw11906\\paperh16838\\margl1417"
        "\\sectd \\ltrsect\\linex0\\sectdefaultcl\\sftnbj "
        "{\\*\\pnseclvl1\\pnucrm\\pnstart1\\pnindent720\\pnhang "
        "{\\pntxta .}}\\pard\\plain \\ltrpar\\qc \\li0\\ri0\\sa160\\rsid2233 \\rtlch\\fcs1 \\af31507\\afs22 "
        "\\ltrch\\fcs0 \\f37\\fs28\\lang1053\\langfe1033\\cgrid\\langnp1053\\insrsid2233 {\\rtlch\\fcs1 "
        "\\ab\\af31507 "
        "\\ltrch\\fcs0 \\b\\cf3\\insrsid2233 Axelrullning}{\\rtlch\\fcs1 \\af31507 \\ltrch\\fcs0 "
        "\\insrsid2233 "
        "\\par }\\pard \\ltrpar\\ql \\li0\\ri0\\sa160 {\\rtlch\\fcs1 \\af31507 \\ltrch\\fcs0 "
        "\\fs22\\insrsid1456 "
        "Rulla axlarna bak\\'e5t tio g\\'e5nger \\u8211\\'96 l\\'e5ngsamt.}{\\*\\bkmkstart a}{\\*\\bkmkend a}"
        "{\\field{\\*\\fldinst {\\rtlch\\fcs1 \\ltrch\\fcs0 \\insrsid1456 HYPERLINK "
        "\"https://www.rastino.example\" }}"
        "{\\fldrslt {\\rtlch\\fcs1 \\ltrch\\fcs0 \\ul\\cf2\\insrsid1456 Mer}}}\\sectd {\\rtlch\\fcs1 "
        "\\ltrch\\fcs0 "
        "\\insrsid1456 \\par }{\\*\\themedata "
        "504b030414000600080000002100e9de0fbfff0000001c020000130000005b436f6e}"
        "{\\*\\colorschememapping 3c3f786d6c2076657273696f6e3d22312e30}{\\*\\latentstyles\\lsdstimax376"
        "{\\lsdlockedexcept \\lsdqformat1 \\lsdpriority0 \\lsdlocked0 Normal;}}"
        "{\\pict{\\*\\picprop\\shplid1025{\\sp{\\sn shapeType}{\\sv 75}}}\\picw100\\pich100\\pngblip "
        "89504e470d0a1a0a}"
        "{\\*\\datastore 0105000002000000180000004d73786d6c322e534158584d4c5265616465722e362e30}}";
    // Most of this file is to be skipped: the groups marked with \* and also the stylesheet, the
    // document information and the picture, which lack that mark. Any of them read as text would
    // show in the comparison below.
    const Dokument s = tolka(stor);
    EXPECT_TRUE(s.anmarkningar.isEmpty()) << s.anmarkningar.join(QLatin1Char(';')).toStdString();
    EXPECT_EQ(s.text(), QStringLiteral("Axelrullning\nRulla axlarna bakåt tio gånger – långsamt.Mer\n"));
    ASSERT_EQ(s.stycken.size(), 3);
    EXPECT_EQ(s.stycken[0].justering, Justering::Centrerad);
    const Textbit& rubrik = s.stycken[0].bitar[0];
    EXPECT_TRUE(rubrik.format.fet);
    // \cf3 is the third entry after the empty one.
    EXPECT_EQ(rubrik.format.farg, (Farg{192, 0, 0}));
    // \fs28 stands before the group with the heading, which inherits it and adds bold and colour
    // of its own.
    EXPECT_EQ(rubrik.format.halvpunkter, 28);
    // Fonts are found by their number, not by their place: \f37 is the second entry. The \af words
    // close by must not change the font.
    EXPECT_EQ(rubrik.format.typsnitt, QStringLiteral("Calibri"));
    EXPECT_EQ(s.stycken[1].justering, Justering::Vanster);
    // The field's result is underlined and blue, unlike the text before it, and so forms a run of
    // its own at the end.
    EXPECT_EQ(s.stycken[1].bitar.back().text, QStringLiteral("Mer"));
    EXPECT_TRUE(s.stycken[1].bitar.back().format.understruken);
    EXPECT_EQ(s.stycken[1].bitar.back().format.farg, (Farg{0, 0, 255}));
}
