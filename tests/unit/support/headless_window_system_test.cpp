// The headless window system is what every core test stands on: its z-order and message
// queue must behave as the Win32 calls they stand in for.
#include "support/headless_window_system.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/win_constants.h"

namespace {
using namespace platform;

// What the window procedure saw, in order, across all windows of a test.
struct Seen {
    Hwnd hwnd;
    std::uint32_t message;
    WParam wParam;
};
std::vector<Seen>* g_seen = nullptr;
headless::HeadlessWindowSystem* g_windows = nullptr;

constexpr std::uint32_t kAppPing = wm::User + 1;
constexpr std::uint32_t kAppSendInside = wm::User + 2;

LResult RecordingProc(Hwnd hwnd, std::uint32_t message, WParam wParam, LParam lParam) {
    if (message >= wm::User || message == wm::Paint)
        g_seen->push_back({hwnd, message, wParam});
    if (message == kAppSendInside) {
        // A send from inside the procedure re-enters it before this call returns.
        g_windows->SendToWindow(hwnd, kAppPing, wParam + 1, 0);
        g_seen->push_back({hwnd, kAppSendInside, 0});
        return 0;
    }
    return g_windows->DefaultProc(hwnd, message, wParam, lParam);
}

class HeadlessWindowSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_seen = &seen;
        g_windows = &windows;
        ASSERT_TRUE(windows.RegisterAppClass(WindowClassInfo{L"TestClass", RecordingProc}));
    }
    void TearDown() override {
        g_seen = nullptr;
        g_windows = nullptr;
    }
    Hwnd Make(std::uint32_t exStyle = 0, Hwnd owner = nullptr) {
        return windows.NewWindow(exStyle, L"TestClass", L"", ws::Popup, 0, 0, 100, 50, owner);
    }
    std::vector<std::uint32_t> Messages() const {
        std::vector<std::uint32_t> out;
        for (const Seen& s : seen)
            out.push_back(s.message);
        return out;
    }

    headless::HeadlessWindowSystem windows;
    std::vector<Seen> seen;
};

TEST_F(HeadlessWindowSystemTest, NewWindowsStackOnTopAndTopmostWindowsStayAbove) {
    Hwnd topmost = Make(wsx::TopMost);
    Hwnd first = Make();
    Hwnd second = Make();
    // A plain window never rises above the topmost band.
    EXPECT_EQ(windows.ZOrder(), (std::vector<Hwnd>{topmost, second, first}));

    ASSERT_TRUE(windows.SetForeground(first));
    EXPECT_EQ(windows.ZOrder(), (std::vector<Hwnd>{topmost, first, second}));
    EXPECT_EQ(windows.GetForeground(), first);
}

TEST_F(HeadlessWindowSystemTest, PlaceWindowMovesBetweenBandsAndToTheBottom) {
    Hwnd a = Make();
    Hwnd b = Make();
    Hwnd c = Make();
    ASSERT_EQ(windows.ZOrder(), (std::vector<Hwnd>{c, b, a}));

    windows.PlaceWindow(a, kHwndTopMost, 0, 0, 0, 0, swp::NoMove | swp::NoSize);
    EXPECT_EQ(windows.ZOrder(), (std::vector<Hwnd>{a, c, b}));
    EXPECT_NE(windows.GetExStyle(a) & wsx::TopMost, 0u);

    windows.PlaceWindow(c, kHwndBottom, 0, 0, 0, 0, swp::NoMove | swp::NoSize);
    EXPECT_EQ(windows.ZOrder(), (std::vector<Hwnd>{a, b, c}));

    // Leaving the band puts the window at the top of the plain windows.
    windows.PlaceWindow(a, kHwndNoTopMost, 0, 0, 0, 0, swp::NoMove | swp::NoSize);
    EXPECT_EQ(windows.GetExStyle(a) & wsx::TopMost, 0u);
    EXPECT_EQ(windows.ZOrder(), (std::vector<Hwnd>{a, b, c}));

    // NoZOrder keeps the stacking, whatever insert-after says.
    windows.PlaceWindow(c, kHwndTopMost, 5, 5, 0, 0, swp::NoZOrder | swp::NoSize);
    EXPECT_EQ(windows.ZOrder(), (std::vector<Hwnd>{a, b, c}));
    EXPECT_EQ(windows.GetWindowBounds(c), (Rect{5, 5, 105, 55}));
}

TEST_F(HeadlessWindowSystemTest, DestroyingAWindowDestroysItsOwnedWindowsAndLeavesTheStack) {
    Hwnd owner = Make();
    Hwnd owned = Make(0, owner);
    Hwnd other = Make();
    windows.SetForeground(owned);

    ASSERT_TRUE(windows.DestroyWin(owner));
    EXPECT_FALSE(windows.IsLiveWindow(owner));
    EXPECT_FALSE(windows.IsLiveWindow(owned));
    EXPECT_EQ(windows.ZOrder(), (std::vector<Hwnd>{other}));
    EXPECT_EQ(windows.GetForeground(), nullptr);
    // Calls on a dead handle fail instead of touching the old record.
    EXPECT_FALSE(windows.DestroyWin(owner));
    EXPECT_FALSE(windows.SetForeground(owned));
}

TEST_F(HeadlessWindowSystemTest, PostedMessagesArriveInOrderAndQuitStopsThePump) {
    Hwnd w = Make();
    windows.PostToWindow(w, kAppPing, 1, 0);
    windows.PostToWindow(w, kAppPing, 2, 0);
    windows.PostQuit(7);
    windows.PostToWindow(w, kAppPing, 3, 0);

    EXPECT_TRUE(windows.PumpPending());
    EXPECT_EQ(windows.QuitCode(), 7);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].wParam, 1u);
    EXPECT_EQ(seen[1].wParam, 2u);
    // What was posted after the quit message is still queued.
    EXPECT_EQ(windows.QueuedCount(), 1u);
}

TEST_F(HeadlessWindowSystemTest, PaintComesAfterPostedMessagesAndOnlyForVisibleWindows) {
    Hwnd hidden = Make();
    Hwnd shown = Make();
    windows.ShowWin(shown, sw::ShowNa);
    windows.InvalidateArea(hidden, nullptr, true);
    windows.PostToWindow(shown, kAppPing, 1, 0);

    Message msg;
    ASSERT_EQ(windows.WaitMessage(msg), 1);
    EXPECT_EQ(msg.message, kAppPing);
    windows.DispatchToWindow(msg);
    ASSERT_EQ(windows.WaitMessage(msg), 1);
    EXPECT_EQ(msg.message, wm::Paint);
    EXPECT_EQ(msg.hwnd, shown);
    windows.DispatchToWindow(msg);  // the default procedure validates the window
    // Nothing is left: the idle answer, not a paint for the hidden window.
    EXPECT_EQ(windows.WaitMessage(msg), 0);
    EXPECT_EQ(static_cast<int>(msg.wParam), headless::HeadlessWindowSystem::kIdleExitCode);
}

TEST_F(HeadlessWindowSystemTest, SendFromInsideTheProcedureReentersBeforeReturning) {
    Hwnd w = Make();
    windows.SendToWindow(w, kAppSendInside, 10, 0);
    EXPECT_EQ(Messages(), (std::vector<std::uint32_t>{kAppSendInside, kAppPing, kAppSendInside}));
    EXPECT_EQ(seen[1].wParam, 11u);
}

TEST_F(HeadlessWindowSystemTest, PostsFromManyThreadsAllArriveInEachThreadsOrder) {
    Hwnd w = Make();
    constexpr int kThreads = 4;
    constexpr int kPerThread = 500;
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([this, w, t] {
            for (int i = 0; i < kPerThread; ++i) {
                windows.PostToWindow(w, kAppPing, static_cast<WParam>(t * kPerThread + i), 0);
            }
        });
    }
    for (std::thread& p : posters)
        p.join();

    EXPECT_FALSE(windows.PumpPending());
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(kThreads * kPerThread));
    std::vector<int> next(kThreads, 0);
    for (const Seen& s : seen) {
        const int thread = static_cast<int>(s.wParam) / kPerThread;
        const int index = static_cast<int>(s.wParam) % kPerThread;
        ASSERT_EQ(index, next[thread]) << "thread " << thread;
        ++next[thread];
    }
}

}  // namespace
