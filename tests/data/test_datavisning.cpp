// The generated texts as the user reads them: every instruction text fits the exercise window's text
// view and every micro-pause text the micro-pause window's, with no scrolling. Every window on this
// data is grabbed into a picture (build/skarmbilder/fonster/<window>-<RASTINO_BILDNAMN or "efter">.png)
// for a look side by side, and shows its text in the one window font.
#include "breaks/Blinkfonster.h"
#include "breaks/Mikropaus.h"
#include "breaks/Ovn1.h"
#include "config/ConfigUnit.h"
#include "config/wizard.h"
#include "core/globalaparametrar.h"
#include "core/textklass.h"
#include "fonsterkit/komponent.h"
#include "info/UOnline.h"
#include "info/om_rast.h"
#include "info/splashform.h"
#include "info/tips.h"
#include "platform/rtf/rikttextvy.h"
#include "tests/support/falsk_videospelare.h"
#include "tests/support/falska_tjanster.h"
#include "tests/support/skrivare.h"

#include <QDir>
#include <QFontInfo>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Runs the real windows on the files in the data directory and measures what Qt lays out. Each
// test puts its own catalogue in the global Katalog where the windows need one, shows a window,
// lets the event loop settle and then checks scroll ranges or resolved fonts. Katalog, Parametrar
// and the working directory are shared by the whole process, so the fixture saves them before a
// test and puts them back after it.
class Datavisning : public ::testing::Test {
protected:
    // The old values are saved before the assertion: TearDown runs even when SetUp fails, and
    // would otherwise restore values that were never read.
    void SetUp() override {
        forraMapp_ = QDir::currentPath();
        forraKatalog_ = Katalog;
        forraParametrar_ = Parametrar;
        ASSERT_TRUE(QDir::setCurrent(QStringLiteral(RASTINO_DATAKATALOG)));
    }
    // The catalogue a test points Katalog at is a local of the test body and is already destroyed
    // here, so the pointer must be put back before other code follows it.
    void TearDown() override {
        Katalog = forraKatalog_;
        Parametrar = forraParametrar_;
        QDir::setCurrent(forraMapp_);
    }

    // Text taller than its view: the view can scroll.
    static bool rullar(const Rikttextvy* vy) { return vy->verticalScrollBar()->maximum() > 0; }

    // The window shown, with its queued work done, grabbed under the given name; its components are
    // in the window font, at its size unless they are among the larger ones named.
    static void ta(QWidget& w, const QString& namn, const QStringList& storre = {}) {
        QCoreApplication::processEvents();
        QTest::qWait(50);
        // QFontInfo tells which font is really used, after substitution, so both sides are
        // compared as resolved and not as requested.
        const QFontInfo kit(komponent::typsnitt());
        QList<QWidget*> delar = w.findChildren<QWidget*>();
        // findChildren goes down through all levels, hidden widgets included, but leaves out the
        // window itself.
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
        const QString mapp = QStringLiteral(RASTINO_DATAKATALOG "/../skarmbilder/fonster");
        QDir().mkpath(mapp);
        // The default applies only when the variable is unset; one set to empty gives names such
        // as "ovning-.png".
        const QString bildnamn = qEnvironmentVariable("RASTINO_BILDNAMN", QStringLiteral("efter"));
        const QString fil = QStringLiteral("%1/%2-%3.png").arg(mapp, namn, bildnamn);
        EXPECT_TRUE(w.grab().save(fil)) << fil.toStdString();
    }

    FalskaTjanster t_;

private:
    QString forraMapp_;
    TTextKlass* forraKatalog_ = nullptr;
    TParametrar forraParametrar_;
};

TEST_F(Datavisning, EveryInstructionTextFitsTheExerciseWindow) {
    TTextKlass katalog;
    Katalog = &katalog;
    const QList<TOvningspost> ovningar = katalog.Ovningslista();
    ASSERT_FALSE(ovningar.isEmpty());
    for (const TOvningspost& ovn : ovningar) {
        // Films and exercises are numbered separately: the film is found through its Ovning, but
        // Nuvarandeovning below takes the film's own Nummer. An exercise without a film ends the
        // test.
        const auto film = std::find_if(katalog.Filmlista().begin(), katalog.Filmlista().end(),
                                       [&](const TFilmpost& f) { return f.Ovning == ovn.Nummer; });
        ASSERT_NE(film, katalog.Filmlista().end()) << ovn.Nummer;
        Parametrar.Nuvarandeovning = film->Nummer;
        TOvningsform f(std::make_unique<FalskVideospelare>());
        f.show();
        // The wait keeps the event loop running, for at most five seconds, and the text is
        // measured only once the window reports that it has started. A timeout ends the test,
        // while a text that is too tall only marks a failure and the loop goes on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.startad; }, 5000)) << ovn.Nummer;
        EXPECT_FALSE(rullar(f.Hjalptext))
            << "rtf/" << ovn.Nummer << ".rtf: " << f.Hjalptext->toPlainText().toStdString();
    }
}

TEST_F(Datavisning, EveryMicroPauseTextFitsItsWindow) {
    for (int n = 1; n <= 14; ++n) {
        TMikroform f;
        f.show();
        // The path is relative to the directory set in SetUp.
        f.Mikrotext->laddaFil(QStringLiteral("Mikrotext\\%1.rtf").arg(n));
        // Pending layout work must run first, or the scroll bar could still have its range from
        // before the text was loaded.
        QCoreApplication::processEvents();
        EXPECT_FALSE(rullar(f.Mikrotext))
            << "mikrotext/" << n << ".rtf: " << f.Mikrotext->toPlainText().toStdString();
    }
}

TEST_F(Datavisning, EveryWindowShowsItsTextInTheOneWindowFont) {
    TTextKlass katalog;
    Katalog = &katalog;
    ASSERT_FALSE(katalog.Filmlista().isEmpty());
    Parametrar.Nuvarandeovning = katalog.Filmlista().first().Nummer;
    {
        TOvningsform w(std::make_unique<FalskVideospelare>());
        w.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.startad; }, 5000));
        ta(w, QStringLiteral("ovning"));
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
        for (int i = 0; i < w.PageControl1->count(); ++i) {
            // Pages count from 0 and pictures from 1, so index 0 becomes "installningar-1".
            w.PageControl1->setCurrentIndex(i);
            ta(w, QStringLiteral("installningar-%1").arg(i + 1));
        }
        w.PageControl1->setCurrentIndex(1);
        w.PageControl2->setCurrentIndex(1);
        ta(w, QStringLiteral("installningar-2b"));
    }
    {
        TUppstartwizard w;
        w.show();
        // Five pictures take four clicks. All five headings are named at every step because the
        // font check also reaches labels on pages that are not showing.
        for (int s = 1; s <= 5; ++s) {
            // The page headings are large letters.
            ta(w, QStringLiteral("wizard-%1").arg(s),
               {QStringLiteral("Label1"), QStringLiteral("Label2"), QStringLiteral("Label3"),
                QStringLiteral("Label4"), QStringLiteral("Label5")});
            if (s < 5)
                w.Button1Click();
        }
    }
    // Factories rather than finished windows: each is built on its turn and destroyed before the
    // next one.
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<QWidget>()>>> ovriga = {
        {"mikropaus", [] { return std::make_unique<TMikroform>(); }},
        {"tipsa", [] { return std::make_unique<TTipsa>(); }},
        {"online", [] { return std::make_unique<TOnline>(); }},
        {"om", [] { return std::make_unique<TOmrast>(); }},
        {"splash", [] { return std::make_unique<TSplash>(); }},
    };
    for (const auto& [namn, skapa] : ovriga) {
        const std::unique_ptr<QWidget> w = skapa();
        w->show();
        ta(*w, QString::fromLatin1(namn));
    }
}

} // namespace
