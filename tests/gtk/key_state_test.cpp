// IsKeyDown asks the keyboard itself for the modifiers: a key held down by another program
// (xdotool here) counts, whichever window had the focus. Needs an X display (with_xvfb.sh).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "display_test_main.h"
#include "gtk/message_loop.h"
#include "platform/win_constants.h"

namespace {

namespace vk = platform::vk;

// Turns the client's loop until IsKeyDown(key) answers want, or 5 s.
bool WaitForKeyState(platform::WParam key, bool want) {
    platform::WindowSystem& windows = displaytest::Platform().Windows();
    return gtktest::PumpUntil(
        windows, [&] { return windows.IsKeyDown(key) == want; }, std::chrono::seconds(5));
}

TEST(KeyState, HeldModifiersAreSeenWithoutAWindowOfOurs) {
    struct Case {
        const char* xkey;
        platform::WParam vk;
    };
    for (const Case& c :
         {Case{"ctrl", vk::Control}, Case{"shift", vk::Shift}, Case{"alt", vk::Menu}}) {
        SCOPED_TRACE(c.xkey);
        EXPECT_TRUE(WaitForKeyState(c.vk, false));
        ASSERT_EQ(std::system((std::string("xdotool keydown ") + c.xkey).c_str()), 0);
        EXPECT_TRUE(WaitForKeyState(c.vk, true));
        ASSERT_EQ(std::system((std::string("xdotool keyup ") + c.xkey).c_str()), 0);
        EXPECT_TRUE(WaitForKeyState(c.vk, false));
    }
}

TEST(KeyState, OneHeldModifierIsNotAnother) {
    ASSERT_EQ(std::system("xdotool keydown ctrl"), 0);
    EXPECT_TRUE(WaitForKeyState(vk::Control, true));
    EXPECT_FALSE(displaytest::Platform().Windows().IsKeyDown(vk::Shift));
    EXPECT_FALSE(displaytest::Platform().Windows().IsKeyDown(vk::Menu));
    ASSERT_EQ(std::system("xdotool keyup ctrl"), 0);
    EXPECT_TRUE(WaitForKeyState(vk::Control, false));
}

}  // namespace
