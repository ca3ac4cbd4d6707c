/*
 * Tests the event store kept in an SQLite file: what is read back, what happens to a damaged file,
 * and when the file and the library are let go. Tests open the store through oppna(), which joins
 * it to a file in a temporary folder, to the list notiser that collects its messages, and to the
 * clock tid that the tests move by hand. A store closes its file when it is destroyed, so the file
 * is damaged only after the store is gone or its 2 s have passed.
 */
#include "platform/historik/historiklager_sqlite.h"
#include "tests/support/falsk_tid.h"
#include "tests/support/tempmiljo.h"

#include <QDir>
#include <QFile>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

using historik::Handelse;
using historik::Slag;

void skriv(const QString& fil, const QByteArray& b) {
    QFile f(fil);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(b);
}

// Overwrites three pages after the first with garbage.
void skrivOver(const QString& fil) {
    // ReadWrite keeps the rest of the file. The first 4196 bytes stay, so the file still begins
    // like an SQLite database and the damage shows only further in; bytes 4196 to 16483 are
    // overwritten.
    QFile f(fil);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(4096 + 100);
    f.write(QByteArray(3 * 4096, '\xa5'));
}

// Whether libsqlite3 is mapped into this process now.
bool sqliteLaddat() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libsqlite3");
}

class Historiklager : public ::testing::Test {
protected:
    std::unique_ptr<historik::Historiklager> oppna() {
        return skapaSqlitelager(
            fil, [this](const QString& t) { notiser.append(t); }, tid.skapa());
    }
    // Writes 500 events and closes the file.
    void fyll() {
        // lager is destroyed when the function ends, which closes the file, so a caller may damage
        // it afterwards. The many events make the table reach past the first page, where
        // skrivOver() writes.
        auto lager = oppna();
        for (int i = 0; i < 500; ++i)
            lager->skriv({t0.addSecs(i), Slag::Serie, QStringLiteral("timer %1").arg(i), 0, {}, 0});
    }
    QStringList undanflyttade() const {
        return QDir(miljo.sokvag(QStringLiteral("hist")))
            .entryList({QStringLiteral("historik.sqlite.trasig-*")});
    }
    FalskTid tid;
    Tempmiljo miljo;
    // Built from miljo, which must therefore be declared before it.
    QString fil = miljo.sokvag(QStringLiteral("hist/historik.sqlite"));
    QStringList notiser;
    const QDateTime t0 = QDateTime(QDate(2026, 12, 14), QTime(9, 0), QTimeZone("Europe/Stockholm"));
};

TEST_F(Historiklager, EventsComeBackWithTheirOffsetsAfterAReopenAndOldOnesArePruned) {
    const std::vector<Handelse> h = {
        {t0.addDays(-200), Slag::Ovning, "klar", 4, QStringLiteral("Lotta"), 0},
        {t0, Slag::Vantan, "samtal", 0, {}, 95},
        {t0.addSecs(60), Slag::Ovning, "avbruten", 2, QStringLiteral("Åke's \"x\"; DROP TABLE handelse"), 0},
    };
    {
        auto lager = oppna();
        for (const Handelse& e : h)
            lager->skriv(e);
    }
    auto lager = oppna();
    EXPECT_EQ(lager->las(t0.addYears(-1), t0.addDays(1)), h);
    // The upper bound is not included: the oldest event lies exactly on it and is not returned.
    EXPECT_EQ(lager->las(t0.addYears(-1), t0.addDays(-200)), std::vector<Handelse>{});
    // 200 days before 14 December is 28 May, when Stockholm is at UTC+2, or 7200 s, while t0 is at
    // UTC+1. Each event must keep the offset of its own time.
    EXPECT_EQ(lager->las(t0.addYears(-1), t0.addDays(1))[0].tid.offsetFromUtc(), 7200);
    lager->rensa(t0);
    EXPECT_EQ(lager->las(t0.addYears(-1), t0.addDays(1)), std::vector<Handelse>(h.begin() + 1, h.end()));
    EXPECT_TRUE(notiser.isEmpty());
    EXPECT_TRUE(undanflyttade().isEmpty());
}

TEST_F(Historiklager, ADamagedOrUnreadableFileIsMovedAsideWithANoticeAndANewOneStarted) {
    struct Fall {
        const char* namn;
        std::function<void()> forstor;
    };
    const Fall fall[] = {
        {"not a database", [&] { skriv(fil, QByteArray(8192, 'x')); }},
        {"pages overwritten",
         [&] {
             fyll();
             skrivOver(fil);
         }},
    };
    for (const Fall& c : fall) {
        SCOPED_TRACE(c.namn);
        // A fresh folder for each case, or the file moved aside in the first would be counted in
        // the second. skriv() makes no folder, so mkpath() must come before it.
        QDir(miljo.sokvag(QStringLiteral("hist"))).removeRecursively();
        QDir().mkpath(miljo.sokvag(QStringLiteral("hist")));
        notiser.clear();
        c.forstor();
        auto lager = oppna();
        ASSERT_EQ(notiser.size(), 1);
        EXPECT_TRUE(notiser[0].contains(QStringLiteral("har flyttats till"))) << notiser[0].toStdString();
        EXPECT_EQ(undanflyttade().size(), 1);
        const Handelse ny{t0, Slag::Lage, "manuell", 0, {}, 0};
        lager->skriv(ny);
        // The events from fyll(), one of them also at t0, are not carried over to the new file.
        EXPECT_EQ(lager->las(t0, t0.addSecs(1)), std::vector<Handelse>{ny});
    }
}

// Idle the program holds neither the file nor the library: each use opens them, and they go 2 s
// after the last.
TEST_F(Historiklager, TheFileAndTheLibraryGoTwoSecondsAfterTheLastUseAndComeBackForTheNext) {
    ASSERT_FALSE(sqliteLaddat());
    auto lager = oppna();
    EXPECT_TRUE(sqliteLaddat());
    tid.framatSek(2);
    EXPECT_FALSE(sqliteLaddat());
    EXPECT_FALSE(QFile::exists(fil + QStringLiteral("-wal")));

    const Handelse a{t0, Slag::Serie, "timer", 0, {}, 0};
    const Handelse b{t0.addSecs(1), Slag::Ovning, "klar", 2, QStringLiteral("Nicke"), 0};
    lager->skriv(a);
    EXPECT_TRUE(sqliteLaddat());
    // The first write is at 0 s and the second at 1.5 s. At 3 s the library is still there, and at
    // 3.5 s, 2 s after the second write, it goes.
    tid.framatSek(1.5);
    lager->skriv(b);
    tid.framatSek(1.5);
    EXPECT_TRUE(sqliteLaddat()) << "the second write starts the 2 s again";
    tid.framatSek(0.5);
    EXPECT_FALSE(sqliteLaddat());
    EXPECT_EQ(lager->las(t0, t0.addDays(1)), (std::vector<Handelse>{a, b}));
    tid.framatSek(2);
    EXPECT_FALSE(sqliteLaddat());
    lager->rensa(t0.addSecs(1));
    EXPECT_EQ(lager->las(t0, t0.addDays(1)), std::vector<Handelse>{b});

    // Damage found at a later opening, which does not check the whole file, is moved aside too.
    lager.reset();
    fyll();
    lager = oppna();
    tid.framatSek(2);
    // oppna() found the file whole and has let it go by now, so the damage is first met by the
    // next write.
    skrivOver(fil);
    lager->skriv(a);
    lager->skriv(a); // one notice for the damage, and the second event goes to the new file
    ASSERT_EQ(notiser.size(), 1);
    EXPECT_TRUE(notiser[0].contains(QStringLiteral("har flyttats till"))) << notiser[0].toStdString();
    EXPECT_EQ(undanflyttade().size(), 1);
    // Looks at the last event only, so it holds whether or not the first of the two writes was
    // kept.
    EXPECT_EQ(lager->las(t0, t0.addDays(1)).back(), a);
}

TEST_F(Historiklager, WhereNoFileCanBeMadeTheHistoryIsNotKeptAndNothingStops) {
    // A folder in the file's place that cannot be moved: the parent is a file.
    skriv(miljo.sokvag(QStringLiteral("hist")), "x");
    auto lager = oppna();
    ASSERT_EQ(notiser.size(), 1);
    EXPECT_TRUE(notiser[0].contains(QStringLiteral("sparas inte"))) << notiser[0].toStdString();
    lager->skriv({t0, Slag::Serie, "timer", 0, {}, 0});
    EXPECT_TRUE(lager->las(t0, t0.addDays(1)).empty());
    lager->rensa(t0);
    EXPECT_EQ(notiser.size(), 1) << "told once, not at each event";
}

} // namespace
