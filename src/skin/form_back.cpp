#include "skin/form_back.h"

#include <system_error>
#include <utility>

#include "common/picture_ids.h"
#include "platform/platform.h"
#include "platform/start_trace.h"
#include "platform/win_constants.h"
#include "skin/form_styles.h"
#include "skin/skin_blit.h"
#include "skin/work_area.h"

using platform::Hwnd;
using platform::LParam;
using platform::LResult;
using platform::Point;
using platform::Rect;
using platform::Windows;
using platform::WParam;

// Rounds to nearest, where PremultiplyAlpha rounds down: channel 200 at alpha 200 gives (40000 +
// 127) / 255 = 157 here and 156 there. Nothing marks the picture as done, so a second call would
// darken it again.
bool PremultiplyArtwork(CSkinImage& image) {
    if (image.BitsPerPixel() != 32)
        return false;
    platform::Surface& pixels = image.Pixels();
    for (std::int32_t y = 0; y < pixels.Height(); ++y) {
        std::uint32_t* row = pixels.Row(y);
        for (std::int32_t x = 0; x < pixels.Width(); ++x) {
            const std::uint32_t p = row[x];
            const std::uint32_t a = p >> 24;
            row[x] = (a << 24) | (((((p >> 16) & 0xFF) * a + 127) / 255) << 16) |
                     (((((p >> 8) & 0xFF) * a + 127) / 255) << 8) | (((p & 0xFF) * a + 127) / 255);
        }
    }
    return true;
}

bool CFormBack::CreateBackdrop() {
    CreateLayeredWindow();
    UpdateArtwork();
    return true;
}

bool CFormBack::CreateBackdropComposingAside() {
    CreateLayeredWindow();
    MoveToScreenOrigin();
    const std::int32_t width = m_rect.Width();
    const std::int32_t height = m_rect.Height();
    try {
        m_pendingArtwork = std::async(std::launch::async, ComposeArtwork, width, height,
                                      Windows().DeviceScale(m_wnd));
    } catch (const std::system_error&) {
        UpdateArtwork();  // no thread to spare: compose it here
    }
    return true;
}

void CFormBack::CompleteArtwork() {
    if (!m_pendingArtwork.valid())
        return;
    const platform::Surface content = m_pendingArtwork.get();
    Windows().UpdateLayeredContent(m_wnd, content, 255);
    platform::TraceMilestone("artwork-set");
}

void CFormBack::CreateLayeredWindow() {
    Create(m_context.windowClass, m_context.title, nullptr);
    platform::WindowSystem& windows = Windows();
    windows.SetStyle(m_wnd, (windows.GetStyle(m_wnd) & ~kPopupFrameStyles) | kMinimisableStyles);
    std::uint32_t ex = (windows.GetExStyle(m_wnd) & ~kDialogFrameExStyles) | platform::wsx::Layered;
    if (m_context.topMost == 1)
        ex |= platform::wsx::TopMost;
    windows.SetExStyle(m_wnd, ex);
}

platform::Surface CFormBack::ComposeArtwork(std::int32_t width, std::int32_t height, int scale) {
    // A fresh bitmap is transparent black; without the artwork the window shows just that.
    platform::Surface content = platform::Surface::Logical(width, height, scale);
    CSkinImage artwork;
    if (!DecodeScaledPng(artwork, picture::BackdropArtwork, content.Scale()))
        return content;
    PremultiplyArtwork(artwork);
    if (artwork.Width() == width && artwork.Height() == height &&
        artwork.Pixels().Scale() == content.Scale()) {
        // Source over a transparent bitmap leaves the source as it is: the picture itself is
        // the content, and no second bitmap of its size is needed.
        return std::move(artwork.Pixels());
    }
    // Per-pixel alpha even for a picture without an alpha channel, whose pixels are opaque
    // anyway.
    skin::BlitParams over;
    over.op = skin::BlitOp::Blend;
    over.perPixelAlpha = true;
    platform::DrawTarget target{&content, Rect{0, 0, width, height}};
    const Rect whole{0, 0, artwork.Width(), artwork.Height()};
    skin::Blit(target, whole, artwork.Pixels(), whole, over);
    return content;
}

void CFormBack::UpdateArtwork() {
    const platform::Surface content =
        ComposeArtwork(m_rect.Width(), m_rect.Height(), Windows().DeviceScale(m_wnd));
    MoveToScreenOrigin();
    Windows().UpdateLayeredContent(m_wnd, content, 255);
    platform::TraceMilestone("artwork-set");
}

void CFormBack::MoveToScreenOrigin() {
    // UpdateLayeredWindow with the destination point (0, 0): the window moves to the screen
    // origin and stays there until the caller moves it.
    Windows().PlaceWindow(m_wnd, nullptr, 0, 0, 0, 0,
                          platform::swp::NoSize | platform::swp::NoZOrder |
                              platform::swp::NoActivate | platform::swp::NoRedraw);
}

bool CFormBack::OnLButtonDown(WParam, const Point&) {
    Windows().SendToWindow(m_wnd, platform::wm::SysCommand, platform::sc::DragMove, 0);
    return true;
}

void CFormBack::OnMove() {
    if (m_context.follower == nullptr)
        return;
    const Hwnd login = m_context.follower->GetHwnd();
    if (login == nullptr)
        return;
    platform::WindowSystem& windows = Windows();
    const Point origin = windows.ClientToScreenPoint(m_wnd, Point{0, 0});
    // NoZOrder is absent, unlike in MoveToScreenOrigin, so the null insert-after means the top of
    // the z-order and the login window stays above the backdrop.
    windows.PlaceWindow(login, nullptr, origin.x, origin.y, 0, 0,
                        platform::swp::NoSize | platform::swp::NoActivate);
}

LResult CFormBack::WindowProc(Hwnd window, std::uint32_t message, WParam wParam, LParam lParam) {
    // The desktop's close request for the artwork is one for the login screen: the window
    // it carries decides (it asks the player first).
    if (message == platform::wm::Close && m_context.follower != nullptr &&
        m_context.follower->GetHwnd() != nullptr) {
        return Windows().SendToWindow(m_context.follower->GetHwnd(), message, wParam, lParam);
    }
    if (CZRForm::WindowProc(window, message, wParam, lParam) == 0)
        return 0;
    return Windows().DefaultProc(window, message, wParam, lParam);
}

void CFormBack::RevealCentered(bool keepPosition) {
    CompleteArtwork();  // never on screen without its picture
    platform::WindowSystem& windows = Windows();
    std::uint32_t ex =
        (windows.GetExStyle(m_wnd) & ~platform::wsx::ToolWindow) | platform::wsx::AppWindow;
    if (m_context.topMost == 1)
        ex |= platform::wsx::TopMost;
    windows.SetExStyle(m_wnd, ex);
    const Rect work = windows.GetWorkArea();
    const Rect client = windows.GetClientArea(m_wnd);
    const Point at = skin::CentredOn(work, client.Width(), client.Height());
    std::uint32_t flags =
        platform::swp::NoSize | platform::swp::NoRedraw | platform::swp::ShowWindow;
    if (keepPosition)
        flags |= platform::swp::NoMove;
    windows.PlaceWindow(m_wnd, m_context.topMost == 1 ? platform::kHwndTopMost : platform::kHwndTop,
                        at.x, at.y, 0, 0, flags);
    windows.ShowWin(m_wnd, platform::sw::ShowNormal);
}
