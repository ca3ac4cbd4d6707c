#include "platform/textstorlek/textstorlek.h"

#include "core/textskala.h"

#include <QApplication>
#include <QFont>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/private/qhighdpiscaling_p.h>
#include <QtGui/qpa/qplatformtheme.h>

namespace textstorlek {

double anpassa() {
    return anpassa(QGuiApplicationPrivate::platformTheme(), qEnvironmentVariable("XDG_CURRENT_DESKTOP"));
}

double anpassa(const QPlatformTheme* tema, QStringView skrivbord) {
    const QFont* system = tema ? tema->font(QPlatformTheme::SystemFont) : nullptr;
    if (!system)
        return 1;
    const double f = textskala::faktor(system->pointSizeF(), textskala::standardpunkter(skrivbord));
    if (f == 1)
        return 1;
    QHighDpiScaling::setGlobalFactor(f);
    // The tray menu and the message boxes are drawn in the desktop's font already: scaled as well, their
    // text would grow twice.
    const auto mindre = [f](QFont font) {
        font.setPointSizeF(font.pointSizeF() / f);
        return font;
    };
    QApplication::setFont(mindre(*system));
    if (const QFont* meny = tema->font(QPlatformTheme::MenuFont))
        QApplication::setFont(mindre(*meny), "QMenu");
    return f;
}

} // namespace textstorlek
