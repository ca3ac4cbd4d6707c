#include "platform/plattformsval.h"

#include <QtGlobal>

#include <cstring>

Startlage Startlage::franMiljon(int argc, const char* const* argv) {
    Startlage lage;
    lage.waylandDisplay = qgetenv("WAYLAND_DISPLAY");
    lage.sessionstyp = qgetenv("XDG_SESSION_TYPE");
    lage.display = qgetenv("DISPLAY");
    lage.qpaPlattform = qgetenv("QT_QPA_PLATFORM");
    // Qt takes the option with one dash or two, and only with a value after it.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            lage.plattformArgument = true;
    }
    return lage;
}

QByteArray valjFonsterplattform(const Startlage& lage) {
    if (!lage.qpaPlattform.isEmpty() || lage.plattformArgument)
        return {};
    if (!lage.waylandsession() || lage.display.isEmpty())
        return {};
    return QByteArrayLiteral("xcb");
}
