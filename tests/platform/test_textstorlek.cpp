#include "platform/textstorlek/textstorlek.h"
#include "tests/support/falskt_tema.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QWidget>
#include <QtGui/private/qhighdpiscaling_p.h>
#include <gtest/gtest.h>
#include <optional>

namespace {

QFont punkter(double p) {
    QFont f(QStringLiteral("Noto Sans"));
    f.setPointSizeF(p);
    return f;
}

// Each case starts from Qt's own scale and fonts and leaves them so.
class Textstorlek : public ::testing::Test {
protected:
    void TearDown() override {
        QHighDpiScaling::setGlobalFactor(1);
        QApplication::setFont(appfont_);
        QApplication::setFont(menyfont_, "QMenu");
    }
    const QFont appfont_ = QApplication::font();
    const QFont menyfont_ = QApplication::font("QMenu");
};

// A desktop font above the default scales the windows made after it; the menu's text keeps the size
// the desktop gives it.
TEST_F(Textstorlek, ALargerDesktopFontScalesTheWindowsAndNotTheMenuText) {
    FalsktTema tema;
    tema.system = punkter(16);
    tema.meny = punkter(14);
    ASSERT_DOUBLE_EQ(textstorlek::anpassa(&tema, u"KDE"), 1.6);
    QWidget w;
    w.setFixedSize(321, 401);
    w.show();
    EXPECT_NEAR(w.devicePixelRatioF(), 1.6, 1e-4);
    EXPECT_EQ(w.size(), QSize(321, 401));
    EXPECT_DOUBLE_EQ(QApplication::font().pointSizeF(), 10);
    QMenu meny;
    meny.ensurePolished();
    EXPECT_DOUBLE_EQ(meny.font().pointSizeF() * 1.6, 14);
}

// At the default size, below it or without a font from the theme, nothing changes.
TEST_F(Textstorlek, ADefaultOrMissingFontChangesNothing) {
    const struct {
        const char* fall;
        const char16_t* skrivbord;
        std::optional<QFont> system;
    } fall[] = {
        {"KDE at its default", u"KDE", punkter(10)}, {"GNOME's default", u"ubuntu:GNOME", punkter(11)},
        {"a smaller font", u"XFCE", punkter(8)},     {"Qt's generic theme", u"", punkter(9)},
        {"no font", u"KDE", std::nullopt},
    };
    for (const auto& c : fall) {
        FalsktTema tema;
        tema.system = c.system;
        EXPECT_EQ(textstorlek::anpassa(&tema, c.skrivbord), 1) << c.fall;
        EXPECT_DOUBLE_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 1) << c.fall;
        EXPECT_EQ(QApplication::font(), appfont_) << c.fall;
    }
    EXPECT_EQ(textstorlek::anpassa(nullptr, u"KDE"), 1);
}

} // namespace
