// Every window as the user sees it, on the generated data: each one is grabbed into a picture
// (build/skarmbilder/fonster/<window>-<RASTINO_BILDNAMN or "efter">.png) for a look side by side, and
// every component of it shows its text in the one window font.
#include "breaks/Blinkfonster.h"
#include "breaks/Mikropaus.h"
#include "breaks/Ovn1.h"
#include "catalogue/textklass.h"
#include "config/ConfigUnit.h"
#include "config/wizard.h"
#include "info/UOnline.h"
#include "info/komponent.h"
#include "info/om_rast.h"
#include "info/splashform.h"
#include "info/tips.h"
#include "settings/globalaparametrar.h"
#include "tests/support/falsk_videospelare.h"
#include "tests/support/falska_tjanster.h"
#include "tests/support/skrivare.h"

#include <QDir>
#include <QFontInfo>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// The fixture points process-wide state at the generated data: the working directory, Katalog and
// Parametrar. It keeps the earlier values and puts them back after the test, so that later tests
// in the same process do not inherit them.
class Fonsterbilder : public ::testing::Test {
protected:
    void SetUp() override {
        // The old values are saved before the first assertion, because TearDown runs even when
        // SetUp fails and would otherwise restore empty ones.
        forraMapp_ = QDir::currentPath();
        forraKatalog_ = Katalog;
        forraParametrar_ = Parametrar;
        ASSERT_TRUE(QDir::setCurrent(QStringLiteral(RASTINO_DATAKATALOG)));
        katalog_ = std::make_unique<TTextKlass>();
        Katalog = katalog_.get();
        ASSERT_FALSE(katalog_->Filmlista().isEmpty());
        // first() needs a list that is not empty, which the assertion above has made sure of.
        Parametrar.Nuvarandeovning = katalog_->Filmlista().first().Nummer;
        QDir().mkpath(QStringLiteral(RASTINO_SKARMBILDER));
    }
    void TearDown() override {
        // The global lets go of the catalogue while katalog_ still owns it; the member is
        // destroyed after TearDown, so no dangling pointer is left behind.
        Katalog = forraKatalog_;
        Parametrar = forraParametrar_;
        QDir::setCurrent(forraMapp_);
    }

    // The window shown, with its queued work done, grabbed under the given name; its components are
    // in the window font, at its size unless they are among the larger ones named.
    static void ta(QWidget& w, const QString& namn, const QStringList& storre = {}) {
        QCoreApplication::processEvents();
        QTest::qWait(50);
        // QFontInfo gives the font actually used after matching, not the one asked for, so both
        // sides of the comparisons below are resolved the same way.
        const QFontInfo kit(komponent::typsnitt());
        // The search goes through the whole widget tree, hidden pages included; the window itself
        // is not among its own children and is therefore put in front.
        QList<QWidget*> delar = w.findChildren<QWidget*>();
        delar.prepend(&w);
        for (const QWidget* del : delar) {
            const QFontInfo info(del->font());
            const std::string vem = (namn + QLatin1Char('/') + del->objectName() + QLatin1Char(' ') +
                                     QString::fromLatin1(del->metaObject()->className()))
                                        .toStdString();
            EXPECT_EQ(info.family(), kit.family()) << vem;
            if (storre.contains(del->objectName()))
                EXPECT_GT(info.pixelSize(), kit.pixelSize()) << vem;
            else
                EXPECT_EQ(info.pixelSize(), kit.pixelSize()) << vem;
        }
        // The fallback applies when the variable is unset: the name tipsa then gives
        // tipsa-efter.png.
        const QString bildnamn = qEnvironmentVariable("RASTINO_BILDNAMN", QStringLiteral("efter"));
        const QString fil = QStringLiteral(RASTINO_SKARMBILDER "/%1-%2.png").arg(namn, bildnamn);
        EXPECT_TRUE(w.grab().save(fil)) << fil.toStdString();
    }

    FalskaTjanster f;
    std::unique_ptr<TTextKlass> katalog_;

private:
    QString forraMapp_;
    TTextKlass* forraKatalog_ = nullptr;
    TParametrar forraParametrar_;
};

TEST_F(Fonsterbilder, EveryWindowShowsItsTextInTheOneWindowFont) {
    {
        TOvningsform w(std::make_unique<FalskVideospelare>());
        w.show();
        // Nothing is grabbed until startad is set; after 5000 ms without it the test stops here.
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.startad; }, 5000));
        ta(w, QStringLiteral("ovning"));
    }
    {
        TMikroform w;
        w.show();
        ta(w, QStringLiteral("mikropaus"));
    }
    {
        TBlinkform w;
        w.forbered(false);
        w.show();
        w.Image1->setPixmap(w.ImageList1.at(1));
        ta(w, QStringLiteral("forvarning"));
    }
    {
        TConfigform w;
        w.show();
        // Each picture shows the page in front, numbered from 1, while the font check covers the
        // components of all the pages every time.
        for (int i = 0; i < w.PageControl1->count(); ++i) {
            w.PageControl1->setCurrentIndex(i);
            ta(w, QStringLiteral("installningar-%1").arg(i + 1));
        }
        // Index 1 was grabbed above as installningar-2; with the inner PageControl2 on its second
        // page it becomes 2b.
        w.PageControl1->setCurrentIndex(1);
        w.PageControl2->setCurrentIndex(1);
        ta(w, QStringLiteral("installningar-2b"));
    }
    {
        TUppstartwizard w;
        w.show();
        for (int s = 1; s <= 5; ++s) {
            // The page headings are large letters.
            ta(w, QStringLiteral("wizard-%1").arg(s),
               {QStringLiteral("Label1"), QStringLiteral("Label2"), QStringLiteral("Label3"),
                QStringLiteral("Label4"), QStringLiteral("Label5")});
            // Five pictures need four steps forward, so the button method is not called after the
            // fifth.
            if (s < 5)
                w.Button1Click();
        }
    }
    {
        TTipsa w;
        w.show();
        ta(w, QStringLiteral("tipsa"));
    }
    {
        TOnline w;
        w.show();
        ta(w, QStringLiteral("online"));
    }
    {
        TOmrast w;
        w.show();
        ta(w, QStringLiteral("om"));
    }
    {
        TSplash w;
        w.show();
        ta(w, QStringLiteral("splash"));
    }
}

} // namespace
