// A small Qt host with a hidden window, as the program has, receives through the program's native
// event filter the notifications that real input on an X server (Xvfb, xdotool) causes.
#include "platform/aktivitetskalla.h"
#include "platform/riktiga.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int mus = 1025;
constexpr int tangent = 1026;

struct Notis {
    int meddelande;
    long parameter;
};

class Krokar : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName().toStdString(), "xcb") << "QT_QPA_PLATFORM=xcb behövs";
        kalla_ = skapaAktivitetsbibliotek();
        kalla_->sattMottagare([this](int m, long p) { fick_.push_back({m, p}); });
        id_ = fonster_.winId();
    }
    void TearDown() override {
        if (!kalla_)
            return;
        kalla_->stoppaMus();
        kalla_->stoppaTangentbord();
    }

    void startaBada() {
        kalla_->startaMus(id_, mus);
        kalla_->startaTangentbord(id_, tangent);
    }

    // Runs xdotool and returns how long it took in ms.
    qint64 xdotool(const std::string& argument) {
        QElapsedTimer klocka;
        klocka.start();
        const std::string kommando = "xdotool " + argument;
        EXPECT_EQ(std::system(kommando.c_str()), 0) << kommando;
        return klocka.elapsed();
    }

    // Lets the messages that are on their way arrive, then hands over what came.
    std::vector<Notis> hamta() {
        QElapsedTimer klocka;
        klocka.start();
        while (klocka.elapsed() < 400)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::vector<Notis> n;
        n.swap(fick_);
        return n;
    }

    static long antal(const std::vector<Notis>& n, int meddelande) {
        long k = 0;
        for (const Notis& x : n)
            k += x.meddelande == meddelande;
        return k;
    }

    // Never shown, like the program's main window.
    QWidget fonster_;
    std::uintptr_t id_ = 0;
    std::unique_ptr<Aktivitetskalla> kalla_;
    std::vector<Notis> fick_;
};

std::string upprepa(const std::string& ord, int ganger) {
    std::string s;
    for (int i = 0; i < ganger; ++i)
        s += " " + ord;
    return s;
}

TEST_F(Krokar, MovesGiveNoNotice) {
    startaBada();
    xdotool("mousemove 10 10 sleep 0.05 mousemove 500 300 sleep 0.05 mousemove 20 700 sleep 0.05 "
            "mousemove_relative 40 40 sleep 0.05 mousemove 900 100");
    EXPECT_TRUE(hamta().empty());
}

TEST_F(Krokar, KeyPressesAreThrottledToOnePerQuarter) {
    startaBada();
    const qint64 ms = xdotool("key --delay 50" + upprepa("a", 20));
    const std::vector<Notis> n = hamta();
    EXPECT_EQ(antal(n, mus), 0);
    const long k = antal(n, tangent);
    EXPECT_GE(k, 2) << "på " << ms << " ms";
    EXPECT_LE(k, ms / 250 + 1) << "på " << ms << " ms";
    for (const Notis& x : n)
        EXPECT_EQ(x.parameter, 0);
}

TEST_F(Krokar, SteadyTypingIsReportedEveryTwoSeconds) {
    startaBada();
    const qint64 ms = xdotool("key --delay 50" + upprepa("a", 60));
    const long k = antal(hamta(), tangent);
    EXPECT_GE(k, 2) << "på " << ms << " ms";
    EXPECT_LE(k, ms / 2000 + 2) << "på " << ms << " ms";
}

TEST_F(Krokar, ClicksAreThrottledAndAreButtons) {
    startaBada();
    const qint64 ms = xdotool("click --repeat 10 --delay 50 1");
    const std::vector<Notis> n = hamta();
    EXPECT_EQ(antal(n, tangent), 0);
    const long k = antal(n, mus);
    EXPECT_GE(k, 1);
    EXPECT_LE(k, ms / 250 + 1) << "på " << ms << " ms";
    for (const Notis& x : n)
        EXPECT_EQ(x.parameter, 513);
}

TEST_F(Krokar, EveryWheelTurnCounts) {
    startaBada();
    // Buttons 4 and 5 are the wheel, 6 and 7 its sideways tilt; each comes well after the throttle
    // (which counts from when the library saw the last one, on a loaded machine a little late).
    xdotool("click 4 sleep 0.6 click 5 sleep 0.6 click 6 sleep 0.6 click 7");
    const std::vector<Notis> n = hamta();
    ASSERT_EQ(n.size(), 4u);
    for (const Notis& x : n) {
        EXPECT_EQ(x.meddelande, mus);
        EXPECT_EQ(x.parameter, 513);
    }
}

TEST_F(Krokar, NothingAfterStopAndAStartAgainWorks) {
    startaBada();
    kalla_->stoppaMus();
    kalla_->stoppaTangentbord();
    xdotool("key a click 1 click 4");
    EXPECT_TRUE(hamta().empty());
    kalla_->stoppaMus();
    kalla_->stoppaTangentbord();
    startaBada();
    xdotool("key a click 1");
    const std::vector<Notis> n = hamta();
    EXPECT_EQ(antal(n, tangent), 1);
    EXPECT_EQ(antal(n, mus), 1);
}

TEST_F(Krokar, MouseAndKeyboardStartAndStopEachOnItsOwn) {
    kalla_->startaMus(id_, mus);
    xdotool("key a sleep 0.3 click 1");
    std::vector<Notis> n = hamta();
    EXPECT_EQ(antal(n, tangent), 0);
    EXPECT_EQ(antal(n, mus), 1);

    kalla_->startaTangentbord(id_, tangent);
    kalla_->stoppaMus();
    xdotool("click 1 sleep 0.3 key a");
    n = hamta();
    EXPECT_EQ(antal(n, mus), 0);
    EXPECT_EQ(antal(n, tangent), 1);
}

} // namespace
