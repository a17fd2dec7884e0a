// The window system on Win32: the core's procedure gets the window's messages, posted and
// sent, in order; styles, layered attributes and regions reach the real window; a paint
// presents the core's surface; the tray icon comes and goes.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/win32/win32_handles.h"
#include "platform/win_constants.h"
#include "skin/form_styles.h"
#include "skin/zr_form.h"
#include "win32_ui_test_platform.h"

namespace {
using namespace platform;
using win32backend::ToHwnd;

struct Seen {
    Hwnd hwnd;
    std::uint32_t message;
    WParam wParam;
};
std::vector<Seen>* g_seen = nullptr;
std::uint32_t g_paintColour = 0;

constexpr std::uint32_t kPing = wm::User + 7;
constexpr std::uint32_t kNested = wm::User + 8;

LResult TestProc(Hwnd hwnd, std::uint32_t message, WParam wParam, LParam lParam) {
    WindowSystem& windows = Current().Windows();
    switch (message) {
        case wm::Create:
        case wm::Destroy:
        case kPing:
            g_seen->push_back(Seen{hwnd, message, wParam});
            return 0;
        case kNested:
            // A send from inside the procedure re-enters it at once.
            g_seen->push_back(Seen{hwnd, message, wParam});
            if (wParam < 2)
                return 10 + windows.SendToWindow(hwnd, kNested, wParam + 1, 0);
            return 0;
        case wm::Paint: {
            DrawTarget target = windows.BeginPainting(hwnd);
            if (target.surface != nullptr) {
                for (int y = target.clip.top; y < target.clip.bottom; ++y)
                    for (int x = target.clip.left; x < target.clip.right; ++x)
                        target.surface->At(x, y) = g_paintColour;
            }
            windows.EndPainting(hwnd);
            return 0;
        }
        default:
            return windows.DefaultProc(hwnd, message, wParam, lParam);
    }
}

class Win32WindowTest : public testing::Test {
  protected:
    void SetUp() override {
        g_seen = &seen;
        WindowClassInfo info;
        info.className = L"QuenTessalTest";
        info.proc = TestProc;
        info.classStyle = 0x000B;
        info.iconId = 151;
        info.backgroundColorIndex = 6;
        ASSERT_TRUE(platform.windows.RegisterAppClass(info));
    }
    void TearDown() override {
        UnregisterClassW(L"QuenTessalTest", GetModuleHandleW(nullptr));
        g_seen = nullptr;
    }

    Hwnd MakeWindow(std::uint32_t exStyle = 0) {
        return platform.windows.NewWindow(exStyle, L"QuenTessalTest", L"test", ws::Popup, 100, 100,
                                          300, 200, nullptr);
    }

    win32test::Win32UiTestPlatform platform;
    std::vector<Seen> seen;
};

TEST_F(Win32WindowTest, CreateReachesTheProcedureBeforeNewWindowReturns) {
    const Hwnd hwnd = MakeWindow();
    ASSERT_NE(hwnd, nullptr) << GetLastError();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].message, wm::Create);
    EXPECT_EQ(seen[0].hwnd, hwnd) << "the handle the core gets is the window's";
    EXPECT_TRUE(platform.windows.DestroyWin(hwnd));
    EXPECT_EQ(seen.back().message, wm::Destroy);
    EXPECT_FALSE(platform.windows.IsLiveWindow(hwnd));
}

TEST_F(Win32WindowTest, PostedMessagesArriveInOrderThroughTheLoop) {
    const Hwnd hwnd = MakeWindow();
    seen.clear();
    for (WParam i = 1; i <= 3; ++i)
        ASSERT_TRUE(platform.windows.PostToWindow(hwnd, kPing, i, 0));
    ASSERT_TRUE(platform.PumpUntil([&] { return seen.size() == 3; }));
    EXPECT_EQ(seen[0].wParam, 1u);
    EXPECT_EQ(seen[2].wParam, 3u);
    // The quit message ends the wait with its exit code.
    platform.windows.PostQuit(7);
    Message msg;
    for (;;) {
        const int got = platform.windows.WaitMessage(msg);
        if (got == 0)
            break;
        platform.windows.DispatchToWindow(msg);
    }
    EXPECT_EQ(msg.wParam, 7u);
    platform.windows.DestroyWin(hwnd);
}

TEST_F(Win32WindowTest, SendsReenterTheProcedure) {
    const Hwnd hwnd = MakeWindow();
    seen.clear();
    EXPECT_EQ(platform.windows.SendToWindow(hwnd, kNested, 0, 0), 20);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].wParam, 2u);
    platform.windows.DestroyWin(hwnd);
}

TEST_F(Win32WindowTest, DefaultCloseDestroysTheWindow) {
    const Hwnd hwnd = MakeWindow();
    seen.clear();
    platform.windows.SendToWindow(hwnd, wm::Close, 0, 0);
    EXPECT_FALSE(platform.windows.IsLiveWindow(hwnd));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().message, wm::Destroy);
}

TEST_F(Win32WindowTest, StylesAndLayeredAttributesPassThrough) {
    const Hwnd hwnd = MakeWindow();
    WindowSystem& windows = platform.windows;
    // The login window's styles: as the core sets them, so Windows has them.
    windows.SetStyle(hwnd, (windows.GetStyle(hwnd) & ~kPopupFrameStyles) | kMinimisableStyles);
    windows.SetExStyle(hwnd, wsx::Layered | wsx::ToolWindow);
    const auto style = static_cast<std::uint32_t>(GetWindowLongW(ToHwnd(hwnd), GWL_STYLE));
    EXPECT_EQ(style & (WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_MAXIMIZEBOX), 0u);
    EXPECT_EQ(style & (WS_SYSMENU | WS_MINIMIZEBOX),
              static_cast<std::uint32_t>(WS_SYSMENU | WS_MINIMIZEBOX));
    EXPECT_EQ(static_cast<std::uint32_t>(GetWindowLongW(ToHwnd(hwnd), GWL_EXSTYLE)) &
                  (WS_EX_LAYERED | WS_EX_TOOLWINDOW),
              static_cast<std::uint32_t>(WS_EX_LAYERED | WS_EX_TOOLWINDOW));
    ASSERT_TRUE(windows.SetLayeredAttributes(hwnd, Rgb(255, 128, 255), 0, lwa::ColorKey));
    COLORREF key = 0;
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(ToHwnd(hwnd), &key, &alpha, &flags));
    EXPECT_EQ(key, RGB(255, 128, 255));
    EXPECT_EQ(flags, static_cast<DWORD>(LWA_COLORKEY));
    // Placement with the system's flags and insert-after values.
    ASSERT_TRUE(
        windows.PlaceWindow(hwnd, kHwndTopMost, -2000, -2000, 0, 0, swp::NoSize | swp::ShowWindow));
    EXPECT_EQ(windows.GetWindowBounds(hwnd), (Rect{-2000, -2000, -1700, -1800}));
    EXPECT_NE(GetWindowLongW(ToHwnd(hwnd), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_TRUE(windows.IsVisible(hwnd));
    windows.DestroyWin(hwnd);
}

TEST_F(Win32WindowTest, RoundCornersOfTheScanPopUpRegion) {
    // The form's region as the scan pop-up sets it: the client rectangle one pixel larger,
    // with 4-pixel round corners.
    CZRForm form;
    form.SetRect(Rect{0, 0, 300, 200});
    ASSERT_TRUE(form.Create(L"QuenTessalTest", L"scan", nullptr));
    form.m_roundCorners = true;
    form.UpdateRegion();
    const HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(ToHwnd(form.GetHwnd()), region), ERROR);
    RECT box{};
    GetRgnBox(region, &box);
    EXPECT_EQ(box.right, 300);
    EXPECT_EQ(box.bottom, 200);
    EXPECT_FALSE(PtInRegion(region, 0, 0)) << "the corner is cut";
    EXPECT_FALSE(PtInRegion(region, 299, 0));
    EXPECT_TRUE(PtInRegion(region, 4, 4));
    EXPECT_TRUE(PtInRegion(region, 150, 0)) << "the edges between the corners stay";
    DeleteObject(region);
    form.Close();
}

TEST_F(Win32WindowTest, PaintPresentsTheCoresSurface) {
    const Hwnd hwnd = MakeWindow();
    WindowSystem& windows = platform.windows;
    g_paintColour = PackArgb(0xFF, 0x20, 0xC0, 0x40);
    windows.PlaceWindow(hwnd, kHwndTop, 10, 10, 0, 0, swp::NoSize | swp::ShowWindow);
    windows.UpdateNow(hwnd);
    const HDC dc = GetDC(ToHwnd(hwnd));
    const COLORREF got = GetPixel(dc, 150, 100);
    ReleaseDC(ToHwnd(hwnd), dc);
    EXPECT_EQ(got, RGB(0x20, 0xC0, 0x40));
    windows.DestroyWin(hwnd);
}

TEST_F(Win32WindowTest, TrayIconComesAndGoes) {
    const Hwnd hwnd = MakeWindow();
    EXPECT_TRUE(platform.ui.AddTrayIcon(hwnd, 1, 1228, 151, L"Velmora"));
    EXPECT_TRUE(platform.ui.RemoveTrayIcon(hwnd, 1));
    EXPECT_FALSE(platform.ui.RemoveTrayIcon(hwnd, 1)) << "gone already";
    platform.windows.DestroyWin(hwnd);
}

}  // namespace
