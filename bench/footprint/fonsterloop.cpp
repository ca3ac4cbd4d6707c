// Opens and closes the real exercise and micro-pause windows many times in the real program's setting
// (real desktop seams, real window factory, the generated data directory as working directory) and
// prints the resident memory before and after, so that growth across openings shows.
#include "app/Main1.h"
#include "app/fonster.h"
#include "core/globalaparametrar.h"
#include "core/tjanster.h"
#include "platform/riktiga.h"
#include "platform/video/videospelare.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTimer>
#include <cstdio>

namespace {

long rss_kb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& rad : f.readAll().split('\n'))
        if (rad.startsWith("VmRSS:"))
            return rad.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// Closes the modal window on top once it has been shown for a moment, as a user pressing Escape.
void stangSnart(int ms) {
    QTimer::singleShot(ms, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            static_cast<QDialog*>(w)->done(QDialog::Rejected);
    });
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Rastino"));
    sattVideomodulensPlats(QStringLiteral(RASTINO_VIDEOMODUL_BYGG));
    QApplication::setQuitOnLastWindowClosed(false);
    const int varv = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 50;

    RiktigaTjanster riktiga;
    RiktigFonsterfabrik fonster;
    tjanster().fonster = &fonster;
    TMainform mainform;
    mainform.FormCreate();
    Parametrar.antalpergang = 1;

    const auto omgang = [&](const char* namn, auto&& oppna) {
        // The first openings fill caches (fonts, decoders); growth is measured after them.
        for (int i = 0; i < 3; ++i) {
            stangSnart(300);
            oppna();
        }
        const long fore = rss_kb();
        for (int i = 0; i < varv; ++i) {
            stangSnart(300);
            oppna();
        }
        const long efter = rss_kb();
        std::printf("%s: %d openings, resident %ld kB before, %ld kB after (%+ld kB)\n", namn, varv, fore,
                    efter, efter - fore);
    };
    omgang("exercise windows", [&] { mainform.OvanuClick(); });
    omgang("micro-pause windows", [&] { mainform.MikropausNu1Click(); });
    mainform.FormDestroy();
    return 0;
}
