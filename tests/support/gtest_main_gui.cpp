/*
 * Runs the tests inside one QApplication, offscreen unless the environment names another platform.
 */
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Has to come before QApplication, which loads its platform plugin while being built.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // The offscreen platform cannot raise windows and says so at every paint.
    static QtMessageHandler forra =
        qInstallMessageHandler([](QtMsgType typ, const QMessageLogContext& sammanhang, const QString& text) {
            // Everything else goes on to the handler that was installed before; forra is static so
            // that this captureless lambda can reach it.
            if (!text.contains(QLatin1String("does not support raise()")))
                forra(typ, sammanhang, text);
        });
    app.setApplicationName(QStringLiteral("Rastino"));
    // A test that closes its last window must not end the application for the tests after it.
    app.setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
