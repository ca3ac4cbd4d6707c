/*
 * Runs LasInstallningar() and SparaInstallningar(), which move the settings between the global
 * Parametrar and a store, and checks values, names, order and errors. SkapaGlobala() sets the
 * store: the ini file of the temporary environment or, if given one, the store passed in. What a
 * save writes as the mode comes from the globals lagemanuell and lageavstangd, not from
 * Parametrar. Further tests use the ini store directly, and the last one reads the count of micro
 * texts from a file.
 */
#include "core/globalaparametrar.h"
#include "core/installningslager.h"
#include "core/installningslager_ini.h"
#include "core/rastfel.h"
#include "tests/support/tempmiljo.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>
#include <map>

namespace {

// A store that remembers the order of reads and writes and can fail at one value.
class FalsktInstallningslager : public Installningslager {
public:
    std::optional<QString> las(const QString&, const QString& namn) override {
        // Noted before the check, so the read that fails is in the list too.
        lasta.push_back(namn);
        if (namn == felVid)
            throw Rastfel(QStringLiteral("fel vid ") + namn);
        // Names are looked up in lower case, so a test that fills varden itself must use
        // lower-case keys. felVid above is compared exactly as written.
        auto it = varden.find(namn.toLower());
        if (it == varden.end())
            return std::nullopt;
        return it->second;
    }
    void skriv(const QString&, const QString& namn, const QString& text) override {
        // Checked before anything is noted: skrivna lists only the writes that went through.
        if (namn == felVid)
            throw Rastfel(QStringLiteral("fel vid ") + namn);
        skrivna.push_back(namn);
        varden[namn.toLower()] = text;
    }
    std::vector<QString> lasta, skrivna;
    std::map<QString, QString> varden;
    QString felVid;
};

class Installningar : public ::testing::Test {
protected:
    void SetUp() override {
        // The globals outlive a test, so values left by the one before must be cleared. miljo
        // already exists here, as members are constructed before SetUp() runs.
        Parametrar = {};
        lagemanuell = lageavstangd = false;
        SkapaGlobala();
    }
    // The lines of the [Config] group as the file holds them: name and text after the '='.
    std::map<QString, QString> fil() const {
        std::map<QString, QString> ut;
        bool iConfig = false;
        // Each group line switches iConfig on or off, so several [Config] groups are read as one
        // and a later line replaces an earlier one of the same name. The names keep their case.
        // Lines without '=' or with nothing before it are passed over, and only the first '='
        // divides.
        for (const QByteArray& rad : miljo.lasFil(miljo.installningsfil()).split('\n')) {
            if (rad.startsWith('['))
                iConfig = rad == "[Config]";
            else if (const qsizetype lika = rad.indexOf('='); iConfig && lika > 0)
                ut[QString::fromUtf8(rad.left(lika))] = QString::fromUtf8(rad.mid(lika + 1));
        }
        return ut;
    }
    void skrivInstallningsfil(const QByteArray& innehall) const {
        QFile f(miljo.installningsfil());
        // A failing ASSERT leaves only this method; the test that called it goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(innehall);
    }
    void lagra(const QString& namn, const QString& varde) {
        // The QSettings object writes the file when it is destroyed, so the line is on disk once
        // this method returns.
        QSettings s(miljo.installningsfil(), QSettings::IniFormat);
        s.setValue(QStringLiteral("Config/") + namn, varde);
    }
    Tempmiljo miljo;
};

TEST_F(Installningar, EmptyStoreLoadsDefaultsWithoutError) {
    // Values that are not the defaults, so that a load which left absent settings untouched would
    // be noticed.
    Parametrar.intervall = 99;
    Parametrar.modellnamn = QStringLiteral("x");
    ASSERT_NO_THROW(LasInstallningar());
    EXPECT_EQ(Parametrar, TParametrar{});
    EXPECT_FALSE(Parametrar.wizard);
    EXPECT_TRUE(Parametrar.vantahelskarm);
    EXPECT_TRUE(Parametrar.vantasamtal);
}

TEST_F(Installningar, StoredFactoryTextsLoadAsTheFactoryValuesAndSaveBackAsThey) {
    // Builds the file from the table of settings itself, so a setting added there is covered
    // without a change here.
    QByteArray innehall = "[Config]\n";
    std::map<QString, QString> fabrik;
    for (const Installning& i : kInstallningar) {
        innehall += QByteArray(i.namn) + '=' + i.fabrik + '\n';
        fabrik[QString::fromLatin1(i.namn)] = QString::fromUtf8(i.fabrik);
    }
    skrivInstallningsfil(innehall);
    SkapaGlobala();
    LasInstallningar();
    EXPECT_EQ(Parametrar, kFabriksvarden);
    EXPECT_EQ(Parametrar.modellnamn, kSlumpmassig);

    SparaInstallningar();
    // Compared as whole maps: a missing or extra line, another spelling of a name or another form
    // of a value all fail.
    EXPECT_EQ(fil(), fabrik);
}

TEST_F(Installningar, ValuesParseAsTheStoreRulesSay) {
    struct Fall {
        const char* namn;
        const char* text;
        // Reads the field after the load. The type std::function<qint64()> lets numbers and
        // booleans share one table.
        std::function<qint64()> falt;
        qint64 vantat;
    };
    // Numbers are cut to 16 bits: 70000 - 65536 = 4464, and -1 becomes 65535. Text that is not
    // wholly a number gives 0, and so does 99999999999, which does not fit in 32 bits. For a
    // boolean anything but zero is true, so "2" gives 1 and "abc" gives 0. Names match whatever
    // their case.
    const std::vector<Fall> fall = {
        {"intervall", "70000", [] { return Parametrar.intervall; }, 4464},
        {"intervall", "-1", [] { return Parametrar.intervall; }, 65535},
        {"Intervall", "45", [] { return Parametrar.intervall; }, 45},
        {"INTERVALL", "30", [] { return Parametrar.intervall; }, 30},
        {"antalpergang", "abc", [] { return Parametrar.antalpergang; }, 0},
        {"antalpergang", "", [] { return Parametrar.antalpergang; }, 0},
        {"antalpergang", "3x", [] { return Parametrar.antalpergang; }, 0},
        {"antalpergang", "99999999999", [] { return Parametrar.antalpergang; }, 0},
        {"signal", "2", [] { return Parametrar.signal; }, 1},
        {"signal", "abc", [] { return Parametrar.signal; }, 0},
        {"signal", "0", [] { return Parametrar.signal; }, 0},
        {"mode", "2", [] { return Parametrar.mode; }, 2},
        {"Mode", "7", [] { return Parametrar.mode; }, 7},
        {"vantahelskarm", "0", [] { return Parametrar.vantahelskarm; }, 0},
        {"vantahelskarm", "abc", [] { return Parametrar.vantahelskarm; }, 0},
        {"VantaHelskarm", "1", [] { return Parametrar.vantahelskarm; }, 1},
        {"vantasamtal", "0", [] { return Parametrar.vantasamtal; }, 0},
    };
    for (const Fall& f : fall) {
        // Without this, lines from earlier rows would stay, and "Intervall" could meet an
        // "intervall" already there.
        QFile::remove(miljo.installningsfil());
        SkapaGlobala();
        lagra(QString::fromLatin1(f.namn), QString::fromLatin1(f.text));
        Parametrar = {};
        LasInstallningar();
        EXPECT_EQ(f.falt(), f.vantat) << f.namn << "=" << f.text;
    }
}

TEST_F(Installningar, SaveThenLoadRoundTripsAndFoldsNameCase) {
    // Lower-case lines from before, where the save uses "Mode" and "Intervall". They must be
    // replaced and not stand beside the new ones.
    lagra(QStringLiteral("mode"), QStringLiteral("1"));
    lagra(QStringLiteral("intervall"), QStringLiteral("5"));
    SkapaGlobala();
    Parametrar.intervall = 45;
    Parametrar.modellnamn = QStringLiteral("Slumpmässig");
    Parametrar.pagecontrol = QStringLiteral("Tab2");
    Parametrar.signal = true;
    Parametrar.Nuvarandeovning = 107;
    // Makes the saved mode "2"; Parametrar.mode is not set here.
    lageavstangd = true;
    SparaInstallningar();

    const auto v = fil();
    EXPECT_EQ(v.count(QStringLiteral("mode")), 0u);
    EXPECT_EQ(v.count(QStringLiteral("intervall")), 0u);
    EXPECT_EQ(v.at(QStringLiteral("Mode")), QStringLiteral("2"));
    EXPECT_EQ(v.at(QStringLiteral("Intervall")), QStringLiteral("45"));
    EXPECT_EQ(v.at(QStringLiteral("signal")), QStringLiteral("1"));
    EXPECT_EQ(v.at(QStringLiteral("varningsfonster")), QStringLiteral("0"));
    // One line for each setting, with none left twice under two spellings.
    EXPECT_EQ(v.size(), 27u);

    // Copied after the save, which also updates Parametrar.mode from the flags. A copy taken
    // before it could differ from what is loaded.
    const TParametrar sparat = Parametrar;
    Parametrar = {};
    SkapaGlobala();
    LasInstallningar();
    EXPECT_EQ(Parametrar, sparat);
    // The seventh character is a single ä. Bytes decoded with the wrong character set would put
    // something else there.
    EXPECT_EQ(Parametrar.modellnamn.at(6), QChar(0xE4));
}

TEST_F(Installningar, SavedModeComesFromTheFlagsManualWinning) {
    struct Fall {
        bool manuell, avstangd;
        // Manual is 1 and beats switched off, 2; with neither flag the mode is 0.
        const char* mode;
    } const fall[] = {{false, false, "0"}, {false, true, "2"}, {true, false, "1"}, {true, true, "1"}};
    for (const Fall& f : fall) {
        lagemanuell = f.manuell;
        lageavstangd = f.avstangd;
        // A value that no row expects: the save must neither write it nor leave it in Parametrar.
        Parametrar.mode = 9;
        SparaInstallningar();
        EXPECT_EQ(fil().at(QStringLiteral("Mode")), QLatin1String(f.mode)) << f.manuell << f.avstangd;
        EXPECT_EQ(Parametrar.mode, QString::fromLatin1(f.mode).toUShort());
    }
}

TEST_F(Installningar, LoadAndSaveKeepTheirOrderAndStopAtTheFirstError) {
    auto eget = std::make_unique<FalsktInstallningslager>();
    // SkapaGlobala() takes over the store, so this pointer is valid only until the globals get
    // another one.
    FalsktInstallningslager* lager = eget.get();
    SkapaGlobala(std::move(eget));

    LasInstallningar();
    const std::vector<QString> lasordning = {
        "mikrointervall",  "intervall",       "signal",       "muskontroll",     "keykontroll",
        "varningsfonster", "modellnamn",      "pagecontrol",  "mikrokanslighet", "antalpergang",
        "timertyp",        "Nuvarandeovning", "wizard",       "showsplash",      "mode",
        "vantahelskarm",   "pausatill",       "arbetstid",    "arbetsdagar",     "arbetstidman",
        "arbetstidtis",    "arbetstidons",    "arbetstidtor", "arbetstidfre",    "arbetstidlor",
        "arbetstidson",    "vantasamtal"};
    // The order counts because an error stops the load halfway: it decides which fields are new by
    // then. Loading and saving have different orders, and they spell "intervall" and "mode"
    // differently.
    EXPECT_EQ(lager->lasta, lasordning);

    SparaInstallningar();
    const std::vector<QString> skrivordning = {
        "Intervall",    "mikrointervall",  "signal",        "varningsfonster",
        "pagecontrol",  "mikrokanslighet", "muskontroll",   "keykontroll",
        "timertyp",     "showsplash",      "wizard",        "modellnamn",
        "antalpergang", "Nuvarandeovning", "vantahelskarm", "Mode",
        "pausatill",    "arbetstid",       "arbetsdagar",   "arbetstidman",
        "arbetstidtis", "arbetstidons",    "arbetstidtor",  "arbetstidfre",
        "arbetstidlor", "arbetstidson",    "vantasamtal"};
    EXPECT_EQ(lager->skrivna, skrivordning);

    // A failing read: the fields before it hold their new values, the later ones their old.
    lager->varden = {{"mikrointervall", "15"}, {"intervall", "45"}, {"signal", "1"}, {"antalpergang", "3"}};
    // The fifth name in the reading order. The first three stored values come before it, while
    // antalpergang is the tenth and is not reached.
    lager->felVid = QStringLiteral("keykontroll");
    Parametrar = {};
    Parametrar.antalpergang = 5;
    EXPECT_THROW(LasInstallningar(), Rastfel);
    EXPECT_EQ(Parametrar.mikrointervall, 15);
    EXPECT_EQ(Parametrar.intervall, 45);
    EXPECT_TRUE(Parametrar.signal);
    // Still the 5 set above, neither the stored 3 nor a default.
    EXPECT_EQ(Parametrar.antalpergang, 5);

    // A failing write: what was written before it stays written, nothing after it is.
    lager->skrivna.clear();
    // Fifth in the writing order, so exactly four names are expected. It also replaces the earlier
    // fault, since the store fails at one name only.
    lager->felVid = QStringLiteral("pagecontrol");
    EXPECT_THROW(SparaInstallningar(), Rastfel);
    EXPECT_EQ(lager->skrivna,
              (std::vector<QString>{"Intervall", "mikrointervall", "signal", "varningsfonster"}));
}

TEST_F(Installningar, HandEditedLinesReadAsTheirText) {
    struct Fall {
        QByteArray rad; // after "modellnamn="
        QString text;
    };
    const Fall fall[] = {
        {"Nicke, Lotta", QStringLiteral("Nicke, Lotta")},
        {"Nicke;Lotta", QStringLiteral("Nicke;Lotta")},
        {"@Variant(\\0\\0\\0\\x2)", QStringLiteral("@Variant(\\0\\0\\0\\x2)")},
        {"@ByteArray(Nicke)", QStringLiteral("@ByteArray(Nicke)")},
        {"Slumpm\xE4ssig", QStringLiteral("Slumpmässig")},     // Windows-1252 from an old editor
        {"Slumpm\xC3\xA4ssig", QStringLiteral("Slumpmässig")}, // UTF-8
        {"  Lotta \r", QStringLiteral("Lotta")},
        {"C:\\Rastino", QStringLiteral("C:\\Rastino")},
        // As QSettings wrote texts with a comma, a leading "@", a backslash or a tab.
        {"\"Nicke, Lotta\"", QStringLiteral("Nicke, Lotta")},
        {"@@Nicke", QStringLiteral("@Nicke")},
        {"a\\\\b\\tc", QStringLiteral("a\\b\tc")},
    };
    for (const Fall& f : fall) {
        // Known values stand on both sides of the odd line to show that it does not disturb its
        // neighbours. The wizard line is text that is not a number and therefore reads as false.
        skrivInstallningsfil("[Config]\nintervall=30\nmodellnamn=" + f.rad +
                             "\nwizard=@Variant(\\0\\0\\0\\x2)\nmode=1\n");
        SkapaGlobala();
        Parametrar = {};
        ASSERT_NO_THROW(LasInstallningar()) << f.rad.constData();
        EXPECT_EQ(Parametrar.modellnamn, f.text) << f.rad.constData();
        EXPECT_EQ(Parametrar.intervall, 30);
        EXPECT_FALSE(Parametrar.wizard);
        EXPECT_EQ(Parametrar.mode, 1);
    }
}

TEST_F(Installningar, TextsRoundTripThroughTheFileAndQSettingsReadsThemToo) {
    // Each holds something that has a meaning in an ini file: a comma, a leading "@", blanks at
    // the ends, a backslash, quotes, a semicolon or a tab. The character 1 before a "7" is there
    // because an escape \x1 directly followed by the digit would read back as \x17.
    const QString texter[] = {QStringLiteral("Nicke, Lotta"), QStringLiteral("@Nicke"),
                              QStringLiteral("@a,b"),         QStringLiteral(" Lotta "),
                              QStringLiteral("a\\b\"c"),      QStringLiteral("x;y=z"),
                              QStringLiteral("tab\there"),    QString(QChar(1)) + QStringLiteral("7"),
                              QStringLiteral("åäö ÅÄÖ"),      QString()};
    int n = 0;
    for (const QString& text : texter) {
        const QString fil = miljo.sokvag(QStringLiteral("rund%1.ini").arg(++n));
        skapaInilager(fil)->skriv(kGrupp, QStringLiteral("modellnamn"), text);
        // A new store, so the text must come from the file and not from the memory of the one that
        // wrote it.
        EXPECT_EQ(skapaInilager(fil)->las(kGrupp, QStringLiteral("modellnamn")), text) << text.toStdString();
        EXPECT_EQ(QSettings(fil, QSettings::IniFormat).value(QStringLiteral("Config/modellnamn")).toString(),
                  text)
            << text.toStdString();
        // And what QSettings wrote, the store reads.
        const QString gammal = miljo.sokvag(QStringLiteral("gammal%1.ini").arg(n));
        // The temporary object is destroyed at the end of this statement and has then written its
        // file, which the next line reads.
        QSettings(gammal, QSettings::IniFormat).setValue(QStringLiteral("Config/modellnamn"), text);
        EXPECT_EQ(skapaInilager(gammal)->las(kGrupp, QStringLiteral("modellnamn")), text)
            << text.toStdString();
    }
}

TEST_F(Installningar, FileIsReadOncePerLoadAndWrittenOncePerSaveKeepingWhatElseItHolds) {
    // The byte E4 in another group is not valid UTF-8. The save must carry such lines over byte
    // for byte, not decode and encode them.
    const QByteArray annat = "; egna rader\n[Annat]\nnamn=Slumpm\xE4ssig\n\n";
    skrivInstallningsfil(annat + "[Config]\nintervall=30\n# kommentar\nINTERVALL=35\nmikrointervall=10\n");
    // Created here and not by SkapaGlobala() alone, to reach the counters of the Inilager.
    auto eget = std::make_unique<Inilager>(miljo.installningsfil());
    Inilager* lager = eget.get();
    SkapaGlobala(std::move(eget));

    LasInstallningar();
    EXPECT_EQ(Parametrar.intervall, 35) << "the later line wins";
    LasInstallningar();
    // The file has not changed between the two loads, so the second one must not read it again.
    EXPECT_EQ(lager->antalLasningar(), 1);
    SparaInstallningar();
    // All 27 values go to disk in one write, not one write for each.
    EXPECT_EQ(lager->antalSkrivningar(), 1);
    EXPECT_EQ(lager->antalLasningar(), 1);

    const QByteArray sparad = miljo.lasFil(miljo.installningsfil());
    // The new line takes the place of the first one with that name, in the spelling of the save,
    // and the later INTERVALL line is gone. The comment between them stays where it was.
    EXPECT_TRUE(sparad.startsWith(annat + "[Config]\nIntervall=35\n# kommentar\nmikrointervall=10\n"))
        << sparad.constData();
    EXPECT_EQ(fil().size(), 27u);

    // A change on disk is read at the next load, and a save keeps it.
    skrivInstallningsfil(sparad + "[Config]\nantalpergang=4\n");
    LasInstallningar();
    // The file now has a second [Config] group. It counts as well, and its line beats the
    // antalpergang that the save put in the first.
    EXPECT_EQ(Parametrar.antalpergang, 4);
    EXPECT_EQ(lager->antalLasningar(), 2);
    // Changed after the load and before the save. A store that wrote back only what it remembered
    // would lose the new group.
    skrivInstallningsfil(miljo.lasFil(miljo.installningsfil()) + "[Tillagd]\nx=1\n");
    SparaInstallningar();
    EXPECT_TRUE(miljo.lasFil(miljo.installningsfil()).contains("[Tillagd]\nx=1\n"));
    EXPECT_EQ(lager->antalSkrivningar(), 2);
}

TEST_F(Installningar, FileThatCannotBeReadIsAReadErrorNamingFileAndValue) {
    // A folder where the file should be: no user, root included, can read it.
    QFile::remove(miljo.installningsfil());
    // Opening a folder as a file fails for every user, where removed permissions would not stop
    // root.
    QDir().mkpath(miljo.installningsfil());
    SkapaGlobala();
    try {
        LasInstallningar();
        FAIL() << "no error";
    } catch (const Rastfel& e) {
        EXPECT_TRUE(e.text().contains(miljo.installningsfil())) << e.what();
        // The first value in the reading order, so the load stops there and does not go on with
        // defaults.
        EXPECT_TRUE(e.text().contains(QStringLiteral("\"mikrointervall\""))) << e.what();
    }
}

TEST_F(Installningar, FailedWriteIsAnErrorNamingTheValue) {
    // A folder where the file should be: no user, root included, can write it.
    const QString fil = miljo.sokvag(QStringLiteral("ingen.ini"));
    QDir().mkpath(fil);
    auto lager = skapaInilager(fil);
    try {
        // The error must come from this call itself: outside a save of all settings, a value goes
        // to the file at once.
        lager->skriv(kGrupp, QStringLiteral("Intervall"), QStringLiteral("45"));
        FAIL() << "no error";
    } catch (const Rastfel& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("Intervall"))) << e.what();
    }
}

// The file holds the count as two bytes, the low one first: 2C 01 is 44 + 256 = 300. If it is
// missing or shorter than two bytes, the count is 14 and that is written to the file. Zero is a
// valid count and is kept.
TEST_F(Installningar, TextCountFile) {
    struct Fall {
        const char* namn;
        const char* mapp;    // folder that exists, or nullptr
        QByteArray innehall; // null: no file
        quint16 vantat;
        QByteArray efter;
    };
    // The length is given because the second byte is zero and would otherwise end the text.
    const QByteArray fjorton("\x0E\x00", 2);
    const Fall fall[] = {
        {"missing file", "mikrotext", QByteArray(), 14, fjorton},
        {"folder spelt in capitals", "Mikrotext", QByteArray(), 14, fjorton},
        {"records 3 and 9", "mikrotext", QByteArray("\x03\x00\x09\x00", 4), 3,
         QByteArray("\x03\x00\x09\x00", 4)},
        {"one byte", "mikrotext", QByteArray("\x05", 1), 14, fjorton},
        {"count 0", "mikrotext", QByteArray("\x00\x00", 2), 0, QByteArray("\x00\x00", 2)},
        {"count 300", "MIKROTEXT", QByteArray("\x2C\x01", 2), 300, QByteArray("\x2C\x01", 2)},
    };
    for (const Fall& f : fall) {
        // A fresh environment for each row, so no file from the row before is found. The relative
        // paths below are resolved inside it.
        Tempmiljo egen;
        QDir().mkpath(QString::fromLatin1(f.mapp));
        const QString fil = QString::fromLatin1(f.mapp) + QStringLiteral("/antal.rsd");
        // A null array means no file at all, which is not the same as an empty file.
        if (!f.innehall.isNull())
            egen.skrivFil(fil, f.innehall);
        // No row expects 1, so a call that left the count untouched would fail.
        antalmikrotexter = 1;
        LasAntalMikrotexter();
        EXPECT_EQ(antalmikrotexter, f.vantat) << f.namn;
        // Bytes after the first two are neither used nor lost: 03 00 09 00 gives 3 and stays four
        // bytes long.
        EXPECT_EQ(egen.lasFil(fil), f.efter) << f.namn;
    }
    // Without the folder the count is 14 and nothing is reported.
    Tempmiljo tom;
    LasAntalMikrotexter();
    // The last row left 300 here, so the 14 can only come from this call.
    EXPECT_EQ(antalmikrotexter, 14);
}

} // namespace
