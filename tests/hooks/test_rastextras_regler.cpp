#include "hooks/rastextras.h"
#include "hooks/rastextras_regler.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

struct Strypfall {
    const char* namn;
    std::vector<uint64_t> tider;   // when the inputs come, in ms
    std::vector<int> slappsIgenom; // 1 for each input that is sent
};

void PrintTo(const Strypfall& f, std::ostream* ut) {
    *ut << f.namn;
}

class Strypning : public ::testing::TestWithParam<Strypfall> {};

TEST_P(Strypning, AtMostOnePerQuarterSecond) {
    const Strypfall& f = GetParam();
    rx_strypning s;
    rx_nollstall(&s);
    std::vector<int> fick;
    for (uint64_t t : f.tider)
        fick.push_back(rx_slapp_igenom(&s, t));
    EXPECT_EQ(fick, f.slappsIgenom);
}

INSTANTIATE_TEST_SUITE_P(
    Tabell, Strypning,
    ::testing::Values(
        Strypfall{"forstaGarAlltidIgenom", {0}, {1}}, Strypfall{"forstaAvEnSenTid", {5'000'000'000}, {1}},
        Strypfall{"inomKvartenSvaljs", {1000, 1001, 1100, 1249}, {1, 0, 0, 0}},
        Strypfall{"exaktKvartenGarIgenom", {1000, 1250, 1499, 1500}, {1, 1, 0, 1}},
        // Swallowed inputs do not push the window on: a steady 100 ms stream passes
        // every third one.
        Strypfall{"jamnStromVar100ms", {0, 100, 200, 300, 400, 500, 600, 700}, {1, 0, 0, 1, 0, 0, 1, 0}},
        Strypfall{"tvaSamtidiga", {700, 700}, {1, 0}},
        // A clock that went back lets the next one through instead of blocking.
        Strypfall{"klockanGickBakat", {10'000, 9'000, 9'100, 9'250}, {1, 1, 0, 1}}),
    [](const auto& info) { return std::string(info.param.namn); });

TEST(Strypning, AResetLetsTheNextThroughAtOnce) {
    rx_strypning s;
    rx_nollstall(&s);
    ASSERT_EQ(rx_slapp_igenom(&s, 1000), 1);
    ASSERT_EQ(rx_slapp_igenom(&s, 1010), 0);
    rx_nollstall(&s);
    EXPECT_EQ(rx_slapp_igenom(&s, 1020), 1);
}

struct Tolkfall {
    unsigned in;
    rx_slag slag;
    long parameter;
};

void forvanta(const rx_notis& n, const Tolkfall& f) {
    EXPECT_EQ(n.slag, f.slag) << "indata " << f.in;
    if (n.slag != RX_INGET) {
        EXPECT_EQ(n.parameter, f.parameter) << "indata " << f.in;
    }
}

TEST(Tolkning, XInputRawEvents) {
    // Key and button presses count (a wheel turn is a button press); releases and moves do not.
    const Tolkfall fall[] = {
        {RX_XI_RAW_KEY_PRESS, RX_TANGENT, 0},
        {RX_XI_RAW_BUTTON_PRESS, RX_MUS, RASTEXTRAS_MUS_KNAPP},
        {RX_XI_RAW_KEY_RELEASE, RX_INGET, 0},
        {RX_XI_RAW_BUTTON_RELEASE, RX_INGET, 0},
        {RX_XI_RAW_MOTION, RX_INGET, 0},
        {2 /* core KeyPress: never selected */, RX_INGET, 0},
        {0, RX_INGET, 0},
    };
    for (const Tolkfall& f : fall)
        forvanta(rx_tolka_xi(static_cast<int>(f.in)), f);
    EXPECT_NE(RASTEXTRAS_MUS_KNAPP, RASTEXTRAS_MUS_RORELSE);
}

TEST(Tolkning, Win32MouseMessages) {
    const Tolkfall fall[] = {
        {0x0201 /* WM_LBUTTONDOWN */, RX_MUS, 513}, {0x0204 /* WM_RBUTTONDOWN */, RX_MUS, 516},
        {0x0207 /* WM_MBUTTONDOWN */, RX_MUS, 519}, {0x020A /* WM_MOUSEWHEEL */, RX_MUS, 522},
        {0x020B /* WM_XBUTTONDOWN */, RX_MUS, 523}, {0x020E /* WM_MOUSEHWHEEL */, RX_MUS, 526},
        {0x0200 /* WM_MOUSEMOVE */, RX_INGET, 0},   {0x0202 /* WM_LBUTTONUP */, RX_INGET, 0},
        {0x0205 /* WM_RBUTTONUP */, RX_INGET, 0},   {0x0208 /* WM_MBUTTONUP */, RX_INGET, 0},
        {0x020C /* WM_XBUTTONUP */, RX_INGET, 0},   {0x0100 /* WM_KEYDOWN on the mouse hook */, RX_INGET, 0},
    };
    for (const Tolkfall& f : fall)
        forvanta(rx_tolka_musmeddelande(f.in), f);
}

TEST(Tolkning, Win32KeyMessages) {
    const Tolkfall fall[] = {
        {0x0100 /* WM_KEYDOWN */, RX_TANGENT, 0},    {0x0104 /* WM_SYSKEYDOWN */, RX_TANGENT, 0},
        {0x0101 /* WM_KEYUP */, RX_INGET, 0},        {0x0105 /* WM_SYSKEYUP */, RX_INGET, 0},
        {0x0201 /* a mouse message */, RX_INGET, 0},
    };
    for (const Tolkfall& f : fall)
        forvanta(rx_tolka_tangentmeddelande(f.in), f);
}

} // namespace
