#include "forms/form_upgrade_progress.h"

#include <algorithm>

#include "common/picture_ids.h"
#include "forms/form_common.h"
#include "platform/platform.h"
#include "platform/text_renderer.h"
#include "platform/win_constants.h"
#include "skin/form_styles.h"
#include "skin/skin_image.h"

using namespace platform;

namespace {

constexpr Rect kTrackRect{20, 68, 380, 82};
// The fill's rounded ends stay unscaled; a fill is never narrower than its two ends.
constexpr SkinMargins kFillMargins{7, 0, 7, 0};
// The sum of the left and right margins above, 7 + 7, so it has to change with them.
constexpr int kMinFillWidth = 14;

constexpr ColorRef kTitleColour = 0x00FFFF;
constexpr ColorRef kTextColour = Rgb(0xE9, 0xD9, 0xB0);
constexpr ColorRef kFigureColour = Rgb(0xF2, 0xCD, 0x6E);

void SetUpImage(CZRImage& image, int id, const Rect& rect) {
    image.m_alphaImage = LoadSkinImage(image.m_image, id);
    image.SetRect(rect);
}

// Automatic width is switched off so that the rectangle decides the extent; the right-aligned
// bytes label relies on this to end level with the track at 380.
void SetUpLabel(CZRLabel& label, const Rect& rect, ColorRef colour, std::uint32_t format) {
    label.SetTextColor(colour, false);
    label.SetFormat(format);
    label.SetAutoWidth(false, 0);
    label.SetRect(rect);
}

// value / unit with `decimals` digits after the point, cut.
std::wstring Scaled(std::uint64_t value, std::uint64_t unit, int decimals) {
    std::uint64_t scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    // Whole units and the remainder are scaled separately, so a large value is not multiplied
    // before it is divided. 1572864 bytes in MB with one decimal give 1 * 10 + 524288 * 10 /
    // 1048576 = 15, shown as "1.5".
    const std::uint64_t scaled = value / unit * scale + value % unit * scale / unit;
    std::wstring text = std::to_wstring(scaled / scale);
    if (decimals > 0) {
        std::wstring fraction = std::to_wstring(scaled % scale);
        // Puts back the leading zeros that to_wstring drops: a scaled 205 with two decimals leaves
        // 5, which must read "2.05" and not "2.5". The remainder is below scale, so it never has
        // more than decimals digits and the subtraction cannot wrap.
        fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), L'0');
        text += L"." + fraction;
    }
    return text;
}

}  // namespace

std::wstring ByteSizeText(std::uint64_t bytes) {
    constexpr std::uint64_t kKb = 1024;
    constexpr std::uint64_t kMb = kKb * 1024;
    constexpr std::uint64_t kGb = kMb * 1024;
    if (bytes < kKb)
        return std::to_wstring(bytes) + L" B";
    // Cutting keeps each figure below the next unit: 1048575 bytes read "1023 KB", never "1024
    // KB".
    if (bytes < kMb)
        return Scaled(bytes, kKb, 0) + L" KB";
    if (bytes < kGb)
        return Scaled(bytes, kMb, 1) + L" MB";
    return Scaled(bytes, kGb, 2) + L" GB";
}

std::wstring TransferText(std::uint64_t done, std::uint64_t total) {
    if (total == 0)
        return ByteSizeText(done);
    return ByteSizeText(done) + L" / " + ByteSizeText(total);
}

std::wstring SpeedText(std::uint64_t bytesPerSecond) {
    return ByteSizeText(bytesPerSecond) + L"/s";
}

bool CFormUpgradeProgress::CreateUpgradeProgress() {
    if (!Create(m_host.WindowClass(), m_host.Title(), nullptr))
        return false;
    WindowSystem& windows = Windows();
    const Hwnd hwnd = GetHwnd();
    // The game window's frame bits: borderless, with a system menu and a minimise box.
    windows.SetStyle(hwnd, (windows.GetStyle(hwnd) & ~kSystemFrameStyles) | kMinimisableStyles);
    CreateControls();
    return true;
}

void CFormUpgradeProgress::CreateControls() {
    SetUpImage(background, picture::UpgradeBackground,
               Rect{0, 0, kUpgradeProgressWidth, kUpgradeProgressHeight});
    AddControl(&background);
    SetUpImage(icon, picture::GameIcon, Rect{5, 2, 30, 27});
    AddControl(&icon);
    titleLabel.SetText(L"Velmora 更新", false);
    titleLabel.SetTextColor(kTitleColour, false);
    titleLabel.SetRect(Rect{40, 5, 340, 25});
    AddControl(&titleLabel);
    SetUpLabel(versionLabel, Rect{20, 40, 380, 60}, kTextColour, dt::Left);
    AddControl(&versionLabel);
    SetUpImage(track, picture::UpgradeTrack, kTrackRect);
    AddControl(&track);
    SetUpImage(fill, picture::UpgradeFill,
               Rect{kTrackRect.left, kTrackRect.top, kTrackRect.left, kTrackRect.bottom});
    fill.m_margins = kFillMargins;
    fill.SetVisible(false, false);
    AddControl(&fill);
    SetUpLabel(percentLabel, Rect{20, 90, 100, 110}, kFigureColour, dt::Left);
    AddControl(&percentLabel);
    SetUpLabel(bytesLabel, Rect{100, 90, 380, 110}, kTextColour, dt::Right);
    AddControl(&bytesLabel);
    SetUpLabel(speedLabel, Rect{20, 122, 280, 142}, kTextColour, dt::Left);
    AddControl(&speedLabel);
    cancel.SetImages(picture::UpgradeCancel, picture::UpgradeCancelHover,
                     picture::UpgradeCancelPressed);
    cancel.SetRect(Rect{300, 120, 380, 148});
    cancel.m_cursor = CursorShape::Hand;
    AddControl(&cancel);
}

void CFormUpgradeProgress::ShowReading(const UpgradeReading& reading) {
    const int percent = std::clamp(reading.percent, 0, 100);
    const std::wstring percentText = std::to_wstring(percent) + L"%";
    versionLabel.SetText(L"正在下载新版本 [" + reading.version + L"]", true);
    percentLabel.SetText(percentText, true);
    bytesLabel.SetText(TransferText(reading.bytesDone, reading.bytesTotal), true);
    speedLabel.SetText(L"速度 " + SpeedText(reading.bytesPerSecond), true);

    const int full = kTrackRect.Width();
    const int width = percent == 0 ? 0 : std::max(kMinFillWidth, full * percent / 100);
    fill.SetRect(Rect{kTrackRect.left, kTrackRect.top, kTrackRect.left + width, kTrackRect.bottom});
    fill.SetVisible(width > 0, false);
    track.Invalidate();
    Windows().SetTitle(GetHwnd(), m_host.Title() + L" 更新 " + percentText);
}

void CFormUpgradeProgress::CancelDownload() {
    if (!m_host.CancelUpgrade())
        return;
    Close();
    m_host.ShowLoginPair();
}

bool CFormUpgradeProgress::OnLButtonDown(WParam keyFlags, const Point& point) {
    CZRBaseControl* control = FindControlAt(point);
    if (control == nullptr)
        return false;
    // The button must get its own press; passing it to the move below would start a drag instead.
    if (control == &cancel)
        return control->OnLButtonDown(keyFlags, point);
    // Anywhere else the window moves with the mouse.
    Windows().SendToWindow(GetHwnd(), wm::SysCommand, forms::kMoveByMouse, 0);
    return true;
}

bool CFormUpgradeProgress::OnLButtonUp(WParam keyFlags, const Point& point) {
    CZRBaseControl* control = FindControlAt(point);
    if (control == nullptr)
        return false;
    // The control handles the release first, because CancelDownload may close the window.
    control->OnLButtonUp(keyFlags, point);
    if (control == &cancel)
        CancelDownload();
    return true;
}

LResult CFormUpgradeProgress::WindowProc(Hwnd hwnd, std::uint32_t message, WParam wParam,
                                         LParam lParam) {
    // A close request from the system is the player's cancel: the window never closes
    // while the download goes on unseen.
    if (message == wm::Close) {
        CancelDownload();
        // The message stops here, since the default procedure would destroy the window even when
        // the cancel was refused.
        return 0;
    }
    // Zero from the base form ends the handling; any other result passes the message on to the
    // system's default procedure.
    if (CZRForm::WindowProc(hwnd, message, wParam, lParam) == 0)
        return 0;
    return Windows().DefaultProc(hwnd, message, wParam, lParam);
}
