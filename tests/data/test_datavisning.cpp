// The generated texts as the user reads them: every instruction text fits the exercise window's text
// view and every micro-pause text the micro-pause window's, with no scrolling.
#include "breaks/Mikropaus.h"
#include "breaks/Ovn1.h"
#include "catalogue/textklass.h"
#include "platform/rtf/rikttextvy.h"
#include "settings/globalaparametrar.h"
#include "tests/support/falsk_videospelare.h"
#include "tests/support/falska_tjanster.h"

#include <QDir>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class Datavisning : public ::testing::Test {
protected:
    void SetUp() override {
        forraMapp_ = QDir::currentPath();
        forraKatalog_ = Katalog;
        forraParametrar_ = Parametrar;
        ASSERT_TRUE(QDir::setCurrent(QStringLiteral(RASTINO_DATAKATALOG)));
    }
    void TearDown() override {
        Katalog = forraKatalog_;
        Parametrar = forraParametrar_;
        QDir::setCurrent(forraMapp_);
    }

    // Text taller than its view: the view can scroll.
    static bool rullar(const Rikttextvy* vy) { return vy->verticalScrollBar()->maximum() > 0; }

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
        const auto film = std::find_if(katalog.Filmlista().begin(), katalog.Filmlista().end(),
                                       [&](const TFilmpost& f) { return f.Ovning == ovn.Nummer; });
        ASSERT_NE(film, katalog.Filmlista().end()) << ovn.Nummer;
        Parametrar.Nuvarandeovning = film->Nummer;
        TOvningsform f(std::make_unique<FalskVideospelare>());
        f.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.startad; }, 5000)) << ovn.Nummer;
        EXPECT_FALSE(rullar(f.Hjalptext))
            << "rtf/" << ovn.Nummer << ".rtf: " << f.Hjalptext->toPlainText().toStdString();
    }
}

TEST_F(Datavisning, EveryMicroPauseTextFitsItsWindow) {
    for (int n = 1; n <= 14; ++n) {
        TMikroform f;
        f.show();
        f.Mikrotext->laddaFil(QStringLiteral("Mikrotext\\%1.rtf").arg(n));
        QCoreApplication::processEvents();
        EXPECT_FALSE(rullar(f.Mikrotext))
            << "mikrotext/" << n << ".rtf: " << f.Mikrotext->toPlainText().toStdString();
    }
}

} // namespace
