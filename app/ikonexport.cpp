// Writes the program icon as PNG files of the hicolor theme, <out>/<n>x<n>/apps/rastino.png, and the
// pause icon as <out>/<n>x<n>/status/rastino-pausad.png.
#include "fonsterkit/ikoner.h"

#include <QDir>
#include <QGuiApplication>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2)
        return 2;
    // The sizes desktops and menus look for in the hicolor theme; the scalable icon is a file of its own.
    for (int storlek : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString mapp =
            QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[1])).arg(storlek);
        if (!QDir().mkpath(mapp) ||
            !ikoner::rita(ikoner::Variant::Program, storlek).save(mapp + QStringLiteral("/rastino.png")))
            return 1;
        // The tray's picture of a pause, for trays that take a themed icon.
        const QString status =
            QStringLiteral("%1/%2x%2/status").arg(QString::fromLocal8Bit(argv[1])).arg(storlek);
        if (!QDir().mkpath(status) || !ikoner::rita(ikoner::Variant::Pausad, storlek)
                                           .save(status + QStringLiteral("/rastino-pausad.png")))
            return 1;
    }
    return 0;
}
