/*
 * Checks the working-hours page from both ends: what the dialog shows for given stored settings,
 * and what it stores after clicks. A test writes its settings through `oppna`, works the widgets
 * of `d` and reads the result back with `lagrat`, so it judges what was stored and not the
 * dialog's own state. The second test takes the path of the factory reset instead of OK.
 */
#include "tests/config/test_configunit_miljo.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimeEdit>

namespace {

class Arbetstidssida : public Dialogmiljo {};

TEST_F(Arbetstidssida, ThePageShowsAndStoresTheWorkingHours) {
    // The day string has one character per weekday, Monday first: 0110000 is Tuesday and
    // Wednesday.
    oppna({{"arbetstid", "1"},
           {"arbetsdagar", "0110000"},
           {"arbetstidtis", "7-15.30"},
           {"arbetstidons", "xx"}});
    EXPECT_EQ(d->PageControl1->tabText(TConfigform::SidaArbetstid), QStringLiteral("Arbetstid"));
    EXPECT_EQ(d->Arbetstid->text(), QStringLiteral("Påminn mig bara under arbetstid"));
    EXPECT_TRUE(d->Arbetstid->isChecked());
    const QStringList dagar = {"Måndag", "Tisdag", "Onsdag", "Torsdag", "Fredag", "Lördag", "Söndag"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(d->Arbetsdag[i]->text(), dagar[i]);
        EXPECT_EQ(d->Arbetsdag[i]->isChecked(), i == 1 || i == 2) << i;
        EXPECT_LE(d->Arbetetill[i]->geometry().bottom(), d->GroupBox8->height()) << i;
    }
    EXPECT_EQ(d->Arbetefran[1]->time(), QTime(7, 0));
    EXPECT_EQ(d->Arbetetill[1]->time(), QTime(15, 30));
    EXPECT_EQ(d->Arbetefran[2]->time(), QTime(8, 0)) << "unreadable: the factory hours";

    // Index 5 is Saturday, the sixth character of the day string.
    d->Arbetsdag[5]->click();
    EXPECT_TRUE(d->Verkstall->isEnabled());
    d->Arbetetill[5]->setTime(QTime(12, 0));
    d->Arbetstid->click();
    d->OK->click();
    // Switching the limit off does not drop the days and hours, and 7-15.30 is written back in the
    // full form.
    EXPECT_EQ(lagrat(QStringLiteral("arbetstid")), QStringLiteral("0"));
    EXPECT_EQ(lagrat(QStringLiteral("arbetsdagar")), QStringLiteral("0110010"));
    EXPECT_EQ(lagrat(QStringLiteral("arbetstidtis")), QStringLiteral("07:00-15:30"));
    EXPECT_EQ(lagrat(QStringLiteral("arbetstidons")), QStringLiteral("08:00-17:00"));
    EXPECT_EQ(lagrat(QStringLiteral("arbetstidlor")), QStringLiteral("08:00-12:00"));
}

TEST_F(Arbetstidssida, AterstallGivesTheFactoryHoursAndKeepsARunningPause) {
    oppna({{"arbetstid", "1"},
           {"arbetsdagar", "0000011"},
           {"arbetstidman", "10:00-11:00"},
           {"pausatill", "2026-12-14T09:00:00"}});
    // The reset asks first and does nothing on a No.
    f.meddelanden.sattNastaSvar(Svar::Ja);
    d->Aterstall->click();
    EXPECT_EQ(lagrat(QStringLiteral("arbetstid")), QStringLiteral("0"));
    EXPECT_EQ(lagrat(QStringLiteral("arbetsdagar")), QStringLiteral("1111100"));
    EXPECT_EQ(lagrat(QStringLiteral("arbetstidman")), QStringLiteral("08:00-17:00"));
    EXPECT_EQ(lagrat(QStringLiteral("pausatill")), QStringLiteral("2026-12-14T09:00:00"));
}

} // namespace
