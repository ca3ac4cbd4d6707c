// A host of the activity library for measurements: a hidden window that receives both kinds of
// notification through the program's own filter, until its standard input closes; then it stops
// the library and prints how many of each came.
#include "platform/aktivitetskalla.h"
#include "platform/riktiga.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget fonster;
    const std::uintptr_t id = fonster.winId();
    long mus = 0;
    long tangent = 0;
    auto kalla = skapaAktivitetsbibliotek();
    kalla->sattMottagare([&](int meddelande, long) { (meddelande == 1025 ? mus : tangent) += 1; });
    kalla->startaMus(id, 1025);
    kalla->startaTangentbord(id, 1026);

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
