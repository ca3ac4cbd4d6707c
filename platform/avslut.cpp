#include "platform/avslut.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <vector>

namespace avslut {
namespace {

bool g_begart = false;
int g_kod = 0;
std::vector<std::pair<void*, std::function<void()>>> g_oppna;

} // namespace

void begar(int kod) {
    if (g_kod == 0)
        g_kod = kod;
    if (g_begart)
        return;
    g_begart = true;
    // Innermost first: each nested loop returns to the one below it.
    auto oppna = g_oppna;
    for (auto it = oppna.rbegin(); it != oppna.rend(); ++it)
        it->second();
    // Queued, so that a request made before the message loop runs is not lost.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

bool begart() {
    return g_begart;
}

int slutkod() {
    return g_kod;
}

void registrera(void* nyckel, std::function<void()> stang) {
    g_oppna.emplace_back(nyckel, std::move(stang));
}

void avregistrera(void* nyckel) {
    std::erase_if(g_oppna, [nyckel](const auto& p) { return p.first == nyckel; });
}

void aterstall() {
    g_begart = false;
    g_kod = 0;
    g_oppna.clear();
}

} // namespace avslut
