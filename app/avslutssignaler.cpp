/*
 * Turns end signals and the application's quit event into a call of avslut::begar. A signal
 * handler may do very little, so vidSignal just writes a byte to a socket pair, and a
 * QSocketNotifier reads it in the event loop and makes the request there. The application object
 * must exist first, as it owns both filter and notifier.
 */
#include "app/avslutssignaler.h"

#include "platform/avslut.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

class Avslutsfilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == QCoreApplication::instance() && e->type() == QEvent::Quit)
            avslut::begar();
        // The event is only observed; Qt goes on to handle it.
        return false;
    }
};

void fangaAvslutshandelse() {
    // Owned by the application, so that it goes with it at the end.
    QCoreApplication* app = QCoreApplication::instance();
    auto* filter = new Avslutsfilter(app);
    filter->setObjectName(QStringLiteral("Avslutsfilter"));
    app->installEventFilter(filter);
}

} // namespace

#ifdef Q_OS_UNIX
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_par[2] = {-1, -1};

void vidSignal(int) {
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_par[1], &c, 1);
}

} // namespace

void fangaAvslutssignaler() {
    fangaAvslutshandelse();
    // If no pair can be made, the signals keep their earlier handling.
    if (g_par[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_par) != 0)
        return;
    auto* notis = new QSocketNotifier(g_par[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notis, &QSocketNotifier::activated, [] {
        char c;
        [[maybe_unused]] const ssize_t n = ::read(g_par[0], &c, 1);
        avslut::begar();
    });
    // Installed last, so that the first signal finds an open socket to write to.
    struct sigaction sa {};
    sa.sa_handler = vidSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(s, &sa, nullptr);
}

#else

void fangaAvslutssignaler() {
    fangaAvslutshandelse();
}

#endif
