// The yardstick of the footprint bench: a bare Qt 6 program with an icon and a menu in the tray and
// nothing else, built the same way as the program.
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QPixmap bild(16, 16);
    bild.fill(Qt::transparent);
    {
        QPainter p(&bild);
        p.setBrush(Qt::yellow);
        p.drawEllipse(1, 1, 14, 14);
    }
    QMenu meny;
    meny.addAction(QStringLiteral("Avsluta"), &app, &QApplication::quit);
    QSystemTrayIcon ikon{QIcon(bild)};
    ikon.setContextMenu(&meny);
    ikon.setToolTip(QStringLiteral("Naken"));
    ikon.show();
    return app.exec();
}
