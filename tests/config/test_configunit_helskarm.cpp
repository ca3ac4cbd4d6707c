/*
 * Follows one setting, `vantahelskarm`, through the places that can change it: the check box with
 * OK, the factory reset and the wizard's defaults. The dialog tests go through the stored
 * settings, while the wizard rule is called directly on a `TParametrar`. On is the factory value
 * in each of them.
 */
#include "config/wizard.h"
#include "tests/config/test_configunit_miljo.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

namespace {

class Helskarmsval : public Dialogmiljo {};

TEST_F(Helskarmsval, CheckBoxUnderTheSplashShowsAndStoresTheSetting) {
    // Absent counts as on.
    for (const char* lagrad : {"", "0", "1"}) {
        SCOPED_TRACE(lagrad);
        // The first character decides: an empty string leaves the setting out of the map
        // altogether.
        oppna(*lagrad ? QMap<QString, QString>{{"vantahelskarm", lagrad}} : QMap<QString, QString>{});
        QCheckBox* v = d->VantaHelskarm;
        EXPECT_EQ(v->text(), QStringLiteral("Vänta med pauser när ett program visas i helskärm"));
        EXPECT_EQ(v->parentWidget(), d->VisaSplash->parentWidget());
        EXPECT_GT(v->y(), d->VisaSplash->y());
        EXPECT_LE(v->geometry().bottom(), v->parentWidget()->height());
        EXPECT_EQ(v->isChecked(), *lagrad != '0');
        v->click();
        EXPECT_TRUE(d->Verkstall->isEnabled());
        d->OK->click();
        EXPECT_EQ(lagrat(QStringLiteral("vantahelskarm")), *lagrad == '0' ? "1" : "0");
    }
}

TEST_F(Helskarmsval, FactoryValueFromAterstallAndTheWizard) {
    oppna({{"vantahelskarm", "0"}});
    f.meddelanden.sattNastaSvar(Svar::Ja);
    d->Aterstall->click();
    EXPECT_EQ(lagrat(QStringLiteral("vantahelskarm")), QStringLiteral("1"));

    TParametrar p;
    // Set to off first, so that the true below can only come from `grundvarden`.
    p.vantahelskarm = false;
    wizardregler::grundvarden(p);
    EXPECT_TRUE(p.vantahelskarm);
}

} // namespace
