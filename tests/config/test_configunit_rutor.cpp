#include "tests/config/test_configunit_miljo.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <functional>

namespace {

const QString kAvbryta = QStringLiteral("Är du säker på att du vill avbryta?");

// A click and a key as the window system delivers them, so that they meet the modality check.
void klicka(QWidget* w, QPoint punkt) {
    QWidget* fonster = w->window();
    QTest::mouseClick(fonster->windowHandle(), Qt::LeftButton, {}, w->mapTo(fonster, punkt));
}

void klicka(QWidget* w) {
    klicka(w, w->rect().center());
}

void escape(QLineEdit* falt) {
    falt->setFocus();
    QTest::keyClick(falt->window()->windowHandle(), Qt::Key_Escape);
}

class Rutor : public Dialogmiljo {
protected:
    void klickaFlik(int sida) {
        auto* flikar = d->PageControl1->findChild<QTabBar*>();
        klicka(flikar, flikar->tabRect(sida).center());
    }
};

// The probes reach an open dialog when no box is up: Escape in a field asks, a tab switches the
// page, Avbryt closes.
TEST_F(Rutor, WithoutABoxTheClicksAndKeysReachTheDialog) {
    oppna();
    escape(d->ovningsintervall);
    EXPECT_EQ(f.meddelanden.texter(), QStringList{kAvbryta});
    klickaFlik(TConfigform::SidaTab4);
    EXPECT_EQ(d->PageControl1->currentIndex(), TConfigform::SidaTab4);
    klicka(d->Avbryt);
    EXPECT_FALSE(oppen());
}

// Each kind of box that the dialog raises is owned by it and blocks it: while the box is up a click
// on Avbryt, a click on a tab and Escape in a field do nothing; then the routine that raised it
// goes on as before.
TEST_F(Rutor, EachBoxBlocksTheDialogWhileItWaits) {
    const struct Fall {
        const char* namn;
        std::function<void(TConfigform&)> utlos;
        QString text;
    } fall[] = {
        {"correction",
         [](TConfigform& d) {
             d.mikrointervall->setText(QStringLiteral("75"));
             d.ovningsintervall->setText(QStringLiteral("3"));
             d.OK->click();
         },
         QStringLiteral("Intervallet för mikropaus kan ej vara över 60 minuter!")},
        {"help", [](TConfigform& d) { d.help_B_forv->click(); }, installningar::text::kHjalpForv},
        {"list warning",
         [](TConfigform& d) {
             for (int i = 0; i < d.Ovn->count(); ++i)
                 d.Ovn->item(i)->setCheckState(Qt::Unchecked);
         },
         installningar::text::kMinstEnVald},
        {"no whole number",
         [](TConfigform& d) {
             d.Mikronoll->clear();
             d.OK->click();
         },
         QStringLiteral("'' är inte ett giltigt heltal.")},
        {"question", [](TConfigform& d) { QTest::keyClick(d.antalpergang, Qt::Key_Escape); }, kAvbryta},
        {"reset question", [](TConfigform& d) { d.Aterstall->click(); },
         installningar::text::kAterstallFraga},
        {"exercise file not saved",
         [](TConfigform& d) {
             // A folder in the file's place: the exercise file cannot be written.
             QFile::remove(QStringLiteral("ovn.rsd"));
             QDir().mkdir(QStringLiteral("ovn.rsd"));
             d.OK->click();
         },
         {}},
    };
    for (const Fall& c : fall) {
        SCOPED_TRACE(c.namn);
        oppna();
        f.meddelanden.visade.clear();
        f.meddelanden.blockera = true;
        struct {
            bool provat = false;
            QWidget* agare = nullptr;
            bool modal = false;
            qsizetype nyaRutor = 0;
            bool oppen = false;
            int sida = -1;
        } under;
        f.meddelanden.vidVisning = [&](const Ruta& r) {
            if (std::exchange(under.provat, true))
                return;
            under.agare = r.agare;
            under.modal = QApplication::activeModalWidget() == f.meddelanden.stallfortradare;
            const qsizetype fore = f.meddelanden.visade.size();
            klicka(d->Avbryt);
            klickaFlik(TConfigform::SidaTab4);
            escape(d->ovningsintervall);
            under.nyaRutor = f.meddelanden.visade.size() - fore;
            under.oppen = oppen();
            under.sida = d->PageControl1->currentIndex();
        };
        c.utlos(*d);
        f.meddelanden.vidVisning = nullptr;
        f.meddelanden.blockera = false;

        ASSERT_TRUE(under.provat);
        if (!c.text.isEmpty()) {
            EXPECT_EQ(f.meddelanden.visade.first().text, c.text);
        }
        EXPECT_EQ(under.agare, d.get());
        EXPECT_TRUE(under.modal);
        EXPECT_EQ(under.nyaRutor, 0);
        EXPECT_TRUE(under.oppen);
        EXPECT_EQ(under.sida, TConfigform::SidaTab1);
        EXPECT_TRUE(oppen());
    }
}

// Avbryt clicked while the first correction waits: the click does not reach the dialog, both
// corrections follow and are saved, and the dialog stays open as after any correction.
TEST_F(Rutor, AvbrytDuringACorrectionIsRefused) {
    oppna();
    f.meddelanden.blockera = true;
    f.meddelanden.vidVisning = [&](const Ruta&) {
        if (f.meddelanden.visade.size() == 1)
            klicka(d->Avbryt);
    };
    d->mikrointervall->setText(QStringLiteral("75"));
    d->ovningsintervall->setText(QStringLiteral("3"));
    d->OK->click();
    EXPECT_EQ(f.meddelanden.visade.size(), 2);
    EXPECT_TRUE(oppen());
    EXPECT_EQ(lagrat(QStringLiteral("mikrointervall")), QStringLiteral("60"));
    EXPECT_EQ(lagrat(QStringLiteral("Intervall")), QStringLiteral("5"));
}

// A dialog that closes while one of its corrections waits (the end of the program closes every
// window) saves nothing: neither the settings nor the exercise choice, at OK or at Verkställ.
TEST_F(Rutor, ADialogClosedWhileACorrectionWaitsSavesNothing) {
    for (bool verkstall : {false, true}) {
        SCOPED_TRACE(verkstall ? "Verkställ" : "OK");
        oppna();
        f.meddelanden.visade.clear();
        const QByteArray fore = installningsfil();
        const QByteArray ovnFore = miljo.lasFil(QStringLiteral("ovn.rsd"));
        f.meddelanden.vidVisning = [&](const Ruta&) { d->reject(); };
        d->mikrointervall->setText(QStringLiteral("75"));
        d->ovningsintervall->setText(QStringLiteral("3"));
        d->signal->setChecked(false);
        d->Ovn->item(0)->setCheckState(Qt::Unchecked);
        (verkstall ? d->Verkstall : d->OK)->click();
        f.meddelanden.vidVisning = nullptr;
        EXPECT_FALSE(oppen());
        EXPECT_EQ(f.meddelanden.visade.size(), 1);
        EXPECT_EQ(installningsfil(), fore);
        EXPECT_EQ(miljo.lasFil(QStringLiteral("ovn.rsd")), ovnFore);
    }
}

// The exercise file cannot be written (a folder stands in its place): the dialog's own warning says
// so and why, and the dialog stays open with Verkställ still enabled, so the choice is not lost.
TEST_F(Rutor, AnExerciseChoiceThatCannotBeSavedIsToldAndTheDialogStaysOpen) {
    const QByteArray ovn = miljo.lasFil(QStringLiteral("ovn.rsd"));
    for (QPushButton* TConfigform::*knapp : {&TConfigform::OK, &TConfigform::Verkstall}) {
        SCOPED_TRACE(knapp == &TConfigform::OK ? "OK" : "Verkställ");
        QDir(QStringLiteral("ovn.rsd")).removeRecursively();
        miljo.skrivFil(QStringLiteral("ovn.rsd"), ovn);
        oppna();
        f.meddelanden.visade.clear();
        QFile::remove(QStringLiteral("ovn.rsd"));
        QDir().mkdir(QStringLiteral("ovn.rsd"));
        d->Ovn->item(0)->setCheckState(Qt::Unchecked);
        (d.get()->*knapp)->click();
        ASSERT_EQ(f.meddelanden.visade.size(), 1);
        const Ruta& r = f.meddelanden.visade.first();
        EXPECT_EQ(r.rubrik, QStringLiteral("Varning"));
        EXPECT_EQ(r.ikon, Ikon::Varning);
        EXPECT_EQ(r.agare, d.get());
        EXPECT_TRUE(r.text.startsWith(QStringLiteral("Ditt val av övningar kunde inte sparas. Filen ")));
        EXPECT_TRUE(r.text.contains(QDir::toNativeSeparators(QDir::current().absoluteFilePath("ovn.rsd"))));
        EXPECT_TRUE(oppen());
        EXPECT_TRUE(d->Verkstall->isEnabled());
    }
}

} // namespace
