/*
 * Drives the online, about and splash windows with simulated mouse and key events and checks the
 * helpers that build web addresses. Each window test has a FalskaTjanster that exists before its
 * window: f.webb collects the addresses opened, f.meddelanden the questions asked and their
 * answers, and f.tid is a clock that the test moves by hand. A test acts on a window, then reads
 * these records and whether the window is still visible. Records are cleared between rounds, so
 * that a comparison covers one action.
 */
#include "app/fonster.h"
#include "breaks/Blinkfonster.h"
#include "breaks/Ovn1.h"
#include "fonsterkit/komponent.h"
#include "info/UOnline.h"
#include "info/om_rast.h"
#include "info/splashform.h"
#include "info/webbplats.h"
#include "tests/support/falsk_videospelare.h"
#include "tests/support/falska_tjanster.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Expected texts and addresses are put together from the build's own setting, so the tests hold
// for whichever site it names.
const QString kBas = QStringLiteral(RASTINO_WEBBPLATS);
const QString kFraga = QStringLiteral("Är du säker på att du vill avbryta?");

// Key events and focusWidget() depend on an active window. The assertion returns from this helper
// alone; the calling test is marked as failed but goes on.
void aktivera(QWidget* w) {
    w->show();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

TEST(Webbplats, TheBuildSettingAndWhatIsMadeOfIt) {
    EXPECT_EQ(webbplats(), kBas);
    // Paths are appended with their own leading slash, so a base that ended in one would give a
    // double slash before support.
    EXPECT_FALSE(webbplats().endsWith('/'));
    EXPECT_EQ(webbplatsdoman(), QUrl(kBas).host());
    // Putting the scheme back must give the base again, which also requires the setting to begin
    // with https.
    EXPECT_EQ(QStringLiteral("https://") + webbplatsUtanSchema(), kBas);
    EXPECT_EQ(webbadress(QStringLiteral("/support/")), QUrl(kBas + QStringLiteral("/support/")));
}

TEST(Online, LinksOpenTheirAddressesAndLeaveTheWindowOpen) {
    FalskaTjanster f;
    TOnline w;
    aktivera(&w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Rastino - Online"));
    EXPECT_EQ(w.size(), QSize(246, 361));
    // The label names the bare host, while the links below show the base with its scheme.
    EXPECT_EQ(w.Label1->text(), QUrl(kBas).host() + QStringLiteral(" innehåller allt om Rastino"));
    EXPECT_EQ(w.Panel7->text(), QStringLiteral("Rastino Online "));
    EXPECT_EQ(w.Button4->text(), QStringLiteral("Stäng"));
    EXPECT_EQ(QApplication::focusWidget(), w.Button4);
    // Long addresses take smaller letters rather than run off the panel.
    for (QLabel* l : w.Panel2->findChildren<QLabel*>())
        EXPECT_TRUE(w.Panel2->rect().contains(l->geometry())) << l->objectName().toStdString();

    // The text shown and the address opened differ for two of the links: the text ends in
    // /support, the address in /support/.
    const struct {
        komponent::Klickbar* lank;
        QString rubrik;
        QString adress;
    } lankar[] = {{w.StaticText1, kBas, kBas},
                  {w.StaticText2, kBas + "/support", kBas + "/support/"},
                  {w.StaticText3, kBas + "/update", kBas + "/update/"}};
    for (const auto& l : lankar) {
        f.webb.adresser.clear();
        EXPECT_EQ(l.lank->text(), l.rubrik);
        EXPECT_TRUE(l.lank->font().underline());
        EXPECT_EQ(l.lank->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(l.lank, Qt::LeftButton, {}, QPoint(4, 4));
        // Comparing with a list of one shows both that the address is right and that a single
        // click opened it once.
        EXPECT_EQ(f.webb.adresser, QList<QUrl>{QUrl(l.adress)});
        EXPECT_TRUE(w.isVisible());
    }
    // A press that is released elsewhere is no click.
    f.webb.adresser.clear();
    // The points are relative to the link, so (-20, -20) lies outside it although the release is
    // still delivered to the same widget.
    QTest::mousePress(w.StaticText1, Qt::LeftButton, {}, QPoint(4, 4));
    QTest::mouseRelease(w.StaticText1, Qt::LeftButton, {}, QPoint(-20, -20));
    EXPECT_TRUE(f.webb.adresser.isEmpty());

    QTest::mouseClick(w.Button4, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(f.meddelanden.visade.isEmpty());
}

// The pictures that act on a click all act on the release over them: not on the press, and not on a
// release that the pointer took elsewhere.
TEST(Bilder, APictureActsOnTheReleaseOverIt) {
    FalskaTjanster f;
    struct Fall {
        const char* namn;
        std::function<std::unique_ptr<QWidget>()> skapa;
        // Left null when the effect is that the window closes; verkat below then looks at its
        // visibility instead.
        std::function<bool()> verkan; // the click's effect has come
    };
    const std::vector<Fall> fall = {
        {"exercise banner",
         [] { return std::make_unique<TOvningsform>(std::make_unique<FalskVideospelare>()); },
         [&f] { return !f.webb.adresser.isEmpty(); }},
        {"pre-warning",
         [] {
             auto b = std::make_unique<TBlinkform>();
             b->forbered(false);
             return b;
         },
         nullptr},
        {"splash", [] { return std::make_unique<TSplash>(); }, nullptr},
    };
    for (const Fall& c : fall) {
        // The banner's effect is read from this list, so it must be empty before the press.
        f.webb.adresser.clear();
        const auto w = c.skapa();
        w->show();
        // The cases hold different classes behind a plain QWidget pointer, so the picture is found
        // by the object name they share.
        auto* bild = w->findChild<QLabel*>(QStringLiteral("Image1"));
        ASSERT_TRUE(bild) << c.namn;
        const auto verkat = [&] { return c.verkan ? c.verkan() : !w->isVisible(); };
        QTest::mousePress(bild, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_FALSE(verkat()) << c.namn << ": on the press";
        QTest::mouseRelease(bild, Qt::LeftButton, {}, QPoint(-20, -20));
        EXPECT_FALSE(verkat()) << c.namn << ": released elsewhere";
        // A full click, press and release at the same point, comes last because it closes two of
        // the three windows.
        QTest::mouseClick(bild, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_TRUE(verkat()) << c.namn;
    }
}

// From Stäng, Tab walks the links in reading order and comes back; each opens on Enter or Space and
// tells a screen reader its address and what it opens.
TEST(Online, LinksAreReachedByTabInReadingOrderAndOpenedByKeys) {
    FalskaTjanster f;
    TOnline w;
    aktivera(&w);
    const struct {
        komponent::Klickbar* lank;
        QString adress;
    } lankar[] = {
        {w.StaticText1, kBas}, {w.StaticText2, kBas + "/support/"}, {w.StaticText3, kBas + "/update/"}};
    // Each round presses Tab from where the previous one left the focus, the first from Button4,
    // so the order of the table is the tab order under test. A wrong stop ends the test, since
    // later rounds would start from the wrong place.
    for (const auto& l : lankar) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), l.lank) << l.adress.toStdString();
        EXPECT_EQ(l.lank->accessibleName(), l.lank->text());
        EXPECT_TRUE(l.lank->accessibleDescription().startsWith(QStringLiteral("Öppnar ")));
        // Key_Return is the main key and Key_Enter the one on the number pad; Qt tells them apart,
        // so both are tried.
        for (const Qt::Key k : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
            f.webb.adresser.clear();
            QTest::keyClick(l.lank, k);
            EXPECT_EQ(f.webb.adresser, QList<QUrl>{QUrl(l.adress)}) << l.adress.toStdString() << " key " << k;
        }
        EXPECT_TRUE(w.isVisible());
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w.Button4);
    // Escape on a link asks, as on the window.
    QTest::keyClick(w.Button4, Qt::Key_Backtab);
    // Backtab has moved the focus from Button4 back to the last link, which receives this Escape.
    // No answer has been set, and the window stays open.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(f.meddelanden.texter(), QStringList{kFraga});
    EXPECT_TRUE(w.isVisible());
}

TEST(Online, EscapeAsksBeforeClosing) {
    FalskaTjanster f;
    TOnline w;
    aktivera(&w);
    // The key is sent both to the focused button and to the window itself; either way there must
    // be exactly one question, and the focus stays on the button.
    for (QWidget* mal : {static_cast<QWidget*>(w.Button4), static_cast<QWidget*>(&w)}) {
        f.meddelanden.visade.clear();
        QTest::keyClick(mal, Qt::Key_Escape);
        ASSERT_EQ(f.meddelanden.visade.size(), 1);
        const Ruta& r = f.meddelanden.visade.first();
        EXPECT_EQ(r.rubrik, QStringLiteral("Fråga!"));
        EXPECT_EQ(r.text, kFraga);
        EXPECT_EQ(r.knappar, Knappar::JaNej);
        EXPECT_TRUE(r.systemmodal);
        EXPECT_EQ(r.agare, &w);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), w.Button4);
    }
    // The answer has to be set before the key press, because the question is asked and answered
    // while the key is handled.
    f.meddelanden.sattNastaSvar(Svar::Ja);
    QTest::keyClick(w.Button4, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST(Omrast, TextsAndNoEscape) {
    FalskaTjanster f;
    TOmrast w;
    aktivera(&w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Om Rastino"));
    // One size: its layout is placed by pixel.
    EXPECT_EQ(w.minimumSize(), QSize(245, 361));
    EXPECT_EQ(w.maximumSize(), QSize(245, 361));
    EXPECT_EQ(w.l2->text(), QStringLiteral("Utvecklingsansvarig"));
    EXPECT_EQ(w.l4->text(), QStringLiteral("Marknadsansvarig"));
    EXPECT_FALSE(w.l3->text().isEmpty());
    EXPECT_FALSE(w.l5->text().isEmpty());
    EXPECT_EQ(w.l1->text(), QStringLiteral("Ett stort och varmt  tack till:"));
    EXPECT_EQ(w.p7->text(), QStringLiteral("Utvecklat av"));
    EXPECT_EQ(w.m1->geometry(), QRect(8, 136, 217, 153));
    EXPECT_TRUE(w.m1->isReadOnly());
    EXPECT_EQ(w.m1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_TRUE(w.m1->toPlainText().contains(QStringLiteral("\n****")));

    // Unlike the online window, this one ignores Escape wherever it lands, the read-only text box
    // included: it neither closes nor asks.
    for (QWidget* mal : {static_cast<QWidget*>(w.b4), static_cast<QWidget*>(w.m1), static_cast<QWidget*>(&w)})
        QTest::keyClick(mal, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(f.meddelanden.visade.isEmpty());
    w.b4->click();
    EXPECT_FALSE(w.isVisible());
}

// Each test gets its own fixture, so the fake clock starts afresh; f is built before the test's
// TSplash and outlives it.
class Splash : public ::testing::Test {
protected:
    FalskaTjanster f;
};

TEST_F(Splash, WindowAndPicture) {
    TSplash w;
    EXPECT_EQ(w.size(), QSize(391, 151));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Rastino"));
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(w.windowIcon().isNull());
    EXPECT_EQ(w.Image1->geometry(), QRect(0, 0, 391, 151));
    EXPECT_EQ(w.Label1->text(), kBas);
    // Over the picture's lower right corner, the whole address inside the picture.
    EXPECT_EQ(w.Label1->y(), 128);
    // The label may begin further left than 256 to make room for a longer address, but both its
    // frame and the measured text must fit.
    EXPECT_LE(w.Label1->x(), 256);
    EXPECT_TRUE(w.Image1->geometry().contains(w.Label1->geometry()));
    EXPECT_LE(QFontMetrics(w.Label1->font()).horizontalAdvance(kBas), w.Label1->width());
    EXPECT_EQ(w.Label1->cursor().shape(), Qt::PointingHandCursor);

    const QImage b = splashbild().toImage();
    ASSERT_EQ(b.size(), QSize(391, 151));
    // Mostly white and light grey, with teal letters on it.
    int teal = 0, ljust = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            const QColor c = b.pixelColor(x, y);
            // Each comparison adds 0 or 1, so this counts pixels. The limits are exclusive: green
            // and blue from 81 to 119 with red below 40 count as teal.
            teal += c.red() < 40 && c.green() > 80 && c.green() < 120 && c.blue() > 80 && c.blue() < 120;
            ljust += c.red() > 200 && c.green() > 200 && c.blue() > 200;
        }
    EXPECT_GT(teal, 1000);
    // The picture has 391 * 151 = 59041 pixels, so more than 29520 must be light.
    EXPECT_GT(ljust, b.width() * b.height() / 2);
}

TEST_F(Splash, ClosesAfterTwoSeconds) {
    TSplash w;
    QSignalSpy stangd(&w, &QDialog::finished);
    w.show();
    ASSERT_TRUE(w.splashtimer);
    EXPECT_EQ(w.splashtimer->intervall(), 2000);
    // 1999 ms is one short of the interval, so the next single millisecond must be the one that
    // closes the window.
    f.tid.framatMs(1999);
    EXPECT_TRUE(w.isVisible());
    f.tid.framatMs(1);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.splashtimer->pa()) << "one shot";
    // Ten seconds more would hold five further intervals, yet the finished signal must have come
    // just once.
    f.tid.framatSek(10);
    EXPECT_EQ(stangd.count(), 1);
    EXPECT_TRUE(f.webb.adresser.isEmpty());
}

TEST_F(Splash, ClicksCloseItAndTheLateTimerDoesNothing) {
    // A click on the picture only closes the window; a click on the address also opens it in the
    // browser service.
    const struct {
        bool adressen;
        QList<QUrl> oppnat;
    } fall[] = {{false, {}}, {true, {QUrl(kBas)}}};
    for (const auto& c : fall) {
        f.webb.adresser.clear();
        TSplash w;
        QSignalSpy stangd(&w, &QDialog::finished);
        w.show();
        f.tid.framatMs(500);
        QTest::mouseClick(c.adressen ? static_cast<QWidget*>(w.Label1) : static_cast<QWidget*>(w.Image1),
                          Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(f.webb.adresser, c.oppnat);
        // The clock goes from 500 to 2500 ms, past the 2000 ms mark, while the closed window
        // object still exists. A timer left running would show as a second finished signal.
        f.tid.framatSek(2);
        EXPECT_EQ(stangd.count(), 1);
        EXPECT_EQ(f.webb.adresser, c.oppnat);
    }
}

TEST_F(Splash, ShownModallyByTheFactoryAndReleasedAfterItsTwoSeconds) {
    // The fake time moves once the modal loop runs.
    QTimer::singleShot(0, [&] { f.tid.framatSek(2); });
    RiktigFonsterfabrik fabrik;
    // The call returns when the splash has closed, so the step in time had to be queued before it;
    // with the fake clock standing still the modal loop would not end.
    fabrik.visaSplash();
    // The list of top-level widgets includes hidden ones, so a splash that was closed but not
    // destroyed would still be found here.
    for (QWidget* t : QApplication::topLevelWidgets())
        EXPECT_NE(t->objectName(), QStringLiteral("Splash")) << "released";
}

} // namespace
