/*
 * Runs the small warning window through its life on a faked clock: preparation, the blinking
 * pictures and beeps, and the ways it closes. The window counts 100 ms ticks, so a test moves the
 * clock and then compares the picture, the beep times and the count. Left alone it closes at tick
 * 41, or with stannakvar at tick 601, and only the latter calls the function for skipping. The
 * last test goes through the real window factory, which shows the window modally.
 */
#include "app/fonster.h"
#include "breaks/Blinkfonster.h"
#include "core/globalaparametrar.h"
#include "tests/support/falska_tjanster.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The picture seen in the window. Annan catches a picture that is neither of the two, so that it
// fails a comparison instead of passing for one of them.
enum class Bild { Ingen, Oliv, Rod, Annan };

class Blinktest : public ::testing::Test {
protected:
    void SetUp() override {
        // Fresh settings keep one test's signal choice from reaching the next.
        Parametrar = TParametrar{};
        hoppaover = false;
    }

    Bild visad(const TBlinkform& f) const {
        const QPixmap p = f.Image1->pixmap();
        if (p.isNull())
            return Bild::Ingen;
        const QImage b = p.toImage();
        // Compared as images, since QPixmap has no comparison by contents.
        if (b == f.ImageList1.at(0).toImage())
            return Bild::Oliv;
        if (b == f.ImageList1.at(1).toImage())
            return Bild::Rod;
        return Bild::Annan;
    }

    // Beeps in ms after the given moment.
    QList<qint64> pipSedan(qint64 start) const {
        QList<qint64> ut;
        for (qint64 t : fakes.ljud.tider)
            ut.append(t - start);
        return ut;
    }

    FalskaTjanster fakes;
    // What the window calls when it gives up waiting: the scheduler's HoppaOver.
    bool hoppaover = false;
    // Captures the fixture, which outlives the windows because they are local to the test bodies.
    std::function<void()> hoppa = [this] { hoppaover = true; };
};

} // namespace

TEST_F(Blinktest, TheWindowAndItsPictures) {
    TBlinkform f(hoppa);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Rastino"));
    const Qt::WindowFlags flaggor = f.windowFlags();
    EXPECT_TRUE(flaggor & Qt::FramelessWindowHint);
    EXPECT_TRUE(flaggor & Qt::WindowStaysOnTopHint);
    // Together with showing without activation, this leaves the keyboard with the program the user
    // is working in.
    EXPECT_TRUE(flaggor & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(f.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_FALSE(f.stannakvar);
    EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("Image1")), f.Image1);
    EXPECT_EQ(f.Image1->geometry(), QRect(0, 0, 32, 32));
    EXPECT_EQ(f.BlinkTimer->intervall(), 100);

    ASSERT_EQ(f.ImageList1.size(), 2);
    const QImage oliv = f.ImageList1.at(0).toImage();
    const QImage rod = f.ImageList1.at(1).toImage();
    EXPECT_EQ(oliv.size(), QSize(32, 32));
    EXPECT_EQ(rod.size(), QSize(32, 32));
    // The ground at the left edge; the corners let the background through.
    EXPECT_EQ(oliv.pixelColor(1, 16), QColor(85, 107, 47));
    EXPECT_EQ(rod.pixelColor(1, 16), QColor(215, 30, 30));
    EXPECT_EQ(oliv.pixelColor(0, 0).alpha(), 0);
    // The same emblem on both.
    EXPECT_EQ(oliv.pixelColor(16, 16), rod.pixelColor(16, 16));
}

TEST_F(Blinktest, PreparedAsTheSchedulerDoes) {
    TBlinkform f(hoppa);
    // Leftovers as from an earlier showing: forbered must set the count back to 0, and show must
    // empty the picture.
    f.Image1->setPixmap(f.ImageList1.at(0));
    f.blinkraknare = 7;
    f.forbered(true);
    const QRect skarm = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(f.geometry(), QRect(skarm.width() - 80, 40, 32, 32));
    EXPECT_TRUE(f.stannakvar);
    EXPECT_TRUE(f.BlinkTimer->pa());
    EXPECT_EQ(f.blinkraknare, 0);
    f.show();
    EXPECT_EQ(visad(f), Bild::Ingen); // FormShow empties the picture
    EXPECT_EQ(f.Image1->pos(), QPoint(0, 0));
}

TEST_F(Blinktest, TimelineWithoutStannakvar) {
    // Pictures and closing must be the same in both rounds; only the beeps depend on the signal
    // setting.
    for (const bool signal : {false, true}) {
        Parametrar.signal = signal;
        fakes.ljud.tider.clear();
        TBlinkform f(hoppa);
        QSignalSpy stangd(&f, &QDialog::finished);
        f.forbered(false);
        f.show();
        const qint64 start = fakes.tid.monotonMs();
        // The picture after each tick, from the first.
        QList<Bild> bilder;
        for (int tick = 1; tick <= 40; ++tick) {
            fakes.tid.framatMs(100);
            bilder.append(visad(f));
            ASSERT_TRUE(f.isVisible()) << tick;
        }
        for (int tick = 1; tick <= 40; ++tick) {
            // Nothing at tick 1, red from 2 to 32, olive at 33 and 34, then red again from 35 to
            // 40.
            const Bild vantad = tick < 2 ? Bild::Ingen : tick >= 33 && tick < 35 ? Bild::Oliv : Bild::Rod;
            EXPECT_EQ(bilder.at(tick - 1), vantad) << "tick " << tick;
        }
        fakes.tid.framatMs(100); // tick 41
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(stangd.count(), 1);
        EXPECT_EQ(f.blinkraknare, 41);
        // In ticks the beeps fall at 2, 29, 33 and 35. Tick 2 brings the first red picture, and 33
        // and 35 are the two changes of colour; 29 lies within a red stretch.
        EXPECT_EQ(pipSedan(start), signal ? QList<qint64>({200, 2900, 3300, 3500}) : QList<qint64>());
        // Time enough for another 100 ticks. The count stays at 41, so the timer stopped when the
        // window closed.
        fakes.tid.framatSek(10);
        EXPECT_EQ(f.blinkraknare, 41);
        EXPECT_FALSE(hoppaover);
    }
}

TEST_F(Blinktest, StannakvarWaitsUntilTick601AndSkips) {
    Parametrar.signal = true;
    TBlinkform f(hoppa);
    f.forbered(true);
    f.show();
    const qint64 start = fakes.tid.monotonMs();
    // Tick 600, one minute in: still open and still red. The next tick is the one that closes the
    // window and skips.
    fakes.tid.framatMs(600 * 100);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(visad(f), Bild::Rod);
    EXPECT_FALSE(hoppaover);
    fakes.tid.framatMs(100); // tick 601
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(hoppaover);
    // The same four beeps as in the short timeline; the long wait adds none.
    EXPECT_EQ(pipSedan(start), QList<qint64>({200, 2900, 3300, 3500}));
}

TEST_F(Blinktest, AClickClosesWithoutSkipping) {
    struct Fall {
        bool stannakvar;
        int efterMs;
        Bild fore;
    };
    // 150 ms falls between ticks 1 and 2, before the first picture and the first beep. 20 seconds
    // is far beyond tick 41, so that row needs stannakvar for the window still to be open.
    const Fall fall[] = {{true, 20'000, Bild::Rod}, {false, 150, Bild::Ingen}, {true, 150, Bild::Ingen}};
    for (const Fall& c : fall) {
        fakes.ljud.tider.clear();
        Parametrar.signal = true;
        TBlinkform f(hoppa);
        f.forbered(c.stannakvar);
        f.show();
        fakes.tid.framatMs(c.efterMs);
        EXPECT_EQ(visad(f), c.fore);
        QTest::mouseClick(f.Image1, Qt::LeftButton, {}, QPoint(16, 16));
        EXPECT_FALSE(f.isVisible()) << c.efterMs;
        EXPECT_FALSE(f.BlinkTimer->pa());
        // Past tick 601, which comes after 60.1 seconds: a timer still running would have skipped
        // by now.
        fakes.tid.framatMin(2);
        EXPECT_FALSE(hoppaover) << c.efterMs;
        if (c.efterMs < 200) {
            EXPECT_TRUE(fakes.ljud.tider.isEmpty());
        }
    }
}

TEST_F(Blinktest, ARightClickDoesNotClose) {
    TBlinkform f(hoppa);
    f.forbered(true);
    f.show();
    // The same point as in the left-click test, so the button alone makes the difference.
    QTest::mouseClick(f.Image1, Qt::RightButton, {}, QPoint(16, 16));
    EXPECT_TRUE(f.isVisible());
}

TEST_F(Blinktest, TheWindowFactoryShowsItModallyAndReleasesIt) {
    // The scheduler's way: the factory prepares, shows modally and releases the window.
    Parametrar.signal = true;
    RiktigFonsterfabrik fabrik;
    const qint64 start = fakes.tid.monotonMs();
    // The factory call blocks while the window is open, so the clock is moved from inside the
    // modal loop. Five seconds covers the 41 ticks, which take 4.1.
    QTimer::singleShot(0, [this] { fakes.tid.framatSek(5); });
    fabrik.visaBlinkfonster(false, hoppa);
    EXPECT_EQ(pipSedan(start), QList<qint64>({200, 2900, 3300, 3500}));
    const QWidgetList fonster = QApplication::topLevelWidgets();
    // A window that was only hidden would still be in this list, so its absence shows that it was
    // released.
    EXPECT_TRUE(std::none_of(fonster.begin(), fonster.end(),
                             [](QWidget* w) { return qobject_cast<TBlinkform*>(w) != nullptr; }));
    EXPECT_FALSE(hoppaover);
}
