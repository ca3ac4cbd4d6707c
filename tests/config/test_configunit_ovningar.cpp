/*
 * Tests the exercise page: which exercises are listed, how the marks of "Val" and "Prioritet" are
 * shown, guarded, reset and saved, and how the preview picture and film follow the selected row.
 * The two lists hold the same exercises in the same rows, and a change of model rebuilds both.
 * Marks live in the lists until OK or Verkställ writes them to ovn.rsd, whereas the priority reset
 * saves at once. Row numbers are counted from 0 within the current listing, so the same row means
 * another exercise under another model.
 */
#include "tests/config/test_configunit_miljo.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

const QString kMinstEnVald = QStringLiteral("Minst en övning måste vara vald");
const QString kMinstEnPrio = QStringLiteral("Minst en övning måste vara prioriterad");

// Both ends are included: 5 and 12 give eight numbers.
QList<quint16> intervall(quint16 fran, quint16 till) {
    QList<quint16> ut;
    for (quint16 n = fran; n <= till; ++n)
        ut.append(n);
    return ut;
}

class Ovningssida : public Dialogmiljo {
protected:
    // The middle of the 110 x 110 preview. A smaller picture fitted into the square covers this
    // point too, and an empty picture is transparent there, which the tests read as alpha 0.
    QColor bildpunkt() const { return d->Previewbild->pixmap().toImage().pixelColor(55, 55); }
};

TEST_F(Ovningssida, ListingPerModel) {
    struct Fall {
        const char* modell;
        QList<quint16> nummer;
    } fall[] = {
        {"Slumpmässig", intervall(1, 15)}, // exercises without films too
        {"Nicke", intervall(1, 8)},
        {"Lotta", intervall(5, 12)},
        {"nicke", {}},
        {"", intervall(1, 15)}, // an empty or missing name is "Slumpmässig"
    };
    // A model's own name lists only exercises with a film by that model, and the name is compared
    // with its case: "nicke" matches nothing and gives no rows.
    for (const Fall& c : fall) {
        SCOPED_TRACE(c.modell);
        oppna({{"modellnamn", QString::fromUtf8(c.modell)}});
        EXPECT_EQ(radnummer(), c.nummer);
        QStringList namn;
        for (quint16 n : c.nummer)
            namn.append(QStringLiteral("Övning %1").arg(n));
        EXPECT_EQ(rader(d->Ovn), namn);
        EXPECT_EQ(rader(d->OvnPrio), namn);
        // One entry per row in both containers, so a row number can be used as an index into them.
        EXPECT_EQ(d->Idbox.size(), c.nummer.size());
        EXPECT_EQ(d->Previewlist.size(), c.nummer.size());
        // The box shows the built-in item in place of an empty name, but the global below keeps
        // the name as it was stored. A name that is not among the items is shown as it stands.
        EXPECT_EQ(d->Modellval->currentText(), *c.modell ? QString::fromUtf8(c.modell) : kSlumpmassig);
        EXPECT_EQ(Parametrar.modellnamn, QString::fromUtf8(c.modell));
    }
    // The model choice: the built-in item, then the catalogue's models.
    QStringList poster;
    for (int i = 0; i < d->Modellval->count(); ++i)
        poster.append(d->Modellval->itemText(i));
    // Lotta comes before Nicke although the film list begins with Nicke's films.
    EXPECT_EQ(poster, (QStringList{kSlumpmassig, QStringLiteral("Lotta"), QStringLiteral("Nicke")}));
}

TEST_F(Ovningssida, ChoiceAndPriorityMarksAreShownAndStored) {
    oppna();
    // With every exercise listed, row i holds exercise i + 1.
    QList<bool> valda(15, true);
    valda[5] = false; // exercise 6 is not chosen
    EXPECT_EQ(markerade(d->Ovn), valda);
    QList<bool> prio(15, false);
    prio[0] = prio[2] = prio[13] = true; // Prioritet 1, 3 and 1
    EXPECT_EQ(markerade(d->OvnPrio), prio);

    // Three changes to follow through the save: exercise 6 becomes chosen, 7 no longer is, and 2
    // goes from normal to prioritised.
    d->Ovn->item(5)->setCheckState(Qt::Checked);
    d->Ovn->item(6)->setCheckState(Qt::Unchecked);
    d->OvnPrio->item(1)->setCheckState(Qt::Checked);
    d->OK->click();
    // A save that succeeds closes the dialog; a warning would have kept it open.
    ASSERT_FALSE(oppen());
    const QList<TOvningspost> lagrade = lagradeOvningar();
    ASSERT_EQ(lagrade.size(), 15);
    EXPECT_EQ(lagrade[5].Vald, 1);
    EXPECT_EQ(lagrade[6].Vald, 0);
    // 3 (prioritised, shown) goes back to 1, 4 (normal, shown) to 2.
    EXPECT_EQ(lagrade[0].Prioritet, 1);
    EXPECT_EQ(lagrade[1].Prioritet, 1);
    EXPECT_EQ(lagrade[2].Prioritet, 1);
    EXPECT_EQ(lagrade[3].Prioritet, 2);
    // The catalogue in memory must agree with the file after the save.
    EXPECT_EQ(Katalog->HamtaOvning(3).Prioritet, 1);
    EXPECT_TRUE(QFile::exists(QStringLiteral("ovn.bak")));
}

TEST_F(Ovningssida, ExercisesLeftOutByTheModelKeepTheirMarks) {
    // Under "Nicke" exercises 9 to 15 are not listed; unchecking all listed ones of "Val" but one.
    oppna({{"modellnamn", "Nicke"}});
    // Starts at row 1, since OK refuses a list without a single check mark.
    for (int i = 1; i < d->Ovn->count(); ++i)
        d->Ovn->item(i)->setCheckState(Qt::Unchecked);
    // Only exercise 4 ends up prioritised. Between rows 2 and 3 the list has no mark at all, which
    // does no harm here: OK judges the marks as they are when it is clicked.
    for (int i = 0; i < d->OvnPrio->count(); ++i)
        d->OvnPrio->item(i)->setCheckState(i == 3 ? Qt::Checked : Qt::Unchecked);
    d->OK->click();
    ASSERT_FALSE(oppen());
    const QList<TOvningspost> lagrade = lagradeOvningar();
    for (quint16 n = 1; n <= 8; ++n) {
        // Exercise 4 was stored as 4 and is now 1, while 1 and 3 have lost their mark and become
        // 2.
        EXPECT_EQ(lagrade[n - 1].Vald, n == 1 ? 1 : 0) << n;
        EXPECT_EQ(lagrade[n - 1].Prioritet, n == 4 ? 1 : 2) << n;
    }
    // Exercise 14 was not in the lists, so its lack of a row must not be taken for an unchecked
    // mark.
    EXPECT_EQ(lagrade[13].Prioritet, 1);
    EXPECT_EQ(lagrade[13].Vald, 1);
    EXPECT_EQ(lagrade[8].Prioritet, 2);
}

TEST_F(Ovningssida, AModelChangeDropsTheToggles) {
    oppna({{"Intervall", "60"}});
    d->Ovn->item(4)->setCheckState(Qt::Unchecked); // exercise 5
    d->OvnPrio->item(4)->setCheckState(Qt::Checked);
    d->Ovn->setCurrentRow(1);
    ASSERT_TRUE(d->Forhandsvisa->isEnabled());
    // Switched off by hand, because the toggles above would already have enabled it and hidden the
    // effect of the model change.
    d->Verkstall->setEnabled(false);

    d->Modellval->setCurrentIndex(1); // "Lotta", picked from the list
    EXPECT_EQ(Parametrar.modellnamn, QStringLiteral("Lotta"));
    EXPECT_EQ(radnummer(), intervall(5, 12));
    // Row 0 is now exercise 5. The marks set on it before the change are gone, since the lists are
    // filled again from the catalogue.
    EXPECT_TRUE(markerade(d->Ovn)[0]); // exercise 5 as stored
    EXPECT_FALSE(markerade(d->OvnPrio)[0]);
    EXPECT_TRUE(d->Verkstall->isEnabled());
    // Rebuilding leaves no selected row, so there is nothing to play.
    EXPECT_FALSE(d->Forhandsvisa->isEnabled());
    EXPECT_TRUE(d->Label6->isHidden());
    // The model reaches the store only with a save.
    EXPECT_EQ(lagrat(QStringLiteral("modellnamn")), kSlumpmassig);

    // Typing: every character rebuilds the lists; a name no film has gives two empty lists.
    d->Modellval->lineEdit()->clear();
    // "Nick" is not taken as the beginning of "Nicke"; the lists fill only when the last letter
    // completes the name.
    QTest::keyClicks(d->Modellval->lineEdit(), QStringLiteral("Nick"));
    EXPECT_EQ(Parametrar.modellnamn, QStringLiteral("Nick"));
    EXPECT_EQ(d->Ovn->count(), 0);
    EXPECT_EQ(d->OvnPrio->count(), 0);
    QTest::keyClicks(d->Modellval->lineEdit(), QStringLiteral("e"));
    EXPECT_EQ(radnummer(), intervall(1, 8));
    // Unchanged while nothing was applied; the dialog's fields are still its own.
    EXPECT_EQ(d->ovningsintervall->text(), QStringLiteral("60"));
}

TEST_F(Ovningssida, RemovingTheLastCheckMark) {
    oppna({{"modellnamn", "Nicke"}});
    for (int i = 1; i < d->Ovn->count(); ++i)
        d->Ovn->item(i)->setCheckState(Qt::Unchecked);
    // No warning comes as long as one mark remains.
    EXPECT_TRUE(f.meddelanden.visade.isEmpty());
    d->Ovn->item(0)->setCheckState(Qt::Unchecked);
    ASSERT_EQ(f.meddelanden.visade.size(), 1);
    EXPECT_EQ(f.meddelanden.visade[0].text, kMinstEnVald);
    EXPECT_EQ(f.meddelanden.visade[0].ikon, Ikon::Varning);
    // The dialog warns but does not put the mark back, so the list can stay empty and the save has
    // to check it again.
    EXPECT_EQ(d->Ovn->item(0)->checkState(), Qt::Unchecked);

    // OK and Verkställ stop at the same warning and store nothing.
    const QByteArray fore = installningsfil();
    const QByteArray ovnFore = miljo.lasFil(QStringLiteral("ovn.rsd"));
    // An interval of 3 is below the lower bound of 5 and would be corrected by a save. It is still
    // 3 afterwards and no second message appears, which shows that the marks are checked before
    // the number fields.
    d->ovningsintervall->setText(QStringLiteral("3"));
    for (QPushButton* knapp : {d->OK, d->Verkstall}) {
        f.meddelanden.visade.clear();
        knapp->click();
        EXPECT_EQ(f.meddelanden.texter(), QStringList{kMinstEnVald});
        EXPECT_TRUE(oppen());
    }
    EXPECT_TRUE(d->Verkstall->isEnabled());
    EXPECT_EQ(d->ovningsintervall->text(), QStringLiteral("3"));
    EXPECT_EQ(installningsfil(), fore);
    EXPECT_EQ(miljo.lasFil(QStringLiteral("ovn.rsd")), ovnFore);

    // The priority list likewise, checked after the selection.
    d->Ovn->item(0)->setCheckState(Qt::Checked);
    for (int i = 0; i < d->OvnPrio->count(); ++i)
        d->OvnPrio->item(i)->setCheckState(Qt::Unchecked);
    // Only the last message counts, as the earlier steps have left theirs in the list.
    EXPECT_EQ(f.meddelanden.texter().last(), kMinstEnPrio);
    f.meddelanden.visade.clear();
    d->OK->click();
    EXPECT_EQ(f.meddelanden.texter(), QStringList{kMinstEnPrio});
    EXPECT_EQ(installningsfil(), fore);

    // An empty list counts as none checked.
    d->Modellval->setCurrentText(QStringLiteral("ingen"));
    f.meddelanden.visade.clear();
    d->OK->click();
    EXPECT_EQ(f.meddelanden.texter(), QStringList{kMinstEnVald});
    EXPECT_TRUE(oppen());
}

TEST_F(Ovningssida, ThePriorityReset) {
    oppna();
    d->Ovn->item(8)->setCheckState(Qt::Unchecked); // a toggle of "Val", lost by the reset
    d->OvnPrio->item(1)->setCheckState(Qt::Checked);
    // Cleared so that the check after the reset shows whether the reset itself enables the button.
    d->Verkstall->setEnabled(false);
    const QByteArray ovnFore = miljo.lasFil(QStringLiteral("ovn.rsd"));

    d->Resetovn->click(); // answered No
    EXPECT_EQ(f.meddelanden.texter(),
              QStringList{
                  QStringLiteral("Detta återställer prioriteringen i Rastino till de ursprungliga "
                                 "inställningarna. Är du säker på att du vill återställa inställningarna?")});
    EXPECT_EQ(miljo.lasFil(QStringLiteral("ovn.rsd")), ovnFore);
    // A No also leaves the unsaved mark on exercise 2 alone.
    EXPECT_TRUE(markerade(d->OvnPrio)[1]);

    f.meddelanden.sattNastaSvar(Svar::Ja);
    d->Resetovn->click();
    QList<bool> vantat(15, false);
    // The factory values prioritise 1, 4, 5, 6, 7, 8 and 12. For 14 and 15 there is no factory
    // value, so each keeps what was stored: 14 its mark, 15 none.
    for (int n : {1, 4, 5, 6, 7, 8, 12, 14}) // 14 keeps its mark
        vantat[n - 1] = true;
    EXPECT_EQ(markerade(d->OvnPrio), vantat);
    EXPECT_TRUE(markerade(d->Ovn)[8]);
    // The reset has already been written, so nothing is left to apply.
    EXPECT_FALSE(d->Verkstall->isEnabled());

    // Saved at once, and kept when the dialog is then cancelled.
    d->Avbryt->click();
    const QList<TOvningspost> lagrade = lagradeOvningar();
    // Exercise 3 goes from 3 to its factory value 2, and exercise 4 from 4 to 1. The choice in
    // "Val" is not part of the reset: exercise 6 is still not chosen.
    const quint16 prio[] = {1, 2, 2, 1, 1, 1, 1, 1, 2, 2, 2, 1, 2, 1, 2};
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(lagrade[i].Prioritet, prio[i]) << i + 1;
        EXPECT_EQ(lagrade[i].Vald, i == 5 ? 0 : 1) << i + 1;
    }
}

TEST_F(Ovningssida, PreviewPictures) {
    oppna();
    // The first row's picture on opening; a missing file gives an empty picture in its place.
    EXPECT_EQ(bildpunkt(), QColor(Qt::red));
    d->Ovn->setCurrentRow(1);
    EXPECT_EQ(bildpunkt(), QColor(Qt::green));
    EXPECT_TRUE(d->Forhandsvisa->isEnabled());
    EXPECT_FALSE(d->Label6->isHidden());
    d->Ovn->setCurrentRow(2); // a smaller picture, fitted into the square
    EXPECT_EQ(bildpunkt(), QColor(Qt::blue));
    // The stored picture is 55 x 55 and is enlarged when the list is built.
    EXPECT_EQ(d->Previewlist[2].size(), QSize(110, 110));
    d->Ovn->setCurrentRow(3);
    // Exercise 4 has no picture file. Its place is still filled, so the pictures after it keep
    // their row numbers.
    EXPECT_EQ(bildpunkt().alpha(), 0);
    // Both lists drive the same picture, here from red-free ground: the row before left it empty.
    d->PageControl2->setCurrentWidget(d->Prioritet);
    d->OvnPrio->setCurrentRow(1);
    EXPECT_EQ(bildpunkt(), QColor(Qt::green));

    // Switching to the page "Övningar" shows the first preview again.
    d->PageControl1->setCurrentIndex(TConfigform::SidaTab4);
    d->PageControl1->setCurrentIndex(TConfigform::SidaTab2);
    EXPECT_EQ(bildpunkt(), QColor(Qt::red));
    // The page is remembered by its name and not by its index.
    EXPECT_EQ(Parametrar.pagecontrol, QStringLiteral("Tab2"));

    // No rows: the picture stays empty.
    d->Modellval->setCurrentText(QStringLiteral("ingen"));
    EXPECT_EQ(bildpunkt().alpha(), 0);
}

TEST_F(Ovningssida, OpeningOnTheExercisePageFocusesTheSelectionList) {
    oppna({{"pagecontrol", "Tab2"}});
    d->activateWindow();
    EXPECT_EQ(d->PageControl1->currentWidget(), d->Tab2);
    EXPECT_EQ(d->focusWidget(), d->Ovn);
    // The focus gives no selected row.
    EXPECT_FALSE(d->Forhandsvisa->isEnabled());
    // The inner page is changed while another outer page is in front. Coming back must focus the
    // list of the inner page that is current then.
    d->PageControl1->setCurrentIndex(TConfigform::SidaTab1);
    d->PageControl2->setCurrentWidget(d->Prioritet);
    d->PageControl1->setCurrentIndex(TConfigform::SidaTab2);
    EXPECT_EQ(d->focusWidget(), d->OvnPrio);
}

TEST_F(Ovningssida, ThePreviewPlaysTheFilmAndPutsTheSettingBack) {
    oppna({{"modellnamn", "Lotta"}, {"Nuvarandeovning", "7"}});
    quint16 spelad = 0;
    // Runs while the faked window is open and catches the value that the window would read.
    f.fonster.skript["Ovningsfonster"] = [&] { spelad = Parametrar.Nuvarandeovning; };

    // Without a selected row the button is disabled and a click would never reach the handler, so
    // it is enabled by hand to test the handler's own check.
    d->Forhandsvisa->setEnabled(true);
    d->Forhandsvisa->click(); // no row selected: nothing
    EXPECT_TRUE(f.fonster.oppnade.isEmpty());

    d->Ovn->setCurrentRow(2); // exercise 7
    d->Forhandsvisa->click();
    EXPECT_EQ(f.fonster.oppnade, QStringList{QStringLiteral("Ovningsfonster")});
    // The global carries a film number during the preview, not an exercise number. Exercise 7 has
    // films 107 and 207, and under "Lotta" it must be 207.
    EXPECT_EQ(spelad, 207);
    // The ongoing exercise must come back, in memory and in the store, or a mere preview would
    // change what the user does next.
    EXPECT_EQ(Parametrar.Nuvarandeovning, 7);
    EXPECT_EQ(lagrat(QStringLiteral("Nuvarandeovning")), QStringLiteral("7"));
    EXPECT_TRUE(oppen());

    // An error in the exercise window puts it back too.
    f.fonster.skript["Ovningsfonster"] = [] { throw std::runtime_error("fel"); };
    d->Forhandsvisa->click();
    EXPECT_EQ(Parametrar.Nuvarandeovning, 7);
    EXPECT_EQ(f.meddelanden.texter().last(), QStringLiteral("fel"));
}

TEST_F(Ovningssida, NoFilmForThePreviewOpensNothing) {
    oppna({{"Nuvarandeovning", "7"}});
    // All exercises are listed here, so a row without a film can be selected. The click then ends
    // quietly, with neither a window nor a message.
    d->Ovn->setCurrentRow(12); // exercise 13 has no film
    d->Forhandsvisa->click();
    EXPECT_TRUE(f.fonster.oppnade.isEmpty());
    EXPECT_EQ(Parametrar.Nuvarandeovning, 7);
    EXPECT_TRUE(f.meddelanden.visade.isEmpty());
}

TEST_F(Ovningssida, HelpByInnerPage) {
    oppna();
    // One button serves both inner pages and picks its text by the page that is in front.
    d->help_B_urval->click();
    d->PageControl2->setCurrentWidget(d->Prioritet);
    d->help_B_urval->click();
    EXPECT_EQ(
        f.meddelanden.texter(),
        (QStringList{QStringLiteral("Rastino påminner dig med de förkryssade övningarna. Vill du avstå från "
                                    "någon övning bockar du av denna från listan. Med denna funktion kan du "
                                    "sätta ihop dina egna \"övningsprogram\". Vi rekommenderar att detta "
                                    "görs i samråd med sjukgymnast."),
                     QStringLiteral("Här kan du bestämma om du vill göra vissa övningar oftare än andra. Vi "
                                    "rekommenderar att detta görs i samråd med sjukgymnast.")}));
    EXPECT_EQ(f.meddelanden.visade[0].rubrik, QStringLiteral("Rastino"));
}

} // namespace
