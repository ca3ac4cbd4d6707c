// A small Qt host with a hidden window, as the program has, receives through the program's native
// event filter the notifications that real input on an X server (Xvfb, xdotool) causes.
#include "core/aktivitetskalla.h"
#include "platform/riktiga.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int mus = 1025;
constexpr int tangent = 1026;

struct Notis {
    int meddelande;
    long parameter;
    qint64 tid; // when its input came, on the test's clock: arrival less the age it tells
};

class Krokar : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName().toStdString(), "xcb") << "QT_QPA_PLATFORM=xcb behövs";
        kalla_ = skapaAktivitetsbibliotek();
        klocka_.start();
        kalla_->sattMottagare([this](int m, long p, qint64 alder) {
            fick_.push_back({m, p, klocka_.elapsed() - alder});
        });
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

    // The same, taking the messages as they come meanwhile, so that each one's time of arrival counts.
    void xdotoolMedan(const QStringList& argument) {
        QProcess p;
        p.start(QStringLiteral("xdotool"), argument);
        ASSERT_TRUE(p.waitForStarted());
        while (p.state() != QProcess::NotRunning)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        EXPECT_EQ(p.exitCode(), 0);
    }

    // Lets the messages that are on their way arrive, then hands over what came.
    std::vector<Notis> hamta(qint64 ms = 400) {
        QElapsedTimer klocka;
        klocka.start();
        while (klocka.elapsed() < ms)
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

    QElapsedTimer klocka_;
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

TEST_F(Krokar, SteadyTypingIsStampedWithItsLastKey) {
    startaBada();
    EXPECT_FALSE(kalla_->sedanMs(Inmatning::Tangent).has_value());
    // It stops in the middle of the long sleep that steady typing earns: the last keys come only
    // in the reading after it, with their age; a question before that reads them at once.
    QStringList tangenter = {QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40")};
    for (int i = 0; i < 45; ++i)
        tangenter << QStringLiteral("a");
    xdotoolMedan(tangenter);
    const qint64 slut = klocka_.elapsed();
    EXPECT_LT(kalla_->sedanMs(Inmatning::Tangent).value_or(100'000), 250);
    EXPECT_FALSE(kalla_->sedanMs(Inmatning::Mus).has_value());
    const std::vector<Notis> n = hamta(2500);
    ASSERT_FALSE(n.empty());
    EXPECT_LT(std::llabs(slut - n.back().tid), 250) << n.size() << " notiser";
    const qint64 senare = kalla_->sedanMs(Inmatning::Tangent).value_or(-100'000);
    EXPECT_LT(std::llabs(klocka_.elapsed() - senare - slut), 250);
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
