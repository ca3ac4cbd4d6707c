#include "core/aktivitetskalla.h"
#include "platform/riktiga.h"

#include <QByteArray>
#include <gtest/gtest.h>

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
