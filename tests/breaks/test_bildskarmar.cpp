/*
 * Checks where windows open on a desktop with two monitors, and how the warning window gets its
 * background with and without a compositor. The faked desktop supplies the monitors, the pointer
 * and the compositor setting, and logs what is asked of it. The pointer has to be set before a
 * window is created or prepared, since that is when the position is chosen.
 */
#include "breaks/Blinkfonster.h"
#include "breaks/Mikropaus.h"
#include "breaks/Ovn1.h"
#include "config/wizard.h"
#include "core/globalaparametrar.h"
#include "info/om_rast.h"
#include "tests/support/falsk_videospelare.h"
#include "tests/support/falska_tjanster.h"

#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Two monitors side by side, of different sizes, the left one with a panel at its bottom.
class Bildskarmar : public ::testing::Test {
protected:
    void SetUp() override {
        // Parametrar is global; the copy taken here is put back in TearDown.
        forra_ = Parametrar;
        // Full area first, then the free area. The left monitor's panel takes 768 - 740 = 28
        // pixels.
        f.skrivbord.skarmar = {{QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 740)},
                               {QRect(1024, 0, 1280, 1024), QRect(1024, 0, 1280, 1024)}};
    }
    void TearDown() override { Parametrar = forra_; }

    FalskaTjanster f;
    TParametrar forra_;
};

TEST_F(Bildskarmar, WindowsOpenCentredOnTheMonitorUnderThePointer) {
    struct Fonster {
        const char* namn;
        std::function<std::unique_ptr<QWidget>()> skapa;
        bool ledigYta; // centred on the free part of the monitor, not all of it
    };
    const std::vector<Fonster> fonster = {
        {"exercise", [] { return std::make_unique<TOvningsform>(std::make_unique<FalskVideospelare>()); },
         true},
        {"micro-pause", [] { return std::make_unique<TMikroform>(); }, false},
        {"wizard", [] { return std::make_unique<TUppstartwizard>(); }, true},
        {"about", [] { return std::make_unique<TOmrast>(); }, true},
    };
    for (int skarm = 0; skarm < 2; ++skarm) {
        const Bildskarm& s = f.skrivbord.skarmar.at(skarm);
        f.skrivbord.pekare = s.yta.topLeft() + QPoint(200, 300);
        for (const Fonster& c : fonster) {
            const auto w = c.skapa();
            // On the left monitor the two areas have their middles 14 pixels apart, so a window
            // centred on the wrong one fails. On the right they are the same.
            const QRect yta = c.ledigYta ? s.ledig : s.yta;
            // Within a pixel: an even size has no middle pixel.
            EXPECT_LE((w->geometry().center() - yta.center()).manhattanLength(), 1)
                << c.namn << " on monitor " << skarm;
        }
    }
}

TEST_F(Bildskarmar, WarningSitsAtTheTopRightOfThePointersMonitor) {
    for (const QPoint pekare : {QPoint(10, 10), QPoint(2000, 900), QPoint(-50, -50)}) {
        f.skrivbord.pekare = pekare;
        TBlinkform b;
        b.forbered(false);
        // Off every monitor the primary one counts.
        const QRect s = pekare.x() > 1024 ? QRect(1024, 0, 1280, 1024) : QRect(0, 0, 1024, 768);
        // The left edge lies 80 pixels in from the monitor's right edge: 1024 + 1280 - 80 = 2224
        // on the right monitor, 944 on the left.
        EXPECT_EQ(b.geometry(), QRect(s.x() + s.width() - 80, 40, 32, 32)) << pekare.x();
    }
}

TEST_F(Bildskarmar, WarningLeavesItsBackgroundToACompositorOrPaintsWhatItCovers) {
    for (const bool sammansattning : {true, false}) {
        f.skrivbord.sammansattning = sammansattning;
        f.skrivbord.logg.clear();
        TBlinkform b;
        b.forbered(false);
        b.show();
        EXPECT_EQ(b.genomskinlig(), sammansattning);
        EXPECT_EQ(b.testAttribute(Qt::WA_TranslucentBackground), sammansattning);
        if (sammansattning) {
            // With a compositor nothing is fetched from the desktop. Without one, the 32x32 piece
            // behind the window is asked for and becomes its background brush.
            EXPECT_TRUE(f.skrivbord.logg.isEmpty());
        } else {
            EXPECT_EQ(f.skrivbord.logg, QStringList{QStringLiteral("bakom 944,40 32x32")});
            EXPECT_EQ(b.palette().brush(QPalette::Window).texture().toImage().pixelColor(5, 5),
                      QColor(Qt::darkBlue));
        }
    }
}

} // namespace
