/*
 * Drives the setup wizard through its own widgets and checks what it leaves behind in two places:
 * the global Parametrar and the settings file. The fixture gives each test reset globals, a
 * temporary environment, fake services and a wizard already on screen. Tests type into the lists,
 * page forward with Button1 and end by Slutför, Avbryt, Escape or the close box. Message boxes go
 * to the fake in f.meddelanden, which records them, takes queued answers and calls a hook while a
 * box is up. The results are compared with a TParametrar built by efterWizard, and lagrat() reads
 * the file back through the program's own loader.
 */
#include "config/wizard.h"
#include "core/globalaparametrar.h"
#include "core/installningslager.h"
#include "tests/support/falska_tjanster.h"
#include "tests/support/tempmiljo.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString kAvbrytfraga = QStringLiteral("Att avbryta denna konfiguration innebär att Rastino körs med "
                                            "standardinställningar som inte är anpassade "
                                            "för just dig. Är du säker på att du vill avbryta?");

// The settings a finished wizard leaves besides the four choices.
TParametrar efterWizard(quint16 intervall, quint16 antal, quint16 mikro, const char* modell) {
    // Starts from the defaults, so a field not assigned below is expected to keep its default.
    // Comparing whole objects then also catches a wizard that changes something it should leave
    // alone.
    TParametrar p;
    p.intervall = intervall;
    p.antalpergang = antal;
    p.mikrointervall = mikro;
    p.modellnamn = QString::fromUtf8(modell);
    p.pagecontrol = QStringLiteral("Tab1");
    p.signal = true;
    p.varningsfonster = false;
    p.Nuvarandeovning = 1;
    // This flag marks the wizard as finished. It must still be false after a Slutför that stopped
    // on a bad number.
    p.wizard = true;
    p.keykontroll = true;
    p.muskontroll = true;
    p.mikrokanslighet = 20;
    p.showsplash = true;
    p.timertyp = true;
    return p;
}

// Members are built before the constructor body runs and destroyed in reverse order. The wizard w
// is declared last, so it goes away while the environment and the fake services it may use still
// exist.
class Wizard : public ::testing::Test {
protected:
    Wizard() {
        // Parametrar and the two mode flags are globals that outlive a test, so they are reset
        // before the wizard is built. Without this a test would start from the choices the
        // previous one saved.
        Parametrar = TParametrar{};
        lagemanuell = lageavstangd = false;
        SkapaGlobala();
        w = std::make_unique<TUppstartwizard>();
        // A child widget reports isVisible() only when its window is shown too, so the page checks
        // depend on this call.
        w->show();
    }

    // Moves forward only, and does nothing if the wizard is already on or past the page. The
    // argument must be at most 5: Nästa is disabled there, so a higher number would keep the loop
    // running for ever.
    void tillSida(int sida) {
        while (w->sida < sida)
            w->Button1->click();
    }
    // What the settings file holds, read back as the program would.
    TParametrar lagrat() {
        // The load writes into the global Parametrar, so the live values are set aside first and
        // put back afterwards. Resetting to defaults before the load makes sure a value in the
        // result was not merely left over in memory. Because the live values return, this can also
        // be called from a message box hook while the wizard is still working.
        const TParametrar iMinnet = Parametrar;
        Parametrar = TParametrar{};
        SkapaGlobala();
        LasInstallningar();
        const TParametrar ut = Parametrar;
        Parametrar = iMinnet;
        return ut;
    }
    bool sparat() const { return QFile::exists(miljo.installningsfil()); }
    void skrivIn(QComboBox* lista, const QString& text) {
        // Selecting the preset text makes the first typed key replace it; otherwise 90 would be
        // added to 45. The keys are sent directly to the line edit, so the list's page need not be
        // the one showing. An empty text types nothing and leaves the preset in place.
        lista->lineEdit()->selectAll();
        QTest::keyClicks(lista->lineEdit(), text);
    }
    void tangent(QWidget* mal, Qt::Key k) { QTest::keyClick(mal, k); }

    Tempmiljo miljo;
    FalskaTjanster f;
    std::unique_ptr<TUppstartwizard> w;
};

TEST_F(Wizard, WindowAndInitialState) {
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Uppstart av Rastino"));
    EXPECT_EQ(w->size(), QSize(497, 316));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(w->sida, 1);
    const struct {
        QPushButton* knapp;
        const char* text;
        bool pa;
    } knappar[] = {{w->Button3, "Avbryt", true},
                   {w->Button2, "Föregående", false},
                   {w->Button1, "Nästa", true},
                   {w->Button4, "Slutför", false}};
    // The table lists the buttons in their order on screen, 3, 2, 1, 4, not by number. Starting at
    // -1 lets the first button stand at x = 0.
    int forraX = -1;
    for (const auto& k : knappar) {
        EXPECT_EQ(k.knapp->text(), QString::fromUtf8(k.text));
        EXPECT_EQ(k.knapp->isEnabled(), k.pa) << k.text;
        EXPECT_GT(k.knapp->x(), forraX) << "left to right";
        forraX = k.knapp->x();
    }
    for (int s = 1; s <= 5; ++s) {
        EXPECT_EQ(w->panel(s)->size(), QSize(481, 265));
        EXPECT_EQ(w->panel(s)->isVisible(), s == 1);
    }
    // The panel can also be found by its object name, not just through the member pointer.
    EXPECT_EQ(w->findChild<QFrame*>(QStringLiteral("Panel3")), w->Panel3);
}

TEST_F(Wizard, PagesHeadingsAndExactLines) {
    const struct {
        QLabel* rubrik;
        QPlainTextEdit* text;
        const char* rubriktext;
        QStringList rader;
    } sidor[] = {
        {w->Label1,
         w->Memo1,
         "Inledning (sida 1 av 5)",
         {"Denna guide hjälper dig att anpassa Rastino så att programmet passar dina ", "behov.", "",
          "Svara på frågorna och tryck sedan på knappen 'Nästa'", "",
          "OBS! Du kan när som helst ändra dina inställningar genom att klicka på Rastino ",
          "ikonen som du finner i systemfönstret längst ner till höger på din dator."}},
        {w->Label2,
         w->Memo2,
         "Övningar (sida 2 av 5)",
         {"När du suttit vid datorn en tid kommer Rastino att rekommendera dig ett antal ",
          "enkla fysiska övningar"}},
        {w->Label3,
         w->Memo3,
         "Mikropaus (sida 3 av 5)",
         {"När du arbetat extra intensivt en tid kommer Rastino att föreslå att du tar en ", "mikropaus. ",
          "", "Mikropausen är ett kort avbrott som är anpassat för att minska risken för ",
          "förslitningsskador vid intensiva arbetspass med mus och tangentbord."}},
        {w->Label4,
         w->Memo4,
         "Modellval (sida 4 av 5)",
         {"I Rastino finns från början två modeller som förevisar övningarna. Vem vill du ",
          "skall visa övningarna?", "",
          "Obs! Du har alltid möjlighet att välja flera modeller genom att besöka ",
          "Rastinos hemsida " + QUrl(QStringLiteral(RASTINO_WEBBPLATS)).host() + "."}},
        {w->Label5,
         w->Memo5,
         "Användning (sida 5 av 5)",
         {"Rastino syns endast som en ikon nere vid klockan.", "",
          "Önskar du ändra någon inställning i Rastino så klicka på denna ikon."}},
    };
    for (const auto& s : sidor) {
        EXPECT_EQ(s.rubrik->text(), QString::fromUtf8(s.rubriktext));
        // pixelSize() gives -1 for a font set in points, so this also requires the heading to be
        // sized in pixels.
        EXPECT_EQ(s.rubrik->font().pixelSize(), 21);
        EXPECT_EQ(s.rubrik->palette().color(QPalette::WindowText), QColor(0, 0, 128));
        // The rows are joined with line breaks, so each break is part of the expected text, as are
        // the trailing spaces on some rows. A text that merely wrapped at the same places would
        // fail.
        EXPECT_EQ(s.text->toPlainText(), s.rader.join('\n')) << s.rubriktext;
        EXPECT_TRUE(s.text->isReadOnly());
        EXPECT_EQ(s.text->frameShape(), QFrame::NoFrame);
    }
    EXPECT_EQ(w->Label9->text(), QStringLiteral("Du är nu redo att börja använda Rastino"));
}

// Each sentence is one label with a run of blanks in it, and the editable list is laid on top of
// that run. The table gives the words before the gap, the number of blanks and the words after, so
// both the text and the position of the list can be checked from it.
TEST_F(Wizard, ListsStandInTheGapsOfTheirSentences) {
    const struct {
        QComboBox* lista;
        QLabel* mening;
        const char* fore;
        int blanka;
        const char* efter;
        QStringList poster;
        const char* forval;
    } listor[] = {
        {w->ComboBox1, w->Label6, "Jag vill öva efter", 16, "minuters arbete (45-60 min rekommenderas)",
         QStringLiteral("5 10 20 25 30 35 40 45 50 55 60 65 70 75 80 85 90 95 100").split(' '), "45"},
        {w->ComboBox2, w->Label7, "Vid varje övningstillfälle vill jag göra", 16,
         "st övningar (1-2 Rekommenderas)", QStringLiteral("1 2 3 4 5").split(' '), "1"},
        {w->ComboBox3, w->Label8, "Jag vill ha mikropaus efter", 17,
         "minuters intensivt arbete (15 min rek.)", QStringLiteral("5 10 15 20 25 30 35 40").split(' '),
         "15"},
    };
    for (const auto& l : listor) {
        const QString fore = QString::fromUtf8(l.fore);
        EXPECT_EQ(l.mening->text(), fore + QString(l.blanka, ' ') + QString::fromUtf8(l.efter));
        EXPECT_TRUE(l.lista->isEditable());
        QStringList poster;
        for (int i = 0; i < l.lista->count(); ++i)
            poster.append(l.lista->itemText(i));
        EXPECT_EQ(poster, l.poster);
        EXPECT_EQ(l.lista->currentText(), QString::fromUtf8(l.forval));
        // The list lies over the blanks, clear of the words on either side.
        const QFontMetrics fm = l.mening->fontMetrics();
        // The gap is measured with the label's own font: it begins where the words before it end
        // and is as wide as the blanks. The position follows the font in use, and two pixels of
        // slack are allowed at either end.
        const int luckstart = l.mening->x() + fm.horizontalAdvance(fore);
        const int luckslut = luckstart + fm.horizontalAdvance(QString(l.blanka, ' '));
        // Positions are relative to the parent widget, so the comparisons below mean something
        // only when the list and the label share one.
        EXPECT_EQ(l.lista->parentWidget(), l.mening->parentWidget());
        EXPECT_GE(l.lista->x(), luckstart - 2) << l.fore;
        EXPECT_LE(l.lista->geometry().right(), luckslut + 2) << l.fore;
    }
    // The first list steps from 10 to 20. That makes 15 a value which can only be typed, and the
    // Slutför test relies on it for its case outside the list.
    EXPECT_FALSE(w->ComboBox1->findText(QStringLiteral("15")) >= 0);
}

// The steps form one continuous walk, each starting on the page where the last one ended: up to 5,
// back to 1, then forward once more. Föregående is off only on page 1, and on page 5 Nästa goes
// off as Slutför comes on.
TEST_F(Wizard, NastaAndForegaendeMoveOnePageAndSwitchTheButtons) {
    const struct {
        bool nasta;
        int sida;
        bool forrigePa, nastaPa, slutforPa;
    } steg[] = {
        {true, 2, true, true, false},  {true, 3, true, true, false},   {true, 4, true, true, false},
        {true, 5, true, false, true},  {false, 4, true, true, false},  {false, 3, true, true, false},
        {false, 2, true, true, false}, {false, 1, false, true, false}, {true, 2, true, true, false},
    };
    for (const auto& s : steg) {
        (s.nasta ? w->Button1 : w->Button2)->click();
        EXPECT_EQ(w->sida, s.sida);
        for (int p = 1; p <= 5; ++p)
            EXPECT_EQ(w->panel(p)->isVisible(), p == s.sida) << "on page " << s.sida;
        EXPECT_EQ(w->Button2->isEnabled(), s.forrigePa) << s.sida;
        EXPECT_EQ(w->Button1->isEnabled(), s.nastaPa) << s.sida;
        EXPECT_EQ(w->Button4->isEnabled(), s.slutforPa) << s.sida;
        EXPECT_TRUE(w->Button3->isEnabled());
    }
    // Paging back and forth writes no settings file.
    EXPECT_FALSE(sparat());
}

TEST_F(Wizard, SlutforTakesTheChoicesAsTheyAreAndSavesAll) {
    const struct {
        const char* namn;
        // A null pointer leaves that control at its initial choice, so a case names just what it
        // changes.
        const char* intervall;
        const char* antal;
        const char* mikro;
        // A pointer to member, not to a button: the wizard is rebuilt for each case, and a button
        // address taken here would belong to the one being replaced.
        QRadioButton* TUppstartwizard::*modell;
        // Numbers outside the lists are accepted and kept in 16 bits. So -1 becomes 65535, and
        // 70000 becomes 70000 - 65536 = 4464.
        TParametrar vantat;
    } fall[] = {
        {"initial choices", nullptr, nullptr, nullptr, nullptr, efterWizard(45, 1, 15, "Slumpmässig")},
        {"60, 3, 10, Lotta", "60", "3", "10", &TUppstartwizard::RadioButton5,
         efterWizard(60, 3, 10, "Lotta")},
        {"15 typed, not in the list", "15", nullptr, nullptr, &TUppstartwizard::RadioButton2,
         efterWizard(15, 1, 15, "Nicke")},
        {"out of the dialog's ranges", "0", "-1", "70000", &TUppstartwizard::RadioButton1,
         efterWizard(0, 65535, 4464, "Slumpmässig")},
    };
    for (const auto& c : fall) {
        SCOPED_TRACE(c.namn);
        // With the old file gone, what lagrat() reads further down can only have been written by
        // this case.
        QFile::remove(miljo.installningsfil());
        Parametrar = TParametrar{};
        w = std::make_unique<TUppstartwizard>();
        w->show();
        if (c.intervall)
            skrivIn(w->ComboBox1, QString::fromUtf8(c.intervall));
        if (c.antal)
            skrivIn(w->ComboBox2, QString::fromUtf8(c.antal));
        if (c.mikro)
            skrivIn(w->ComboBox3, QString::fromUtf8(c.mikro));
        if (c.modell)
            ((*w).*c.modell)->setChecked(true);
        tillSida(5);
        w->Button4->click();

        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(w->result(), QDialog::Accepted);
        EXPECT_TRUE(f.meddelanden.visade.isEmpty());
        TParametrar vantat = c.vantat;
        EXPECT_EQ(Parametrar, vantat);
        // The file is expected to give mode back as 0, while the comparison in memory above uses
        // the default that efterWizard left in it.
        vantat.mode = 0;
        EXPECT_EQ(lagrat(), vantat);
    }
}

// The lists are read in turn and each number is stored before the next is converted. With "abc"
// the interval stays at its default 0; with 60 followed by "2,5" the interval is already 60 when
// the count fails. Either way the wizard stays open on page 5 and nothing reaches the file.
TEST_F(Wizard, ATextThatIsNoWholeNumberStopsSlutforOnPage5) {
    const struct {
        const char* intervall;
        const char* antal;
        const char* visat;
        quint16 intervallEfter;
    } fall[] = {
        {"abc", nullptr, "'abc' är inte ett giltigt heltal.", 0},
        {"60", "", "'' är inte ett giltigt heltal.", 60}, // the value before stays changed in memory
        {"60", "2,5", "'2,5' är inte ett giltigt heltal.", 60},
    };
    for (const auto& c : fall) {
        SCOPED_TRACE(c.visat);
        Parametrar = TParametrar{};
        f.meddelanden.visade.clear();
        w = std::make_unique<TUppstartwizard>();
        w->show();
        skrivIn(w->ComboBox1, QString::fromUtf8(c.intervall));
        if (c.antal) {
            // Cleared directly, since typing an empty string sends no keys and skrivIn would leave
            // the preset 1 standing, which is a valid number.
            w->ComboBox2->lineEdit()->clear();
            QTest::keyClicks(w->ComboBox2->lineEdit(), QString::fromUtf8(c.antal));
        }
        tillSida(5);
        w->Button4->click();

        // Stops the test here if no box came up, because the next line takes the first element.
        ASSERT_EQ(f.meddelanden.visade.size(), 1);
        const Ruta& r = f.meddelanden.visade.first();
        EXPECT_EQ(r.rubrik, QStringLiteral("Rastino"));
        EXPECT_EQ(r.text, QString::fromUtf8(c.visat));
        EXPECT_EQ(r.ikon, Ikon::Fel);
        EXPECT_EQ(r.knappar, Knappar::OK);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->sida, 5);
        EXPECT_TRUE(w->Panel5->isVisible());
        EXPECT_EQ(Parametrar.intervall, c.intervallEfter);
        EXPECT_EQ(Parametrar.antalpergang, 0);
        EXPECT_FALSE(Parametrar.wizard);
        EXPECT_FALSE(sparat());
    }
}

// The wizard is always on top: its box is owned by it, stays above it and blocks it, so a further
// Slutför cannot stack another box behind the wizard.
TEST_F(Wizard, TheNumberErrorIsOwnedByTheWizardAndBlocksIt) {
    w->show();
    skrivIn(w->ComboBox1, QStringLiteral("abc"));
    tillSida(5);
    f.meddelanden.blockera = true;
    bool overst = false;
    f.meddelanden.vidVisning = [&](const Ruta& r) {
        // The hook clicks Slutför itself. If that click got through, a second box would call the
        // hook again, and this return keeps it from recursing. The extra box would still show up
        // in the list of texts checked at the end.
        if (f.meddelanden.visade.size() > 1)
            return;
        EXPECT_EQ(r.agare, w.get());
        overst = f.meddelanden.stallfortradare->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        // The click is sent to the window, not made with click(), because click() would trigger
        // the button even while a modal box blocks the wizard. mapTo turns a point on the button
        // into the window's coordinates.
        QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, w->Button4->mapTo(w.get(), QPoint(5, 5)));
    };
    w->Button4->click();
    EXPECT_EQ(f.meddelanden.texter(), QStringList{QStringLiteral("'abc' är inte ett giltigt heltal.")});
    EXPECT_TRUE(overst);
    EXPECT_TRUE(w->isVisible());
}

// Typing 90 and picking Lotta first shows that a yes discards the user's choices: 45 and
// Slumpmässig are what gets saved. The hook records the state while the second box is up, which
// fixes the order as save, inform, close.
TEST_F(Wizard, AvbrytAnsweredYesSavesTheFactoryChoicesThenInforms) {
    tillSida(2);
    skrivIn(w->ComboBox1, QStringLiteral("90"));
    w->RadioButton5->setChecked(true);
    tillSida(3);
    f.meddelanden.sattNastaSvar(Svar::Ja);
    bool oppetVidUpplysning = false;
    quint16 lagratVidUpplysning = 0;
    f.meddelanden.vidVisning = [&](const Ruta& r) {
        if (r.rubrik == QStringLiteral("Upplysning")) {
            oppetVidUpplysning = w->isVisible();
            // Read while the information box is still showing, so 45 here proves that the file was
            // written before the user was told.
            lagratVidUpplysning = lagrat().intervall;
        }
    };
    w->Button3->click();

    ASSERT_EQ(f.meddelanden.visade.size(), 2);
    const Ruta& fraga = f.meddelanden.visade[0];
    EXPECT_EQ(fraga.rubrik, QStringLiteral("Fråga!"));
    EXPECT_EQ(fraga.text, kAvbrytfraga);
    EXPECT_EQ(fraga.ikon, Ikon::Fraga);
    EXPECT_EQ(fraga.knappar, Knappar::JaNej);
    EXPECT_TRUE(fraga.systemmodal);
    EXPECT_EQ(fraga.agare, w.get());
    const Ruta& info = f.meddelanden.visade[1];
    EXPECT_EQ(info.rubrik, QStringLiteral("Upplysning"));
    EXPECT_EQ(info.text,
              QStringLiteral("Du kan ändra de inställningar som gjorts, under INSTÄLLNINGAR i huvudmenyn"));
    EXPECT_EQ(info.ikon, Ikon::Information);
    EXPECT_EQ(info.knappar, Knappar::OK);
    EXPECT_TRUE(info.systemmodal);
    EXPECT_EQ(info.agare, w.get());
    EXPECT_TRUE(oppetVidUpplysning);
    EXPECT_EQ(lagratVidUpplysning, 45);

    EXPECT_FALSE(w->isVisible());
    TParametrar vantat = efterWizard(45, 1, 15, "Slumpmässig");
    EXPECT_EQ(Parametrar, vantat);
    EXPECT_EQ(lagrat(), vantat);
}

TEST_F(Wizard, EscapeRunsAvbrytFromTheControlsOnly) {
    tillSida(2);
    skrivIn(w->ComboBox1, QStringLiteral("90"));

    // Answered No: the wizard stays on its page with its choices.
    tangent(w->ComboBox1->lineEdit(), Qt::Key_Escape);
    ASSERT_EQ(f.meddelanden.texter(), QStringList{kAvbrytfraga});
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->sida, 2);
    EXPECT_EQ(w->ComboBox1->currentText(), QStringLiteral("90"));
    EXPECT_FALSE(sparat());

    // The page texts have no key handler; other keys ask nothing.
    tangent(w->Memo2, Qt::Key_Escape);
    tangent(w->Button1, Qt::Key_A);
    tangent(w->ComboBox2->lineEdit(), Qt::Key_Return);
    // Still one box, the one from the first Escape. Return in a list must not press Nästa either,
    // so the page is checked again below.
    EXPECT_EQ(f.meddelanden.visade.size(), 1);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->sida, 2);

    // A button, a radio button and a list cover the kinds of control that react to Escape. The
    // keys go straight to each widget, so it needs neither focus nor its page in view.
    for (QWidget* mal : {static_cast<QWidget*>(w->Button2), static_cast<QWidget*>(w->RadioButton5),
                         static_cast<QWidget*>(w->ComboBox3)}) {
        f.meddelanden.visade.clear();
        tangent(mal, Qt::Key_Escape);
        EXPECT_EQ(f.meddelanden.texter(), QStringList{kAvbrytfraga}) << mal->objectName().toStdString();
    }

    f.meddelanden.visade.clear();
    f.meddelanden.sattNastaSvar(Svar::Ja);
    tangent(w->Button1, Qt::Key_Escape);
    // The question and then the information box, the same pair that the Avbryt button gives.
    EXPECT_EQ(f.meddelanden.visade.size(), 2);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(lagrat().intervall, 45);
}

// Closing the window asks nothing, unlike Escape. Even on page 5, with Slutför enabled and 60
// typed, neither the file nor Parametrar changes.
TEST_F(Wizard, TheCloseBoxSavesNothing) {
    tillSida(5);
    skrivIn(w->ComboBox1, QStringLiteral("60"));
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(f.meddelanden.visade.isEmpty());
    EXPECT_FALSE(sparat());
    EXPECT_EQ(Parametrar, TParametrar{});
}

TEST_F(Wizard, ModelPicturesComeFromTheWindowFactory) {
    // Without the pictures the frames stay empty.
    EXPECT_TRUE(w->Image5->pixmap().isNull());

    QPixmap nicke(80, 100), lotta(80, 100);
    nicke.fill(Qt::red);
    lotta.fill(Qt::blue);
    // The order of the pictures matters: the first goes to Image5 beside Nicke, the second to
    // Image1 for Lotta. Two plain colours make a swap show up.
    TUppstartwizard med({nicke, lotta});
    EXPECT_EQ(med.Image5->pixmap().toImage(), nicke.toImage());
    EXPECT_EQ(med.Image1->pixmap().toImage(), lotta.toImage());
    EXPECT_EQ(med.Image5->size(), QSize(80, 100));
    // Each picture in a frame one pixel larger on every side.
    EXPECT_EQ(med.Shape1->geometry(), med.Image5->geometry().adjusted(-1, -1, 1, 1));
    EXPECT_EQ(med.Shape2->geometry(), med.Image1->geometry().adjusted(-1, -1, 1, 1));
    EXPECT_LT(med.Image5->x(), med.Image1->x());

    EXPECT_EQ(med.RadioButton1->text(), QStringLiteral("Slumpvis vald (alla)"));
    EXPECT_TRUE(med.RadioButton1->isChecked());
    EXPECT_EQ(med.RadioButton2->text(), QStringLiteral("Nicke"));
    EXPECT_EQ(med.RadioButton5->text(), QStringLiteral("Lotta"));
}

TEST_F(Wizard, Page5PicturesAreDrawn) {
    for (QLabel* bild : {w->Image2, w->Image3}) {
        const QImage b = bild->pixmap().toImage();
        ASSERT_EQ(b.size(), QSize(83, 38));
        EXPECT_EQ(bild->size(), QSize(83, 38));
        // Counts distinct colours on a grid of every third pixel, 28 x 13 = 364 samples. More than
        // four means that something was really drawn, since a blank or plainly filled picture
        // would give one.
        QSet<QRgb> farger;
        for (int y = 0; y < b.height(); y += 3)
            for (int x = 0; x < b.width(); x += 3)
                farger.insert(b.pixel(x, y));
        EXPECT_GT(farger.size(), 4) << bild->objectName().toStdString();
    }
    EXPECT_NE(w->Image2->pixmap().toImage(), w->Image3->pixmap().toImage());
    EXPECT_LT(w->Image2->x(), w->Image3->x());
    EXPECT_EQ(w->Image2->y(), w->Image3->y());
}

// The two functions split the work: grundvarden fills in the fixed settings and leaves the four
// choices alone, while standardval sets the choices. Hence 90, 4, 35 and Lotta survive the first
// call and become 45, 1, 15 and Slumpmässig after the second.
TEST(Wizardregler, TheValueTables) {
    TParametrar p;
    p.intervall = 90;
    p.antalpergang = 4;
    p.mikrointervall = 35;
    p.modellnamn = QStringLiteral("Lotta");
    wizardregler::grundvarden(p);
    EXPECT_EQ(p, efterWizard(90, 4, 35, "Lotta"));
    wizardregler::standardval(p);
    EXPECT_EQ(p, efterWizard(45, 1, 15, "Slumpmässig"));

    TParametrar bara;
    wizardregler::standardval(bara);
    EXPECT_FALSE(bara.wizard) << "the choices alone do not finish the wizard";
    EXPECT_TRUE(bara.timertyp);
}

} // namespace

TEST_F(Wizard, TheKeyboardAloneReachesSlutforAndEnterSaves) {
    // Key events below go to the application's focus widget, which exists only while a window is
    // active. Without this wait the first key could be sent to a null pointer.
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    const auto tryck = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
    const auto tabbaTill = [&](QWidget* mal) {
        // The limit of 40 tabs ends the search when a control cannot be reached, so the test fails
        // instead of hanging.
        for (int i = 0; i < 40 && !mal->hasFocus(); ++i)
            tryck(Qt::Key_Tab);
        return mal->hasFocus();
    };
    ASSERT_TRUE(w->Button1->hasFocus());
    tryck(Qt::Key_Return);
    ASSERT_EQ(w->sida, 2);
    ASSERT_TRUE(tabbaTill(w->ComboBox1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("90"));
    ASSERT_TRUE(tabbaTill(w->Button1));
    tryck(Qt::Key_Return);
    // Focus stays on Nästa when the page changes, so a second Return goes from page 3 to page 4
    // without tabbing.
    tryck(Qt::Key_Return);
    ASSERT_EQ(w->sida, 4);
    // The model's picture chooses as its radio button does.
    ASSERT_TRUE(tabbaTill(w->Image1));
    tryck(Qt::Key_Space);
    EXPECT_TRUE(w->RadioButton5->isChecked());
    ASSERT_TRUE(tabbaTill(w->Button1));
    tryck(Qt::Key_Return);
    ASSERT_EQ(w->sida, 5);
    // Nästa is disabled on the last page, so the focus has to be on Slutför already for the next
    // Return to save.
    EXPECT_TRUE(w->Button4->hasFocus());
    tryck(Qt::Key_Return);

    EXPECT_TRUE(f.meddelanden.visade.isEmpty()) << f.meddelanden.texter().join('|').toStdString();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(lagrat(), efterWizard(90, 1, 15, "Lotta"));
}

TEST_F(Wizard, BackFromTheLastPageTheFocusGoesToNasta) {
    tillSida(5);
    w->Button4->setFocus();
    w->Button2->click();
    // Slutför is disabled again on page 4 and cannot keep the focus. The window's own
    // focusWidget() is asked, which unlike the application's does not require the window to be
    // active.
    EXPECT_EQ(w->focusWidget(), w->Button1);
}
