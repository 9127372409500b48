/*
 * Checks that desktop size and colour depth can be read without a window, and that a null output
 * yields false.
 */
#include "platform/window/desktop_display.h"

#include <gtest/gtest.h>

TEST(DesktopDisplay, MeasuresTheDisplayBeforeAnyWindowExists) {
    platform::DesktopDisplayMode mode;
    ASSERT_TRUE(platform::QueryDesktopDisplayMode(&mode));
    EXPECT_GT(mode.width, 0);
    EXPECT_GT(mode.height, 0);
    EXPECT_GE(mode.bits_per_pixel, 16);
    EXPECT_FALSE(platform::QueryDesktopDisplayMode(nullptr));
}
