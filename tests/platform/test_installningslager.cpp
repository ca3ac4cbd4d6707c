#include "core/installningslager_ini.h"
#include "core/rastfel.h"
#include "tests/support/skrivskydd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

const QString kConfig = QStringLiteral("Config");

class Installningsfil : public ::testing::Test {
protected:
    QString fil() const { return dir.filePath(QStringLiteral("Rastino.ini")); }
    void skrivFil(const QByteArray& innehall) const {
        QFile f(fil());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(innehall);
    }
    QByteArray lasFil() const {
        QFile f(fil());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The text of the store's error, or empty when there was none.
    template <class F> static QString fel(F&& f) {
        try {
            f();
        } catch (const Rastfel& e) {
            return e.text();
        }
        return {};
    }
    QTemporaryDir dir;
};

// A link to a character device of our own (1,3 is null, 1,5 zero), so that no fault here can reach
// the system's; false where this user cannot make one.
bool lankTillEnhet(const QString& fil, unsigned undernummer) {
    const QString enhet = fil + QStringLiteral(".enhet");
    return ::mknod(QFile::encodeName(enhet).constData(), S_IFCHR | 0600, makedev(1, undernummer)) == 0 &&
           QFile::link(enhet, fil);
}

// Whatever stands where the file should be, only a regular file is read: the rest is an error that
// names the file and why, at once, and nothing is written into it or over it.
TEST_F(Installningsfil, OnlyARegularFileIsReadAndNothingElseIsWaitedForOrWritten) {
    struct Fall {
        const char* namn;
        std::function<bool(const QString&)> gor;
        const char* varfor;
        mode_t slagEfter;
    };
    const Fall fall[] = {
        {"fifo", [](const QString& f) { return ::mkfifo(QFile::encodeName(f).constData(), 0600) == 0; },
         "FIFO", S_IFIFO},
        {"link to a zero device", [](const QString& f) { return lankTillEnhet(f, 5); }, "enhet", S_IFCHR},
        {"link to a null device", [](const QString& f) { return lankTillEnhet(f, 3); }, "enhet", S_IFCHR},
        {"folder", [](const QString& f) { return QDir().mkpath(f); }, "mapp", S_IFDIR},
        {"file above the limit",
         [](const QString& f) {
             QFile stor(f);
             return stor.open(QIODevice::WriteOnly) && stor.resize(Inilager::kStorstaFil + 1);
         },
         "större än 64 MB", S_IFREG},
    };
    for (const Fall& f : fall) {
        SCOPED_TRACE(f.namn);
        QTemporaryDir egen;
        const QString sokvag = egen.filePath(QStringLiteral("Rastino.ini"));
        if (!f.gor(sokvag)) {
            std::printf("left out here: %s\n", f.namn);
            continue;
        }
        Inilager lager(sokvag);
        const QString lasfel = fel([&] { lager.las(kConfig, QStringLiteral("mode")); });
        EXPECT_TRUE(lasfel.contains(sokvag)) << lasfel.toStdString();
        EXPECT_TRUE(lasfel.contains(QString::fromUtf8(f.varfor))) << lasfel.toStdString();
        EXPECT_TRUE(lasfel.contains(QStringLiteral("\"mode\""))) << lasfel.toStdString();
        EXPECT_FALSE(
            fel([&] { lager.skriv(kConfig, QStringLiteral("Mode"), QStringLiteral("1")); }).isEmpty());
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(sokvag).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & S_IFMT, f.slagEfter);
        if (S_ISREG(st.st_mode)) {
            EXPECT_EQ(st.st_size, Inilager::kStorstaFil + 1);
        }
    }
}

// A settings file that is a link stays one: the save writes the file it points to, keeps that file's
// mode and leaves nothing beside either.
TEST_F(Installningsfil, ASaveThroughALinkWritesItsFileAndKeepsTheLinkAndTheMode) {
    QTemporaryDir annan;
    const QString mal = annan.filePath(QStringLiteral("riktig.ini"));
    {
        QFile f(mal);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("[Config]\nmode=1\n") > 0);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(mal).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(mal, fil()));
    Inilager lager(fil());
    EXPECT_EQ(fel([&] { lager.skriv(kConfig, QStringLiteral("mode"), QStringLiteral("2")); }), QString());
    EXPECT_TRUE(QFileInfo(fil()).isSymLink());
    QFile f(mal);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[Config]\nmode=2\n"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(mal).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{QStringLiteral("Rastino.ini")});
    EXPECT_EQ(QDir(annan.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("riktig.ini")});
}

// A file that becomes a FIFO while the program runs is not waited for at the next save either.
TEST_F(Installningsfil, AFileSwappedForAFifoIsNeitherWaitedForNorWrittenInto) {
    skrivFil("[Config]\nmode=1\n");
    Inilager lager(fil());
    EXPECT_EQ(lager.las(kConfig, QStringLiteral("mode")), QStringLiteral("1"));
    ASSERT_TRUE(QFile::remove(fil()));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fil()).constData(), 0600), 0);
    EXPECT_TRUE(fel([&] {
                    lager.skriv(kConfig, QStringLiteral("Mode"), QStringLiteral("2"));
                }).contains(QStringLiteral("FIFO")));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(fil()).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// Every kind of line end separates lines, and the file keeps its own: what the store adds ends as
// the lines around it do, and every other byte stays.
TEST_F(Installningsfil, LinesEndInLfCrLfOrCrAloneAndKeepTheirEnds) {
    struct Fall {
        const char* namn;
        QByteArray fore;
        QByteArray efter; // after Mode=2 and the new wizard=1
    };
    const Fall fall[] = {
        {"LF", "; c\n[Config]\nmode=1\nintervall=30\n", "; c\n[Config]\nMode=2\nintervall=30\nwizard=1\n"},
        {"CR LF", "; c\r\n[Config]\r\nmode=1\r\nintervall=30\r\n",
         "; c\r\n[Config]\r\nMode=2\r\nintervall=30\r\nwizard=1\r\n"},
        {"CR alone", "; c\r[Config]\rmode=1\rintervall=30\r",
         "; c\r[Config]\rMode=2\rintervall=30\rwizard=1\r"},
        {"CR alone, no group yet", "; c\r[Annat]\rmode=1\rintervall=30",
         "; c\r[Annat]\rmode=1\rintervall=30\r\r[Config]\rMode=2\rwizard=1\r"},
        {"mixed", "[Config]\nmode=1\r\nintervall=30\r", "[Config]\nMode=2\r\nintervall=30\rwizard=1\r"},
        {"no line end at the end", "[Config]\nintervall=30", "[Config]\nintervall=30\nMode=2\nwizard=1\n"},
        // Without the second spelling, a CR and the LF of the empty line would become one line end.
        {"duplicate between a CR and an empty line", "[Config]\nmode=1\rMODE=3\n\n; c\nintervall=30\n",
         "[Config]\nMode=2\r\n\n; c\nintervall=30\nwizard=1\n"},
    };
    for (const Fall& f : fall) {
        SCOPED_TRACE(f.namn);
        skrivFil(f.fore);
        Inilager lager(fil());
        const bool iConfig = !f.fore.contains("[Annat]");
        EXPECT_EQ(lager.las(kConfig, QStringLiteral("intervall")),
                  iConfig ? std::optional(QStringLiteral("30")) : std::nullopt);
        EXPECT_EQ(lager.las(QStringLiteral("Annat"), QStringLiteral("intervall")),
                  iConfig ? std::nullopt : std::optional(QStringLiteral("30")));
        lager.borjaOmgang();
        lager.skriv(kConfig, QStringLiteral("Mode"), QStringLiteral("2"));
        lager.skriv(kConfig, QStringLiteral("wizard"), QStringLiteral("1"));
        lager.slutforOmgang();
        EXPECT_EQ(lasFil(), f.efter);
        Inilager igen(fil());
        EXPECT_EQ(igen.las(kConfig, QStringLiteral("mode")), QStringLiteral("2"));
        EXPECT_EQ(igen.las(kConfig, QStringLiteral("wizard")), QStringLiteral("1"));
    }
}

// A U+FEFF inside a value is a character of it, at its start too; only the one at the very start of
// the file is the file's byte order mark, kept at its place.
TEST_F(Installningsfil, AByteOrderMarkInAValueIsTextAndTheFilesOwnStays) {
    const QString bom(QChar(0xFEFF));
    struct Fall {
        QByteArray rad; // after "modellnamn="
        QString text;
    };
    const Fall fall[] = {
        {"\xEF\xBB\xBFNicke", bom + QStringLiteral("Nicke")},
        {"\"\xEF\xBB\xBF Nicke\"", bom + QStringLiteral(" Nicke")},
        {"a\\t\xEF\xBB\xBF", QStringLiteral("a\t") + bom},
        {"Nicke\xEF\xBB\xBF", QStringLiteral("Nicke") + bom},
    };
    for (const Fall& f : fall) {
        skrivFil("\xEF\xBB\xBF[Config]\nmodellnamn=" + f.rad + "\n");
        Inilager lager(fil());
        EXPECT_EQ(lager.las(kConfig, QStringLiteral("modellnamn")), f.text) << f.rad.constData();
        lager.skriv(kConfig, QStringLiteral("mode"), QStringLiteral("0"));
        EXPECT_TRUE(lasFil().startsWith("\xEF\xBB\xBF[Config]\nmodellnamn=" + f.rad + "\n"));
    }
    // Written and read back, whatever the character, a surrogate alone included.
    const QString texter[] = {bom,
                              bom + QStringLiteral("x"),
                              QStringLiteral("\t") + bom,
                              QStringLiteral("\"") + bom,
                              QStringLiteral(" ") + bom + QStringLiteral(" "),
                              QString(QChar(0xD800)) + QStringLiteral("a"),
                              QString(QChar(0xDC00)),
                              QStringLiteral("😀")};
    for (const QString& text : texter) {
        QFile::remove(fil());
        Inilager(fil()).skriv(kConfig, QStringLiteral("modellnamn"), text);
        EXPECT_EQ(Inilager(fil()).las(kConfig, QStringLiteral("modellnamn")), text)
            << lasFil().toHex().constData();
    }
}

} // namespace

// A folder that takes no new file: a settings file the user may write is saved where it is. A full
// disk is an error, and the file keeps what it held.
TEST_F(Installningsfil, AReadOnlyFolderIsSavedInPlaceAndAFullDiskKeepsTheOldFile) {
    const QByteArray forut = "[Config]\nIntervall=45\n[Annan]\nx=1\n";
    QString utelamnat;
    {
        skrivFil(forut);
        Skrivskydd skydd;
        if (skydd.mappSkrivskyddad(dir.path(), {QStringLiteral("Rastino.ini")})) {
            Inilager lager(fil());
            EXPECT_EQ(fel([&] { lager.skriv(kConfig, QStringLiteral("Intervall"), QStringLiteral("20")); }),
                      QString());
            EXPECT_EQ(lasFil(), QByteArray("[Config]\nIntervall=20\n[Annan]\nx=1\n"));
        } else {
            utelamnat += QStringLiteral("read-only folder (%1); ").arg(skydd.varfor);
        }
    }
    {
        QTemporaryDir liten;
        Skrivskydd skydd;
        if (skydd.litenDisk(liten.path(), 4096)) {
            const QString fil = liten.filePath(QStringLiteral("Rastino.ini"));
            const QByteArray full = "[Config]\nIntervall=45\n[Annan]\nx=" + QByteArray(3900, 'a') + "\n";
            {
                QFile f(fil);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                ASSERT_EQ(f.write(full), full.size());
            }
            Inilager lager(fil);
            EXPECT_NE(fel([&] { lager.skriv(kConfig, QStringLiteral("Intervall"), QStringLiteral("20")); }),
                      QString());
            QFile f(fil);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), full);
        } else {
            utelamnat += QStringLiteral("full disk (%1); ").arg(skydd.varfor);
        }
    }
    if (!utelamnat.isEmpty())
        GTEST_SKIP() << "left out: " << utelamnat.toStdString();
}
