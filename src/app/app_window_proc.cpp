#include "app/app_window_proc.h"

#include <new>

#include "app/global_module.h"
#include "app/one_instance.h"
#include "forms/app_messages.h"
#include "platform/platform.h"
#include "platform/start_trace.h"
#include "platform/win_constants.h"

using namespace platform;

namespace {

// Allocation failure leaves the pointer null and skips the steps that need the form.
template <class Form>
std::unique_ptr<Form> NewForm(FormHost& host) {
    return std::unique_ptr<Form>(new (std::nothrow) Form(host));
}

// The game form, maximised over the work area, with the URL the login page entered by;
// the login window and the backdrop hide while it is open.
void OpenGameForm(CGlobalModule& module) {
    // One game window at a time: an earlier one goes first (its destruction returns to
    // the login, which the new one then hides again).
    if (module.m_formGame && module.m_formGame->GetHwnd() != nullptr)
        module.m_formGame->Close();
    module.RetireForm(std::move(module.m_formGame));
    module.m_formGame = NewForm<CFormGame>(module);
    if (!module.m_formGame)
        return;
    CFormGame& game = *module.m_formGame;
    game.SetRect(Rect{0, 0, 1250, 700});
    if (!game.CreateGame(module.m_formLogin.GetGameUrl())) {
        // No game window: the login screen stays, so the player is never left with none.
        module.RetireForm(std::move(module.m_formGame));
        return;
    }
    game.ShowAsLastTime();
    Windows().ShowWin(module.m_formLogin.GetHwnd(), sw::Hide);
    Windows().ShowWin(module.m_formBack.GetHwnd(), sw::Hide);
    // The hidden login page would keep a whole web process for nothing: the return to the
    // login loads the start page afresh anyway.
    module.m_formLogin.ReleasePage();
}

// The QQ sign-in pop-up, centred, with the gateway URL the login page asked for.
void OpenQQLoginForm(CGlobalModule& module) {
    if (module.m_formQQLogin && module.m_formQQLogin->GetHwnd() != nullptr)
        Windows().SendToWindow(module.m_formQQLogin->GetHwnd(), UM_CLOSE_QQ_LOGIN, 0, 0);
    module.RetireForm(std::move(module.m_formQQLogin));
    module.m_formQQLogin = NewForm<CFormQQLogin>(module);
    if (!module.m_formQQLogin)
        return;
    CFormQQLogin& qq = *module.m_formQQLogin;
    qq.SetRect(Rect{0, 0, 880, 420});
    if (qq.CreateQQLogin(module.m_formLogin.GetQQLoginUrl(), module.m_formLogin.GetHwnd()))
        qq.ShowCentred();
}

// The scan-to-pay pop-up, its top-left corner 18 pixels under the pointer.
void OpenScanForm(CGlobalModule& module) {
    if (module.m_formScan) {
        if (module.m_formScan->GetHwnd() != nullptr)
            Windows().SendToWindow(module.m_formScan->GetHwnd(), UM_CLOSE_SCAN, 0, 0);
        module.RetireForm(std::move(module.m_formScan));
    }
    module.m_formScan = NewForm<CFormScan>(module);
    if (!module.m_formScan)
        return;
    CFormScan& scan = *module.m_formScan;
    scan.SetRect(Rect{0, 0, 278, 329});
    const Hwnd game = module.m_formGame ? module.m_formGame->GetHwnd() : nullptr;
    if (!scan.CreateScan(game))
        return;
    // The new window starts at (0, 278), so this is the pointer moved 278 pixels down.
    const Point point =
        Windows().ClientToScreenPoint(scan.GetHwnd(), Windows().GetCursorPosition());
    scan.ShowAt(point.x, point.y - 260);
}

// The installer download moved on: its progress window shows the latest reading, opening
// centred on the work area first. A reading that arrives after the download ended or was
// cancelled opens nothing.
void ShowUpgradeProgress(CGlobalModule& module) {
    const UpgradeReading reading = module.m_upgradeProgress.Latest();
    if (!reading.active)
        return;
    if (!module.m_formUpgrade || module.m_formUpgrade->GetHwnd() == nullptr) {
        module.RetireForm(std::move(module.m_formUpgrade));
        module.m_formUpgrade = NewForm<CFormUpgradeProgress>(module);
        if (!module.m_formUpgrade)
            return;
        CFormUpgradeProgress& form = *module.m_formUpgrade;
        form.SetRect(Rect{0, 0, kUpgradeProgressWidth, kUpgradeProgressHeight});
        if (!form.CreateUpgradeProgress()) {
            module.RetireForm(std::move(module.m_formUpgrade));
            return;
        }
        form.ShowReading(reading);
        form.ShowCentered(sw::ShowNormal);
        return;
    }
    module.m_formUpgrade->ShowReading(reading);
}

void CloseUpgradeProgress(CGlobalModule& module) {
    if (module.m_formUpgrade && module.m_formUpgrade->GetHwnd() != nullptr)
        module.m_formUpgrade->Close();
    module.RetireForm(std::move(module.m_formUpgrade));
}

// The game window is being destroyed: forget the game form and bring the login back.
void ReturnToLogin(CGlobalModule& module) {
    platform::TraceMilestone("return-to-login");
    // A page may end the game while the window hides behind its tray icon.
    module.m_formGame->RemoveTrayIcon();
    // The next game window opens as this one was left.
    module.m_formGame->SavePlacement();
    // The scan-to-pay pop-up belongs to the game: however the game ends (its return link
    // too), it goes with it rather than floating over the login screen.
    if (module.m_formScan && module.m_formScan->GetHwnd() != nullptr)
        Windows().SendToWindow(module.m_formScan->GetHwnd(), UM_CLOSE_SCAN, 0, 0);
    module.RetireForm(std::move(module.m_formGame));
    CFormLogin& login = module.m_formLogin;
    login.ReloadStartPage();
    WindowSystem& windows = Windows();
    const Hwnd back = module.m_formBack.GetHwnd();
    windows.PlaceWindow(back, kHwndTop, 0, 0, 0, 0, swp::NoMove | swp::NoSize | swp::ShowWindow);
    windows.ShowWin(back, sw::ShowNa);
    windows.ShowWin(login.GetHwnd(), sw::ShowNa);
    windows.SetForeground(login.GetHwnd());
    login.InvalidateControls(false);
}

// Hands the message to the form that owns hwnd. A window still being created is not known
// to its form yet, and a closed form has no window: neither matches.
LResult RouteToForm(CGlobalModule& module, Hwnd hwnd, std::uint32_t message, WParam wParam,
                    LParam lParam) {
    if (hwnd == nullptr)
        return Windows().DefaultProc(hwnd, message, wParam, lParam);
    if (module.m_formQQLogin && hwnd == module.m_formQQLogin->GetHwnd())
        return module.m_formQQLogin->WindowProc(hwnd, message, wParam, lParam);
    if (module.m_formScan && hwnd == module.m_formScan->GetHwnd())
        return module.m_formScan->WindowProc(hwnd, message, wParam, lParam);
    if (module.m_formUpgrade && hwnd == module.m_formUpgrade->GetHwnd())
        return module.m_formUpgrade->WindowProc(hwnd, message, wParam, lParam);
    if (hwnd == module.m_formLogin.GetHwnd())
        return module.m_formLogin.WindowProc(hwnd, message, wParam, lParam);
    if (hwnd == module.m_formBack.GetHwnd())
        return module.m_formBack.WindowProc(hwnd, message, wParam, lParam);
    if (module.m_formGame && hwnd == module.m_formGame->GetHwnd()) {
        if (message == wm::Destroy) {
            ReturnToLogin(module);
            return 0;
        }
        return module.m_formGame->WindowProc(hwnd, message, wParam, lParam);
    }
    return Windows().DefaultProc(hwnd, message, wParam, lParam);
}

}  // namespace

LResult AppWindowProc(Hwnd hwnd, std::uint32_t message, WParam wParam, LParam lParam) {
    CGlobalModule& module = CGlobalModule::Instance();
    switch (message) {
        case UM_BRING_FORWARD:
            BringClientForward();
            return 0;
        case UM_OPEN_GAME:
            OpenGameForm(module);
            return 0;
        case UM_OPEN_QQ_LOGIN:
            OpenQQLoginForm(module);
            break;
        case UM_OPEN_SCAN:
            OpenScanForm(module);
            break;
        case UM_UPGRADE_PROGRESS:
            ShowUpgradeProgress(module);
            return 0;
        case UM_UPGRADE_ENDED:
            CloseUpgradeProgress(module);
            return 0;
        default:
            break;
    }
    return RouteToForm(module, hwnd, message, wParam, lParam);
}
