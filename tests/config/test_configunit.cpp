/*
 * Drives the settings dialog the way a user does, with text, clicks and keys, and compares the
 * outcome in up to four places: the widgets, the messages shown, the stored settings and the
 * values in Parametrar. A test begins with oppna, which opens the dialog on the settings given to
 * it, and d refers to that dialog afterwards; oppnaIgen opens it again on whatever the previous
 * steps stored. Messages collect in f.meddelanden until a test clears the list, and an answer to a
 * question has to be set there before the action that asks it. Tests that loop over cases
 * therefore reopen the dialog or empty the list in each round, so that one case does not count in
 * the next.
 */
#include "config/uppner.h"
#include "tests/config/test_configunit_miljo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

// Messages are compared letter for letter. The first four also stand as plain literals in the
// table of TheChecksOfOkAndVerkstall, so a change of wording in the dialog has to be followed in
// both places.
const QString kMikroOver = QStringLiteral("Intervallet för mikropaus kan ej vara över 60 minuter!");
const QString kOvnUnder = QStringLiteral("Övningsintervallet kan ej vara mindre än 5 minuter!");
const QString kKansUnder = QStringLiteral("Känsligheten kan ej vara mindre än 10 sekunder!");
const QString kNoll = QStringLiteral("Antal övningar per gång får inte vara 0 st!");
const QString kAvbryta = QStringLiteral("Är du säker på att du vill avbryta?");

using Installningsdialog = Dialogmiljo;

TEST_F(Installningsdialog, TheWindowAndItsPages) {
    oppna();
    // The blank at the end of the title is part of the expected text.
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Rastino - Inställningar "));
    EXPECT_EQ(d->size(), QSize(321, 401));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    EXPECT_EQ(d->minimumSize(), d->maximumSize());
    // An ASSERT, because the loop below reads pages 0 to 3 by index and has no meaning with
    // another count.
    ASSERT_EQ(d->PageControl1->count(), 4);
    // Titles and page widgets are paired by position. Tab4 stands at index 2, so the digit in a
    // page's name does not give its index; code that selects a page by number has to follow the
    // order here.
    const QStringList flikar = {QStringLiteral("Påminnelse"), QStringLiteral("Övningar"),
                                QStringLiteral("Avancerat"), QStringLiteral("Arbetstid")};
    const QList<QWidget*> sidor = {d->Tab1, d->Tab2, d->Tab4, d->TabArbetstid};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(d->PageControl1->tabText(i), flikar[i]);
        EXPECT_EQ(d->PageControl1->widget(i), sidor[i]);
    }
    EXPECT_EQ(d->PageControl2->tabText(0), QStringLiteral("Val"));
    EXPECT_EQ(d->PageControl2->tabText(1), QStringLiteral("Prioritet"));
    EXPECT_EQ(d->PageControl2->currentWidget(), d->Val);
    // Components are found by their names.
    for (const char* namn : {"ovningsintervall",
                             "ovningUpDown",
                             "Timertyp_1",
                             "Timertyp_2",
                             "mikrointervall",
                             "mikroupdown",
                             "signal",
                             "varningsfonster",
                             "antalpergang",
                             "antalpergangupdown",
                             "Musbelastning",
                             "Keybelastning",
                             "Mikronoll",
                             "Mikronollupdown",
                             "VisaSplash",
                             "Aterstall",
                             "OK",
                             "Avbryt",
                             "Verkstall",
                             "Ovn",
                             "OvnPrio",
                             "Modellval",
                             "Previewbild",
                             "Forhandsvisa",
                             "Resetovn",
                             "help_B_urval",
                             "Label6"})
        EXPECT_NE(d->findChild<QWidget*>(QLatin1String(namn)), nullptr) << namn;
    EXPECT_EQ(d->GroupBox1->title(), QStringLiteral("Intervall för övning"));
    EXPECT_EQ(d->GroupBox6->title(), QStringLiteral("Mikropausinställningar"));
    EXPECT_EQ(d->Keybelastning->text(), QStringLiteral("Jag vill göra mikropauser under tangentbordsarbete"));
    EXPECT_EQ(d->Forhandsvisa->text(), QStringLiteral("Förhandsvisa Övning"));
    EXPECT_EQ(d->Previewbild->size(), QSize(110, 110));
    EXPECT_EQ(d->help_B_forv->size(), QSize(14, 16));
    EXPECT_EQ(d->help_B_forv->text(), QStringLiteral("?"));
    // The policy is tested as a bit, since Qt::StrongFocus and others include Qt::TabFocus. What
    // counts is that the Tab key reaches the help button.
    EXPECT_TRUE(d->help_B_forv->focusPolicy() & Qt::TabFocus);
}

// The interval values lie within their ranges, so what is shown equals what is stored and no
// holding at a bound can hide a mix-up between fields. Each number is different, so a value that
// lands in the wrong field is noticed.
TEST_F(Installningsdialog, OpeningShowsTheSettings) {
    oppna({{"Intervall", "90"},
           {"mikrointervall", "25"},
           {"mikrokanslighet", "35"},
           {"antalpergang", "3"},
           {"signal", "0"},
           {"varningsfonster", "1"},
           {"muskontroll", "0"},
           {"keykontroll", "1"},
           {"showsplash", "1"},
           {"timertyp", "0"},
           {"modellnamn", "Lotta"}});
    EXPECT_EQ(d->ovningsintervall->text(), QStringLiteral("90"));
    EXPECT_EQ(d->mikrointervall->text(), QStringLiteral("25"));
    EXPECT_EQ(d->Mikronoll->text(), QStringLiteral("35"));
    EXPECT_EQ(d->antalpergang->text(), QStringLiteral("3"));
    EXPECT_FALSE(d->signal->isChecked());
    EXPECT_TRUE(d->varningsfonster->isChecked());
    EXPECT_FALSE(d->Musbelastning->isChecked());
    EXPECT_TRUE(d->Keybelastning->isChecked());
    EXPECT_TRUE(d->VisaSplash->isChecked());
    // The two radio buttons share one stored value: timertyp 0 selects Timertyp_2, and 1 selects
    // Timertyp_1, as the test of Aterstall shows.
    EXPECT_FALSE(d->Timertyp_1->isChecked());
    EXPECT_TRUE(d->Timertyp_2->isChecked());
    EXPECT_EQ(d->Modellval->currentText(), QStringLiteral("Lotta"));
    // The up/down pair has a position of its own beside the text of the field, and the two have to
    // agree once the dialog is open.
    EXPECT_EQ(d->ovningUpDown->position(), 90);
    // Filling the fields counts as changes, and the opening ends by disabling Verkställ.
    EXPECT_FALSE(d->Verkstall->isEnabled());
    EXPECT_FALSE(d->Forhandsvisa->isEnabled());
    // isHidden tells only whether the label itself was hidden. isVisible would also be false while
    // the page it lies on is not the current one.
    EXPECT_FALSE(d->Label6->isHidden());
    EXPECT_TRUE(f.meddelanden.visade.isEmpty());
}

// The two interval fields show the stored value held within their range; the others as stored.
TEST_F(Installningsdialog, HeldAndUnheldFields) {
    // The first three members are stored values and the last three the texts expected for them. An
    // interval of 200 is held at 180 and a micro interval of 61 at 60, while a sensitivity of 75
    // is shown unchanged although OK accepts at most 60. The last row shows that 7 is kept and not
    // rounded to a multiple of 5.
    struct Fall {
        const char* intervall;
        const char* mikro;
        const char* kanslighet;
        const char* visatIntervall;
        const char* visatMikro;
        const char* visatKanslighet;
    } fall[] = {
        {"0", "0", "0", "5", "5", "0"},
        {"200", "61", "75", "180", "60", "75"},
        {"7", "33", "9", "7", "33", "9"},
    };
    for (const Fall& c : fall) {
        oppna({{"Intervall", c.intervall}, {"mikrointervall", c.mikro}, {"mikrokanslighet", c.kanslighet}});
        EXPECT_EQ(d->ovningsintervall->text(), QLatin1String(c.visatIntervall)) << c.intervall;
        EXPECT_EQ(d->mikrointervall->text(), QLatin1String(c.visatMikro)) << c.mikro;
        EXPECT_EQ(d->Mikronoll->text(), QLatin1String(c.visatKanslighet)) << c.kanslighet;
    }
}

// Every bound and just past it in each field, through OK and through Verkställ: the message, the
// field's text afterwards and the stored value.
TEST_F(Installningsdialog, TheChecksOfOkAndVerkstall) {
    // The pointer to member lets one loop reach four different fields. An empty meddelande marks a
    // text that is accepted as it stands. efter is expected both in the field and in the store,
    // since a corrected value is saved in the same click. The count uses "00" because a plain "0"
    // is already answered when the text changes, before the button is pressed.
    struct Fall {
        QLineEdit* TConfigform::*falt;
        const char* lagringsnamn;
        const char* text;
        const char* meddelande;
        const char* efter;
    } fall[] = {
        {&TConfigform::mikrointervall, "mikrointervall", "5", "", "5"},
        {&TConfigform::mikrointervall, "mikrointervall", "60", "", "60"},
        {&TConfigform::mikrointervall, "mikrointervall", "4",
         "Intervallet för mikropaus kan ej vara mindre 5 minuter!", "5"},
        {&TConfigform::mikrointervall, "mikrointervall", "61",
         "Intervallet för mikropaus kan ej vara över 60 minuter!", "60"},
        {&TConfigform::ovningsintervall, "Intervall", "5", "", "5"},
        {&TConfigform::ovningsintervall, "Intervall", "180", "", "180"},
        {&TConfigform::ovningsintervall, "Intervall", "4",
         "Övningsintervallet kan ej vara mindre än 5 minuter!", "5"},
        {&TConfigform::ovningsintervall, "Intervall", "181",
         "Övningsintervallet kan ej vara över 180 minuter!", "180"},
        {&TConfigform::ovningsintervall, "Intervall", "70000",
         "Övningsintervallet kan ej vara över 180 minuter!", "180"},
        {&TConfigform::Mikronoll, "mikrokanslighet", "10", "", "10"},
        {&TConfigform::Mikronoll, "mikrokanslighet", "60", "", "60"},
        {&TConfigform::Mikronoll, "mikrokanslighet", "9", "Känsligheten kan ej vara mindre än 10 sekunder!",
         "10"},
        {&TConfigform::Mikronoll, "mikrokanslighet", "61", "Känsligheten kan ej vara över 60 sekunder!",
         "60"},
        {&TConfigform::Mikronoll, "mikrokanslighet", "2147483647",
         "Känsligheten kan ej vara över 60 sekunder!", "60"},
        {&TConfigform::antalpergang, "antalpergang", "1", "", "1"},
        {&TConfigform::antalpergang, "antalpergang", "5", "", "5"},
        {&TConfigform::antalpergang, "antalpergang", "00", "Antal övningar per gång får inte vara 0 st!",
         "1"},
        {&TConfigform::antalpergang, "antalpergang", "6", "Antal övningar per gång bör inte överstiga 5 st!",
         "5"},
    };
    // false takes the rows through OK and true through Verkställ, so both buttons must give the
    // same corrections and differ only in whether the dialog closes.
    for (bool verkstall : {false, true}) {
        for (const Fall& c : fall) {
            SCOPED_TRACE(std::string(c.lagringsnamn) + " " + c.text + (verkstall ? " Verkställ" : " OK"));
            oppna();
            // Emptied after the opening, so that the list holds only what the new text and the
            // click give rise to.
            f.meddelanden.visade.clear();
            (d.get()->*c.falt)->setText(QLatin1String(c.text));
            (verkstall ? d->Verkstall : d->OK)->click();
            const QString meddelande = QString::fromUtf8(c.meddelande);
            const bool korrigerat = !meddelande.isEmpty();
            // The whole list is compared, so a second message from another field fails the row
            // too. For "61" in mikrointervall the list is the single text about 60 minutes, and
            // for "60" it is empty.
            EXPECT_EQ(f.meddelanden.texter(), korrigerat ? QStringList{meddelande} : QStringList{});
            if (korrigerat) {
                EXPECT_EQ(f.meddelanden.visade[0].rubrik, QStringLiteral("Rastino"));
            }
            EXPECT_EQ((d.get()->*c.falt)->text(), QLatin1String(c.efter));
            // The store is expected to follow the corrected text even when OK leaves the dialog
            // open: "4" in ovningsintervall gives a message, and 5 is then both shown and stored.
            EXPECT_EQ(lagrat(QLatin1String(c.lagringsnamn)), QLatin1String(c.efter));
            // OK closes only when nothing was corrected; Verkställ never closes and ends disabled.
            EXPECT_EQ(oppen(), verkstall || korrigerat);
            if (verkstall) {
                EXPECT_FALSE(d->Verkstall->isEnabled());
            }
        }
    }
}

// One click goes through all fields and does not stop at the first correction: 75 becomes 60 and 3
// becomes 5, with the micro interval reported first. The dialog stays open so that the user sees
// the new values, and the second OK finds nothing left to correct.
TEST_F(Installningsdialog, TwoCorrectionsAtOkThenASecondOkCloses) {
    oppna();
    d->mikrointervall->setText(QStringLiteral("75"));
    d->ovningsintervall->setText(QStringLiteral("3"));
    d->OK->click();
    EXPECT_EQ(f.meddelanden.texter(), (QStringList{kMikroOver, kOvnUnder}));
    EXPECT_EQ(d->mikrointervall->text(), QStringLiteral("60"));
    EXPECT_EQ(d->ovningsintervall->text(), QStringLiteral("5"));
    EXPECT_EQ(lagrat(QStringLiteral("mikrointervall")), QStringLiteral("60"));
    EXPECT_EQ(lagrat(QStringLiteral("Intervall")), QStringLiteral("5"));
    EXPECT_TRUE(oppen());
    d->OK->click();
    EXPECT_FALSE(oppen());
    // Still two messages, so the second OK passed the corrected values without a word.
    EXPECT_EQ(f.meddelanden.visade.size(), 2);
    // The values in memory have to agree with the stored ones after closing, as the program goes
    // on with Parametrar.
    EXPECT_EQ(Parametrar.intervall, 5);
    EXPECT_EQ(Parametrar.mikrointervall, 60);
}

TEST_F(Installningsdialog, TwoCorrectionsAtVerkstall) {
    oppna();
    d->mikrointervall->setText(QStringLiteral("75"));
    d->ovningsintervall->setText(QStringLiteral("3"));
    // A click on a disabled button does nothing in Qt, so without this condition a failure further
    // down would point at the corrections instead of at the change tracking.
    ASSERT_TRUE(d->Verkstall->isEnabled());
    d->Verkstall->click();
    EXPECT_EQ(f.meddelanden.texter(), (QStringList{kMikroOver, kOvnUnder}));
    EXPECT_EQ(d->mikrointervall->text(), QStringLiteral("60"));
    EXPECT_EQ(d->ovningsintervall->text(), QStringLiteral("5"));
    EXPECT_EQ(lagrat(QStringLiteral("mikrointervall")), QStringLiteral("60"));
    EXPECT_EQ(lagrat(QStringLiteral("Intervall")), QStringLiteral("5"));
    EXPECT_TRUE(oppen());
    // Corrections write new text into the fields, which counts as a change in itself. The button
    // therefore has to be disabled after them, not before.
    EXPECT_FALSE(d->Verkstall->isEnabled());
}

// Changes every check box and number field and one radio button, then follows them through a
// single OK to their storage names. Check boxes are stored as "1" and "0".
TEST_F(Installningsdialog, OkStoresEveryFieldAndTheExerciseChoice) {
    oppna();
    d->signal->setChecked(false);
    d->varningsfonster->setChecked(true);
    d->Keybelastning->setChecked(true);
    d->Musbelastning->setChecked(false);
    d->Timertyp_2->setChecked(true);
    d->VisaSplash->setChecked(true);
    d->ovningsintervall->setText(QStringLiteral("120"));
    d->mikrointervall->setText(QStringLiteral("30"));
    d->Mikronoll->setText(QStringLiteral("45"));
    d->antalpergang->setText(QStringLiteral("4"));
    d->OK->click();
    EXPECT_FALSE(oppen());
    EXPECT_TRUE(f.meddelanden.visade.isEmpty());
    // The last five entries belong to settings that were not touched above. They show that OK
    // writes the model, the page and the other remaining settings without disturbing them.
    const QMap<QString, QString> vantat = {
        {"signal", "0"},
        {"varningsfonster", "1"},
        {"keykontroll", "1"},
        {"muskontroll", "0"},
        {"timertyp", "0"},
        {"showsplash", "1"},
        {"Intervall", "120"},
        {"mikrointervall", "30"},
        {"mikrokanslighet", "45"},
        {"antalpergang", "4"},
        {"modellnamn", "Slumpmässig"},
        {"wizard", "1"},
        {"Nuvarandeovning", "7"},
        {"Mode", "0"},
        {"pagecontrol", "Tab1"},
    };
    for (auto it = vantat.begin(); it != vantat.end(); ++it)
        EXPECT_EQ(lagrat(it.key()), it.value()) << it.key().toStdString();
    // The exercise file was saved: shown states are back to waiting.
    EXPECT_EQ(lagradeOvningar()[2].Prioritet, 1);
    // 1 is the waiting state of a prioritized exercise and 2 that of a normal one, so saving has
    // to keep the two kinds apart when it puts shown exercises back.
    EXPECT_EQ(lagradeOvningar()[3].Prioritet, 2);
}

// The fields are handled in the order micro interval, exercise interval, sensitivity. With 75, an
// empty text and 5, the first is corrected to 60, the second cannot be converted and ends the run,
// and the 5 is never examined although it lies below 10.
TEST_F(Installningsdialog, TextThatIsNoNumberEndsTheRun) {
    for (bool verkstall : {false, true}) {
        SCOPED_TRACE(verkstall ? "Verkställ" : "OK");
        oppna();
        // Both files are read as bytes before the click, so that a partial save of any kind shows
        // up in the comparison afterwards.
        const QByteArray fore = installningsfil();
        const QByteArray ovnFore = miljo.lasFil(QStringLiteral("ovn.rsd"));
        f.meddelanden.visade.clear();
        d->mikrointervall->setText(QStringLiteral("75"));
        d->ovningsintervall->clear();
        d->Mikronoll->setText(QStringLiteral("5"));
        (verkstall ? d->Verkstall : d->OK)->click();
        // An ASSERT, because the lines below read both messages by index.
        ASSERT_EQ(f.meddelanden.visade.size(), 2);
        EXPECT_EQ(f.meddelanden.visade[0].text, kMikroOver);
        // The quotes enclose the text that could not be converted, which is empty here.
        EXPECT_EQ(f.meddelanden.visade[1].text, QStringLiteral("'' är inte ett giltigt heltal."));
        EXPECT_EQ(f.meddelanden.visade[1].rubrik, QStringLiteral("Rastino"));
        EXPECT_EQ(f.meddelanden.visade[1].ikon, Ikon::Fel);
        // The correction before it stays, the field after it is untouched, nothing is stored.
        EXPECT_EQ(d->mikrointervall->text(), QStringLiteral("60"));
        EXPECT_EQ(d->Mikronoll->text(), QStringLiteral("5"));
        // Not even the corrected 60 is stored. Saving comes after all the checks, so a run that
        // ends early leaves the old settings whole.
        EXPECT_EQ(installningsfil(), fore);
        EXPECT_EQ(miljo.lasFil(QStringLiteral("ovn.rsd")), ovnFore);
        EXPECT_TRUE(oppen());
        // The changes are still unsaved, so Verkställ has to remain available for another try.
        EXPECT_TRUE(d->Verkstall->isEnabled());
    }
}

TEST_F(Installningsdialog, CancellingSavesNothingAndReloadsTheSettings) {
    // The button and the window's own close have to lead to the same result, so both go through
    // the same body.
    const std::function<void(TConfigform&)> stangningar[] = {
        [](TConfigform& d) { d.Avbryt->click(); },
        [](TConfigform& d) { d.close(); },
    };
    for (const auto& stang : stangningar) {
        oppna();
        const QByteArray fore = installningsfil();
        const QByteArray ovnFore = miljo.lasFil(QStringLiteral("ovn.rsd"));
        // Edits of different kinds are made, because they are held in different places until
        // saved: in a field, in the exercise list or, for the model and the page, in Parametrar.
        d->ovningsintervall->setText(QStringLiteral("100"));
        d->signal->setChecked(false);
        d->Ovn->item(0)->setCheckState(Qt::Unchecked);
        d->Modellval->setCurrentText(QStringLiteral("Nicke"));
        d->PageControl1->setCurrentIndex(TConfigform::SidaTab4);
        // The choice of model and the page switch reach Parametrar at once, without OK. These
        // conditions make sure there is something in memory for the cancelling to undo; otherwise
        // the comparison below would prove little.
        ASSERT_EQ(Parametrar.modellnamn, QStringLiteral("Nicke"));
        ASSERT_EQ(Parametrar.pagecontrol, QStringLiteral("Tab4"));
        stang(*d);
        EXPECT_FALSE(oppen());
        EXPECT_TRUE(f.meddelanden.visade.isEmpty());
        EXPECT_EQ(installningsfil(), fore);
        EXPECT_EQ(miljo.lasFil(QStringLiteral("ovn.rsd")), ovnFore);
        // The copy is taken before LasInstallningar reads the stored settings again. If the two
        // are equal, the closing had already brought memory back to what is stored, and the reload
        // here changed nothing.
        const TParametrar iminnet = Parametrar;
        LasInstallningar();
        EXPECT_EQ(iminnet, Parametrar);
        EXPECT_EQ(iminnet.modellnamn, kSlumpmassig);
    }
}

TEST_F(Installningsdialog, EscapeAsksInTheListedControlsOnly) {
    oppna();
    d->ovningsintervall->setText(QStringLiteral("100"));
    // The answer is set before the key is pressed, since the question is asked and answered within
    // that key press.
    f.meddelanden.sattNastaSvar(Svar::Nej);
    QTest::keyClick(d->ovningsintervall, Qt::Key_Escape);
    ASSERT_EQ(f.meddelanden.visade.size(), 1);
    EXPECT_EQ(f.meddelanden.visade[0].text, kAvbryta);
    EXPECT_EQ(f.meddelanden.visade[0].rubrik, QStringLiteral("Fråga!"));
    EXPECT_EQ(f.meddelanden.visade[0].knappar, Knappar::JaNej);
    EXPECT_TRUE(f.meddelanden.visade[0].systemmodal);
    EXPECT_TRUE(oppen());
    EXPECT_EQ(d->ovningsintervall->text(), QStringLiteral("100"));

    // Escape does nothing in the buttons, radio buttons, up/down pairs, help buttons and page tabs.
    for (QWidget* w : std::initializer_list<QWidget*>{
             d->OK, d->Verkstall, d->Timertyp_1, d->help_B_Mainintervall, d->ovningUpDown->upp(),
             d->PageControl1->tabBar(), d->Resetovn, d->help_B_urval})
        QTest::keyClick(w, Qt::Key_Escape);
    // The count is still 1, the question from the first field, so none of the controls in the loop
    // asked.
    EXPECT_EQ(f.meddelanden.visade.size(), 1);
    EXPECT_TRUE(oppen());

    // Each listed control asks; No keeps the dialog open.
    for (QWidget* w : std::initializer_list<QWidget*>{
             d->mikrointervall, d->antalpergang, d->Mikronoll, d->signal, d->varningsfonster,
             d->Musbelastning, d->Keybelastning, d->VisaSplash, d->Aterstall, d->Avbryt, d->Ovn, d->OvnPrio,
             d->Modellval, d->Forhandsvisa}) {
        f.meddelanden.visade.clear();
        // No answer is set in this loop, and the question then counts as declined. That is why the
        // same dialog can serve for all the controls.
        QTest::keyClick(w, Qt::Key_Escape);
        EXPECT_EQ(f.meddelanden.texter(), QStringList{kAvbryta}) << w->objectName().toStdString();
        EXPECT_TRUE(oppen());
    }

    // Yes closes as Avbryt: nothing saved.
    const QByteArray fore = installningsfil();
    f.meddelanden.sattNastaSvar(Svar::Ja);
    QTest::keyClick(d->ovningsintervall, Qt::Key_Escape);
    EXPECT_FALSE(oppen());
    EXPECT_EQ(installningsfil(), fore);
    // 45 is the interval from before the 100 was typed, so the typed value has not stayed in
    // memory either.
    EXPECT_EQ(Parametrar.intervall, 45);
}

TEST_F(Installningsdialog, Aterstall) {
    // Apart from Mode, each value given here differs from the one expected after the reset, so a
    // setting that the reset forgets is found. Mode is 1 both here and in the expected values,
    // since the reset has to leave it alone.
    oppna({{"Intervall", "90"},
           {"mikrointervall", "30"},
           {"mikrokanslighet", "50"},
           {"signal", "0"},
           {"varningsfonster", "1"},
           {"antalpergang", "4"},
           {"keykontroll", "0"},
           {"muskontroll", "0"},
           {"showsplash", "0"},
           {"timertyp", "0"},
           {"modellnamn", "Lotta"},
           {"pagecontrol", "Tab4"},
           {"Nuvarandeovning", "9"},
           {"Mode", "1"}});
    lagemanuell = true;
    const QByteArray fore = installningsfil();
    const QByteArray ovnFore = miljo.lasFil(QStringLiteral("ovn.rsd"));
    // An unsaved edit is added on top of the stored 90. After the reset the interval has to be 45,
    // neither of the two.
    d->ovningsintervall->setText(QStringLiteral("100"));

    d->Aterstall->click(); // answered No
    EXPECT_EQ(f.meddelanden.texter(),
              QStringList{QStringLiteral(
                  "Är du säker på att du vill återställa alla grundinställningar i Rastino?")});
    EXPECT_EQ(f.meddelanden.visade[0].ikon, Ikon::Fraga);
    EXPECT_TRUE(oppen());
    // Declining must not touch the store, and the dialog stays open with the edit unsaved.
    EXPECT_EQ(installningsfil(), fore);

    f.meddelanden.visade.clear();
    f.meddelanden.sattNastaSvar(Svar::Ja);
    d->Aterstall->click();
    // Index 0 is the question and index 1 the notice that follows once the reset is made.
    EXPECT_EQ(f.meddelanden.texter()[1], QStringLiteral("Rastino är nu grundinställt!"));
    EXPECT_EQ(f.meddelanden.visade[1].rubrik, QStringLiteral("Rastino"));
    EXPECT_FALSE(oppen());
    const QMap<QString, QString> vantat = {
        {"Intervall", "45"},
        {"mikrointervall", "15"},
        {"mikrokanslighet", "20"},
        {"antalpergang", "1"},
        {"signal", "1"},
        {"varningsfonster", "0"},
        {"muskontroll", "1"},
        {"keykontroll", "1"},
        {"showsplash", "1"},
        {"timertyp", "1"},
        {"modellnamn", "Slumpmässig"},
        {"pagecontrol", "Tab1"},
        {"Nuvarandeovning", "1"},
        {"wizard", "1"},
        {"Mode", "1"},
    };
    for (auto it = vantat.begin(); it != vantat.end(); ++it)
        EXPECT_EQ(lagrat(it.key()), it.value()) << it.key().toStdString();
    // The reset concerns the settings only; the file with the exercises stays the same byte for
    // byte.
    EXPECT_EQ(miljo.lasFil(QStringLiteral("ovn.rsd")), ovnFore);

    // The next opening shows the factory values on "Påminnelse".
    oppnaIgen();
    // The stored page was Tab4 before the reset, so this also shows that the remembered page went
    // back to the first one.
    EXPECT_EQ(d->PageControl1->currentWidget(), d->Tab1);
    EXPECT_EQ(d->ovningsintervall->text(), QStringLiteral("45"));
    EXPECT_EQ(d->Mikronoll->text(), QStringLiteral("20"));
    EXPECT_TRUE(d->Timertyp_1->isChecked());
    EXPECT_EQ(d->Modellval->currentText(), kSlumpmassig);
}

TEST_F(Installningsdialog, TheRememberedPage) {
    // The first four rows are names of existing pages. An empty name falls back to Tab1 and is
    // replaced by it. Tab3 has no page, so Tab1 is shown, yet the stored name stays Tab3.
    // "Avancerat" is the title of a tab and not its name, so it is replaced like the empty one.
    struct Fall {
        const char* lagrat;
        QWidget* TConfigform::*sida;
        const char* efter;
    } fall[] = {
        {"Tab4", &TConfigform::Tab4, "Tab4"},
        {"Tab2", &TConfigform::Tab2, "Tab2"},
        {"TabArbetstid", &TConfigform::TabArbetstid, "TabArbetstid"},
        {"Tab1", &TConfigform::Tab1, "Tab1"},
        {"", &TConfigform::Tab1, "Tab1"},
        {"Tab3", &TConfigform::Tab1, "Tab3"},
        {"Avancerat", &TConfigform::Tab1, "Tab1"},
    };
    for (const Fall& c : fall) {
        oppna({{"pagecontrol", c.lagrat}});
        EXPECT_EQ(d->PageControl1->currentWidget(), d.get()->*c.sida) << c.lagrat;
        // Nothing has been clicked at this point, so a replaced name is in the store as soon as
        // the dialog is open.
        EXPECT_EQ(lagrat(QStringLiteral("pagecontrol")), QLatin1String(c.efter)) << c.lagrat;
        EXPECT_EQ(Parametrar.pagecontrol, QLatin1String(c.efter)) << c.lagrat;
    }
}

// Follows the page through one saved and one cancelled switch: Tab4 with OK is kept, then Tab2
// with Avbryt is dropped and the next opening shows Tab4 again.
TEST_F(Installningsdialog, APageSwitchIsRememberedOnlyWhenSaved) {
    oppna();
    d->PageControl1->setCurrentIndex(TConfigform::SidaTab4);
    // The switch has changed only the value in memory so far; the store still has the page from
    // the opening.
    EXPECT_EQ(lagrat(QStringLiteral("pagecontrol")), QStringLiteral("Tab1"));
    d->OK->click();
    EXPECT_EQ(lagrat(QStringLiteral("pagecontrol")), QStringLiteral("Tab4"));
    oppnaIgen();
    EXPECT_EQ(d->PageControl1->currentWidget(), d->Tab4);

    d->PageControl1->setCurrentIndex(TConfigform::SidaTab2);
    d->Avbryt->click();
    oppnaIgen();
    EXPECT_EQ(d->PageControl1->currentWidget(), d->Tab4);
    EXPECT_EQ(Parametrar.pagecontrol, QStringLiteral("Tab4"));
}

TEST_F(Installningsdialog, StoredZeros) {
    // A stored interval of 0 shows as 5 and OK saves 5 without a message.
    oppna({{"Intervall", "0"}});
    // The field already shows 5, the lowest accepted value, so the check has nothing to report
    // although the store still holds 0.
    d->OK->click();
    EXPECT_TRUE(f.meddelanden.visade.isEmpty());
    EXPECT_FALSE(oppen());
    EXPECT_EQ(lagrat(QStringLiteral("Intervall")), QStringLiteral("5"));

    // A stored sensitivity of 0 shows as 0 and OK corrects it to 10.
    oppna({{"mikrokanslighet", "0"}});
    EXPECT_EQ(d->Mikronoll->text(), QStringLiteral("0"));
    // This field shows the stored 0 as it is, so here the check does find a value below 10, and
    // the dialog stays open as after any correction.
    d->OK->click();
    EXPECT_EQ(f.meddelanden.texter(), QStringList{kKansUnder});
    EXPECT_EQ(lagrat(QStringLiteral("mikrokanslighet")), QStringLiteral("10"));
    EXPECT_TRUE(oppen());

    // A stored count of 0 gives the zero message while the dialog opens.
    f.meddelanden.visade.clear();
    // The list is emptied before this opening and not after it, because the message comes while
    // the fields are being filled.
    oppna({{"antalpergang", "0"}});
    EXPECT_EQ(f.meddelanden.texter(), QStringList{kNoll});
    EXPECT_EQ(d->antalpergang->text(), QStringLiteral("1"));
    // Replacing 0 with 1 is a change of text, but the opening disables the button last, so the
    // correction does not leave it enabled.
    EXPECT_FALSE(d->Verkstall->isEnabled());
}

// A text of exactly "0" is answered as soon as it appears in the field. "00" is another text and
// passes that point, so it is caught only by the number check of OK. Both ways end with the same
// message and the value 1.
TEST_F(Installningsdialog, TypingZeroOrDoubleZeroInTheCount) {
    oppna();
    // The empty text in between gives no message; only the zero does.
    d->antalpergang->clear();
    QTest::keyClicks(d->antalpergang, QStringLiteral("0"));
    EXPECT_EQ(f.meddelanden.texter(), QStringList{kNoll});
    EXPECT_EQ(d->antalpergang->text(), QStringLiteral("1"));
    EXPECT_TRUE(d->Verkstall->isEnabled());

    f.meddelanden.visade.clear();
    d->antalpergang->clear();
    d->antalpergang->setText(QStringLiteral("00"));
    EXPECT_TRUE(f.meddelanden.visade.isEmpty());
    d->OK->click();
    EXPECT_EQ(f.meddelanden.texter(), QStringList{kNoll});
    EXPECT_EQ(d->antalpergang->text(), QStringLiteral("1"));
    EXPECT_EQ(lagrat(QStringLiteral("antalpergang")), QStringLiteral("1"));
    EXPECT_TRUE(oppen());
}

TEST_F(Installningsdialog, TheDigitFilterAndTheUpDownPairs) {
    oppna();
    // The letter, the signs, the blank and the point are dropped as they are typed, which leaves
    // "12". Backspace is no digit but has to pass the filter, or the user could not correct a
    // number.
    for (QLineEdit* falt : {d->ovningsintervall, d->mikrointervall, d->Mikronoll, d->antalpergang}) {
        falt->clear();
        QTest::keyClicks(falt, QStringLiteral("1a-+ .2"));
        EXPECT_EQ(falt->text(), QStringLiteral("12")) << falt->objectName().toStdString();
        QTest::keyClick(falt, Qt::Key_Backspace);
        EXPECT_EQ(falt->text(), QStringLiteral("1")) << falt->objectName().toStdString();
    }
    // Text that does not arrive by typing passes.
    d->ovningsintervall->setText(QStringLiteral("x5"));
    EXPECT_EQ(d->ovningsintervall->text(), QStringLiteral("x5"));
    // Emptied so that the expectation at the end of the test covers the up/down steps.
    f.meddelanden.visade.clear();

    d->ovningsintervall->setText(QStringLiteral("175"));
    // Setting the text has just enabled the button. It is disabled by hand so that the expectation
    // after the click can only be met by the step itself.
    d->Verkstall->setEnabled(false);
    d->ovningUpDown->upp()->click();
    EXPECT_EQ(d->ovningsintervall->text(), QStringLiteral("180"));
    EXPECT_TRUE(d->Verkstall->isEnabled());
    // A step of 5 from 180 would give 185, so the pair stops at its upper bound and leaves the
    // text unchanged. One step down then gives 175.
    d->ovningUpDown->upp()->click();
    EXPECT_EQ(d->ovningsintervall->text(), QStringLiteral("180"));
    d->ovningUpDown->ner()->click();
    EXPECT_EQ(d->ovningsintervall->text(), QStringLiteral("175"));

    d->antalpergang->setText(QStringLiteral("1"));
    // The pair stops at 1, so stepping cannot bring up the message about zero.
    d->antalpergangupdown->ner()->click();
    EXPECT_EQ(d->antalpergang->text(), QStringLiteral("1"));
    // The arrow key in the field steps the pair just as its button does, here by 1.
    QTest::keyClick(d->antalpergang, Qt::Key_Up);
    EXPECT_EQ(d->antalpergang->text(), QStringLiteral("2"));

    d->Mikronoll->setText(QStringLiteral("10"));
    d->Mikronollupdown->ner()->click();
    EXPECT_EQ(d->Mikronoll->text(), QStringLiteral("10"));
    d->mikrointervall->setText(QStringLiteral("60"));
    d->mikroupdown->upp()->click();
    EXPECT_EQ(d->mikrointervall->text(), QStringLiteral("60"));
    // The pairs stay within the bounds that the checks use, so stepping at a bound gives no
    // message.
    EXPECT_TRUE(f.meddelanden.visade.isEmpty());
}

TEST_F(Installningsdialog, ChangeTracking) {
    oppna();
    // Each entry makes one change in one control. The texts must differ from what the fields show
    // at that moment, because Qt sends no change signal when a text is set to what it already is.
    const std::function<void()> andringar[] = {
        [&] { d->signal->click(); },
        [&] { d->varningsfonster->click(); },
        [&] { d->Timertyp_2->click(); },
        [&] { d->Musbelastning->click(); },
        [&] { d->Keybelastning->click(); },
        [&] { d->VisaSplash->click(); },
        [&] { d->ovningsintervall->setText(QStringLiteral("50")); },
        [&] { d->mikrointervall->setText(QStringLiteral("20")); },
        [&] { d->Mikronoll->setText(QStringLiteral("30")); },
        [&] { d->antalpergang->setText(QStringLiteral("3")); },
        [&] { d->Ovn->item(1)->setCheckState(Qt::Unchecked); },
        [&] { d->OvnPrio->item(1)->setCheckState(Qt::Checked); },
        [&] { d->Modellval->setCurrentText(QStringLiteral("Nicke")); },
    };
    int i = 0;
    for (const auto& andring : andringar) {
        // Saves the previous change and disables the button again, so that each entry has to
        // enable it on its own. In the first round the button is disabled already and the click
        // does nothing.
        d->Verkstall->click();
        ASSERT_FALSE(d->Verkstall->isEnabled()) << i;
        andring();
        EXPECT_TRUE(d->Verkstall->isEnabled()) << i++;
    }
    // A page switch is no change.
    d->Verkstall->click();
    // The new page is noted in memory all the same and is stored by the next OK; it just does not
    // count as something to apply.
    d->PageControl1->setCurrentIndex(TConfigform::SidaTab4);
    EXPECT_FALSE(d->Verkstall->isEnabled());
}

TEST_F(Installningsdialog, TheHelpButtons) {
    oppna();
    // Each button is paired with its full text. The two \r in the second text separate its
    // paragraphs and are compared as characters, so they must not be replaced with \n here alone.
    const std::pair<QPushButton*, QString> fall[] = {
        {d->help_B_Mainintervall,
         QStringLiteral("Här bestäms hur ofta Rastino ska påminna dig med en övning.")},
        {d->help_B_Mikrointervall,
         QStringLiteral(
             "Här bestäms hur ofta Rastino ska påminna dig med en mikropaus. Observera att du endast "
             "blir påmind med en mikropaus under intensivt arbete.\r\rOm du inte blir påmind med "
             "mikropauser i den utsträckning som du önskar, kan du ändra inställningen för vad som "
             "anses som intensivt arbete. Detta gör du under fliken \"Avancerat\".")},
        {d->help_B_forv,
         QStringLiteral("Här bestäms om Rastino ska förvarna dig några sekunder före en övning. "
                        "Förvarningen består av en kort ljud och/eller blinksignal.")},
        {d->help_B_Antalovningar,
         QStringLiteral("Här bestäms hur många övningar Rastino ska påminna dig med vid varje tillfälle. Vi "
                        "rekommenderar att detta görs i samråd med sjukgymnast.")},
        {d->help_B_Mikroinstallning,
         QStringLiteral(
             "Vid datorarbete inträffar ibland en naturlig paus, som tex ett telefonsamtal eller en "
             "fika. Här bestäms hur lång tid som ska anses som en naturlig paus. Om denna tid "
             "minskas, kommer du att bli påmind med fler mikropauser.")},
    };
    for (const auto& [knapp, text] : fall) {
        // Emptied for each button, so that the count of 1 below applies to that button.
        f.meddelanden.visade.clear();
        knapp->click();
        ASSERT_EQ(f.meddelanden.visade.size(), 1) << knapp->objectName().toStdString();
        EXPECT_EQ(f.meddelanden.visade[0].text, text);
        EXPECT_EQ(f.meddelanden.visade[0].rubrik, QStringLiteral("Rastino"));
        // Help is plain information: no icon and only an OK button, so no answer has to be set
        // before the click.
        EXPECT_EQ(f.meddelanden.visade[0].ikon, Ikon::Ingen);
        EXPECT_EQ(f.meddelanden.visade[0].knappar, Knappar::OK);
    }
}

} // namespace
