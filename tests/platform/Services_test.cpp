// The small kept-state services: the screen-saver flag and the tick count.
#include "platform/ScreenSaverFlag.h"
#include "platform/TickCount.h"

#include <gtest/gtest.h>

#include <thread>

using namespace diradev;

namespace {

TEST(ScreenSaverFlag, AnswersThePreviousState) {
    SetScreenSaverRunning(false);
    EXPECT_FALSE(SetScreenSaverRunning(true));
    EXPECT_TRUE(IsScreenSaverRunning());
    EXPECT_TRUE(SetScreenSaverRunning(true));
    EXPECT_TRUE(SetScreenSaverRunning(false));
    EXPECT_FALSE(IsScreenSaverRunning());
}

TEST(TickCount, MovesForwardInMilliseconds) {
    std::uint64_t a = GetTickCount64();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    std::uint64_t b = GetTickCount64();
    EXPECT_GE(b - a, 30u);
    EXPECT_LT(b - a, 60000u); // milliseconds, not micro- or nanoseconds
    EXPECT_EQ(GetTickCount() - static_cast<std::uint32_t>(b) < 60000u, true);
}

} // namespace
