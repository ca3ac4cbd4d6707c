// The FFmpeg player on films made here. The player decodes on a thread of its own and shows frames
// on a real timer, so these tests run the event loop and wait for conditions, never for set times.
#include "core/rastfel.h"
#include "platform/video/ffmpegspelare.h"
#include "tests/support/falska_tjanster.h"
#include "tests/video/testfilm.h"

#include <QFile>
#include <QFrame>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using Lage = Videospelare::Lage;

namespace {

class Videospelartest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        film_ = dir_.filePath(QStringLiteral("1.m1v"));
        ASSERT_TRUE(testfilm::skriv(film_));
        yta_.setFrameStyle(QFrame::Box | QFrame::Plain);
        yta_.setLineWidth(1);
        yta_.setGeometry(0, 0, 162, 122); // the film's 160 x 120 inside a one-pixel border
        yta_.setStyleSheet(QStringLiteral("background: white"));
        yta_.show();
    }

    // The frame that the area shows at a point (its middle by default), read off the screen; -1 for
    // the area's white, -2 for its black border.
    int visadBild(QPoint p = {81, 61}) {
        const int gra = qGray(yta_.grab().toImage().pixel(p));
        return gra > 250 ? -1 : gra < 3 ? -2 : testfilm::bildAvNiva(gra);
    }
    bool vanta(const std::function<bool()>& villkor) { return QTest::qWaitFor(villkor, 5000); }
    QString skrivFil(const QString& namn, const QByteArray& innehall) {
        QFile f(dir_.filePath(namn));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(innehall);
        return f.fileName();
    }
    QByteArray filmensByte() {
        QFile f(film_);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    QTemporaryDir dir_;
    QString film_;
    QFrame yta_;
    FfmpegSpelare spelare_;
};

TEST_F(Videospelartest, PlayThenPauseAtOnceHoldsTheFirstFrame) {
    spelare_.oppna(film_, &yta_);
    EXPECT_EQ(spelare_.lage(), Lage::Stoppad);
    EXPECT_EQ(spelare_.bildfrekvens(), 25.0);
    EXPECT_EQ(spelare_.videostorlek(), QSize(160, 120));
    EXPECT_EQ(visadBild(), -1) << "nothing is drawn before the first play";

    spelare_.spela();
    spelare_.pausa();
    EXPECT_EQ(spelare_.lage(), Lage::Pausad);
    EXPECT_EQ(spelare_.bildnummer(), 0);
    EXPECT_EQ(visadBild(), 0);
    // The picture keeps inside the area's border.
    EXPECT_EQ(yta_.grab().toImage().pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(yta_.grab().toImage().pixelColor(1, 1),
              QColor::fromRgb(testfilm::niva(0), testfilm::niva(0), testfilm::niva(0)));
    QTest::qWait(150); // paused: no time makes it move
    EXPECT_EQ(spelare_.bildnummer(), 0);
}

TEST_F(Videospelartest, PauseIsAToggle) {
    spelare_.oppna(film_, &yta_);
    spelare_.spela();
    spelare_.pausa();
    spelare_.pausa(); // goes on
    EXPECT_EQ(spelare_.lage(), Lage::Spelar);
    ASSERT_TRUE(vanta([&] { return spelare_.bildnummer() >= 3; }));
    spelare_.pausa();
    EXPECT_EQ(spelare_.lage(), Lage::Pausad);
    const int stilla = spelare_.bildnummer();
    QTest::qWait(150);
    EXPECT_EQ(spelare_.bildnummer(), stilla);
    EXPECT_EQ(visadBild(), stilla);
    spelare_.pausa();
    ASSERT_TRUE(vanta([&] { return spelare_.bildnummer() > stilla; }));
}

TEST_F(Videospelartest, ResumeGoesOnOrPlays) {
    spelare_.oppna(film_, &yta_);
    spelare_.ateruppta(); // nothing paused: plays
    EXPECT_EQ(spelare_.lage(), Lage::Spelar);
    ASSERT_TRUE(vanta([&] { return spelare_.bildnummer() >= 2; }));
    spelare_.ateruppta(); // already playing: plays on
    EXPECT_EQ(spelare_.lage(), Lage::Spelar);
    spelare_.pausa();
    spelare_.ateruppta();
    EXPECT_EQ(spelare_.lage(), Lage::Spelar);
    spelare_.stoppa();
    const int stod = spelare_.bildnummer();
    spelare_.ateruppta();
    EXPECT_EQ(spelare_.lage(), Lage::Spelar);
    ASSERT_TRUE(vanta([&] { return spelare_.bildnummer() > stod; }));
}

TEST_F(Videospelartest, StopStaysWhereItIsAndPlayGoesOnFromThere) {
    spelare_.oppna(film_, &yta_);
    spelare_.spela();
    ASSERT_TRUE(vanta([&] { return spelare_.bildnummer() >= 4; }));
    spelare_.stoppa();
    EXPECT_EQ(spelare_.lage(), Lage::Stoppad);
    const int stod = spelare_.bildnummer();
    spelare_.pausa(); // the toggle has nothing to act on
    EXPECT_EQ(spelare_.lage(), Lage::Stoppad);
    QTest::qWait(150);
    EXPECT_EQ(spelare_.bildnummer(), stod);
    EXPECT_EQ(visadBild(), stod);
    spelare_.spela();
    ASSERT_TRUE(vanta([&] { return spelare_.bildnummer() > stod; }));
    EXPECT_GT(visadBild(), stod) << "play goes on from where it stood, not from the start";
}

TEST_F(Videospelartest, PlaysTheWholeFilmAtItsFrameRateAndStopsOnTheLastFrame) {
    spelare_.oppna(film_, &yta_);
    QElapsedTimer klocka;
    klocka.start();
    spelare_.spela();
    ASSERT_TRUE(vanta([&] { return spelare_.vidSlutet(); }));
    // 24 frame steps at 25 a second: never sooner (a slow machine may only be later).
    EXPECT_GE(klocka.elapsed(), 24 * 40 - 40);
    EXPECT_EQ(spelare_.lage(), Lage::Stoppad);
    EXPECT_EQ(spelare_.bildnummer(), 24);
    EXPECT_EQ(visadBild(), 24);
    spelare_.spela(); // at the end: stays on the last frame
    QTest::qWait(100);
    EXPECT_EQ(spelare_.bildnummer(), 24);
    EXPECT_EQ(spelare_.lage(), Lage::Stoppad);
}

TEST_F(Videospelartest, TheFrameRateComesFromTheStream) {
    const QString snabb = dir_.filePath(QStringLiteral("50.m1v"));
    testfilm::Val val;
    val.frekvens = 50;
    val.bilder = 11;
    ASSERT_TRUE(testfilm::skriv(snabb, val));
    spelare_.oppna(snabb, &yta_);
    EXPECT_EQ(spelare_.bildfrekvens(), 50.0);
    QElapsedTimer klocka;
    klocka.start();
    spelare_.spela();
    ASSERT_TRUE(vanta([&] { return spelare_.vidSlutet(); }));
    EXPECT_GE(klocka.elapsed(), 10 * 20 - 20);
    EXPECT_EQ(spelare_.bildnummer(), 10);
}

TEST_F(Videospelartest, TheFrameFillsTheSurfaceItIsGiven) {
    // Twice the film's size: scaled. The film's size with its border inside: drawn as it is, centred.
    for (QSize storlek : {QSize(322, 242), QSize(160, 120)}) {
        SCOPED_TRACE(storlek.width());
        yta_.resize(storlek);
        spelare_.oppna(film_, &yta_);
        spelare_.spela();
        spelare_.pausa();
        EXPECT_EQ(visadBild({1, 1}), 0);
        EXPECT_EQ(visadBild({storlek.width() - 2, storlek.height() - 2}), 0);
        EXPECT_EQ(visadBild({storlek.width() - 1, storlek.height() - 1}), -2);
    }
}

TEST_F(Videospelartest, CloseReleasesTheFilmAndTheSurfaceGoesBlank) {
    spelare_.oppna(film_, &yta_);
    spelare_.spela();
    ASSERT_TRUE(vanta([&] { return spelare_.bildnummer() >= 2; }));
    spelare_.stang(); // while playing and decoding ahead
    EXPECT_EQ(spelare_.lage(), Lage::Stangd);
    EXPECT_EQ(spelare_.bildnummer(), -1);
    EXPECT_EQ(yta_.findChild<QWidget*>(QStringLiteral("Videobild")), nullptr);
    EXPECT_EQ(visadBild(), -1);
    for (auto op : {&FfmpegSpelare::spela, &FfmpegSpelare::pausa, &FfmpegSpelare::ateruppta,
                    &FfmpegSpelare::stoppa, &FfmpegSpelare::stang}) {
        (spelare_.*op)();
        EXPECT_EQ(spelare_.lage(), Lage::Stangd);
    }
    // Open again, and open over an open film: each opening starts from the first frame.
    spelare_.oppna(film_, &yta_);
    spelare_.spela();
    ASSERT_TRUE(vanta([&] { return spelare_.bildnummer() >= 2; }));
    spelare_.oppna(film_, &yta_);
    EXPECT_EQ(yta_.findChildren<QWidget*>(QStringLiteral("Videobild")).size(), 1);
    spelare_.spela();
    spelare_.pausa();
    EXPECT_EQ(visadBild(), 0);
}

TEST_F(Videospelartest, ASurfaceGoneBeforeClosingDoesNotTakeThePlayerWithIt) {
    auto yta = std::make_unique<QWidget>();
    yta->resize(160, 120);
    spelare_.oppna(film_, yta.get());
    spelare_.spela();
    yta.reset();
    ASSERT_TRUE(vanta([&] { return spelare_.bildnummer() >= 2; }));
    spelare_.stang();
    EXPECT_EQ(spelare_.lage(), Lage::Stangd);
}

TEST_F(Videospelartest, FilesThatAreNoVideoGiveAnError) {
    QByteArray slump(4096, '\0');
    QRandomGenerator gen(8);
    for (char& c : slump)
        c = static_cast<char>(gen.bounded(256));
    const QByteArray hel = filmensByte();
    const struct {
        const char* namn;
        QString fil;
    } fall[] = {
        {"saknas", dir_.filePath(QStringLiteral("saknas.m1v"))},
        {"en mapp", dir_.path()},
        {"tom", skrivFil(QStringLiteral("tom.m1v"), {})},
        {"slumpbyte", skrivFil(QStringLiteral("slump.m1v"), slump)},
        {"text", skrivFil(QStringLiteral("text.m1v"), "Det här är ingen film.\n")},
        {"avklippt i huvudet", skrivFil(QStringLiteral("huvud.m1v"), hel.left(12))},
        {"avklippt i forsta bilden", skrivFil(QStringLiteral("bild.m1v"), hel.left(100))},
    };
    for (const auto& f : fall) {
        SCOPED_TRACE(f.namn);
        spelare_.oppna(film_, &yta_); // an open film is closed by a failing opening too
        spelare_.spela();
        EXPECT_THROW(spelare_.oppna(f.fil, &yta_), Rastfel);
        EXPECT_EQ(spelare_.lage(), Lage::Stangd);
        EXPECT_EQ(yta_.findChild<QWidget*>(QStringLiteral("Videobild")), nullptr);
        spelare_.spela();
        EXPECT_EQ(spelare_.lage(), Lage::Stangd);
    }
}

TEST_F(Videospelartest, AFileCutOffMidwayPlaysUpToTheCut) {
    const QByteArray hel = filmensByte();
    const QString halv = skrivFil(QStringLiteral("halv.m1v"), hel.left(hel.size() / 2));
    spelare_.oppna(halv, &yta_);
    spelare_.spela();
    ASSERT_TRUE(vanta([&] { return spelare_.vidSlutet(); }));
    EXPECT_GT(spelare_.bildnummer(), 2);
    EXPECT_LT(spelare_.bildnummer(), 24);
}

// The program's player comes from the video module, which stays loaded while a player exists and
// for half a minute after the last one went.
bool modulenLaddad() {
    QFile karta(QStringLiteral("/proc/self/maps"));
    return karta.open(QIODevice::ReadOnly) && karta.readAll().contains("librastino_video");
}

TEST_F(Videospelartest, TheModuleExistsOnlyWhileItIsNeeded) {
    FalskaTjanster falska;
    sattVideomodulensPlats(QStringLiteral(RASTINO_VIDEOMODUL_BYGG));
    ASSERT_FALSE(modulenLaddad());
    for (int varv = 0; varv < 2; ++varv) {
        auto forsta = skapaVideospelare();
        auto andra = skapaVideospelare();
        EXPECT_TRUE(modulenLaddad()) << varv;
        forsta->oppna(film_, &yta_);
        forsta->spela();
        ASSERT_TRUE(vanta([&] { return forsta->lage() == Lage::Stoppad; })) << varv; // played to its end
        forsta.reset();
        andra->oppna(film_, &yta_);
        EXPECT_EQ(andra->lage(), Lage::Stoppad) << varv;
        andra.reset();
        // The next window of a series comes within the half minute and finds the module loaded.
        falska.tid.framatMs(29'000);
        EXPECT_TRUE(modulenLaddad()) << varv;
        auto nasta = skapaVideospelare();
        falska.tid.framatMs(60'000);
        nasta->oppna(film_, &yta_);
        EXPECT_EQ(nasta->lage(), Lage::Stoppad) << varv;
        nasta.reset();
        falska.tid.framatMs(29'999);
        EXPECT_TRUE(modulenLaddad()) << varv;
        falska.tid.framatMs(1);
        EXPECT_FALSE(modulenLaddad()) << varv;
    }
}

} // namespace
