// The login screen's skeleton on the real Linux platform: the backdrop (CFormBack with the
// artwork of the resource table) and, laid over it, a colour-keyed form built the way the
// login form builds its controls (key-coloured background, the six picture buttons, the
// status line), without the web view. A plain window beneath stands for the desktop.
// skin_skeleton_test.sh drives it; the program logs what the script checks and the pixels
// it should find, computed with the toolkit's own pixel rules.
#include <gtk/gtk.h>

#include <algorithm>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <map>

#include "common/picture_ids.h"
#include "platform/gtk/gtk_platform.h"
#include "platform/gtk/gtk_ui_thread.h"
#include "platform/win_constants.h"
#include "skin/form_back.h"
#include "skin/form_styles.h"
#include "skin/skin_image.h"
#include "skin/zr_button.h"
#include "skin/zr_image.h"
#include "skin/zr_label.h"

using namespace platform;

namespace {

const wchar_t* const kClassName = L"QuenTessal";
constexpr std::uint32_t kDesktopArgb = 0xFF3A5A40;  // what lies beneath: RGB(58, 90, 64)
constexpr std::uint32_t kClassStyle = 0x000B;       // CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS

void Log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::putchar('\n');
    std::fflush(stdout);
}

// The login form's controls and layout, with the click handling the script can observe.
class SkeletonForm : public CZRForm {
  public:
    bool Build(Hwnd owner) {
        if (!Create(kClassName, L"Velmora", owner))
            return false;
        WindowSystem& windows = Current().Windows();
        windows.SetStyle(m_wnd,
                         (windows.GetStyle(m_wnd) & ~kPopupFrameStyles) | kMinimisableStyles);
        windows.SetExStyle(m_wnd,
                           (windows.GetExStyle(m_wnd) & ~kDialogFrameExStyles) | wsx::Layered);
        windows.SetLayeredAttributes(m_wnd, kSkinKeyColor, 0, lwa::ColorKey);

        m_background.m_alphaImage = LoadSkinImage(m_background.m_image, picture::LoginBackground);
        m_background.m_skinned = false;
        m_background.m_margins = SkinMargins{5, 5, 5, 5};
        m_background.SetRect(Rect{0, 0, 1200, 800});
        AddControl(&m_background);
        struct ButtonSpec {
            CZRButton* button;
            int normal;
            int hover;
            Rect rect;
        };
        const ButtonSpec buttons[] = {
            {&m_minimise, picture::LoginMinimise, picture::LoginMinimiseHover,
             Rect{993, 136, 1026, 170}},
            {&m_close, picture::LoginClose, picture::LoginCloseHover, Rect{1024, 135, 1069, 176}},
            {&m_home, picture::LoginHomePage, picture::LoginHomePageHover,
             Rect{391, 182, 530, 237}},
            {&m_topUp, picture::LoginTopUp, picture::LoginTopUpHover, Rect{530, 182, 640, 237}},
            {&m_service, picture::LoginCustomerService, picture::LoginCustomerServiceHover,
             Rect{928, 182, 1064, 237}},
            {&m_forum, picture::LoginForum, picture::LoginForumHover, Rect{805, 182, 928, 237}},
        };
        for (const ButtonSpec& b : buttons) {
            b.button->SetImages(b.normal, b.hover, b.hover);
            b.button->SetRect(b.rect);
            b.button->m_cursor = CursorShape::Hand;
            AddControl(b.button);
        }
        // Without a web view the page frame shows the error line, as when the page fails.
        m_status.SetRect(Rect{567, 443, 887, 469});
        m_status.SetTextColor(0x00FFFF, false);
        m_status.SetUnderline(1, false);
        m_status.SetFontSize(26, 0, false);
        m_status.m_cursor = CursorShape::Hand;
        m_status.SetText(L"检测到您的网络异常，点击这里重试！", false);
        AddControl(&m_status);
        return true;
    }

    bool OnLButtonDown(WParam keyFlags, const Point& point) override {
        CZRBaseControl* control = FindControlAt(point);
        if (control == nullptr)
            return false;
        if (control == &m_background) {
            Current().Windows().SendToWindow(m_wnd, wm::SysCommand, 0xF011, 0);
            return true;
        }
        return control->OnLButtonDown(keyFlags, point);
    }

    bool OnLButtonUp(WParam keyFlags, const Point& point) override {
        CZRBaseControl* control = FindControlAt(point);
        if (control == nullptr)
            return false;
        control->OnLButtonUp(keyFlags, point);
        if (control == &m_status && m_status.GetText().find(L"异常") != std::wstring::npos) {
            m_status.SetText(L"正在检测您的网络环境，请稍后...", true);
            m_status.m_cursor = CursorShape::Arrow;
        }
        if (control == &m_minimise && m_backdrop != nullptr)
            m_backdrop->Minimize();  // the login form follows its owner
        Log("click %s", NameOf(control));
        return true;
    }

    LResult WindowProc(Hwnd window, std::uint32_t message, WParam wParam, LParam lParam) override {
        if (message == wm::Move) {
            Log("move login %d %d", static_cast<std::int16_t>(LoWord(lParam)),
                static_cast<std::int16_t>(HiWord(lParam)));
        }
        if (CZRForm::WindowProc(window, message, wParam, lParam) == 0)
            return 0;
        return Current().Windows().DefaultProc(window, message, wParam, lParam);
    }

    // As the login form's filter: a press brings the backdrop under the form's origin.
    int PreTranslate(const Message& msg) override {
        if ((msg.message == wm::LButtonDown || msg.message == wm::RButtonDown) &&
            m_backdrop != nullptr) {
            WindowSystem& windows = Current().Windows();
            const Point origin = windows.ClientToScreenPoint(m_wnd, Point{0, 0});
            windows.PlaceWindow(m_backdrop->GetHwnd(), nullptr, origin.x, origin.y, 0, 0,
                                swp::NoSize | swp::NoActivate | swp::NoZOrder);
        }
        return 0;
    }

    const char* NameOf(CZRBaseControl* c) const {
        if (c == &m_home)
            return "home";
        if (c == &m_topUp)
            return "top-up";
        if (c == &m_service)
            return "service";
        if (c == &m_forum)
            return "forum";
        if (c == &m_close)
            return "close";
        if (c == &m_minimise)
            return "minimise";
        if (c == &m_status)
            return "status";
        return "background";
    }

    // What the window shows at a client point, by the toolkit's own painting and the
    // colour key: the form's pixel, or none where the key lets the backdrop through.
    bool PaintedPixel(Point p, std::uint32_t& argb) {
        Surface s(1200, 800);
        DrawTarget target{&s, Rect{0, 0, 1200, 800}};
        Paint(target);
        const std::uint32_t pixel = s.At(p.x, p.y);
        argb = pixel | 0xFF000000u;
        return (pixel & 0x00FFFFFFu) != 0x00FF80FFu;
    }

    CFormBack* m_backdrop = nullptr;
    CZRImage m_background;
    CZRButton m_minimise;
    CZRButton m_close;
    CZRButton m_home;
    CZRButton m_topUp;
    CZRButton m_service;
    CZRButton m_forum;
    CZRLabel m_status;
};

class SkeletonBackdrop : public CFormBack {
  public:
    LResult WindowProc(Hwnd window, std::uint32_t message, WParam wParam, LParam lParam) override {
        if (message == wm::Move) {
            Log("move backdrop %d %d", static_cast<std::int16_t>(LoWord(lParam)),
                static_cast<std::int16_t>(HiWord(lParam)));
        }
        return CFormBack::WindowProc(window, message, wParam, lParam);
    }
};

struct Skeleton {
    Hwnd desktop = nullptr;
    SkeletonBackdrop backdrop;
    SkeletonForm login;
    bool painted = false;
} g;

LResult ClassProc(Hwnd h, std::uint32_t message, WParam wParam, LParam lParam) {
    WindowSystem& windows = Current().Windows();
    if (h == g.desktop || g.desktop == nullptr) {
        if (message == wm::Paint) {
            DrawTarget t = windows.BeginPainting(h);
            if (t.surface != nullptr) {
                for (int y = t.clip.top; y < t.clip.bottom; ++y)
                    std::fill(t.surface->Row(y) + t.clip.left, t.surface->Row(y) + t.clip.right,
                              kDesktopArgb);
            }
            windows.EndPainting(h);
            return 0;
        }
        if (message == wm::Activate && wParam != 0 && h != nullptr) {
            // The desktop stays at the bottom when clicked.
            windows.PlaceWindow(h, kHwndBottom, 0, 0, 0, 0,
                                swp::NoMove | swp::NoSize | swp::NoActivate);
        }
        return windows.DefaultProc(h, message, wParam, lParam);
    }
    if (h == g.backdrop.GetHwnd())
        return g.backdrop.WindowProc(h, message, wParam, lParam);
    if (h == g.login.GetHwnd()) {
        const LResult r = g.login.WindowProc(h, message, wParam, lParam);
        if (message == wm::Paint && !g.painted) {
            g.painted = true;
            Log("painted");
        }
        return r;
    }
    return windows.DefaultProc(h, message, wParam, lParam);
}

// The artwork's pixel as composited over the desktop: premultiplied with rounding (the
// backdrop's rule), then source over.
std::uint32_t Composite(std::uint32_t straight) {
    const std::uint32_t a = straight >> 24;
    std::uint32_t out = 0xFF000000u;
    for (int shift : {16, 8, 0}) {
        const std::uint32_t c = (((straight >> shift) & 0xFF) * a + 127) / 255;
        const std::uint32_t d = (kDesktopArgb >> shift) & 0xFF;
        out |= (c + (d * (255 - a) + 127) / 255) << shift;
    }
    return out;
}

void LogExpected(const char* what, Point screen, std::uint32_t argb) {
    Log("expect %s %d %d %u %u %u", what, screen.x, screen.y, (argb >> 16) & 0xFF,
        (argb >> 8) & 0xFF, argb & 0xFF);
}

// Points the script samples: soft edges of the artwork where the form is transparent,
// opaque artwork seen through the key colour, and the form's own button pixels.
void LogExpectations() {
    const ResourceBytes png = Current().Res().FindPng(picture::BackdropArtwork);
    CSkinImage art;
    if (!png.Found() || !DecodeSkinPicture(png.data, png.size, art)) {
        Log("no artwork");
        return;
    }
    const Point origin = Current().Windows().ClientToScreenPoint(g.backdrop.GetHwnd(), Point{});
    std::map<int, int> softByAlphaBand;  // one sample per band of alpha
    auto consider = [&](Point p, const char* what, bool soft) {
        std::uint32_t formPixel = 0;
        if (g.login.PaintedPixel(p, formPixel))
            return false;  // the form covers it
        const std::uint32_t straight = art.Pixels().At(p.x, p.y);
        const int a = static_cast<int>(straight >> 24);
        if (soft && (a == 0 || a == 255 || softByAlphaBand.count(a / 32) != 0))
            return false;
        if (!soft && a != 255)
            return false;
        softByAlphaBand[a / 32] = 1;
        LogExpected(what, Point{origin.x + p.x, origin.y + p.y}, Composite(straight));
        return true;
    };
    for (int x = 0; x < 200; ++x)
        consider(Point{x, 400}, "soft", true);
    for (int y = 0; y < 150; ++y)
        consider(Point{600, y}, "soft", true);
    consider(Point{200, 500}, "opaque", false);
    consider(Point{700, 600}, "opaque", false);
    std::uint32_t pixel = 0;
    if (g.login.PaintedPixel(Point{460, 210}, pixel))
        LogExpected("button", Point{origin.x + 460, origin.y + 210}, pixel);
    // Where the script clicks: a pixel the form paints, near the control's middle (between
    // the strokes of a text the key colour lets clicks through to the backdrop).
    const std::pair<const char*, CZRBaseControl*> targets[] = {{"status", &g.login.m_status},
                                                               {"minimise", &g.login.m_minimise}};
    for (const auto& [name, control] : targets) {
        const Rect r = control->GetRect();
        const Point middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        bool found = false;
        for (int d = 0; d < 40 && !found; ++d) {
            for (int dx = -d; dx <= d && !found; ++dx) {
                const Point p{middle.x + dx, middle.y + (d % 2 == 0 ? d / 2 : -(d / 2))};
                std::uint32_t argb = 0;
                if (r.Contains(p.x, p.y) && g.login.PaintedPixel(p, argb)) {
                    Log("target %s %d %d", name, origin.x + p.x, origin.y + p.y);
                    found = true;
                }
            }
        }
    }
}

void Build() {
    WindowSystem& windows = Current().Windows();
    WindowClassInfo info;
    info.className = kClassName;
    info.proc = ClassProc;
    info.classStyle = kClassStyle;
    info.iconId = picture::AppIcon;
    info.backgroundColorIndex = 6;
    windows.RegisterAppClass(info);
    const Rect work = windows.GetWorkArea();
    g.desktop = windows.NewWindow(wsx::ToolWindow, kClassName, L"desktop", ws::Popup, 0, 0,
                                  work.Width(), work.Height(), nullptr);
    windows.ShowWin(g.desktop, sw::ShowNoActivate);

    // The normal start: both windows created and parked off-screen, then revealed when
    // the page is ready.
    g.backdrop.SetContext(BackdropContext{kClassName, L"Velmora", 0, &g.login});
    g.backdrop.SetRect(Rect{0, 0, 1200, 800});
    g.backdrop.CreateBackdrop();
    g.login.SetRect(Rect{0, 0, 1200, 800});
    g.login.m_backdrop = &g.backdrop;
    g.login.Build(g.backdrop.GetHwnd());
    for (Hwnd h : {g.backdrop.GetHwnd(), g.login.GetHwnd()}) {
        windows.SetExStyle(h, (windows.GetExStyle(h) & ~wsx::AppWindow) | wsx::ToolWindow);
        windows.PlaceWindow(h, kHwndTop, -2000, -2000, 0, 0, swp::NoSize | swp::ShowWindow);
        windows.ShowWin(h, sw::ShowNormal);
        windows.UpdateNow(h);
    }
    // The login form's page-ready step: centred over the work area, shown, then the
    // backdrop revealed under it.
    const Hwnd login = g.login.GetHwnd();
    windows.ShowWin(login, sw::Hide);
    const Rect client = windows.GetClientArea(login);
    windows.PlaceWindow(login, kHwndTop, (work.right - client.Width()) / 2,
                        (work.bottom - client.Height()) / 2, 0, 0,
                        swp::ShowWindow | swp::NoRedraw | swp::NoSize);
    windows.ShowWin(login, sw::ShowNormal);
    g.backdrop.RevealCentered(false);
    const Rect b = windows.GetWindowBounds(g.backdrop.GetHwnd());
    const Rect l = windows.GetWindowBounds(login);
    Log("placed backdrop %d %d login %d %d", b.left, b.top, l.left, l.top);
    LogExpectations();
}

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    gdk_set_allowed_backends("x11");
    if (!gtk_init_check(&argc, &argv)) {
        std::fputs("skin_skeleton: no display\n", stderr);
        return 1;
    }
    gtkbackend::MarkUiThread();
    gtkbackend::GtkPlatform platform;
    Install(&platform);
    Build();
    Log("ready");
    WindowSystem& windows = platform.Windows();
    Message msg;
    while (windows.WaitMessage(msg) > 0) {
        // The global module's filter: the foreground login form sees input first.
        if (windows.GetForeground() == g.login.GetHwnd() && g.login.PreTranslate(msg) != 0)
            continue;
        windows.TranslateKeys(msg);
        windows.DispatchToWindow(msg);
    }
    Install(nullptr);
    return 0;
}
