// Without an X display the start calls do nothing but say so once; every call stays harmless.
#include "hooks/rastextras.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

long tradar() {
    long n = 0;
    for ([[maybe_unused]] const auto& t : std::filesystem::directory_iterator("/proc/self/task"))
        ++n;
    return n;
}

TEST(UtanSkarm, StartDoesNothingAndSaysSoOnce) {
    const long fore = tradar();
    ::unsetenv("DISPLAY");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(MouseHook_Stop(), 0);
    EXPECT_EQ(MouseHook_Start(0x1234, 1025), 0);
    EXPECT_EQ(KeyboardHook_Start(0x1234, 1026), 0);
    EXPECT_EQ(tradar(), fore);
    // A display that does not answer is no better, and is not reported a second time.
    ::setenv("DISPLAY", ":59999", 1);
    EXPECT_EQ(MouseHook_Start(0x1234, 1025), 0);
    EXPECT_EQ(KeyboardHook_Start(0x1234, 1026), 0);
    MouseHook_Stop();
    KeyboardHook_Stop();
    KeyboardHook_Stop();
    const std::string fel = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(fel, std::string(RASTEXTRAS_OTILLGANGLIG) + "\n");
    EXPECT_EQ(tradar(), fore);
}

} // namespace
