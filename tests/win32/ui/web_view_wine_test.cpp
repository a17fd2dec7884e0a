// The browser view on the real web control under wine, which has no HTML engine: only
// BeforeNavigate2 and NavigateError arrive, so the policy's plumbing is what shows: a ".exe"
// navigation is diverted and cancelled, "javascript:" raises nothing, a failed load raises
// the error. Events are checked by their order: a cancelled or ignored navigation would
// have raised its events before those of the navigation started after it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "browser/browser_view.h"
#include "platform/win_constants.h"
#include "win32_ui_test_platform.h"

namespace {
using namespace platform;

LResult PlainProc(Hwnd hwnd, std::uint32_t message, WParam wParam, LParam lParam) {
    return Current().Windows().DefaultProc(hwnd, message, wParam, lParam);
}

struct Seen {
    unsigned code;
    std::wstring url;
};

class Recorder {
  public:
    explicit Recorder(CBrowserView& view) : view_(view) {}
    void OnWebNotify(unsigned code, WParam, LParam) { seen.push_back(Seen{code, view_.GetUrl()}); }
    bool Has(unsigned code, const std::wstring& url) const {
        for (const Seen& s : seen)
            if (s.code == code && s.url == url)
                return true;
        return false;
    }
    std::vector<Seen> seen;

  private:
    CBrowserView& view_;
};

// Nothing listens on port 1 of the loopback interface: every load there is refused.
const std::wstring kRefused = L"http://localhost:1/";

class WebViewWineTest : public testing::Test {
  protected:
    void SetUp() override {
        WindowClassInfo info;
        info.className = L"QuenTessalWebTest";
        info.proc = PlainProc;
        ASSERT_TRUE(platform.windows.RegisterAppClass(info));
        parent = platform.windows.NewWindow(0, L"QuenTessalWebTest", L"web", ws::Popup, 0, 0, 400,
                                            300, nullptr);
        ASSERT_NE(parent, nullptr);
        ASSERT_TRUE(view.Create(parent, Rect{10, 10, 390, 290}, L"about:blank"));
        view.blockNewWindows = true;
        view.m_notify.AddHandler(&recorder, &Recorder::OnWebNotify);
    }
    void TearDown() override {
        platform.windows.DestroyWin(parent);
        UnregisterClassW(L"QuenTessalWebTest", GetModuleHandleW(nullptr));
    }
    bool WaitFor(unsigned code, const std::wstring& url) {
        return platform.PumpUntil([&] { return recorder.Has(code, url); });
    }

    win32test::Win32UiTestPlatform platform;
    Hwnd parent = nullptr;
    CBrowserView view;
    Recorder recorder{view};
};

TEST_F(WebViewWineTest, AFailedLoadIsAnnouncedThenRaisesTheError) {
    const std::wstring url = kRefused + L"index.html?a=1";
    ASSERT_TRUE(view.Navigate(url, std::string()));
    ASSERT_TRUE(WaitFor(WN_NAVIGATE_ERROR, url));
    ASSERT_GE(recorder.seen.size(), 2u);
    EXPECT_EQ(recorder.seen[0].code, WN_BEFORE_NAVIGATE);
    EXPECT_EQ(recorder.seen[0].url, url);
    EXPECT_TRUE(view.topLevelNavigation) << "the control's own browser, not a frame's";
    EXPECT_TRUE(view.GetHwnd() != nullptr);
}

TEST_F(WebViewWineTest, AProgramLinkIsDivertedAndNeverLoaded) {
    const std::wstring program = kRefused + L"files/setup.exe?channel=2";
    const std::wstring after = kRefused + L"after.html";
    view.m_outsideOpens.NoteGesture();  // the player's click that an outside open needs
    view.Navigate(program, std::string());
    // The next navigation once the program link has been diverted: started in the same turn,
    // wine's control at times dropped it while it was still cancelling the first.
    ASSERT_TRUE(WaitFor(WN_EXTERNAL_NAVIGATE, program));
    view.Navigate(after, std::string());
    ASSERT_TRUE(WaitFor(WN_NAVIGATE_ERROR, after));
    ASSERT_FALSE(recorder.seen.empty());
    EXPECT_EQ(recorder.seen[0].code, WN_EXTERNAL_NAVIGATE);
    EXPECT_EQ(recorder.seen[0].url, program);
    EXPECT_FALSE(recorder.Has(WN_NAVIGATE_ERROR, program)) << "cancelled: no request, no error";
    EXPECT_FALSE(recorder.Has(WN_BEFORE_NAVIGATE, program));
}

TEST_F(WebViewWineTest, TheProgramTestIsCaseSensitive) {
    const std::wstring upper = kRefused + L"files/SETUP.EXE";
    view.Navigate(upper, std::string());
    // The policy decides inside BeforeNavigate2: once the page's own navigation is
    // announced, it was not diverted. (What wine does with the load afterwards varies.)
    ASSERT_TRUE(WaitFor(WN_BEFORE_NAVIGATE, upper));
    EXPECT_FALSE(recorder.Has(WN_EXTERNAL_NAVIGATE, upper));
}

TEST_F(WebViewWineTest, JavascriptUrlsAreNeitherAnnouncedNorDiverted) {
    const std::wstring script = L"javascript:void(0)";
    const std::wstring after = kRefused + L"after.html";
    view.Navigate(script, std::string());
    view.Navigate(after, std::string());
    ASSERT_TRUE(WaitFor(WN_NAVIGATE_ERROR, after));
    EXPECT_TRUE(recorder.Has(WN_BEFORE_NAVIGATE, after));
    EXPECT_FALSE(recorder.Has(WN_BEFORE_NAVIGATE, script));
    EXPECT_FALSE(recorder.Has(WN_EXTERNAL_NAVIGATE, script));
    // Wine, with no engine to run the script, reports the script's navigation as failed
    // (a NavigateError that Windows does not raise); the policy has nothing to say there.
}

TEST_F(WebViewWineTest, AViewOutlivedByItsParentRaisesNothingMore) {
    platform.windows.DestroyWin(parent);
    parent = nullptr;
    EXPECT_FALSE(view.Navigate(kRefused + L"late.html", std::string()));
    EXPECT_TRUE(recorder.seen.empty());
}

}  // namespace
