// The exercise window with a fake player, fake timers and scripted message boxes.
#include "breaks/Ovn1.h"

#include "core/globalaparametrar.h"
#include "platform/rtf/rikttextvy.h"
#include "tests/support/falsk_videospelare.h"
#include "tests/support/falska_tjanster.h"
#include "tests/support/skrivare.h"
#include "tests/support/tempmiljo.h"

#include <QDataStream>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

using Lage = Videospelare::Lage;
using ovning::Handling;

namespace {

// The tests compare both error texts whole with what reaches the message box, so a change of
// wording or of a line break in the window must be made here too.
const QString kVideofel = QStringLiteral(
    "Ett fel har uppstått. Ditt system kan inte spela upp videofilmer i detta läge.\n\n"
    "En möjlig orsak kan vara att en konflikt med något annat mediaprogram uppstått. Eventuellt är "
    "installationen av Rastino skadad eller så är videofilerna skadade.");
const QString kTextfel = QStringLiteral("Ett fel har uppstått. Övningstexten kunde inte laddas in!\n\n"
                                        "Eventuellt är installationen av Rastino skadad");

// A film with holds that never act unless a test sets them.
TFilmpost film(quint16 langd, std::initializer_list<TStopp> stopp = {}, quint8 pip = 0) {
    // Nummer 3 and Ovning 7 are the keys that the fixture's files and catalogue use: mpeg/3.m1v
    // and preview/3.bmp go with the film, rtf/7.rtf with the exercise. A change here must be
    // followed in SetUp and oppna.
    TFilmpost f;
    f.Nummer = 3;
    f.Langd = langd;
    f.Ovning = 7;
    f.Modell = QStringLiteral("Nicke");
    f.Bredd = 200;
    f.Hojd = 300;
    f.Pip = pip;
    // 65535 is no multiple of 100, so a progress that moves in steps of 100 never meets it on the
    // way. The pairs that the caller leaves out therefore stay silent.
    f.Stopp.fill({65535, 65535});
    // The copy has no bound check: the caller may give at most as many pairs as f.Stopp holds.
    std::copy(stopp.begin(), stopp.end(), f.Stopp.begin());
    return f;
}

// ---- The rules ----

TEST(Ovningstick, TheHoldPairsAreComparedWithTheProgressBeforeTheStep) {
    // Each row gives the progress before the tick and what must come out. With the hold at 1000,
    // the call that moves 1000 to 1100 is the one that pauses. The new progress is cut at the
    // film's length: 1900 in a film of 1950 gives 1950, not 2000, and klar turns true. In the last
    // row the first pair pauses and the second plays, both at 500, and the list must keep that
    // order.
    const struct {
        const char* namn;
        TFilmpost film;
        int progress;
        QList<Handling> handlingar;
        int efter;
        bool klar;
    } fall[] = {
        {"vanlig tick", film(2000), 0, {}, 100, false},
        {"sista ticken", film(2000), 1900, {}, 2000, true},
        {"längd som inte är hundratal", film(1950), 1900, {}, 1950, true},
        {"längd 0", film(0), 0, {}, 0, true},
        {"paus", film(3000, {{1000, 3000}}), 1000, {Handling::Pausa}, 1100, false},
        {"fortsätt utan pip", film(4000, {{1000, 3000}}), 3000, {Handling::Spela}, 3100, false},
        {"fortsätt med pip",
         film(4000, {{1000, 3000}}, 1),
         3000,
         {Handling::Spela, Handling::Pip},
         3100,
         false},
        {"paret (0, 0)",
         film(2000, {{0, 0}}, 1),
         0,
         {Handling::Pausa, Handling::Spela, Handling::Pip},
         100,
         false},
        {"1050 agerar aldrig", film(3000, {{1050, 1050}}), 1000, {}, 1100, false},
        {"paren i ordning",
         film(3000, {{500, 200}, {0, 500}}),
         500,
         {Handling::Pausa, Handling::Spela},
         600,
         false},
    };
    for (const auto& f : fall) {
        SCOPED_TRACE(f.namn);
        // The rule is a plain function of film and progress, so it can be checked here with no
        // window, player or clock.
        const ovning::Tickutfall u = ovning::tick(f.film, f.progress);
        EXPECT_EQ(u.handlingar, f.handlingar);
        EXPECT_EQ(u.progress, f.efter);
        EXPECT_EQ(u.klar, f.klar);
    }
}

// The expected place is x = 175 - width / 2 and y = 347 - height. For 200 x 300 that is 175 - 100
// = 75 and 347 - 300 = 47. The bottom, 347, is where the inner frame of 334 starting at y 13 ends.
TEST(Ovningstick, TheVideoSurfaceStandsOnTheInnerBottomCentredOnX175) {
    EXPECT_EQ(ovning::videoyta(339, 334), QRect(6, 13, 339, 334));
    EXPECT_EQ(ovning::videoyta(200, 300), QRect(75, 47, 200, 300));
    EXPECT_EQ(ovning::videoyta(201, 301), QRect(75, 46, 201, 301)); // 201 / 2 rounds toward zero
    EXPECT_EQ(ovning::videoyta(0, 0), QRect(175, 347, 0, 0));
}

// ---- The window ----

// A plain 24-bit BMP, written by hand: Qt's image writer would load every image plugin into the
// test, where one test checks that the window loads none.
bool skrivBmp(const QString& namn, int bredd, int hojd) {
    // BMP rows are padded to a multiple of four bytes. A width of 100 gives 300 bytes, which needs
    // no padding; 101 would give 303, rounded up to 304.
    const int rad = (bredd * 3 + 3) / 4 * 4;
    const quint32 data = static_cast<quint32>(rad * hojd);
    QByteArray b;
    QDataStream ut(&b, QIODevice::WriteOnly);
    // QDataStream writes big-endian unless told otherwise, while the numbers in a BMP are
    // little-endian.
    ut.setByteOrder(QDataStream::LittleEndian);
    ut.writeRawData("BM", 2);
    // The pixels start after 54 bytes, the 14 of the file header and the 40 of the info header.
    // The first field is the size of the whole file, the last the offset to the pixels.
    ut << quint32(54 + data) << quint32(0) << quint32(54);
    // A positive height means that the rows are stored from the bottom up. That makes no
    // difference here, since all rows are the same.
    ut << quint32(40) << qint32(bredd) << qint32(hojd) << quint16(1) << quint16(24) << quint32(0) << data
       << qint32(2835) << qint32(2835) << quint32(0) << quint32(0);
    // Filled with zeros for the whole padded row, so that the padding bytes are defined too and
    // only the green byte of each pixel has to be set.
    QByteArray pixlar(rad, '\0');
    for (int x = 0; x < bredd; ++x)
        pixlar[x * 3 + 1] = char(100); // dark green, as blue, green, red
    for (int y = 0; y < hojd; ++y)
        ut.writeRawData(pixlar.constData(), rad);
    QFile fil(namn);
    // False if the file can't be opened or takes fewer bytes than were built; the directory must
    // already exist.
    return fil.open(QIODevice::WriteOnly) && fil.write(b) == b.size();
}

// Gives each test the files, the fake services and, through oppna, a window with a fake player.
// The usual order is oppna, starta, tick: the clock in t_ moves only when a test moves it, and the
// player's log shows what the window did. The window owns the player, so spelare_ may be used only
// while f_ holds that window.
class Ovningsfonstertest : public ::testing::Test {
protected:
    void SetUp() override {
        // Katalog and Parametrar are globals that oppna overwrites. They are saved here and put
        // back in TearDown, so that other tests in the same process find them as they were.
        forraKatalog_ = Katalog;
        forraParametrar_ = Parametrar;
        avbrytserie = false;
        miljo_.skrivFil(QStringLiteral("mpeg/3.m1v"), "film");
        // The escape \'e5 is the letter å, so the window has to decode the RTF to show the text
        // that LooksAsTheTableSays expects.
        miljo_.skrivFil(QStringLiteral("rtf/7.rtf"), "{\\rtf1\\ansi Rulla p\\'e5 axlarna.\\par}");
        QDir().mkpath(QStringLiteral("preview"));
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // the picture.
        ASSERT_TRUE(skrivBmp(QStringLiteral("preview/3.bmp"), 100, 90));
    }
    void TearDown() override {
        // The window goes first, while Katalog still points at the catalogue it was opened with.
        // The catalogue itself lives until the fixture is destroyed, when the global no longer
        // points at it.
        f_.reset();
        Katalog = forraKatalog_;
        Parametrar = forraParametrar_;
        avbrytserie = false;
    }

    // The window for the film, shown and painted once, as the series loop opens it.
    void oppna(const TFilmpost& film, quint16 nummer = 3) {
        // The only exercise in the catalogue has number 7, the one that film() refers to.
        TOvningspost ovn;
        ovn.Nummer = 7;
        ovn.Namn = QStringLiteral("Axelrullning");
        ovn.Prioritet = 1;
        ovn.Vald = 1;
        katalog_ = std::make_unique<TTextKlass>(QList<TOvningspost>{ovn}, QList<TFilmpost>{film});
        Katalog = katalog_.get();
        // This takes the number of a film, not of an exercise: 3 finds the film above, while 99
        // finds nothing in the catalogue.
        Parametrar.Nuvarandeovning = nummer;
        auto spelare = std::make_unique<FalskVideospelare>();
        // The plain pointer must be taken before the move, which leaves spelare empty.
        spelare_ = spelare.get();
        // When a test calls oppna again, the new window is built before the assignment destroys
        // the old one, and spelare_ already points at the new player.
        f_ = std::make_unique<TOvningsform>(std::move(spelare));
        f_->show();
        // startad turns true only once the window has been painted, so real events must be run
        // here, for at most five real seconds. The fake clock stands still meanwhile, and no tick
        // or second is counted.
        ASSERT_TRUE(QTest::qWaitFor([&] { return f_->startad; }, 5000));
    }
    void starta() { f_->StartButton->click(); }
    // One tick is 100 ms of fake time. With n = 0 the clock moves by nothing.
    void tick(int n = 1) { t_.tid.framatMs(100LL * n); }
    bool oppen() const { return f_->isVisible(); }
    // The calls made to the player from the n-th on.
    QStringList logg(int fran) const { return spelare_->logg.mid(fran); }

    // Members are destroyed in reverse order, so the files and the fake services outlive the
    // catalogue and any window still held by f_.
    Tempmiljo miljo_;
    FalskaTjanster t_;
    std::unique_ptr<TTextKlass> katalog_;
    std::unique_ptr<TOvningsform> f_;
    FalskVideospelare* spelare_ = nullptr;

private:
    TTextKlass* forraKatalog_ = nullptr;
    TParametrar forraParametrar_;
};

TEST_F(Ovningsfonstertest, LooksAsTheTableSays) {
    oppna(film(2000));
    TOvningsform& f = *f_;
    EXPECT_EQ(f.size(), QSize(559, 421));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Rastino"));
    EXPECT_TRUE(f.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(f.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(f.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(f.font().pixelSize(), 11);
    // Each rectangle is relative to the part's own parent. Panel1 lies in Panel2, and its place is
    // the one videoyta gives for the 200 x 300 film.
    const struct {
        const char* namn;
        QRect plats;
    } delar[] = {
        {"Backshape", {0, 0, 559, 421}},   {"Panel2", {4, 11, 355, 358}},
        {"Shape2", {6, 13, 339, 334}},     {"Panel1", {75, 47, 200, 300}},
        {"Panel4", {362, 11, 192, 157}},   {"Hjalptext", {8, 16, 169, 134}},
        {"Shape3", {362, 167, 192, 115}},  {"lagesbild", {439, 168, 100, 90}},
        {"Panel5", {362, 280, 192, 89}},   {"StartButton", {6, 16, 51, 25}},
        {"NastaButton", {62, 16, 67, 25}}, {"AvbrytButton", {136, 16, 49, 25}},
        {"Gauge1", {8, 49, 177, 9}},       {"Image1", {4, 374, 550, 40}},
    };
    for (const auto& d : delar) {
        SCOPED_TRACE(d.namn);
        QWidget* w = f.findChild<QWidget*>(QLatin1String(d.namn));
        // The parts are found by object name at any depth, so renaming an object in the window
        // breaks this table.
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->geometry(), d.plats);
    }
    EXPECT_EQ(f.Panel1->parentWidget(), f.Panel2);
    EXPECT_EQ(f.Hjalptext->parentWidget(), f.Panel4);
    EXPECT_EQ(f.Escinfo->pos(), QPoint(13, 59));
    EXPECT_EQ(f.Escinfo->text(), QStringLiteral("Tryck 'Esc' för att avbryta övningen"));
    EXPECT_EQ(f.Panel7->text(), QStringLiteral("Instruktioner"));
    EXPECT_EQ(f.Panel6->text(), QStringLiteral("Kontrollpanel"));
    // The caption tabs keep their size unless the font in force is too wide for their captions.
    for (auto [flik, plats] :
         {std::pair{f.Panel7, QRect(370, 3, 64, 18)}, {f.Panel6, QRect(370, 272, 68, 18)}}) {
        SCOPED_TRACE(flik->text().toStdString());
        const int text = flik->fontMetrics().horizontalAdvance(flik->text()) + 2;
        // With a caption that measures 70, text is 72 and the tab must be 74 wide; a narrower
        // caption leaves the tab at its width in the table.
        EXPECT_EQ(flik->geometry(), QRect(plats.topLeft(), QSize(std::max(plats.width(), text + 2), 18)));
        EXPECT_LE(text, flik->contentsRect().width());
    }
    EXPECT_LE(f.Escinfo->geometry().right(), f.Panel5->width() - 2) << "the Esc line keeps inside its frame";

    EXPECT_EQ(f.Label3->text(), QStringLiteral(" Axelrullning"));
    EXPECT_EQ(f.Panel3->geometry(), QRect(14, 3, f.Label3->width() + 5, 18));
    EXPECT_EQ(f.Hjalptext->toPlainText().trimmed(), QStringLiteral("Rulla på axlarna."));
    EXPECT_TRUE(f.Hjalptext->isReadOnly());
    // Only the Tab bit is tested: the Tab key must pass the text by, whatever other ways of focus
    // it has.
    EXPECT_EQ(f.Hjalptext->focusPolicy() & Qt::TabFocus, 0);
    EXPECT_EQ(f.Gauge1->max(), 2000);
    EXPECT_EQ(f.Gauge1->progress(), 0);

    const struct {
        QPushButton* knapp;
        const char* text;
        const char* tips;
    } knappar[] = {
        {f.StartButton, "Starta", "Klicka för att påbörja övning"},
        {f.NastaButton, "Skjut upp", "Klicka för att skjuta upp detta övningstillfälle"},
        {f.AvbrytButton, "Avbryt", "Klicka för att avbryta övning"},
    };
    for (const auto& k : knappar) {
        EXPECT_EQ(k.knapp->text(), QString::fromUtf8(k.text));
        EXPECT_EQ(k.knapp->toolTip(), QString::fromUtf8(k.tips));
    }
    EXPECT_EQ(f.Hjalptext->toolTip(), QStringLiteral("Instruktionstext för övning"));
    EXPECT_EQ(f.Image1->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(f.Image1->pixmap().size(), QSize(550, 40));
}

TEST_F(Ovningsfonstertest, BeforeShowingNothingIsLoaded) {
    // Built directly instead of through oppna, so it is never shown or painted and the state is
    // that of the constructor alone.
    TOvningsform f(std::make_unique<FalskVideospelare>());
    EXPECT_EQ(f.Label3->text(), QStringLiteral(" Övningsnamn"));
    // The gauge has this maximum before any film is read, so a test with a film of 2000 can't tell
    // whether the length was taken over. Other lengths are tried in
    // TheWindowClosesAtTheTickThatFillsTheGauge.
    EXPECT_EQ(f.Gauge1->max(), 2000);
    EXPECT_FALSE(f.StartButton->isEnabled());
    EXPECT_FALSE(f.startad);
    EXPECT_EQ(f.stangraknare, 0);
    // The auto-close runs from the start, while the exercise timer doesn't exist until Starta has
    // been clicked.
    EXPECT_TRUE(f.Autostangning->pa());
    EXPECT_FALSE(f.Minimeradloop->pa());
    EXPECT_EQ(f.ovningstimer, nullptr);
}

TEST_F(Ovningsfonstertest, ShowingHoldsTheFirstFrameAndFocusesStarta) {
    oppna(film(2000));
    // Playing and then pausing is what leaves the film open and held. The log is compared whole,
    // so one call more or in another order fails.
    EXPECT_EQ(spelare_->logg, (QStringList{"stang", "stang", "oppna mpeg/3.m1v", "spela", "pausa"}));
    EXPECT_EQ(spelare_->yta, f_->Panel1);
    EXPECT_EQ(spelare_->lage(), Lage::Pausad);
    EXPECT_TRUE(f_->StartButton->isEnabled());
    EXPECT_EQ(f_->focusWidget(), f_->StartButton);
    EXPECT_TRUE(t_.meddelanden.visade.isEmpty());
    // Later paints do not cue it again.
    f_->repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(spelare_->logg.size(), 5);
}

TEST_F(Ovningsfonstertest, StartaPlaysAndTicksEvery100Ms) {
    oppna(film(2000));
    const int fore = spelare_->logg.size();
    starta();
    // The same two calls are expected at the first start and when going on after a pause.
    EXPECT_EQ(logg(fore), (QStringList{"ateruppta", "spela"}));
    EXPECT_EQ(spelare_->lage(), Lage::Spelar);
    EXPECT_EQ(f_->StartButton->text(), QStringLiteral("Paus"));
    EXPECT_EQ(f_->StartButton->toolTip(), QStringLiteral("Klicka för att göra paus i övning"));
    EXPECT_FALSE(f_->Autostangning->pa());
    EXPECT_FALSE(f_->NastaButton->isEnabled());
    EXPECT_EQ(f_->focusWidget(), f_->AvbrytButton);
    ASSERT_NE(f_->ovningstimer, nullptr);
    EXPECT_EQ(f_->ovningstimer->intervall(), 100);
    tick(3);
    EXPECT_EQ(f_->Gauge1->progress(), 300);
    // One millisecond short of the fourth tick, so the gauge must not have moved.
    t_.tid.framatMs(99);
    EXPECT_EQ(f_->Gauge1->progress(), 300);
}

TEST_F(Ovningsfonstertest, TheWindowClosesAtTheTickThatFillsTheGauge) {
    // The number of ticks is the length divided by 100, rounded up, and at least one. For 1950,
    // nineteen ticks reach 1900 and the twentieth is cut to 1950; for 101 the steps are 100 and
    // 101.
    const struct {
        quint16 langd;
        int tick;
    } fall[] = {{2000, 20}, {1950, 20}, {0, 1}, {100, 1}, {101, 2}};
    for (const auto& c : fall) {
        SCOPED_TRACE(c.langd);
        oppna(film(c.langd));
        EXPECT_EQ(f_->Gauge1->max(), c.langd);
        starta();
        // Counted after starta, so that the calls for opening and starting are left out of the
        // comparison.
        const int fore = spelare_->logg.size();
        tick(c.tick - 1);
        EXPECT_TRUE(oppen());
        EXPECT_EQ(spelare_->logg.size(), fore);
        tick();
        EXPECT_FALSE(oppen());
        EXPECT_EQ(f_->Gauge1->progress(), c.langd);
        EXPECT_EQ(logg(fore), (QStringList{"stoppa", "stang"}));
        EXPECT_FALSE(f_->Hjalptext->isVisible());
        EXPECT_FALSE(f_->startad);
        EXPECT_FALSE(f_->ovningstimer->pa());
        // A film that runs to its end must leave the series going.
        EXPECT_FALSE(avbrytserie);
        tick(10); // nothing more happens
        EXPECT_EQ(logg(fore), (QStringList{"stoppa", "stang"}));
    }
}

TEST_F(Ovningsfonstertest, AHoldStandsStillWhileTheGaugeRunsAndGoesOnWithABeep) {
    oppna(film(4000, {{1000, 3000}}, 1));
    starta();
    // The n-th tick comes at start + 100 n and sees the progress (n - 1) * 100. The 31st therefore
    // sees 3000, and the beep is due at start + 3100.
    const qint64 start = t_.tid.monotonMs();
    const int fore = spelare_->logg.size();
    tick(10); // sees 0 .. 900
    EXPECT_EQ(spelare_->lage(), Lage::Spelar);
    tick(); // sees 1000
    EXPECT_EQ(logg(fore), QStringList{"pausa"});
    EXPECT_EQ(spelare_->lage(), Lage::Pausad);
    EXPECT_EQ(f_->Gauge1->progress(), 1100);
    tick(19); // sees 1100 .. 2900
    EXPECT_EQ(spelare_->lage(), Lage::Pausad);
    EXPECT_EQ(f_->Gauge1->progress(), 3000);
    EXPECT_TRUE(t_.ljud.tider.isEmpty());
    tick(); // sees 3000
    EXPECT_EQ(logg(fore), (QStringList{"pausa", "spela"}));
    EXPECT_EQ(spelare_->lage(), Lage::Spelar);
    EXPECT_EQ(t_.ljud.tider, QList<qint64>{start + 3100});
    // 10 + 1 + 19 + 1 + 9 = 40 ticks, the whole length of 4000: the time in the hold counts as
    // exercise time.
    tick(9);
    EXPECT_FALSE(oppen());
}

TEST_F(Ovningsfonstertest, ThePairZeroZeroPausesAndPlaysAtTheFirstTick) {
    for (quint8 pip : {0, 1}) {
        SCOPED_TRACE(pip);
        // The fake services live through both passes, so the beeps of the first must be cleared
        // before the second is counted.
        t_.ljud.tider.clear();
        oppna(film(2000, {{0, 0}}, pip));
        starta();
        const int fore = spelare_->logg.size();
        tick();
        EXPECT_EQ(logg(fore), (QStringList{"pausa", "spela"}));
        EXPECT_EQ(spelare_->lage(), Lage::Spelar);
        // pip is also the expected number of beeps: none for 0, one for 1.
        EXPECT_EQ(t_.ljud.tider.size(), pip);
        tick(19);
        EXPECT_EQ(logg(fore), (QStringList{"pausa", "spela", "stoppa", "stang"}));
    }
}

TEST_F(Ovningsfonstertest, AHoldThatIsNoMultipleOfAHundredNeverActs) {
    oppna(film(3000, {{1050, 2050}}, 1));
    starta();
    const int fore = spelare_->logg.size();
    // The ticks see 1000 and then 1100, 2000 and then 2100, so neither 1050 nor 2050 is ever met.
    // The 30th tick fills the gauge.
    tick(29);
    EXPECT_TRUE(logg(fore).isEmpty());
    EXPECT_TRUE(t_.ljud.tider.isEmpty());
    tick();
    EXPECT_FALSE(oppen());
}

TEST_F(Ovningsfonstertest, PauseDuringAHoldStartsTheVideoButStopsTheGauge) {
    oppna(film(3000, {{500, 1500}}));
    starta();
    tick(6); // the sixth sees 500: the hold
    ASSERT_EQ(spelare_->lage(), Lage::Pausad);
    const int fore = spelare_->logg.size();
    f_->StartButton->click();
    // The hold and the button use the same call, and pausa turns a paused player back to playing.
    // That is why a single call here starts the film.
    EXPECT_EQ(logg(fore), QStringList{"pausa"});
    EXPECT_EQ(spelare_->lage(), Lage::Spelar); // the toggle
    EXPECT_EQ(f_->StartButton->text(), QStringLiteral("Starta"));
    EXPECT_EQ(f_->StartButton->toolTip(), QStringLiteral("Klicka för att fortsätta övning"));
    t_.tid.framatSek(120); // no ticks, and no auto-close for a paused exercise
    EXPECT_EQ(f_->Gauge1->progress(), 600);
    EXPECT_TRUE(oppen());
}

TEST_F(Ovningsfonstertest, PauseAndStartaGoOnFromTheSameProgress) {
    oppna(film(2000));
    starta();
    tick(5);
    f_->StartButton->click(); // Paus
    EXPECT_EQ(spelare_->lage(), Lage::Pausad);
    t_.tid.framatSek(10);
    EXPECT_EQ(f_->Gauge1->progress(), 500);
    const int fore = spelare_->logg.size();
    starta();
    EXPECT_EQ(logg(fore), (QStringList{"ateruppta", "spela"}));
    EXPECT_EQ(spelare_->lage(), Lage::Spelar);
    // 5 + 14 + 1 = 20 ticks in all. The ten seconds of pause add none, so the window closes at the
    // same progress as without a pause.
    tick(14);
    EXPECT_EQ(f_->Gauge1->progress(), 1900);
    EXPECT_TRUE(oppen());
    tick();
    EXPECT_FALSE(oppen());
}

TEST_F(Ovningsfonstertest, WithoutStartaTheWindowClosesAfter60Seconds) {
    oppna(film(2000));
    t_.tid.framatSek(59);
    EXPECT_TRUE(oppen());
    // The counter goes up by one a second, and the window closes when the sixtieth second has
    // passed.
    EXPECT_EQ(f_->stangraknare, 59);
    t_.tid.framatSek(1);
    EXPECT_FALSE(oppen());
    EXPECT_FALSE(avbrytserie);
}

TEST_F(Ovningsfonstertest, OnlyAvbrytEndsTheSeries) {
    // Esc is sent to the window and to each part in turn, since a part gets the key before the
    // window and could keep it for itself. It must close the window from everywhere, but without
    // ending the series.
    const struct {
        const char* namn;
        std::function<void(TOvningsform&)> stang;
        bool avbrytserie;
    } fall[] = {
        {"Avbryt", [](TOvningsform& f) { f.AvbrytButton->click(); }, true},
        {"Esc i fönstret", [](TOvningsform& f) { QTest::keyClick(&f, Qt::Key_Escape); }, false},
        {"Esc på Starta", [](TOvningsform& f) { QTest::keyClick(f.StartButton, Qt::Key_Escape); }, false},
        {"Esc på Avbryt", [](TOvningsform& f) { QTest::keyClick(f.AvbrytButton, Qt::Key_Escape); }, false},
        {"Esc på Skjut upp", [](TOvningsform& f) { QTest::keyClick(f.NastaButton, Qt::Key_Escape); }, false},
        {"Esc i texten", [](TOvningsform& f) { QTest::keyClick(f.Hjalptext, Qt::Key_Escape); }, false},
        {"stängningsrutan", [](TOvningsform& f) { f.close(); }, false},
    };
    // Tried both before the start, when the auto-close timer runs, and after it, when the exercise
    // timer does.
    for (bool igang : {false, true}) {
        for (const auto& c : fall) {
            SCOPED_TRACE(std::string(c.namn) + (igang ? ", igång" : ""));
            // The Avbryt row leaves the flag true and oppna doesn't reset it, so each pass must
            // clear it first.
            avbrytserie = false;
            oppna(film(2000));
            if (igang) {
                starta();
                tick(3);
            }
            c.stang(*f_);
            EXPECT_FALSE(oppen());
            EXPECT_EQ(avbrytserie, c.avbrytserie);
            // A tick after the close has no effect.
            const int fore = spelare_->logg.size();
            tick(30);
            EXPECT_EQ(spelare_->logg.size(), fore);
            // Three ticks were run in a started exercise, which gives 300. The 30 ticks after the
            // close must add nothing.
            EXPECT_EQ(f_->Gauge1->progress(), igang ? 300 : 0);
        }
    }
}

TEST_F(Ovningsfonstertest, SkjutUppMinimizesFlashesAndQueuesAgainOnRestore) {
    oppna(film(2000));
    t_.tid.framatSek(10);
    f_->NastaButton->click();
    EXPECT_TRUE(f_->isMinimized());
    EXPECT_EQ(spelare_->logg.last(), QStringLiteral("stang"));
    EXPECT_EQ(spelare_->lage(), Lage::Stangd);
    // Cleared when the window is postponed, which is what lets the wait below tell when the film
    // has been cued again.
    EXPECT_FALSE(f_->startad);
    EXPECT_FALSE(f_->Autostangning->pa());
    t_.tid.framatSek(3);
    EXPECT_EQ(f_->antalBlinkningar(), 3);
    t_.tid.framatSek(120); // postponed: it waits for the user
    EXPECT_TRUE(oppen());

    const int fore = spelare_->logg.size();
    f_->showNormal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f_->startad; }, 5000));
    EXPECT_EQ(logg(fore), (QStringList{"stang", "oppna mpeg/3.m1v", "spela", "pausa"}));
    EXPECT_FALSE(f_->Minimeradloop->pa());
    // Kept before the clock moves: three more seconds in the restored window must not add a flash.
    const int blink = f_->antalBlinkningar();
    t_.tid.framatSek(3);
    EXPECT_EQ(f_->antalBlinkningar(), blink);
    EXPECT_EQ(f_->StartButton->text(), QStringLiteral("Starta"));
    EXPECT_TRUE(f_->StartButton->isEnabled());
    starta();
    // The full twenty ticks are needed, as the restored exercise starts from zero.
    tick(20);
    EXPECT_FALSE(oppen());
}

TEST_F(Ovningsfonstertest, AMissingVideoShowsTheErrorAndLeavesOnlyAvbryt) {
    // Removed before oppna, since SetUp has written the file and the window opens it when it is
    // first painted.
    QFile::remove(QStringLiteral("mpeg/3.m1v"));
    oppna(film(2000));
    ASSERT_EQ(t_.meddelanden.visade.size(), 1);
    const Ruta& r = t_.meddelanden.visade.first();
    EXPECT_EQ(r.rubrik, QStringLiteral("Allvarligt Systemfel!"));
    EXPECT_EQ(r.text, kVideofel);
    EXPECT_EQ(r.ikon, Ikon::Fel);
    EXPECT_EQ(r.knappar, Knappar::OK);
    EXPECT_TRUE(r.systemmodal);
    EXPECT_EQ(r.agare, f_.get());
    EXPECT_TRUE(f_->StartButton->isVisible());
    EXPECT_FALSE(f_->StartButton->isEnabled());
    EXPECT_EQ(f_->focusWidget(), f_->AvbrytButton);
    EXPECT_TRUE(oppen());
    t_.tid.framatSek(60); // the auto-close still works
    EXPECT_FALSE(oppen());
    EXPECT_EQ(t_.meddelanden.visade.size(), 1);
}

TEST_F(Ovningsfonstertest, AFilmTheCatalogueLacksGivesTheVideoErrorAndCanBeClosed) {
    // The video file for 99 is there, so the error must come from the missing film record and not
    // from a missing file.
    miljo_.skrivFil(QStringLiteral("mpeg/99.m1v"), "film");
    oppna(film(2000), 99);
    // The order counts too: the text is tried before the video, and each failure shows its own
    // message.
    EXPECT_EQ(t_.meddelanden.texter(), (QStringList{kTextfel, kVideofel}));
    EXPECT_EQ(f_->Label3->text(), QStringLiteral(" "));
    EXPECT_FALSE(f_->StartButton->isEnabled());
    QTest::keyClick(f_.get(), Qt::Key_Escape);
    EXPECT_FALSE(oppen());
}

TEST_F(Ovningsfonstertest, AMissingTextShowsTheErrorAndTheExerciseCanStillRun) {
    QFile::remove(QStringLiteral("rtf/7.rtf"));
    oppna(film(2000));
    ASSERT_EQ(t_.meddelanden.visade.size(), 1);
    EXPECT_EQ(t_.meddelanden.visade.first().rubrik, QStringLiteral("Allvarligt Systemfel!"));
    EXPECT_EQ(t_.meddelanden.visade.first().text, kTextfel);
    EXPECT_EQ(t_.meddelanden.visade.first().ikon, Ikon::Fel);
    EXPECT_EQ(f_->Hjalptext->toPlainText(), QStringLiteral("Text kunde ej laddas"));
    EXPECT_TRUE(f_->StartButton->isEnabled());
    starta();
    tick(20);
    EXPECT_FALSE(oppen());
}

TEST_F(Ovningsfonstertest, AMissingPosePictureLeavesTheFrameEmptyWithoutAMessage) {
    QFile::remove(QStringLiteral("preview/3.bmp"));
    oppna(film(2000));
    EXPECT_TRUE(f_->lagesbild->pixmap().isNull());
    EXPECT_TRUE(t_.meddelanden.visade.isEmpty());
}

// The picture is a BMP and is read as one: a reader that guesses the format loads every image
// plugin of the system into the program for the rest of the day.
TEST_F(Ovningsfonstertest, ThePosePictureIsReadWithoutLoadingImagePlugins) {
    oppna(film(2000));
    EXPECT_EQ(f_->lagesbild->pixmap().size(), QSize(100, 90));
    // On Linux this file lists everything mapped into the process, with paths, so a loaded image
    // plugin shows up by its directory. It covers the whole process, including what the test code
    // itself has loaded.
    QFile karta(QStringLiteral("/proc/self/maps"));
    if (!karta.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "no /proc here";
    EXPECT_FALSE(karta.readAll().contains("/imageformats/"));
}

TEST_F(Ovningsfonstertest, TheBannerOpensTheWebsite) {
    oppna(film(2000));
    QTest::mouseClick(f_->Image1, Qt::LeftButton);
    // The fake service only records the address, so the click can be checked without a browser.
    EXPECT_EQ(t_.webb.adresser, QList<QUrl>{QUrl(QStringLiteral(RASTINO_WEBBPLATS))});
}

TEST_F(Ovningsfonstertest, DestroyingStopsTheTicks) {
    oppna(film(2000));
    starta();
    tick(3);
    // The player goes with the window, so only the fake clock may be asked afterwards.
    f_.reset();
    EXPECT_FALSE(t_.tid.tillNastaTimer()) << "no timer of the window is left running";
}

// The bytes the C library's allocator has handed out and not had back; -1 where it does not say.
qint64 iBruk() {
#ifdef __GLIBC__
#if __GLIBC_PREREQ(2, 33)
    // mallinfo2 exists from glibc 2.33. Large blocks are mapped outside the heap and counted
    // apart, so both figures are needed for the sum.
    const struct mallinfo2 m = mallinfo2();
    return static_cast<qint64>(m.uordblks + m.hblkhd);
#endif
#endif
    // Callers take a negative value as unknown and skip the test.
    return -1;
}

// The style caches the drawings of the buttons under the palette they were drawn with, and each
// window's palettes are its own: what a closed window left there would never be drawn again.
TEST_F(Ovningsfonstertest, OpenedAndClosedAgainAndAgainTheWindowLeavesNothingBehind) {
    if (iBruk() < 0)
        GTEST_SKIP() << "the allocator tells nothing here";
    // One full round: open, draw, close as a dialog, destroy. The last round's catalogue stays
    // until the next oppna, both before and after the measuring, so it cancels out.
    const auto oppnaOchStang = [&] {
        oppna(film(2000));
        f_->grab(); // every button drawn
        f_->done(QDialog::Rejected);
        f_.reset();
    };
    // What fills once: fonts, glyphs, the style.
    for (int i = 0; i < 3; ++i)
        oppnaOchStang();
    const qint64 fore = iBruk();
    // The growth is averaged over twenty windows, so a small one-time allocation doesn't decide
    // the result. The limit of 8 * 1024 bytes a window allows 163840 in all.
    constexpr int kVarv = 20;
    for (int i = 0; i < kVarv; ++i)
        oppnaOchStang();
    // The drawings of the buttons were some 30 kB a window.
    EXPECT_LT((iBruk() - fore) / kVarv, 8 * 1024) << "bytes a window";
}

} // namespace

TEST_F(Ovningsfonstertest, TheWindowManagerHintsGoThroughTheDesktop) {
    oppna(film(2000));
    // Shown: it may be minimized, and it is not urgent.
    EXPECT_EQ(t_.skrivbord.logg, (QStringList{"tillatMinimering Ovningsform", "bradskande Ovningsform 0"}));
    // Clears the two entries from showing, so the next comparison holds only what postponing adds.
    t_.skrivbord.logg.clear();
    f_->NastaButton->click();
    t_.tid.framatSek(3);
    // Postponed, the taskbar button turns urgent and back, second by second.
    EXPECT_EQ(t_.skrivbord.logg, (QStringList{"bradskande Ovningsform 1", "bradskande Ovningsform 0",
                                              "bradskande Ovningsform 1"}));
    f_->showNormal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f_->startad; }, 5000));
    // The third second left the button urgent, so restoring the window must end by turning it off.
    EXPECT_EQ(t_.skrivbord.logg.last(), QStringLiteral("bradskande Ovningsform 0"));
}
