// The settings dialog opened from the tray menu's "&Inställningar": after it closes the scheduler
// re-arms from the settings as they are stored.

#include "app/fonster.h"
#include "config/ConfigUnit.h"
#include "tests/support/programmiljo.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// One minute in the milliseconds that the timers and the monotonic clock count in: 90 * kMin is 5
// 400 000.
constexpr qint64 kMin = 60'000;

class Installningsbesok : public Programmiljo {
protected:
    void SetUp() override {
        katalog(3);
        lagra({{"timertyp", "0"}});
        starta();
    }
    // The cast is unchecked, so it relies on the scheduler running on FalskTimer under this
    // fixture.
    FalskTimer& timer(const std::unique_ptr<Periodtimer>& t) { return static_cast<FalskTimer&>(*t); }
    qint64 tillOvning() { return timer(schema->MainTimer).due() - f.tid.monotonMs(); }

    // Runs the real dialog as the menu item's window, through the real factory (modally), with the
    // user's actions once it is open.
    void medDialog(std::function<void(TConfigform&)> anvandare) {
        // The user's actions are captured by value, since the script runs after medDialog has
        // returned.
        f.fonster.skript["Installningar"] = [this, anvandare] {
            bool sett = false;
            // The modal call below does not return until the dialog closes, so the actions are
            // queued first and run from the dialog's own event loop. The captured local is still
            // alive then.
            QTimer::singleShot(0, [&] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* d = dynamic_cast<TConfigform*>(w); d && d->isVisible()) {
                        sett = true;
                        EXPECT_FALSE(schema->MainTimer->pa());
                        EXPECT_FALSE(mf->Installningar->isEnabled());
                        // Time passes inside the visit, so an interval counted from the opening
                        // would show 7 minutes too few.
                        f.tid.framatMin(7);
                        anvandare(*d);
                        return;
                    }
            });
            RiktigFonsterfabrik().visaInstallningar();
            // Without this a dialog that never appeared would skip both the actions and the checks
            // above unnoticed.
            EXPECT_TRUE(sett);
        };
    }
};

TEST_F(Installningsbesok, TheSchedulerRestartsFromTheAppliedSettings) {
    f.tid.framatMin(30);
    medDialog([](TConfigform& d) {
        d.ovningsintervall->setText(QStringLiteral("90"));
        d.mikrointervall->setText(QStringLiteral("10"));
        d.Mikronoll->setText(QStringLiteral("30"));
        d.OK->click();
    });
    mf->InstallningarClick();
    EXPECT_EQ(lagrat(QStringLiteral("Intervall")), QStringLiteral("90"));
    EXPECT_EQ(schema->MainTimer->intervall(), 90 * kMin);
    EXPECT_EQ(tillOvning(), 90 * kMin);
    // The scheduler keeps its times as fractions of a day: 90 minutes is 90 / 1440 = 0.0625, and
    // the 30 seconds are divided by 86400.
    EXPECT_DOUBLE_EQ(schema->ovningstid, 90.0 / 1440);
    EXPECT_DOUBLE_EQ(schema->mikrotid, 10.0 / 1440);
    EXPECT_DOUBLE_EQ(schema->pausgrans, 30.0 / 86400);
    EXPECT_NEAR(schema->ovningsstart, f.tid.nu(), 1e-12);
    EXPECT_TRUE(schema->MikroCheckTimer->pa());
    EXPECT_TRUE(mf->Installningar->isEnabled());
    EXPECT_TRUE(f.meddelanden.visade.isEmpty());
}

TEST_F(Installningsbesok, EditsThatWereNotAppliedDoNotReachTheScheduler) {
    f.tid.framatMin(30);
    medDialog([](TConfigform& d) {
        d.ovningsintervall->setText(QStringLiteral("90"));
        d.Avbryt->click();
    });
    mf->InstallningarClick();
    EXPECT_EQ(Parametrar.intervall, 45);
    EXPECT_EQ(schema->MainTimer->intervall(), 45 * kMin);
    // The visit itself starts the interval anew.
    EXPECT_EQ(tillOvning(), 45 * kMin);
    EXPECT_EQ(lagrat(QStringLiteral("Intervall")), QStringLiteral("45"));
}

} // namespace
