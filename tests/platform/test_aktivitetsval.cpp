#include "core/aktivitetskalla.h"
#include "platform/aktivitetskallor.h"
#include "platform/riktiga.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <vector>

// On the offscreen platform (which answers as an X11 application without a connection) and with no
// Wayland compositor and no session bus, the program finds no source and runs on without one.
TEST(Aktivitetsval, WithoutXWaylandOrBusThereIsNoSourceAndNoCrash) {
    qputenv("WAYLAND_DISPLAY", "rastino-ingen-sadan");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/rastino-buss");
    EXPECT_EQ(skapaAktivitetsbibliotek(), nullptr);
    const auto kalla = skapaAktivitetskalla();
    ASSERT_NE(kalla, nullptr);
    EXPECT_EQ(kalla->sort(), Aktivitetssort::Ingen);
    EXPECT_FALSE(kalla->tomgangMs().has_value());
    kalla->startaMus(0, 1025);
    kalla->startaTangentbord(0, 1026);
    kalla->stoppaMus();
    kalla->stoppaTangentbord();
}

namespace {

std::optional<Kalltyp> forstaErbjudna(bool waylandsession, std::set<Kalltyp> erbjudna) {
    for (Kalltyp typ : kallordning(waylandsession)) {
        if (erbjudna.count(typ))
            return typ;
    }
    return std::nullopt;
}

} // namespace

// What each desktop offers, and the source taken from it. Under Xwayland the library always has its X
// connection, but sees nothing of the input to Wayland windows.
TEST(Aktivitetsval, InAWaylandSessionTheCompositorIsReadAndNeverTheLibrary) {
    using enum Kalltyp;
    struct Fall {
        const char* skrivbord;
        bool wayland;
        std::set<Kalltyp> erbjudna;
        std::optional<Kalltyp> vald;
    };
    const std::vector<Fall> fall = {
        {"X11 with a screen saver service", false, {Bibliotek, Skarmslackare}, Bibliotek},
        {"offscreen, no X connection", false, {Mutter, Skarmslackare}, Mutter},
        {"KDE Wayland", true, {Bibliotek, IdleNotify, KdeIdle, Skarmslackare}, IdleNotify},
        {"sway 1.7 through Xwayland", true, {Bibliotek, KdeIdle}, KdeIdle},
        {"GNOME Wayland", true, {Bibliotek, Mutter, Skarmslackare}, Mutter},
        {"a desktop with only the screen saver", true, {Bibliotek, Skarmslackare}, Skarmslackare},
        {"Weston with Xwayland", true, {Bibliotek}, std::nullopt},
    };
    for (const Fall& f : fall)
        EXPECT_EQ(forstaErbjudna(f.wayland, f.erbjudna), f.vald) << f.skrivbord;
}
