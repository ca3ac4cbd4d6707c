#pragma once

#include <QByteArray>

// What the start of the program knows before Qt chooses the windows' platform.
struct Startlage {
    QByteArray waylandDisplay;      // WAYLAND_DISPLAY
    QByteArray sessionstyp;         // XDG_SESSION_TYPE
    QByteArray display;             // DISPLAY
    QByteArray qpaPlattform;        // QT_QPA_PLATFORM
    bool plattformArgument = false; // -platform <name> on the command line

    static Startlage franMiljon(int argc, const char* const* argv);
    // A compositor's socket or the login's word for it.
    bool waylandsession() const { return !waylandDisplay.isEmpty() || sessionstyp == "wayland"; }
};

// The platform the program picks for its windows, empty where Qt's own choice stands. In a Wayland
// session with Xwayland the windows go through X11: only there can a program place and focus its own
// windows. A platform the user chose is never overridden.
QByteArray valjFonsterplattform(const Startlage& lage);
