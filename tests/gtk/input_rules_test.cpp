#include <gdk/gdk.h>
#include <gtest/gtest.h>

#include "platform/gtk/gtk_input_rules.h"
#include "platform/win_constants.h"

using namespace gtkbackend;
namespace wm = platform::wm;
namespace mk = platform::mk;

TEST(MouseFlags, StateAfterTheEventAsWindowsReportsIt) {
    struct Case {
        unsigned state;
        unsigned button;
        bool pressed;
        platform::WParam expected;
    };
    const Case cases[] = {
        {0, 1, true, mk::LButton},                               // the press includes its button
        {GDK_BUTTON1_MASK, 1, false, 0},                         // the release no longer does
        {GDK_BUTTON1_MASK, 3, true, mk::LButton | mk::RButton},  // right press while left held
        {GDK_SHIFT_MASK | GDK_CONTROL_MASK, 0, false, mk::Shift | mk::Control},
        {GDK_BUTTON2_MASK | GDK_MOD1_MASK, 0, false, wmx::MkMButton},  // Alt has no MK flag
    };
    for (const Case& c : cases)
        EXPECT_EQ(MouseKeyFlags(c.state, c.button, c.pressed), c.expected) << c.state;
}

TEST(MouseMessages, ButtonsAndPackedPoints) {
    EXPECT_EQ(ButtonMessage(1, true, false), wm::LButtonDown);
    EXPECT_EQ(ButtonMessage(1, true, true), wm::LButtonDblClk);
    EXPECT_EQ(ButtonMessage(1, false, false), wm::LButtonUp);
    EXPECT_EQ(ButtonMessage(3, true, false), wm::RButtonDown);
    EXPECT_EQ(ButtonMessage(3, false, false), wm::RButtonUp);
    EXPECT_EQ(ButtonMessage(3, true, true), wmx::RButtonDblClk);
    EXPECT_EQ(ButtonMessage(8, true, false), wmx::XButtonDown);
    EXPECT_EQ(ButtonMessage(12, true, false), 0u);

    EXPECT_EQ(PointLParam(640, 480), 0x01E00280);
    // Negative client points wrap into the 16-bit words, as GET_X_LPARAM reads them back.
    const platform::LParam off = PointLParam(-3, 5);
    EXPECT_EQ(platform::LoWord(static_cast<std::uintptr_t>(off)), 0xFFFD);
    EXPECT_EQ(static_cast<std::int16_t>(platform::LoWord(static_cast<std::uintptr_t>(off))), -3);
    EXPECT_EQ(platform::HiWord(static_cast<std::uintptr_t>(off)), 5);

    EXPECT_EQ(WheelWParam(kWheelDelta, mk::Control), 0x00780008u);
    EXPECT_EQ(static_cast<std::int16_t>(platform::HiWord(WheelWParam(-kWheelDelta, 0))), -120);
}

// GTK reports a double click as PRESS, RELEASE, PRESS, 2BUTTON_PRESS, RELEASE; Windows as
// DOWN, UP, DBLCLK, UP. The rule turns the second PRESS itself into the double click.
TEST(DoubleClick, SecondPressWithinTimeAndDistanceIsTheDoubleClick) {
    int window = 0;
    int other = 0;
    DoubleClickRule rule(400, 2);
    EXPECT_FALSE(rule.OnPress(&window, 1, 1000, 100, 100));
    EXPECT_TRUE(rule.OnPress(&window, 1, 1250, 101, 98));
    EXPECT_FALSE(rule.OnPress(&window, 1, 1300, 101, 98)) << "a third press starts over";
    EXPECT_TRUE(rule.OnPress(&window, 1, 1350, 101, 98)) << "and pairs with the fourth";

    struct Case {
        const char* what;
        const void* window;
        unsigned button;
        std::uint32_t time;
        int x;
        int y;
    };
    const Case misses[] = {
        {"too late", &window, 1, 5401, 100, 100},
        {"too far", &window, 1, 5100, 103, 100},
        {"other button", &window, 3, 5100, 100, 100},
        {"other window", &other, 1, 5100, 100, 100},
    };
    for (const Case& c : misses) {
        DoubleClickRule r(400, 2);
        r.OnPress(&window, 1, 5000, 100, 100);
        EXPECT_FALSE(r.OnPress(c.window, c.button, c.time, c.x, c.y)) << c.what;
    }
    // Server time wraps after 49 days; the interval is still 200 ms.
    DoubleClickRule wrap(400, 2);
    wrap.OnPress(&window, 1, 0xFFFFFF00u, 10, 10);
    EXPECT_TRUE(wrap.OnPress(&window, 1, 0x00000008u, 10, 10));
}

TEST(Keys, VirtualKeysOfTheKeysTheClientUses) {
    struct Case {
        unsigned keyval;
        platform::WParam vk;
    };
    const Case cases[] = {
        {GDK_KEY_Tab, platform::vk::Tab},
        {GDK_KEY_ISO_Left_Tab, platform::vk::Tab},
        {GDK_KEY_Return, platform::vk::Return},
        {GDK_KEY_KP_Enter, platform::vk::Return},
        {GDK_KEY_Delete, 0x2E},
        {GDK_KEY_Escape, platform::vk::Escape},
        {GDK_KEY_BackSpace, platform::vk::Back},
        {GDK_KEY_a, 0x41},
        {GDK_KEY_C, 0x43},
        {GDK_KEY_z, 0x5A},
        {GDK_KEY_0, 0x30},
        {GDK_KEY_9, 0x39},
        {GDK_KEY_F5, platform::vk::F5},
        {GDK_KEY_Left, 0x25},
        {GDK_KEY_Control_L, 0x11},
        {GDK_KEY_equal, platform::vk::OemPlus},  // Ctrl+plus and Ctrl+= zoom the game page
        {GDK_KEY_plus, platform::vk::OemPlus},
        {GDK_KEY_minus, platform::vk::OemMinus},
        {GDK_KEY_KP_Add, platform::vk::Add},
        {GDK_KEY_KP_Subtract, platform::vk::Subtract},
        {GDK_KEY_KP_0, platform::vk::Numpad0},
        {GDK_KEY_dead_acute, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VirtualKeyOf(c.keyval), c.vk) << gdk_keyval_name(c.keyval);
}

TEST(Keys, TypedCharactersAndKeyLParam) {
    EXPECT_EQ(TypedCharOf(GDK_KEY_a, 0), static_cast<std::uint32_t>('a'));
    EXPECT_EQ(TypedCharOf(GDK_KEY_A, GDK_SHIFT_MASK), static_cast<std::uint32_t>('A'));
    EXPECT_EQ(TypedCharOf(GDK_KEY_c, GDK_CONTROL_MASK), 3u);  // Ctrl+C
    EXPECT_EQ(TypedCharOf(GDK_KEY_Return, 0), 0x0Du);
    EXPECT_EQ(TypedCharOf(GDK_KEY_Tab, 0), 0x09u);
    EXPECT_EQ(TypedCharOf(GDK_KEY_F5, 0), 0u);
    EXPECT_EQ(TypedCharOf(GDK_KEY_Delete, 0), 0u);
    EXPECT_EQ(TypedCharOf(0x1004E2D, 0), 0x4E2Du);  // a Unicode keyval: 中

    EXPECT_EQ(KeyLParam(0x1C, false, false), 0x001C0001);
    EXPECT_EQ(KeyLParam(0x1C, false, true), 0x401C0001);  // auto-repeat
    EXPECT_EQ(KeyLParam(0x1C, true, true), static_cast<platform::LParam>(0xC01C0001u));
}
