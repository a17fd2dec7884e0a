// A window's GTK toplevel is made when something first needs it: a window that only takes
// messages (the report starts' hidden login window) never makes one, and so never loads
// GTK's theme; the first placement makes it from what the record holds by then. Needs an X
// display (with_xvfb.sh).
#include <gtest/gtest.h>

#include <vector>

#include "display_test_main.h"
#include "platform/win_constants.h"

namespace {
using namespace platform;

std::vector<std::uint32_t> g_received;

LResult RecordingProc(Hwnd, std::uint32_t message, WParam, LParam) {
    g_received.push_back(message);
    return 0;
}

class WindowBuild : public ::testing::Test {
  protected:
    void SetUp() override {
        g_received.clear();
        WindowClassInfo info;
        info.className = L"WindowBuildTest";
        info.proc = RecordingProc;
        Windows().RegisterAppClass(info);  // false after the first test: already there
    }
    static gtkbackend::GtkWindowSystem& Windows() {
        return static_cast<gtkbackend::GtkWindowSystem&>(displaytest::Platform().Windows());
    }
    static Hwnd NewHidden() {
        return Windows().NewWindow(0, L"WindowBuildTest", L"first", ws::Popup, 0, 0, 300, 200,
                                   nullptr);
    }
};

TEST_F(WindowBuild, AWindowThatOnlyTakesMessagesMakesNoGtkWindow) {
    gtkbackend::GtkWindowSystem& windows = Windows();
    const Hwnd hwnd = NewHidden();
    ASSERT_NE(hwnd, nullptr);
    windows.SetTitle(hwnd, L"Velmora");
    windows.SetExStyle(hwnd, windows.GetExStyle(hwnd) | wsx::ToolWindow);
    windows.PostToWindow(hwnd, 1225, 0, 0);
    Message msg;
    ASSERT_EQ(windows.WaitMessage(msg), 1);
    EXPECT_EQ(msg.message, 1225u);
    windows.DispatchToWindow(msg);
    EXPECT_TRUE(windows.IsLiveWindow(hwnd));
    EXPECT_FALSE(windows.IsVisible(hwnd));
    EXPECT_EQ(windows.GetTitle(hwnd), L"Velmora");
    ASSERT_NE(windows.Record(hwnd), nullptr);
    EXPECT_EQ(windows.Record(hwnd)->toplevel, nullptr);
    EXPECT_TRUE(windows.DestroyWin(hwnd));
    EXPECT_FALSE(windows.IsLiveWindow(hwnd));
    EXPECT_EQ(g_received,
              (std::vector<std::uint32_t>{wm::Create, 1225u, wm::Destroy, wm::NcDestroy}));
}

TEST_F(WindowBuild, TheFirstPlacementMakesItWithWhatTheRecordHolds) {
    gtkbackend::GtkWindowSystem& windows = Windows();
    const Hwnd hwnd = NewHidden();
    ASSERT_NE(hwnd, nullptr);
    windows.SetTitle(hwnd, L"Velmora");
    windows.SetExStyle(hwnd, windows.GetExStyle(hwnd) | wsx::ToolWindow);
    // Parked off every screen, as the login pair waits for its page.
    ASSERT_TRUE(
        windows.PlaceWindow(hwnd, kHwndTop, -2000, -2000, 0, 0, swp::NoSize | swp::ShowWindow));
    GtkWindow* toplevel = windows.ToplevelOf(hwnd);
    ASSERT_NE(toplevel, nullptr);
    EXPECT_STREQ(gtk_window_get_title(toplevel), "Velmora");
    EXPECT_TRUE(gtk_window_get_skip_taskbar_hint(toplevel)) << "a tool window";
    EXPECT_TRUE(gtk_widget_get_realized(GTK_WIDGET(toplevel)))
        << "a parked window has its X window, so that its reveal only maps it";
    EXPECT_EQ(windows.GetWindowBounds(hwnd).left, -2000);
    EXPECT_TRUE(windows.DestroyWin(hwnd));
}

}  // namespace
