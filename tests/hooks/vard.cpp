// A host of the activity library for measurements: a hidden window that receives both kinds of
// notification through the program's own filter, until its standard input closes; then it stops
// the library and prints how many of each came. With --utan-bibliotek the library is not started:
// the same process as a baseline.
#include "core/aktivitetskalla.h"
#include "platform/riktiga.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool utan = argc > 1 && std::strcmp(argv[1], "--utan-bibliotek") == 0;
    QWidget fonster;
    const std::uintptr_t id = fonster.winId();
    long mus = 0;
    long tangent = 0;
    auto kalla = skapaAktivitetsbibliotek();
    kalla->sattMottagare([&](int meddelande, long, qint64) { (meddelande == 1025 ? mus : tangent) += 1; });
    if (!utan) {
        kalla->startaMus(id, 1025);
        kalla->startaTangentbord(id, 1026);
    }

    QSocketNotifier indata(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&indata, &QSocketNotifier::activated, [&] {
        char buffert[256];
        if (::read(STDIN_FILENO, buffert, sizeof buffert) <= 0)
            app.quit();
    });
    std::printf("klar\n");
    std::fflush(stdout);
    const int svar = app.exec();
    kalla->stoppaMus();
    kalla->stoppaTangentbord();
    std::printf("mus=%ld tangent=%ld\n", mus, tangent);
    return svar;
}
