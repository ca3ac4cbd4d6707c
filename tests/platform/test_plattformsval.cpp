/*
 * Checks when valjFonsterplattform answers "xcb" and when its answer is empty. The first test
 * builds its start states by hand; the second lets Startlage::franMiljon read an argument list and
 * looks at the flag alone. The two meet in that flag, since setting it empties the answer.
 */
#include "platform/plattformsval.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Fall {
    const char* namn;
    Startlage lage;
    const char* vald;
};

// The values go in by position, so two swapped texts would still compile and quietly test another
// case.
Startlage lage(const char* wayland, const char* sessionstyp, const char* display, const char* qpa = "",
               bool argument = false) {
    return {wayland, sessionstyp, display, qpa, argument};
}

} // namespace

TEST(Plattformsval, XwaylandIsChosenOnlyInAWaylandSessionWithAnXDisplayAndNoChoiceOfTheUser) {
    // An X display is needed together with one Wayland sign, the socket or the session type; the
    // socket counts even against "x11".
    const std::vector<Fall> fall = {
        {"wayland socket and X display", lage("wayland-0", "", ":0"), "xcb"},
        {"wayland session type and X display", lage("", "wayland", ":1"), "xcb"},
        {"both wayland signs", lage("wayland-1", "wayland", ":0"), "xcb"},
        {"socket in an X11 session", lage("wayland-0", "x11", ":0"), "xcb"},
        {"no Xwayland", lage("wayland-0", "wayland", ""), ""},
        {"plain X11", lage("", "x11", ":0"), ""},
        {"X display, no session type", lage("", "", ":0"), ""},
        {"tty session", lage("", "tty", ":0"), ""},
        {"user chose wayland", lage("wayland-0", "wayland", ":0", "wayland"), ""},
        {"user chose offscreen", lage("wayland-0", "wayland", ":0", "offscreen"), ""},
        {"user chose on the command line", lage("wayland-0", "wayland", ":0", "", true), ""},
    };
    for (const Fall& f : fall)
        EXPECT_EQ(valjFonsterplattform(f.lage), QByteArray(f.vald)) << f.namn;
}

TEST(Plattformsval, ThePlatformOptionCountsWithOneOrTwoDashesAndOnlyWithAValue) {
    struct Rad {
        std::vector<const char*> argv;
        bool valt;
    };
    // A mere prefix match would take "-platformtheme" for the option.
    const std::vector<Rad> rader = {
        {{"rastino"}, false},
        {{"rastino", "-platform", "wayland"}, true},
        {{"rastino", "--platform", "wayland"}, true},
        {{"rastino", "-platform"}, false},
        {{"rastino", "-platformtheme", "gtk3"}, false},
        {{"rastino", "wayland", "-platform"}, false},
    };
    for (const Rad& r : rader) {
        // The vector has no null pointer after its last argument, so the count alone bounds the
        // reading.
        const Startlage l = Startlage::franMiljon(int(r.argv.size()), r.argv.data());
        EXPECT_EQ(l.plattformArgument, r.valt) << r.argv.back();
    }
}
