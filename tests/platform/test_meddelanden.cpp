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
#include <gtest/gtest.h>

// The real adapter's boxes, built but never shown: who owns them, how they are modal, which buttons
// they carry. What an owned box blocks and where it stands is looked at on a plain stand-in dialog,
// shown without a nested loop and set up by the same gorAgd, so no real box ever opens here.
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
    // A click on the button and a key on the focused button; counted when they get through.
    void prova() {
        knapp->setFocus();
        QTest::mouseClick(fonster.windowHandle(), Qt::LeftButton, {}, knapp->geometry().center());
        QTest::keyClick(fonster.windowHandle(), Qt::Key_Space);
    }
};

QPoint mitt(const QWidget& w) {
    return w.frameGeometry().center();
}

void narmast(QPoint a, QPoint b) {
    EXPECT_LE((a - b).manhattanLength(), 4) << a.x() << "," << a.y() << " vs " << b.x() << "," << b.y();
}

QStringList knapptexter(const QMessageBox& box) {
    QStringList t;
    for (QAbstractButton* k : box.buttons())
        t << k->text();
    t.sort();
    return t;
}

TEST(Meddelanderutor, ABoxIsOwnedByTheWindowThatRaisedItAndBlocksIt) {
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
        a.prova();
        ASSERT_EQ(a.tryck, 2) << "the probes reach the window while no box is up";
        Ruta r;
        r.rubrik = QStringLiteral("Rastino");
        r.text = QStringLiteral("Hjälptext");
        r.systemmodal = c.systemmodal;
        r.agare = c.franKnapp ? static_cast<QWidget*>(a.knapp) : &a.fonster;

        const std::unique_ptr<QMessageBox> box = byggRuta(r);
        EXPECT_FALSE(box->isVisible());
        EXPECT_EQ(box->parentWidget(), &a.fonster);
        EXPECT_EQ(box->windowModality(), Qt::WindowModal);
        EXPECT_EQ(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint), c.overst || c.systemmodal);
        EXPECT_EQ(knapptexter(*box), QStringList{QStringLiteral("OK")});

        QDialog standin;
        standin.resize(200, 100);
        gorAgd(standin, r);
        standin.show();
        narmast(mitt(standin), mitt(a.fonster));
        a.prova();
        EXPECT_EQ(a.tryck, 2) << "the owner took input under its box";
        EXPECT_TRUE(a.fonster.isVisible());
        standin.hide();
        a.prova();
        EXPECT_EQ(a.tryck, 4) << "the owner is free again once its box is gone";
    }
}

// No owner, or one that is not shown (the hidden main window): the box stands in the middle of the
// screen and blocks no window.
TEST(Meddelanderutor, ABoxWithoutAShownOwnerIsCentredOnTheScreen) {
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

        const std::unique_ptr<QMessageBox> box = byggRuta(r);
        EXPECT_EQ(box->parentWidget(), nullptr);
        EXPECT_EQ(knapptexter(*box), (QStringList{QStringLiteral("Ja"), QStringLiteral("Nej")}));
        EXPECT_EQ(box->buttonRole(box->defaultButton()), QMessageBox::YesRole);

        QDialog standin;
        standin.resize(200, 100);
        gorAgd(standin, r);
        standin.show();
        narmast(mitt(standin), standin.screen()->availableGeometry().center());
        annan.prova();
        EXPECT_EQ(annan.tryck, 2);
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
