#include "platform/felrapport.h"
#include "platform/meddelanden.h"
#include "platform/riktiga.h"
#include "tests/support/falska_tjanster.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// The real boxes on the offscreen platform: who owns them, what they block, where they stand. Each box
// is looked at and answered from the event loop it runs, at once.
namespace {

struct Agare {
    QDialog fonster;
    QPushButton* knapp = new QPushButton(QStringLiteral("Tryck"), &fonster);
    int tryck = 0;
    Agare() {
        fonster.setGeometry(60, 40, 480, 360);
        knapp->setGeometry(10, 10, 80, 30);
        QObject::connect(knapp, &QPushButton::clicked, [this] { ++tryck; });
    }
};

// Shows the box and runs `titta` on it while it waits, then presses its first button.
Svar visaOchTitta(Meddelanden& m, const Ruta& r, const std::function<void(QMessageBox&)>& titta) {
    bool sett = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        sett = true;
        titta(*box);
        box->buttons().first()->click();
    });
    const Svar s = m.visa(r);
    EXPECT_TRUE(sett);
    return s;
}

QPoint mitt(const QWidget& w) {
    return w.frameGeometry().center();
}

void narmast(QPoint a, QPoint b) {
    EXPECT_LE((a - b).manhattanLength(), 4) << a.x() << "," << a.y() << " vs " << b.x() << "," << b.y();
}

TEST(Meddelanderutor, ABoxIsOwnedByTheWindowThatRaisedItAndBlocksIt) {
    auto m = skapaMeddelanderutor();
    const struct {
        const char* namn;
        bool overst;    // the owner is always on top
        bool franKnapp; // raised from a control in the window
        bool systemmodal;
    } fall[] = {
        {"window", false, false, false},
        {"control of the window", false, true, false},
        {"always-on-top window", true, false, false},
        {"system-modal box", false, false, true},
    };
    for (const auto& c : fall) {
        SCOPED_TRACE(c.namn);
        Agare a;
        a.fonster.setWindowFlag(Qt::WindowStaysOnTopHint, c.overst);
        a.fonster.show();
        // The probes reach the window while no box is up.
        a.knapp->setFocus();
        QTest::mouseClick(a.fonster.windowHandle(), Qt::LeftButton, {}, a.knapp->geometry().center());
        QTest::keyClick(a.fonster.windowHandle(), Qt::Key_Space);
        ASSERT_EQ(a.tryck, 2);
        Ruta r;
        r.rubrik = QStringLiteral("Rastino");
        r.text = QStringLiteral("Hjälptext");
        r.systemmodal = c.systemmodal;
        r.agare = c.franKnapp ? static_cast<QWidget*>(a.knapp) : &a.fonster;
        visaOchTitta(*m, r, [&](QMessageBox& box) {
            EXPECT_EQ(box.parentWidget(), &a.fonster);
            EXPECT_EQ(box.windowModality(), Qt::WindowModal);
            EXPECT_EQ(box.windowFlags().testFlag(Qt::WindowStaysOnTopHint), c.overst || c.systemmodal);
            narmast(mitt(box), mitt(a.fonster));
            QTest::mouseClick(a.fonster.windowHandle(), Qt::LeftButton, {}, a.knapp->geometry().center());
            QTest::keyClick(a.fonster.windowHandle(), Qt::Key_Space);
            EXPECT_EQ(a.tryck, 2);
            EXPECT_TRUE(a.fonster.isVisible());
        });
    }
}

// No owner, or one that is not shown (the hidden main window): the box stands in the middle of the
// screen and blocks no window.
TEST(Meddelanderutor, ABoxWithoutAShownOwnerIsCentredOnTheScreen) {
    auto m = skapaMeddelanderutor();
    for (bool doldAgare : {false, true}) {
        SCOPED_TRACE(doldAgare ? "hidden owner" : "no owner");
        QWidget dold;
        dold.setGeometry(0, 0, 10, 10);
        Agare annan;
        annan.fonster.show();
        Ruta r;
        r.rubrik = QStringLiteral("Fråga!");
        r.text = QStringLiteral("Vill du aktivera Rastino igen?");
        r.knappar = Knappar::JaNej;
        r.systemmodal = true;
        r.agare = doldAgare ? &dold : nullptr;
        const Svar s = visaOchTitta(*m, r, [&](QMessageBox& box) {
            EXPECT_EQ(box.parentWidget(), nullptr);
            narmast(mitt(box), box.screen()->availableGeometry().center());
            QTest::mouseClick(annan.fonster.windowHandle(), Qt::LeftButton, {},
                              annan.knapp->geometry().center());
            EXPECT_EQ(annan.tryck, 1);
        });
        EXPECT_EQ(s, Svar::Ja);
    }
}

// The top-level error report of a handler of an open dialog is that dialog's box; with no window
// open it has no owner.
TEST(Felrapport, TheErrorBoxBelongsToTheOpenDialog) {
    FalskaTjanster f;
    felrapport::visa(QStringLiteral("utan fönster"));
    QDialog dialog;
    dialog.open();
    felrapport::visa(QStringLiteral("i dialogen"));
    dialog.reject();
    ASSERT_EQ(f.meddelanden.visade.size(), 2);
    EXPECT_EQ(f.meddelanden.visade[0].agare, nullptr);
    EXPECT_EQ(f.meddelanden.visade[1].agare, &dialog);
    EXPECT_EQ(f.meddelanden.visade[1].ikon, Ikon::Fel);
}

} // namespace
