// The library on a real X server (Xvfb), without Qt: every order of start and stop calls is harmless
// and leaves nothing behind, and a notification reaches a window as the ClientMessage that the
// program's filter reads.
#include "hooks/rastextras.h"

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <thread>
#include <vector>

namespace {

long antal(const char* katalog) {
    long n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(katalog))
        ++n;
    return n;
}

// A joined thread may linger in /proc for a moment after it has ended.
long tradarEfterStopp(long forvantat) {
    long n = antal("/proc/self/task");
    for (int i = 0; i < 100 && n != forvantat; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        n = antal("/proc/self/task");
    }
    return n;
}

void xdotool(const char* argument) {
    const std::string kommando = std::string("xdotool ") + argument;
    ASSERT_EQ(std::system(kommando.c_str()), 0) << kommando;
}

enum Anrop { MusStart, MusStopp, TangentStart, TangentStopp };

struct Ordning {
    const char* namn;
    std::vector<Anrop> anrop;
    bool igang; // the library's thread runs afterwards
};

void PrintTo(const Ordning& o, std::ostream* ut) {
    *ut << o.namn;
}

class Livscykel : public ::testing::TestWithParam<Ordning> {};

TEST_P(Livscykel, HarmlessAndLeavesNothingBehind) {
    const long tradar = antal("/proc/self/task");
    const long filer = antal("/proc/self/fd");
    for (Anrop a : GetParam().anrop) {
        switch (a) {
        case MusStart:
            EXPECT_EQ(MouseHook_Start(0x1234, 1025), 1);
            break;
        case TangentStart:
            EXPECT_EQ(KeyboardHook_Start(0x1234, 1026), 1);
            break;
        case MusStopp:
            MouseHook_Stop();
            break;
        case TangentStopp:
            KeyboardHook_Stop();
            break;
        }
    }
    if (GetParam().igang) {
        EXPECT_EQ(antal("/proc/self/task"), tradar + 1);
        EXPECT_GT(antal("/proc/self/fd"), filer);
        MouseHook_Stop();
        KeyboardHook_Stop();
    }
    // The stop call has closed the connection and the wake-up descriptor before it returned.
    EXPECT_EQ(antal("/proc/self/fd"), filer);
    EXPECT_EQ(tradarEfterStopp(tradar), tradar);
}

INSTANTIATE_TEST_SUITE_P(
    Tabell, Livscykel,
    ::testing::Values(
        Ordning{"stoppUtanStart", {MusStopp, TangentStopp, MusStopp}, false},
        Ordning{"startTvaGangerStoppTvaGanger", {MusStart, MusStart, MusStopp, MusStopp}, false},
        Ordning{"bandaSlagEnTradStoppasSist", {MusStart, TangentStart, MusStopp}, true},
        Ordning{"bandaSlagBadaStoppade", {TangentStart, MusStart, MusStopp, TangentStopp}, false},
        Ordning{"startEfterStopp", {TangentStart, TangentStopp, TangentStart}, true},
        Ordning{"mangaVarv",
                {MusStart, TangentStart, TangentStopp, MusStopp, MusStart, MusStopp, TangentStart,
                 TangentStart, TangentStopp, TangentStopp},
                false}),
    [](const auto& info) { return std::string(info.param.namn); });

// A window of our own on our own connection, to read what arrives.
class Mottagarfonster : public ::testing::Test {
protected:
    void SetUp() override {
        c_ = xcb_connect(nullptr, nullptr);
        ASSERT_EQ(xcb_connection_has_error(c_), 0);
        xcb_screen_t* skarm = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        fonster_ = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, fonster_, skarm->root, 0, 0, 10, 10, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, skarm->root_visual, 0, nullptr);
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> a(
            xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, sizeof RASTEXTRAS_ATOM - 1, RASTEXTRAS_ATOM),
                                  nullptr),
            &free);
        ASSERT_TRUE(a);
        atom_ = a->atom;
        xcb_flush(c_);
    }
    void TearDown() override {
        MouseHook_Stop();
        KeyboardHook_Stop();
        xcb_disconnect(c_);
    }

    // The ClientMessages that arrive within the time, as (data.l[0], data.l[1]).
    std::vector<std::pair<uint32_t, uint32_t>> las(std::chrono::milliseconds tid) {
        std::vector<std::pair<uint32_t, uint32_t>> fick;
        const auto slut = std::chrono::steady_clock::now() + tid;
        while (std::chrono::steady_clock::now() < slut) {
            while (xcb_generic_event_t* h = xcb_poll_for_event(c_)) {
                if ((h->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                    const auto* cm = reinterpret_cast<xcb_client_message_event_t*>(h);
                    EXPECT_EQ(cm->type, atom_);
                    EXPECT_EQ(cm->format, 32);
                    EXPECT_EQ(cm->window, fonster_);
                    fick.emplace_back(cm->data.data32[0], cm->data.data32[1]);
                }
                free(h);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return fick;
    }

    xcb_connection_t* c_ = nullptr;
    xcb_window_t fonster_ = 0;
    xcb_atom_t atom_ = 0;
};

TEST_F(Mottagarfonster, KeysAndClicksArriveAsClientMessages) {
    ASSERT_EQ(MouseHook_Start(fonster_, 1025), 1);
    ASSERT_EQ(KeyboardHook_Start(fonster_, 1026), 1);
    xdotool("key a");
    EXPECT_EQ(las(std::chrono::milliseconds(300)), (std::vector<std::pair<uint32_t, uint32_t>>{{1026, 0}}));
    xdotool("click 1");
    EXPECT_EQ(las(std::chrono::milliseconds(300)),
              (std::vector<std::pair<uint32_t, uint32_t>>{{1025, RASTEXTRAS_MUS_KNAPP}}));
}

TEST_F(Mottagarfonster, AWindowThatDoesNotExistIsHarmless) {
    // The server answers the sends with errors; they must not end the process or the thread.
    const long tradar = antal("/proc/self/task");
    ASSERT_EQ(KeyboardHook_Start(0x7fff0001, 1026), 1);
    xdotool("key a");
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    xdotool("key b");
    EXPECT_EQ(antal("/proc/self/task"), tradar + 1);
    // Pointed at a real window again, the same thread delivers.
    ASSERT_EQ(KeyboardHook_Start(fonster_, 1026), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    xdotool("key c");
    EXPECT_EQ(las(std::chrono::milliseconds(300)), (std::vector<std::pair<uint32_t, uint32_t>>{{1026, 0}}));
}

} // namespace
