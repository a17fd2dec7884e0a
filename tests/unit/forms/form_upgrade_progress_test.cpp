/*
 * Checks the window that shows an upgrade download, its cancel, and the texts for sizes and
 * speeds. No transfer runs: the tests write byte counts and times into the module's
 * m_upgradeProgress, post a message and pump it, and the window then shows the latest reading.
 * That object is also the way back, as a cancel in the window sets its flag and End reports it to
 * the completion. Begin has to come before the first reading, and End before the message that
 * closes the window.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "forms/app_messages.h"
#include "forms_fixture.h"
#include "platform/win_constants.h"

namespace {

using namespace platform;
using std::chrono::milliseconds;

// Plays the part of the download code. Both helpers change m_upgradeProgress first, then post and
// pump, because the message tells the form to look and the numbers are found in the shared object.
class UpgradeProgressFormTest : public FormsTest {
  protected:
    // The player took the offer: the login screen hides and the download begins, as the
    // update INI's completion does it.
    void BeginDownload(const std::wstring& version = L"3.0.0.1") {
        platform.windows.ShowWin(module->m_formLogin.GetHwnd(), sw::Hide);
        platform.windows.ShowWin(module->m_formBack.GetHwnd(), sw::Hide);
        // Begin makes the progress active before the message is handled. After a cancel, when it
        // is no longer active, the same message opens no window.
        module->m_upgradeProgress.Begin(version);
        module->PostUpgradeProgress();
        Pump();
    }

    // The transfer has come to done of total bytes, a second after it started.
    void Arrive(int percent, std::uint64_t done, std::uint64_t total) {
        UpgradeProgress& progress = module->m_upgradeProgress;
        progress.Control().bytesDone = done;
        progress.Control().bytesTotal = total;
        // Started anew at time zero for each reading, so with progress one second later the speed
        // equals the bytes done: 1572864 bytes read as 1.5 MB/s, whatever the case before it was.
        progress.OnStarted(NetClock::TimePoint{});
        progress.OnProgress(percent, NetClock::TimePoint{} + milliseconds(1000));
        module->PostUpgradeProgress();
        Pump();
    }

    // Valid while the progress window is open. After a cancel or the download's end there is no
    // form to refer to.
    CFormUpgradeProgress& Form() { return *module->m_formUpgrade; }
    bool Visible(Hwnd hwnd) { return platform.windows.IsVisible(hwnd); }
};

TEST_F(UpgradeProgressFormTest, OpensCentredWithItsControlsWhenTheDownloadBegins) {
    Start();
    BeginDownload();
    // Checked before Form() dereferences it.
    ASSERT_TRUE(module->m_formUpgrade);
    CFormUpgradeProgress& form = Form();
    const std::vector<ExpectedControl> expected = {
        {"background", &form.background, Rect{0, 0, 400, 160}, {picture::UpgradeBackground}},
        {"icon", &form.icon, Rect{5, 2, 30, 27}, {picture::GameIcon}},
        {"title label", &form.titleLabel, Rect{40, 5, 40 + form.titleLabel.GetTextWidth(), 25}, {}},
        {"version label", &form.versionLabel, Rect{20, 40, 380, 60}, {}},
        {"track", &form.track, Rect{20, 68, 380, 82}, {picture::UpgradeTrack}},
        {"fill", &form.fill, Rect{20, 68, 20, 82}, {picture::UpgradeFill}},
        {"percent label", &form.percentLabel, Rect{20, 90, 100, 110}, {}},
        {"bytes label", &form.bytesLabel, Rect{100, 90, 380, 110}, {}},
        {"speed label", &form.speedLabel, Rect{20, 122, 280, 142}, {}},
        {"cancel",
         &form.cancel,
         Rect{300, 120, 380, 148},
         {picture::UpgradeCancel, picture::UpgradeCancelHover, picture::UpgradeCancelPressed}},
    };
    ASSERT_NO_FATAL_FAILURE(ExpectControls(form.m_controls, expected));
    // The 7 pixels at either end are kept unstretched, which is why the fill is never drawn
    // narrower than 14.
    EXPECT_EQ(form.fill.m_margins, (SkinMargins{7, 0, 7, 0})) << "its rounded ends stay";
    EXPECT_FALSE(form.fill.m_visible) << "nothing has arrived yet";
    EXPECT_EQ(form.titleLabel.GetText(), L"Velmora 更新");
    EXPECT_EQ(form.versionLabel.GetText(), L"正在下载新版本 [3.0.0.1]");
    EXPECT_EQ(form.percentLabel.GetText(), L"0%");
    EXPECT_EQ(form.bytesLabel.GetText(), L"0 B");
    EXPECT_EQ(form.bytesLabel.Format(), dt::Right);

    const headless::HeadlessWindow& window = Window(form);
    EXPECT_TRUE(window.visible);
    // (1920 - 400) / 2 = 760 and (1040 - 160) / 2 = 440.
    EXPECT_EQ(window.bounds, (Rect{760, 440, 1160, 600})) << "centred on the 1920 x 1040 area";
    EXPECT_EQ(window.style & (ws::SysMenu | ws::MinimizeBox), ws::SysMenu | ws::MinimizeBox);
    EXPECT_EQ(window.title, L"Velmora 更新 0%");
    EXPECT_FALSE(Visible(Login().GetHwnd()));
    EXPECT_FALSE(Visible(module->m_formBack.GetHwnd()));
}

TEST_F(UpgradeProgressFormTest, EachReadingShowsItsPercentBytesAndSpeed) {
    // The fill takes its share of the 360-pixel track: 50 percent gives 180. One percent would
    // give 3.6, so it is raised to 14, the sum of the two end margins. 31457 bytes are 30.7 KB and
    // are cut to 30. A total of 0 means the length is unknown, and the text then has no second
    // half.
    const struct {
        int percent;
        std::uint64_t done, total;
        const wchar_t* bytes;
        const wchar_t* speed;
        int fillWidth;  // 0: hidden
    } cases[] = {
        {0, 0, 0, L"0 B", L"速度 0 B/s", 0},
        {1, 31457, 3145728, L"30 KB / 3.0 MB", L"速度 30 KB/s", 14},  // never thinner than its ends
        {50, 1572864, 3145728, L"1.5 MB / 3.0 MB", L"速度 1.5 MB/s", 180},
        {100, 3145728, 3145728, L"3.0 MB / 3.0 MB", L"速度 3.0 MB/s", 360},
    };
    Start();
    BeginDownload();
    // One window goes through all the readings, so these cases also show that a later reading
    // updates the form instead of opening another.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        Arrive(c.percent, c.done, c.total);
        CFormUpgradeProgress& form = Form();
        EXPECT_EQ(form.percentLabel.GetText(), std::to_wstring(c.percent) + L"%");
        EXPECT_EQ(form.bytesLabel.GetText(), c.bytes);
        EXPECT_EQ(form.speedLabel.GetText(), c.speed);
        // At 0 percent the fill is hidden and its rectangle is left unchecked.
        EXPECT_EQ(form.fill.m_visible, c.fillWidth > 0);
        if (c.fillWidth > 0) {
            EXPECT_EQ(form.fill.GetRect(), (Rect{20, 68, 20 + c.fillWidth, 82}));
        }
        EXPECT_EQ(Window(form).title, L"Velmora 更新 " + std::to_wstring(c.percent) + L"%");
    }
    EXPECT_EQ(platform.windows.AllWindows().size(), 3u) << "backdrop, login, one progress window";
}

TEST_F(UpgradeProgressFormTest, CancelStopsTheTransferClosesTheWindowAndBringsTheLoginBack) {
    // The button and the window's own close request must have the same effect, so both run through
    // the same checks on a fresh client.
    for (const char* how : {"button", "close request"}) {
        SCOPED_TRACE(how);
        Start();
        BeginDownload();
        CFormUpgradeProgress& form = Form();
        const Hwnd window = form.GetHwnd();
        if (std::string(how) == "button")
            Click(form, form.cancel);
        else
            platform.windows.SendToWindow(window, wm::Close, 0, 0);
        EXPECT_FALSE(Window(window).alive);
        // Cancelling raises the flag and makes the reading inactive, but does not finish the
        // download: the completion still has to call End, as below.
        EXPECT_TRUE(module->m_upgradeProgress.Control().cancel.load());
        EXPECT_FALSE(module->m_upgradeProgress.Latest().active);
        EXPECT_TRUE(Visible(Login().GetHwnd()));
        EXPECT_TRUE(Visible(module->m_formBack.GetHwnd()));
        EXPECT_EQ(platform.windows.GetForeground(), Login().GetHwnd());

        // Readings still on their way, and the download's end, open nothing again.
        const std::size_t windows = platform.windows.AllWindows().size();
        // This reading comes after the cancel. Were it to open a window, the count taken just
        // before would no longer match.
        module->PostUpgradeProgress();
        Pump();
        // End returns true if the player cancelled and false if the transfer ran to its end, so
        // the completion must ask before it goes on.
        EXPECT_TRUE(module->m_upgradeProgress.End()) << "the completion learns of the cancel";
        module->PostUpgradeEnded();
        Pump();
        EXPECT_EQ(platform.windows.AllWindows().size(), windows);
        EXPECT_FALSE(module->m_formUpgrade);
        module.reset();
    }
}

TEST_F(UpgradeProgressFormTest, TheDownloadsEndClosesTheWindowAndALateCancelDoesNothing) {
    Start();
    BeginDownload();
    CFormUpgradeProgress& form = Form();
    const Hwnd window = form.GetHwnd();
    // From here the outcome is settled. The click that follows finds no running download, so it
    // neither raises the flag, closes the window nor shows the login. The window goes when the
    // ended message is pumped.
    EXPECT_FALSE(module->m_upgradeProgress.End()) << "not cancelled";
    // The player clicks while the end is on its way: the completion decides alone.
    Click(form, form.cancel);
    EXPECT_TRUE(Window(window).alive);
    EXPECT_FALSE(module->m_upgradeProgress.Control().cancel.load());
    EXPECT_FALSE(Visible(Login().GetHwnd()));
    module->PostUpgradeEnded();
    Pump();
    EXPECT_FALSE(Window(window).alive);
    EXPECT_FALSE(module->m_formUpgrade);
}

TEST(UpgradeProgressText, SizesAreCutToWhatFits) {
    // Whole KB, one decimal for MB, two for GB, the rest cut off. 1572863 bytes are a hair under
    // 1.5 MB and show 1.4, and 4294967295 are a hair under 4 GB and show 3.99, so a text never
    // claims more than has arrived.
    const struct {
        std::uint64_t bytes;
        const wchar_t* text;
    } cases[] = {
        {0, L"0 B"},
        {1023, L"1023 B"},
        {1024, L"1 KB"},
        {1048575, L"1023 KB"},
        {1048576, L"1.0 MB"},
        {1572863, L"1.4 MB"},  // cut, not rounded
        {536870912, L"512.0 MB"},
        {1073741824, L"1.00 GB"},
        {4294967295u, L"3.99 GB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ByteSizeText(c.bytes), c.text) << c.bytes;
    EXPECT_EQ(TransferText(2048, 0), L"2 KB") << "the length is not known yet";
    EXPECT_EQ(TransferText(2048, 1048576), L"2 KB / 1.0 MB");
    EXPECT_EQ(SpeedText(20480), L"20 KB/s");
}

}  // namespace
