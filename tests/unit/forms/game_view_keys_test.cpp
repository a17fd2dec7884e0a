// The game window's own keys for its page (F5, the zoom keys, Ctrl+wheel) and the zoom
// kept in the settings; every other key still reaches the page as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/settings.h"
#include "forms/game_view_keys.h"
#include "forms_fixture.h"
#include "platform/win_constants.h"

namespace {

using namespace platform;

// Bit 30 of a key message's lParam is the key's previous state. It is set on the repeats that come
// while a key is held down.
constexpr LParam kRepeat = LParam{1} << 30;

TEST(GameViewKeys, OnlyF5AndTheCtrlZoomKeysAreCommands) {
    // F5 works with or without Ctrl but ignores repeats, so holding it does not reload again and
    // again. The zoom keys need Ctrl and do follow repeats. Releases and Alt combinations, which
    // arrive as SysKeyDown, give no command.
    const struct {
        const char* name;
        std::uint32_t message;
        WParam key;
        bool ctrl;
        LParam lParam;
        GameViewCommand command;
    } cases[] = {
        {"F5", wm::KeyDown, vk::F5, false, 0, GameViewCommand::Refresh},
        {"Ctrl+F5", wm::KeyDown, vk::F5, true, 0, GameViewCommand::Refresh},
        {"a held F5", wm::KeyDown, vk::F5, false, kRepeat, GameViewCommand::None},
        {"F5's release", wm::KeyUp, vk::F5, false, 0, GameViewCommand::None},
        {"Ctrl+plus", wm::KeyDown, vk::OemPlus, true, 0, GameViewCommand::ZoomIn},
        {"a held Ctrl+plus", wm::KeyDown, vk::OemPlus, true, kRepeat, GameViewCommand::ZoomIn},
        {"Ctrl+keypad plus", wm::KeyDown, vk::Add, true, 0, GameViewCommand::ZoomIn},
        {"Ctrl+minus", wm::KeyDown, vk::OemMinus, true, 0, GameViewCommand::ZoomOut},
        {"Ctrl+keypad minus", wm::KeyDown, vk::Subtract, true, 0, GameViewCommand::ZoomOut},
        {"Ctrl+0", wm::KeyDown, vk::Key0, true, 0, GameViewCommand::ZoomReset},
        {"Ctrl+keypad 0", wm::KeyDown, vk::Numpad0, true, 0, GameViewCommand::ZoomReset},
        {"plus alone", wm::KeyDown, vk::OemPlus, false, 0, GameViewCommand::None},
        {"0 alone", wm::KeyDown, vk::Key0, false, 0, GameViewCommand::None},
        {"Ctrl+1", wm::KeyDown, 0x31, true, 0, GameViewCommand::None},
        {"Ctrl+S", wm::KeyDown, 'S', true, 0, GameViewCommand::None},
        {"Ctrl+Alt+plus", wm::SysKeyDown, vk::OemPlus, true, 0, GameViewCommand::None},
        {"Ctrl+plus's release", wm::KeyUp, vk::OemPlus, true, 0, GameViewCommand::None},
    };
    for (const auto& c : cases) {
        // Ctrl is passed in beside the message because a key message does not say whether it is
        // down.
        EXPECT_EQ(GameViewKeyCommand(Message{nullptr, c.message, c.key, c.lParam}, c.ctrl),
                  c.command)
            << c.name;
    }
}

TEST(GameViewKeys, ZoomStepsStayWithinEightyAndTwoHundred) {
    // The steps are 80, 90, 100, 110, 125, 150, 175 and 200. A value between two of them goes to
    // the next step in the direction asked for, so 133 gives 150 or 125. A value outside the range
    // goes to the nearer end both ways: 50 gives 80 even when zooming in, and 300 gives 200 even
    // when zooming out.
    const struct {
        int from, in, out;
    } cases[] = {
        {100, 110, 90},
        {80, 90, 80},
        {200, 200, 175},
        {110, 125, 100},
        {175, 200, 150},
        {133, 150, 125},
        {50, 80, 80},
        {300, 200, 200},
        // Every step both ways, and both ends from just inside and just outside.
        {90, 100, 80},
        {125, 150, 110},
        {150, 175, 125},
        {79, 80, 80},
        {81, 90, 80},
        {199, 200, 175},
        {201, 200, 200},
        {0, 80, 80},
        {-5, 80, 80},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameZoomIn(c.from), c.in) << c.from;
        EXPECT_EQ(GameZoomOut(c.from), c.out) << c.from;
    }
}

// Sends keys and wheel turns to the open game page through the form's filter, whose answer is 1
// for a message it took. Call OpenGame before Send, Key or Wheel. Both pointers belong to the
// current game window, so they have to be fetched again once it has closed.
class GameViewKeysTest : public FormsTest {
  protected:
    // A message aimed at the game page, through the game form's filter.
    int Send(std::uint32_t message, WParam wParam, LParam lParam = 0) {
        return game->PreTranslate(Message{page->Handle(), message, wParam, lParam});
    }
    int Key(WParam key, bool ctrl, LParam lParam = 0) {
        // The headless keyboard keeps this state after the call, so a release sent afterwards with
        // Send still sees Ctrl as it was for the press.
        platform.windows.SetKeyDown(vk::Control, ctrl);
        return Send(wm::KeyDown, key, lParam);
    }
    int Wheel(int delta, bool ctrl) {
        // Unlike a key message, a wheel message carries the state of Ctrl itself, in the low word
        // of wParam.
        const WParam flags = ctrl ? mk::Control : 0;
        // The turn is a signed 16-bit number in the high word. Going through uint16_t keeps the
        // sign from spreading into the bits above: -120 becomes 0xFF88, and then 0xFF880000 before
        // the flags.
        return Send(wm::MouseWheel,
                    (static_cast<WParam>(static_cast<std::uint16_t>(delta)) << 16) | flags);
    }
    void OpenGame() {
        game = &EnterGame();
        page = &PageOf(*game);
    }
    // -1 means that no zoom has been stored, a value that no zoom step can have.
    int Stored() { return common::ReadIniInt(L"View", L"GameZoom", -1, L""); }

    CFormGame* game = nullptr;
    headless::HeadlessWebPage* page = nullptr;
};

TEST_F(GameViewKeysTest, ZoomKeysStepTheZoomStopAtItsEndsAndStoreIt) {
    Start();
    OpenGame();
    EXPECT_EQ(page->zoomPercent, 100);
    // Ten presses from 125 reach 200 after three and stay there. Ten presses down from 175 reach
    // 80 after six. The presses beyond an end change nothing but are still taken from the page.
    const struct {
        WParam key;
        int presses;
        int zoom;
    } steps[] = {
        {vk::OemPlus, 1, 110},  {vk::Add, 1, 125},      {vk::OemPlus, 10, 200},
        {vk::OemMinus, 1, 175}, {vk::Subtract, 10, 80}, {vk::Key0, 1, 100},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.zoom);
        for (int i = 0; i < s.presses; ++i) {
            EXPECT_EQ(Key(s.key, true), 1) << "taken";
            // The release goes the way of its press. Otherwise the page would see a key come up
            // that never went down.
            EXPECT_EQ(Send(wm::KeyUp, s.key), 1) << "and its release too";
        }
        EXPECT_EQ(page->zoomPercent, s.zoom);
        EXPECT_EQ(Stored(), s.zoom);
    }
    EXPECT_TRUE(page->forwarded.empty()) << "the page saw none of them";
    EXPECT_NE(ReadSettings().find("[View]\r\nGameZoom=100\r\n"), std::string::npos)
        << "a section of its own";
}

TEST_F(GameViewKeysTest, CtrlWheelZoomsANotchAStepAndSmoothTurnsAddUp) {
    Start();
    OpenGame();
    // A notch is 120. The two turns of 60 make one step together, as do -40 and -80. A turn of 480
    // is four steps, from 100 to 175, and -960 is eight, of which six lead to 80 and the last two
    // have no effect.
    const struct {
        int delta;
        int zoom;
    } turns[] = {{120, 110}, {60, 110},  {60, 125},  {-120, 110},
                 {-40, 110}, {-80, 100}, {480, 175}, {-960, 80}};
    for (const auto& t : turns) {
        SCOPED_TRACE(t.delta);
        // Taken even when the turn is too small for a step, so the page does not scroll while the
        // player zooms.
        EXPECT_EQ(Wheel(t.delta, true), 1);
        EXPECT_EQ(page->zoomPercent, t.zoom);
    }
    EXPECT_EQ(Stored(), 80);
    EXPECT_TRUE(page->forwarded.empty());

    // Sets what the headless page answers to a forwarded message, which the filter then returns as
    // its own.
    page->forwardAnswer = 0;
    EXPECT_EQ(Wheel(120, false), 0) << "a plain turn scrolls the page";
    ASSERT_EQ(page->forwarded.size(), 1u);
    EXPECT_EQ(page->zoomPercent, 80);
}

// The wheel's rest from turns one way is dropped when the turn reverses, so a notch the
// other way zooms at once; turns the same way add up.
TEST_F(GameViewKeysTest, AReversedWheelTurnDropsTheRestOfTheOtherWay) {
    Start();
    OpenGame();
    // With a plain sum the first three turns would come to 90 - 30 - 90 = -30 and the zoom would
    // stay at 100. Dropping the 90 at the reversal leaves -120, a full step down to 90.
    const struct {
        int delta;
        int zoom;
    } turns[] = {
        {90, 100},  {-30, 100}, {-90, 90},   // 90 up, then 120 down: one step down
        {-100, 90}, {20, 90},   {100, 100},  // 100 down, then 120 up: one step up
        {119, 100}, {-1, 100},  {1, 100},    // 119 up, 1 down, 1 up: 1 up is left
        {119, 110},                          // which 119 more makes a notch
        {-240, 90}, {-1, 90},   {121, 100},  // 1 down, then 121 up: one step, 1 left
        {119, 110},
    };
    for (const auto& t : turns) {
        SCOPED_TRACE(t.delta);
        EXPECT_EQ(Wheel(t.delta, true), 1);
        EXPECT_EQ(page->zoomPercent, t.zoom);
    }
}

TEST_F(GameViewKeysTest, F5RefreshesTheGamePageOncePerPress) {
    Start();
    OpenGame();
    // The first load is finished before the count is taken, so the one navigation more is the
    // reload.
    ASSERT_TRUE(page->LoadPending());
    const std::size_t before = page->navigations.size();
    EXPECT_EQ(Key(vk::F5, false), 1);
    // A repeat is swallowed and not passed on, or the page could act on the held key itself.
    EXPECT_EQ(Key(vk::F5, false, kRepeat), 1) << "held: no second reload, nor for the page";
    EXPECT_EQ(Send(wm::KeyUp, vk::F5), 1);
    ASSERT_EQ(page->navigations.size(), before + 1);
    EXPECT_TRUE(page->navigations.back().reload);
    EXPECT_TRUE(page->forwarded.empty());
    EXPECT_EQ(Stored(), -1) << "a refresh stores nothing";
}

TEST_F(GameViewKeysTest, EveryOtherKeyReachesThePageAsItWas) {
    Start();
    OpenGame();
    page->forwardAnswer = 0;
    // The lParam values hold a repeat count, a scan code and state bits, as in 0xC0220001 with its
    // two top bits set for a release. They are compared whole, so a filter that rebuilt the
    // message without them would fail.
    const struct {
        std::uint32_t message;
        WParam key;
        bool ctrl;
        LParam lParam;
    } keys[] = {
        {wm::KeyDown, 'G', false, 0x00220001},  // a game shortcut
        {wm::KeyUp, 'G', false, 0xC0220001},    {wm::KeyDown, 'S', true, 0x001F0001},  // Ctrl+S
        {wm::KeyDown, vk::OemPlus, false, 0},                                          // "=" typed
        {wm::KeyDown, vk::Key0, false, 0},                                             // "0" typed
        {wm::SysKeyDown, vk::OemPlus, true, 0},  // Ctrl+Alt+plus
        {wm::KeyDown, vk::Escape, false, 0},
    };
    for (const auto& k : keys) {
        platform.windows.SetKeyDown(vk::Control, k.ctrl);
        const Message message{page->Handle(), k.message, k.key, k.lParam};
        EXPECT_EQ(game->PreTranslate(message), 0) << k.key;
        ASSERT_FALSE(page->forwarded.empty()) << k.key;
        const Message& got = page->forwarded.back();
        EXPECT_EQ(got.message, message.message);
        EXPECT_EQ(got.wParam, message.wParam);
        EXPECT_EQ(got.lParam, message.lParam);
    }
    // Exactly one forward for each key: none lost and none doubled.
    EXPECT_EQ(page->forwarded.size(), std::size(keys));
    EXPECT_EQ(page->zoomPercent, 100);
    EXPECT_EQ(Stored(), -1);

    // A key that was taken once is the page's again on its next plain press, also when
    // its release went elsewhere.
    EXPECT_EQ(Key(vk::OemPlus, true), 1);
    // The Ctrl press before it was taken and its release never came. This plain press must clear
    // that memory, or the release after it would be kept from the page.
    EXPECT_EQ(Key(vk::OemPlus, false), 0);
    EXPECT_EQ(Send(wm::KeyUp, vk::OemPlus), 0);
}

TEST_F(GameViewKeysTest, TheNextGameWindowOpensAtTheStoredZoom) {
    // Text that is no number, zero and negative values count as not set and give 100. Any positive
    // number is brought into 80 to 200, so "1" gives 80 while "0" gives 100. A value inside the
    // range is not moved to a step.
    const struct {
        const char* stored;  // null: no such key
        int zoom;
    } cases[] = {
        {nullptr, 100}, {"125", 125}, {"175", 175}, {"300", 200}, {"50", 80},
        {"abc", 100},   {"0", 100},   {"-20", 100}, {"80", 80},   {"79", 80},
        {"200", 200},   {"201", 200}, {"1", 80},    {"133", 133},  // between two steps: kept as it
                                                                   // is
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored == nullptr ? "none" : c.stored);
        // Written before the game window opens, which is when the stored zoom is applied.
        WriteSettings(c.stored == nullptr ? std::string("[Common]\r\n")
                                          : std::string("[View]\r\nGameZoom=") + c.stored + "\r\n");
        Start();
        OpenGame();
        EXPECT_EQ(page->zoomPercent, c.zoom);
        module.reset();
    }

    // A zoom chosen in one game window is where the next one starts.
    WriteSettings("");
    Start();
    OpenGame();
    Key(vk::OemPlus, true);
    Key(vk::OemPlus, true);
    game->Close();
    Pump();
    ASSERT_FALSE(module->m_formGame);
    // The old game and page pointers ended with the closed window. This fetches those of the new
    // one, opened from the login's new view.
    OpenGame();
    EXPECT_EQ(page->zoomPercent, 125);
}

}  // namespace
