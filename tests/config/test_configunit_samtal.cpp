/*
 * Follows the setting stored as "vantasamtal" through its check box in the settings dialog. One
 * test opens the dialog for each starting state, checks where the box stands and what it shows,
 * then clicks it and reads back what OK stored. The other shows that a confirmed reset and the
 * wizard's base values both turn the setting on.
 */
#include "config/wizard.h"
#include "tests/config/test_configunit_miljo.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {

class Samtalsval : public Dialogmiljo {};

TEST_F(Samtalsval, CheckBoxUnderTheFullscreenOneShowsAndStoresTheSetting) {
    // Absent counts as on.
    for (const char* lagrad : {"", "0", "1"}) {
        SCOPED_TRACE(lagrad);
        oppna(*lagrad ? QMap<QString, QString>{{"vantasamtal", lagrad}} : QMap<QString, QString>{});
        QCheckBox* v = d->VantaSamtal;
        EXPECT_EQ(v->text(), QStringLiteral("Vänta med pauser under samtal och skärmdelning"));
        EXPECT_EQ(v->parentWidget(), d->VantaHelskarm->parentWidget());
        EXPECT_GE(v->y(), d->VantaHelskarm->geometry().bottom());
        EXPECT_LE(v->geometry().bottom(), v->parentWidget()->height());
        // The restore below the group is not covered.
        EXPECT_LT(v->parentWidget()->geometry().bottom(), d->Label13->y());
        // Only a stored "0" shows the box unchecked, so the click below stores "1" from there and
        // "0" from the other states.
        EXPECT_EQ(v->isChecked(), *lagrad != '0');
        v->click();
        EXPECT_TRUE(d->Verkstall->isEnabled());
        d->OK->click();
        EXPECT_EQ(lagrat(QStringLiteral("vantasamtal")), *lagrad == '0' ? "1" : "0");
    }
}

TEST_F(Samtalsval, FactoryValueFromAterstallAndTheWizard) {
    oppna({{"vantasamtal", "0"}});
    // The answer has to be queued before the click, because the reset asks its question during it.
    f.meddelanden.sattNastaSvar(Svar::Ja);
    d->Aterstall->click();
    EXPECT_EQ(lagrat(QStringLiteral("vantasamtal")), QStringLiteral("1"));

    TParametrar p;
    p.vantasamtal = false;
    wizardregler::grundvarden(p);
    EXPECT_TRUE(p.vantasamtal);
}

} // namespace
