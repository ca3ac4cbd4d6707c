#include "app/Main1.h"
#include "app/avslutssignaler.h"
#include "app/fjarrstyrning.h"
#include "app/fonster.h"
#include "app/kommandorad.h"
#include "core/instanslas.h"
#include "core/tjanster.h"
#include "fonsterkit/tillganglighet.h"
#include "platform/avslut.h"
#include "platform/felrapport.h"
#include "platform/historik/historiklager_sqlite.h"
#include "platform/meddelanden.h"
#include "platform/plattformsval.h"
#include "platform/riktiga.h"
#include "platform/textstorlek/textstorlek.h"

#include <QApplication>
#include <QDBusConnection>
#include <QTimer>

#include <cstdio>

namespace {

// The last net of the top-level error report: an error that escapes an event handler ends that
// handler only, is shown with its text, and the program runs on.
class Rastapplikation : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* mottagare, QEvent* e) override {
        try {
            return QApplication::notify(mottagare, e);
        } catch (...) {
            felrapport::visaFangat();
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv) {
    // A verb talks to the program that runs and starts nothing: no lock, no window system, no data.
    QStringList argument;
    for (int i = 1; i < argc; ++i)
        argument << QString::fromLocal8Bit(argv[i]);
    const kommandorad::Kommando kommando = kommandorad::tolka(argument);
    if (kommando.verb != kommandorad::Verb::Starta || !kommando.fel.isEmpty()) {
        const QCoreApplication app(argc, argv);
        return kommandorad::kor(kommando, QDBusConnection::sessionBus());
    }

    // A second instance ends at once, silently. Where no lock can be made at all, a break reminder
    // that runs unguarded serves the user better than one that never starts.
    Instanslas las;
    switch (las.ta(QStringLiteral("Rastino_1"))) {
    case Instanslas::Utfall::Tagen:
        break;
    case Instanslas::Utfall::Upptagen:
        return 0;
    case Instanslas::Utfall::Otillganglig:
        std::fputs("Rastino: låsfilen kan inte skapas; en andra instans upptäcks inte\n", stderr);
        break;
    }

    // The windows go through Xwayland where it is there; the choice is ours alone, so programs we
    // start (the browser for a link) pick their own platform again.
    const QByteArray plattform = valjFonsterplattform(Startlage::franMiljon(argc, argv));
    if (!plattform.isEmpty())
        qputenv("QT_QPA_PLATFORM", plattform);
    // Before the application object: its own interface for a screen reader comes from there.
    tillganglighet::installera();
    Rastapplikation app(argc, argv);
    if (!plattform.isEmpty())
        qunsetenv("QT_QPA_PLATFORM");
    // The desktop's font size, before any window is made.
    textstorlek::anpassa();
    QApplication::setApplicationName(QStringLiteral("Rastino"));
    // The name of the desktop entry: a Wayland compositor takes the icon and entry from it, also for
    // a program started from its build tree.
    QGuiApplication::setDesktopFileName(QStringLiteral("rastino"));
    QApplication::setQuitOnLastWindowClosed(false);

    RiktigaTjanster riktiga;
    // The history opens after the lock: a second start never touches it. Its notice waits for the
    // event loop, so that the start-up goes on.
    const std::unique_ptr<historik::Historiklager> historik = skapaSqlitelager(
        historikfil(), [](const QString& t) { QTimer::singleShot(0, [t] { ruta::upplysning(t); }); });
    tjanster().historik = historik.get();
    RiktigFonsterfabrik fonster;
    tjanster().fonster = &fonster;
    fangaAvslutssignaler();

    TMainform mainform;
    QApplication::setWindowIcon(mainform.windowIcon());
    felrapport::skyddat([&] { mainform.FormCreate(); });
    // Exported once the start-up has run, so that a script never meets a half-started program.
    Fjarrstyrning fjarr(mainform);
    if (!avslut::begart())
        fjarr.exportera(QDBusConnection::sessionBus());
    const int kod = QApplication::exec();
    mainform.FormDestroy();
    return kod != 0 ? kod : avslut::slutkod();
}
