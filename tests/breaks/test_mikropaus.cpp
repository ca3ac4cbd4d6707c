/*
 * Tests the micro-pause window: its layout, the drawn text and model picture, the ways it closes,
 * and how it avoids taking the keyboard from someone who is typing. Creating the window starts its
 * 60-second countdown and decides whether it may take focus; showing it loads the text and
 * picture. A scripted random source decides the draws and a faked clock moves the time. The
 * scheduler, or an idle-time source when there is one, tells the window how long ago the last
 * input was. The focus tests move time in small steps around the one-second limit.
 */
#include "app/fonster.h"
#include "breaks/Mikropaus.h"
#include "core/globalaparametrar.h"
#include "core/klocka.h"
#include "platform/modal.h"
#include "platform/rtf/rikttextvy.h"
#include "platform/schemaomgivning_skrivbord.h"
#include "tests/support/falsk_slumpkalla.h"
#include "tests/support/falska_tjanster.h"
#include "tests/support/falskt_schemasystemfalt.h"
#include "tests/support/skrivare.h"
#include "tests/support/tempmiljo.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <gtest/gtest.h>
#include <set>

namespace {

// Plain colours make the pictures easy to tell apart, and 80 by 100 is the size of Image1 in the
// layout.
QPixmap fargbild(const QColor& c) {
    QPixmap p(80, 100);
    p.fill(c);
    return p;
}

class Mikropaustest : public ::testing::Test {
protected:
    void SetUp() override {
        Parametrar = TParametrar{};
        Parametrar.mikrointervall = 15;
        Parametrar.modellnamn = QStringLiteral("Nicke");
        antalmikrotexter = 14;
        // Each file holds its own number, which textnummer reads back from the window to tell
        // which file was shown.
        for (int n = 1; n <= 14; ++n)
            miljo.skrivFil(QStringLiteral("mikrotext/%1.rtf").arg(n),
                           QStringLiteral("{\\rtf1\\ansi Text %1\\par}").arg(n).toLatin1());
        slump.skript().annars = 0;
        // The generator is set globally and points into this fixture, so TearDown has to take it
        // back before slump is destroyed.
        sattMikroslump(&slump);
    }
    void TearDown() override { sattMikroslump(nullptr); }

    // The number of the text a window shows ("Text 7" gives 7).
    static int textnummer(const TMikroform& f) { return f.Mikrotext->toPlainText().trimmed().mid(5).toInt(); }

    // What the scheduler hands the window: the model pictures and its word on the last key press.
    Mikrounderlag underlag() {
        // The time since the last key is handed over as a function, so the window can ask again
        // while it is open.
        return {modeller, [this] { return schema.sedanTangentMs(); }};
    }

    Tempmiljo miljo;
    FalskaTjanster fakes;
    FalsktSchemasystemfalt systemfalt;
    Skrivbordsomgivning omgivning;
    // Declared after the objects passed to it: members are built in this order and destroyed in
    // the reverse.
    Schemalaggare schema{tjanster(), systemfalt, omgivning};
    QList<QPixmap> modeller{fargbild(Qt::red), fargbild(Qt::blue)};
    FalskSlumpkalla slump;
};

} // namespace

TEST_F(Mikropaustest, LayoutAndTexts) {
    TMikroform f(underlag());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Mikropaus"));
    EXPECT_EQ(f.size(), QSize(247, 319));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
    const Qt::WindowFlags flaggor = f.windowFlags();
    EXPECT_TRUE(flaggor & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flaggor & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(flaggor & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(f.palette().color(QPalette::Window), QColor(0, 100, 100));

    struct Plats {
        QWidget* w;
        const char* namn;
        QRect plats;
    };
    const Plats platser[] = {
        {f.Panel2, "Panel2", {12, 19, 221, 262}}, {f.Mikrotext, "Mikrotext", {11, 24, 182, 81}},
        {f.Bevel1, "Bevel1", {8, 136, 73, 2}},    {f.Image1, "Image1", {138, 159, 80, 100}},
        {f.Panel7, "Panel7", {22, 11, 68, 18}},   {f.Button1, "Button1", {85, 288, 75, 25}},
    };
    // The object name is checked as well as the place: a search by name has to give the same
    // widget as the member.
    for (const Plats& p : platser) {
        EXPECT_EQ(f.findChild<QWidget*>(QString::fromLatin1(p.namn)), p.w) << p.namn;
        EXPECT_EQ(p.w->geometry(), p.plats) << p.namn;
    }
    EXPECT_EQ(f.Mikrotext->parentWidget(), f.Panel2);
    EXPECT_EQ(f.Panel7->parentWidget(), &f);
    EXPECT_EQ(f.Label1->pos(), QPoint(8, 152));
    EXPECT_EQ(f.Label3->pos(), QPoint(8, 168));
    EXPECT_EQ(f.Label2->pos(), QPoint(8, 184));
    EXPECT_EQ(f.Label1->text(), QStringLiteral("Nu har du arbetat "));
    EXPECT_EQ(f.Label3->text(), QStringLiteral("arbetat intensivt"));
    EXPECT_EQ(f.Panel7->text(), QStringLiteral("Mikropaus"));
    EXPECT_EQ(f.Button1->text(), QStringLiteral("OK"));
    EXPECT_EQ(f.Mikrotext->toolTip(), QStringLiteral("Instruktionstext för mikropaus"));
    // The window has not been shown yet, so the placeholder still stands; the drawn text arrives
    // with show.
    EXPECT_EQ(f.Mikrotext->toPlainText(), QStringLiteral("Hjalptext"));
    EXPECT_TRUE(f.Mikrotext->isReadOnly());
    EXPECT_EQ(f.Mikrotext->font().pixelSize(), 11);
    EXPECT_EQ(f.Mikrotext->palette().color(QPalette::Base), QColor(Qt::white));

    f.show();
    EXPECT_EQ(f.focusWidget(), f.Button1);
    // The 15 is the mikrointervall given in SetUp.
    EXPECT_EQ(f.Label2->text(), QStringLiteral("i 15 minuter"));
}

TEST_F(Mikropaustest, ShowsTheDrawnText) {
    fakes.tid.sattTid(9, 30, 5, 250);
    // The text is the draw plus one: draw 0 gives text 1 and draw 13 gives text 14.
    for (quint32 dragning = 0; dragning < 14; ++dragning) {
        slump.skript().svar = {dragning};
        slump.skript().fragor.clear();
        TMikroform f(underlag());
        f.show();
        EXPECT_EQ(textnummer(f), dragning + 1);
        // The source records the limit of each draw, so this also shows that there was exactly
        // one.
        EXPECT_EQ(slump.skript().fragor, std::vector<quint32>{14}); // "Nicke": no draw for the picture
    }
}

TEST_F(Mikropaustest, AllFourteenTextsAndNoOthers) {
    sattMikroslump(nullptr); // the program's own generator
    std::set<int> visade;
    // If the texts are equally likely, the chance of missing a given one in 300 windows is
    // (13/14)^300, about 2 in 10 billion, so a failure by chance is next to impossible.
    for (int i = 0; i < 300; ++i) {
        TMikroform f(underlag());
        f.show();
        visade.insert(textnummer(f));
    }
    std::set<int> alla;
    for (int n = 1; n <= 14; ++n)
        alla.insert(n);
    EXPECT_EQ(visade, alla);
}

TEST_F(Mikropaustest, WithoutTextsTextOneIsShown) {
    antalmikrotexter = 0;
    for (int i = 0; i < 5; ++i) {
        // A draw would turn this 9 into text 10. With a count of 0 there is nothing to draw from,
        // so text 1 is shown and the source is not asked.
        slump.skript().svar = {9};
        TMikroform f(underlag());
        f.show();
        EXPECT_EQ(textnummer(f), 1);
    }
    EXPECT_TRUE(slump.skript().fragor.empty());
}

TEST_F(Mikropaustest, AMissingTextFileGivesThreeLines) {
    QFile::remove(QStringLiteral("mikrotext/5.rtf"));
    // Draw 4 asks for text 5, the file just removed.
    slump.skript().svar = {4};
    TMikroform f(underlag());
    f.show();
    EXPECT_EQ(f.Mikrotext->toPlainText(),
              QStringLiteral("Ingen mikropaus kunde laddas!\n\nInstallationen av Rastino kan vara skadad"));
    // The empty line in the middle is a block of its own, hence three.
    EXPECT_EQ(f.Mikrotext->document()->blockCount(), 3);
    // The fault is told in the window itself, not in a message box on top of it.
    EXPECT_TRUE(fakes.meddelanden.visade.isEmpty());
    // The window otherwise works and still closes by itself.
    fakes.tid.framatSek(60);
    EXPECT_FALSE(f.isVisible());
}

TEST_F(Mikropaustest, TextThatIsNotRtfShowsAsText) {
    // The byte e5 is å in Latin-1 but not valid UTF-8 in this place, so the right letters show
    // which way the file was read.
    miljo.skrivFil(QStringLiteral("mikrotext/2.rtf"), "Andas djupt \xe5tta g\xe5nger");
    slump.skript().svar = {1};
    TMikroform f(underlag());
    f.show();
    EXPECT_EQ(f.Mikrotext->toPlainText(), QStringLiteral("Andas djupt åtta gånger"));
}

TEST_F(Mikropaustest, ModelPictureByTheModelName) {
    struct Fall {
        const char* modellnamn;
        quint32 dragning;
        int bild; // -1: none
    };
    // Names count only in their exact spelling: the lower-case forms give no picture, just like an
    // unknown or empty name.
    const Fall fall[] = {
        {"Slumpmässig", 0, 0}, {"Slumpmässig", 1, 1},  {"Nicke", 0, 0},  {"Lotta", 0, 1},
        {"", 0, -1},           {"slumpmässig", 0, -1}, {"nicke", 0, -1}, {"Kalle", 0, -1},
    };
    for (const Fall& c : fall) {
        Parametrar.modellnamn = QString::fromUtf8(c.modellnamn);
        // The text is drawn first, so 3 gives text 4 in every row. The second answer is used only
        // for Slumpmässig, where it picks the picture.
        slump.skript().svar = {3, c.dragning};
        slump.skript().fragor.clear();
        TMikroform f(underlag());
        f.show();
        const QPixmap bild = f.Image1->pixmap();
        if (c.bild < 0) {
            EXPECT_TRUE(bild.isNull()) << c.modellnamn;
        } else {
            ASSERT_FALSE(bild.isNull()) << c.modellnamn;
            EXPECT_EQ(bild.toImage(), modeller.at(c.bild).toImage()) << c.modellnamn;
            EXPECT_EQ(f.Image1->size(), QSize(80, 100));
        }
        const bool slumpad = Parametrar.modellnamn == QStringLiteral("Slumpmässig");
        // The second limit, 2, is the number of pictures in modeller. A fixed or unknown name must
        // not cost a draw.
        EXPECT_EQ(slump.skript().fragor, slumpad ? std::vector<quint32>({14, 2}) : std::vector<quint32>({14}))
            << c.modellnamn;
        EXPECT_EQ(textnummer(f), 4);
    }
}

TEST_F(Mikropaustest, ClosesByItselfAfterSixtySeconds) {
    TMikroform f(underlag());
    QSignalSpy stangd(&f, &QDialog::finished);
    fakes.tid.framatSek(1); // the countdown started when the window was created
    f.show();
    // With the second before show this makes 59 999 ms since creation, one millisecond short of
    // the limit.
    fakes.tid.framatMs(58'999);
    EXPECT_TRUE(f.isVisible());
    fakes.tid.framatMs(1);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(stangd.count(), 1);
    EXPECT_FALSE(f.mikrotimer->pa());
    // Long after closing there must be no second finished signal.
    fakes.tid.framatMin(5);
    EXPECT_EQ(stangd.count(), 1);
}

TEST_F(Mikropaustest, OkAfterFiveSecondsAndThenNothing) {
    TMikroform f(underlag());
    QSignalSpy stangd(&f, &QDialog::finished);
    f.show();
    fakes.tid.framatSek(5);
    QTest::mouseClick(f.Button1, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(stangd.count(), 1);
    // The first step reaches 60 seconds, when the countdown would have run out; the second would
    // reveal a repeat.
    fakes.tid.framatSek(55);
    fakes.tid.framatSek(60);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(stangd.count(), 1);
}

TEST_F(Mikropaustest, EscapeClosesFromTheWindowTheTextAndTheButton) {
    // Looks up the three targets anew in each round, since each round has its own window.
    const auto mal = [](TMikroform& f) -> std::vector<QWidget*> { return {&f, f.Mikrotext, f.Button1}; };
    for (int i = 0; i < 3; ++i) {
        TMikroform f(underlag());
        f.show();
        QWidget* w = mal(f)[i];
        // Ordinary keys first, to show that it is Escape that closes the window and not just any
        // key.
        QTest::keyClick(w, Qt::Key_A);
        QTest::keyClick(w, Qt::Key_Down);
        EXPECT_TRUE(f.isVisible()) << i;
        QTest::keyClick(w, Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible()) << i;
        EXPECT_TRUE(fakes.meddelanden.visade.isEmpty());
    }
    TMikroform f(underlag());
    f.show();
    f.close(); // the close box
    EXPECT_FALSE(f.isVisible());
}

TEST_F(Mikropaustest, WithoutATimerStartTheWindowStays) {
    Timerfabrik* forra = tjanster().timers;
    // Without a timer factory the window gets no countdown at all and stays until the user closes
    // it.
    tjanster().timers = nullptr;
    {
        TMikroform f(underlag());
        EXPECT_EQ(f.mikrotimer, nullptr);
        f.show();
        // Put back while the window is open: services becoming available later must not give it a
        // countdown after all.
        tjanster().timers = forra;
        fakes.tid.framatMin(10);
        EXPECT_TRUE(f.isVisible());
    }
    tjanster().timers = forra;
}

TEST_F(Mikropaustest, AModallyShownWindowClosesAndTheCallerGoesOn) {
    // The scheduler's way: the window factory creates it, shows it modally and releases it.
    RiktigFonsterfabrik fabrik;
    // visaMikropaus returns only when the window has closed, so the minute has to pass inside its
    // modal loop.
    QTimer::singleShot(0, [this] { fakes.tid.framatSek(60); });
    fabrik.visaMikropaus([this] { return schema.sedanTangentMs(); });
    const QWidgetList fonster = QApplication::topLevelWidgets();
    // Looks for a leftover window of this class, hidden ones included.
    EXPECT_TRUE(std::none_of(fonster.begin(), fonster.end(),
                             [](QWidget* w) { return qobject_cast<TMikroform*>(w) != nullptr; }));
}

TEST_F(Mikropaustest, WhileTypingTheWindowTakesTheFocusOnlyAtTheNextPause) {
    // Keys within the last second: the window opens without taking the keyboard.
    const struct {
        qint64 sedanTangentMs;
        bool utanFokus;
    } fall[] = {{0, true}, {999, true}, {1000, false}, {60'000, false}};
    for (const auto& c : fall) {
        // Moves the last key press back directly, so the age is exact to the millisecond.
        schema.tangenttid = fakes.tid.nu() - tid::millisekunder(static_cast<double>(c.sedanTangentMs));
        TMikroform f(underlag());
        // The limit is one second: an age of 999 ms counts as typing, 1000 ms as a pause.
        EXPECT_EQ(f.testAttribute(Qt::WA_ShowWithoutActivating), c.utanFokus) << c.sedanTangentMs;
        EXPECT_EQ(f.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus), c.utanFokus) << c.sedanTangentMs;
    }

    schema.inmatning(Inmatning::Tangent);
    TMikroform f(underlag());
    f.show();
    // Six keys 500 ms apart: three seconds pass without the gap reaching one second.
    for (int i = 0; i < 6; ++i) {
        fakes.tid.framatMs(500);
        schema.inmatning(Inmatning::Tangent);
    }
    // Still typing: still waiting (the offscreen platform activates every window it shows, so the
    // window's own wish is what can be seen here).
    EXPECT_TRUE(f.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_FALSE(fakes.skrivbord.logg.contains(QStringLiteral("aktivera Mikroform")));
    // A full second after the last key the window stops waiting and asks for the keyboard.
    fakes.tid.framatMs(1000);
    EXPECT_FALSE(f.testAttribute(Qt::WA_ShowWithoutActivating));
    // The window manager is asked once, through the desktop: a plain activation is what KWin refuses.
    EXPECT_EQ(fakes.skrivbord.logg.count(QStringLiteral("aktivera Mikroform")), 1);
    // Another quiet second must not lead to a second request.
    fakes.tid.framatMs(1000);
    EXPECT_EQ(fakes.skrivbord.logg.count(QStringLiteral("aktivera Mikroform")), 1);
    // Read from the window handle, to show that the change has reached the real window and not
    // just the widget.
    EXPECT_FALSE(f.windowHandle()->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
    EXPECT_TRUE(f.Button1->hasFocus());
}

TEST_F(Mikropaustest, UnderAReportEveryTwoSecondsTheWindowWaitsForTheRealPause) {
    // The library reports a steady typist every two seconds: 1.5 s after its last notification the
    // typist is still at it, and the window asks the library rather than the notification.
    fakes.aktivitet.startaInmatning(0,
                                    [this](Inmatning slag, qint64 alder) { schema.inmatning(slag, alder); });
    Stadiginmatning skrivare(fakes, Inmatning::Tangent);
    skrivare.mata(3'500);
    TMikroform f(underlag());
    EXPECT_TRUE(f.testAttribute(Qt::WA_ShowWithoutActivating));
    f.show();
    skrivare.mata(3'000);
    // 800 ms of rest is short of the limit; the next 400 make 1200 in all, which is past it.
    skrivare.vila(800);
    EXPECT_TRUE(f.testAttribute(Qt::WA_ShowWithoutActivating));
    skrivare.vila(400);
    EXPECT_FALSE(f.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
    // The typist goes on a moment later: that key was not meant for the window.
    QTest::keyClick(f.Button1, Qt::Key_Space);
    EXPECT_TRUE(f.isVisible());
}

TEST_F(Mikropaustest, AKeyTypedAsTheWindowTakesTheKeyboardDoesNotPressOk) {
    // The last row sends Return to the window itself: a QDialog passes it on to its default
    // button, so OK can be pressed without having the focus.
    const struct {
        bool paKnappen;
        Qt::Key tangent;
    } fall[] = {
        {true, Qt::Key_Space}, {true, Qt::Key_Return}, {true, Qt::Key_Enter}, {false, Qt::Key_Return}};
    // A minute since the last key, so the window may take the keyboard as soon as it is shown.
    schema.tangenttid = fakes.tid.nu() - tid::minuter(1);
    for (const auto& c : fall) {
        TMikroform f(underlag());
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        QWidget* mal = c.paKnappen ? static_cast<QWidget*>(f.Button1) : static_cast<QWidget*>(&f);
        // One millisecond before the limit the key is ignored; at the limit the very same key
        // closes the window.
        fakes.tid.framatMs(TMikroform::kSkrivpausMs - 1);
        QTest::keyClick(mal, c.tangent);
        EXPECT_TRUE(f.isVisible()) << c.paKnappen << " " << c.tangent;
        fakes.tid.framatMs(1);
        QTest::keyClick(mal, c.tangent);
        EXPECT_FALSE(f.isVisible()) << c.paKnappen << " " << c.tangent;
    }
}

TEST_F(Mikropaustest, WithAnIdleTimeSourceTheWindowAsksItForThePause) {
    // GNOME's idle monitor and the like give only the time since any input, and the scheduler reads
    // it at its 4-second check, which is off while the window is open: the window's word on typing
    // comes from the source itself.
    qint64 senaste = fakes.tid.monotonMs();
    // Idle time is counted from senaste, so setting that variable to the present moment below
    // plays the part of an input.
    fakes.aktivitet.tomgang = [&]() -> std::optional<qint64> { return fakes.tid.monotonMs() - senaste; };
    schema.tangenttid = fakes.tid.nu();
    TMikroform f(underlag());
    f.show();
    // Twelve inputs in three seconds, none of them reported to the scheduler. By its last key time
    // the typist stopped long ago, so a window still waiting must be following the idle source.
    for (int i = 0; i < 12; ++i) {
        fakes.tid.framatMs(250);
        senaste = fakes.tid.monotonMs();
    }
    EXPECT_TRUE(f.testAttribute(Qt::WA_ShowWithoutActivating));
    // With no further input the idle time reaches 1250 ms, past the one-second limit, and the
    // window stops holding back.
    fakes.tid.framatMs(1250);
    EXPECT_FALSE(f.testAttribute(Qt::WA_ShowWithoutActivating));
}
