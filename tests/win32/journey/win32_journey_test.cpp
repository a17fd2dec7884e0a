// The player's journey through every window of the Windows client under wine: the real
// core (AppMain and its message loop, on this program's main thread) on the real Win32
// backend, with the pages played by the journey's web engine (scripted_page_engine.h)
// against the demo platform, and a driver thread (journey_driver.h) that clicks, drags,
// answers the menus and message boxes, and looks at the real windows, the tray, the
// registry and the URL cache:
//   1. the start: the login pair centred on the work area, the start page and the
//      activity report at the platform;
//   2. the enter-game link: the game window over the work area, borderless with its
//      system menu and minimise styles, the login pair hidden, the game page asked for and
//      its title in the title bar (and a later title change);
//   3. the title bar: restore and maximise by the button and by a double-click, the drag
//      of the restored window, minimise;
//   4. the settings menu's three items: start with Windows writes and removes the Run
//      value (and the menu's tick follows it), cache cleaning empties the URL cache and
//      says so, refresh reloads the page;
//   5. the scan-to-pay pop-up under the pointer, with round corners, its page asked for with
//      the player's ids, and its drag;
//   6. to tray: the window hidden, the pop-up closed, the notification-area icon there; the
//      icon's menu shows the window again and removes the icon;
//   7. the close button's question: Yes returns to the login pair, which reloads its page;
//   8. the QQ sign-in pop-up centred, its gateway page asked for, its drag, and the
//      hand-over of the signed-in address to the login view, which asks for it;
//   9. a game page that returns to the login;
//  10. the login window's close button: Yes ends the client with exit code 0.
// Usage (journey_test.sh runs it): win32_journey_test.exe, with the demo platform's hosts
// in QUENTESSAL_*_HOST and its log in QUENTESSAL_JOURNEY_DEMO_LOG. Exit code: the number of
// failed checks (0 when the journey is whole), or 1 when the client did not end with 0.
#include <objbase.h>
#include <ole2.h>
#include <windows.h>
#include <wininet.h>

#include <cstdio>
#include <string>
#include <thread>

#include "app/app_main.h"
#include "app/global_module.h"
#include "common/host_urls.h"
#include "forms/app_messages.h"
#include "journey_driver.h"
#include "platform/win32/win32_handles.h"
#include "platform/win32/win32_single_instance.h"
#include "scripted_page_engine.h"
#include "win32/platform_with_web_engine.h"

using namespace journey;

namespace {

const wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t kPrompt[] = L"提示";

// The client's Windows platform with the journey's web engine.
using JourneyPlatform = win32test::Win32PlatformWith<ScriptedPageEngine>;
JourneyPlatform* g_platform = nullptr;
DWORD g_uiThread = 0;

CGlobalModule& Module() {
    return CGlobalModule::Instance();
}

std::string Describe(const RECT& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
           std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

RECT Centred(int width, int height) {
    const RECT work = WorkArea();
    const int x = (work.right - width) / 2;
    const int y = (work.bottom - height) / 2;
    return RECT{x, y, x + width, y + height};
}

bool WaitForRect(HWND hwnd, const RECT& want) {
    return WaitFor([&] { return SameRect(WindowRect(hwnd), want); });
}

HWND Hwnd(platform::Hwnd h) {
    return win32backend::ToHwnd(h);
}

// The live page in the form's window; UI thread. A missing one is a failed check, and the
// call that wanted it is skipped.
Page* PageIn(HWND form) {
    Page* page = g_platform->web.PageIn(win32backend::FromHwnd(form));
    if (page == nullptr)
        Check(false, "the window has its page");
    return page;
}

// The form's window as the core holds it (null while the form does not exist).
HWND GameWindow() {
    return AskUi<HWND>(
        [] { return Module().m_formGame ? Hwnd(Module().m_formGame->GetHwnd()) : nullptr; });
}
HWND ScanWindow() {
    return AskUi<HWND>(
        [] { return Module().m_formScan ? Hwnd(Module().m_formScan->GetHwnd()) : nullptr; });
}
HWND QQWindow() {
    return AskUi<HWND>(
        [] { return Module().m_formQQLogin ? Hwnd(Module().m_formQQLogin->GetHwnd()) : nullptr; });
}

// The game form; the journey's steps on it run only while it exists.
CFormGame& Game() {
    return *AskUi<CFormGame*>([] { return Module().m_formGame.get(); });
}

// The centre of a control of a form, on the screen.
POINT CentreOf(HWND form, CZRBaseControl& control) {
    const platform::Rect r = AskUi<platform::Rect>([&] { return control.GetRect(); });
    return ScreenPoint(form, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// The rightmost column of area (client coordinates) in which the window shows the title
// label's yellow (0x00FFFF) text, or -1.
int RightmostYellow(HWND window, const RECT& area) {
    HDC dc = GetDC(window);
    int rightmost = -1;
    for (int x = area.left; x < area.right; ++x) {
        for (int y = area.top; y < area.bottom; ++y) {
            const COLORREF c = GetPixel(dc, x, y);
            if (GetRValue(c) > 200 && GetGValue(c) > 200 && GetBValue(c) < 90) {
                rightmost = x;
                break;
            }
        }
    }
    ReleaseDC(window, dc);
    return rightmost;
}

std::wstring RunValue(bool& exists) {
    HKEY key = nullptr;
    exists = false;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return std::wstring();
    wchar_t data[600] = {};
    DWORD size = sizeof(data) - sizeof(wchar_t);
    DWORD type = 0;
    exists = RegQueryValueExW(key, L"Velmora", nullptr, &type, reinterpret_cast<BYTE*>(data),
                              &size) == ERROR_SUCCESS &&
             type == REG_SZ;
    RegCloseKey(key);
    return data;
}

void DeleteRunValue() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
        RegDeleteValueW(key, L"Velmora");
        RegCloseKey(key);
    }
}

// Whether the shell holds the icon of (window, id): only a present icon can be modified.
bool TrayIconPresent(HWND window, UINT id) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = window;
    data.uID = id;
    return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

bool InUrlCache(const std::wstring& url) {
    DWORD size = 0;
    GetUrlCacheEntryInfoW(url.c_str(), nullptr, &size);
    return GetLastError() == ERROR_INSUFFICIENT_BUFFER;
}

bool PutInUrlCache(const std::wstring& url) {
    wchar_t file[MAX_PATH] = {};
    if (!CreateUrlCacheEntryW(url.c_str(), 4, L"png", file, 0))
        return false;
    HANDLE h = CreateFileW(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(h, "demo", 4, &written, nullptr);
    CloseHandle(h);
    FILETIME never{};
    return CommitUrlCacheEntryW(url.c_str(), file, never, never, NORMAL_CACHE_ENTRY, nullptr, 0,
                                nullptr, nullptr) != FALSE;
}

// A menu opened by a click at at: waits for it and reads it.
bool OpenMenu(POINT at, ShownMenu& menu) {
    Click(at);
    return WaitForMenu(menu);
}

bool MenuIs(const ShownMenu& menu, const std::vector<std::pair<UINT, std::wstring>>& items) {
    if (menu.items.size() != items.size())
        return false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (menu.items[i].id != items[i].first || menu.items[i].text != items[i].second)
            return false;
    }
    return true;
}

std::wstring GameUrl() {
    return HostUrl(build_config::kWebHost,
                   L"/vlmr/wd/game.html?wd_username=bob&wd_server=12&wd_entergame=1");
}

// 2. The login page's enter-game link opens the game window.
HWND EnterGame() {
    const bool goesOn = AskUi<bool>([] {
        Page* login = PageIn(Hwnd(Module().m_formLogin.GetHwnd()));
        return login != nullptr && login->Navigate(GameUrl());
    });
    Check(!goesOn, "the enter-game link stays out of the login view");
    HWND game = nullptr;
    WaitFor([&] { return (game = GameWindow()) != nullptr && IsWindowVisible(game); });
    return game;
}

void StartAndGame(HWND back, HWND login) {
    // 1. The start.
    const RECT work = WorkArea();
    {
        const bool ok = WaitForRect(back, Centred(1200, 800)) && IsWindowVisible(back);
        Check(ok, "the backdrop comes on screen centred on the work area " +
                      Describe(WindowRect(back)));
    }
    {
        const bool ok = WaitForRect(login, Centred(1200, 800)) && IsWindowVisible(login);
        Check(ok, "the login window comes on screen over it " + Describe(WindowRect(login)));
    }
    Check(WaitForRequests(1, "web", "/vlmr/wd/index.html", "runcount=1"),
          "the start page reached the web host");
    Check(WaitForRequests(1, "stats", "/ps.gif"),
          "the activity report reached the statistics host");

    // 2. The game window.
    HWND game = EnterGame();
    Check(game != nullptr, "the enter-game link opens the game window");
    if (game == nullptr)
        return;
    {
        const bool ok = WaitForRect(game, RECT{0, 0, work.right, work.bottom});
        Check(ok, "the game window fills the work area from (0, 0) " + Describe(WindowRect(game)));
    }
    const LONG style = GetWindowLongW(game, GWL_STYLE);
    Check((style & (WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX)) ==
                  (WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX) &&
              (style & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME | WS_MAXIMIZEBOX)) == 0,
          "the game window is a borderless pop-up with the system menu and minimise styles");
    Check(WaitFor([&] { return !IsWindowVisible(login) && !IsWindowVisible(back); }),
          "the login pair is hidden while the game window is open");
    Check(WaitForRequests(1, "web", "/vlmr/wd/game.html", "wd_username=bob&wd_server=12"),
          "the game page reached the web host");
    HWND host = AskUi<HWND>([&] {
        Page* page = PageIn(game);
        return page != nullptr ? Hwnd(page->Host()) : nullptr;
    });
    RECT hostRect = WindowRect(host);
    {
        const bool ok =
            GetParent(host) == game && SameRect(hostRect, RECT{0, 27, work.right, work.bottom});
        Check(ok, "the page's control fills the window below the 27-pixel title bar " +
                      Describe(hostRect));
    }
    Check(WaitFor([] {
              return AskUi<std::wstring>([] {
                         return Module().m_formGame->TitleLabel().GetText();
                     }) == L"Velmora 12区";
          }),
          "the title bar shows the page's title");
    // What the window shows of it: the title's yellow text reaches further right when a
    // longer title comes.
    const platform::Rect label =
        AskUi<platform::Rect>([] { return Module().m_formGame->TitleLabel().GetRect(); });
    // The label's place in the layout, 300 pixels wide (the label itself fits its text).
    const RECT labelRect{label.left, label.top, label.left + 300, label.bottom};
    int before = -1;
    Check(WaitFor([&] { return (before = RightmostYellow(game, labelRect)) > labelRect.left; }),
          "the title bar draws the title in yellow");
    const std::wstring longer = L"Velmora 第十二区 龙城战场";
    OnUi([&] {
        if (Page* page = PageIn(game))
            page->ChangeTitle(longer);
    });
    Check(AskUi<std::wstring>([] { return Module().m_formGame->TitleLabel().GetText(); }) == longer,
          "a later title of the page replaces it");
    int after = -1;
    {
        const bool ok =
            WaitFor([&] { return (after = RightmostYellow(game, labelRect)) > before + 20; });
        Check(ok, "and the window shows the longer title (text to x " + std::to_string(after) +
                      ", was " + std::to_string(before) + ")");
    }
}

void TitleBar(HWND game) {
    CFormGame& form = Game();
    const RECT work = WorkArea();
    // 3. Restore by the button, drag, maximise by a double-click, minimise.
    Click(CentreOf(game, form.MaximiseRestoreButton()));
    const RECT restored = Centred(1250, 700);
    {
        const bool ok = WaitForRect(game, restored);
        Check(ok, "the restore button centres the 1250 x 700 window " + Describe(WindowRect(game)));
    }
    const POINT grip = ScreenPoint(game, 600, 12);  // the title bar image, between label and links
    Drag(grip, POINT{grip.x + 60, grip.y + 40});
    const RECT moved{restored.left + 60, restored.top + 40, restored.right + 60,
                     restored.bottom + 40};
    {
        const bool ok = WaitForRect(game, moved);
        Check(ok, "dragging the title bar moves the restored window " + Describe(WindowRect(game)));
    }
    DoubleClick(ScreenPoint(game, 600, 12));
    {
        const bool ok = WaitForRect(game, RECT{0, 0, work.right, work.bottom});
        Check(ok,
              "a double-click on the title bar maximises it again " + Describe(WindowRect(game)));
    }
    Click(CentreOf(game, form.MinimiseButton()));
    Check(WaitFor([&] { return IsIconic(game) != FALSE; }), "the minimise button minimises it");
    ShowWindow(game, SW_RESTORE);  // as the taskbar button would
    Check(WaitFor([&] { return !IsIconic(game) && IsWindowVisible(game); }), "it comes back");
}

void SettingsMenu(HWND game, const std::wstring& exe) {
    CFormGame& form = Game();
    const POINT settings = CentreOf(game, form.SettingsButton());
    const std::vector<std::pair<UINT, std::wstring>> items{
        {32774, L"刷新"}, {32778, L"清理缓存"}, {32776, L"开机启动"}};
    // 4. Start with Windows, twice.
    DeleteRunValue();
    ShownMenu menu;
    Check(OpenMenu(settings, menu) && MenuIs(menu, items),
          "the settings button opens the menu of refresh, cache cleaning and start with Windows");
    Check(!menu.items.empty() && !menu.items.back().checked,
          "start with Windows is not ticked while the Run value is missing");
    ChooseMenuItem(menu, 2);
    bool exists = false;
    std::wstring value;
    {
        const bool ok = WaitFor([&] { return (value = RunValue(exists)), exists; }) &&
                        value == L"\"" + exe + L"\" /autorun";
        Check(ok, "start with Windows writes the Run value \"Velmora\" = " + Narrow(value));
    }
    Check(OpenMenu(settings, menu) && MenuIs(menu, items) && menu.items.back().checked,
          "the item is ticked now that the value exists");
    ChooseMenuItem(menu, 2);
    Check(WaitFor([&] { return RunValue(exists), !exists; }),
          "choosing it again removes the value");

    // Cache cleaning through the URL cache.
    const std::wstring cached = HostUrl(build_config::kWebHost, L"/vlmr/wd/cached-picture.png");
    Check(PutInUrlCache(cached) && InUrlCache(cached), "a page's picture is in the URL cache");
    Check(OpenMenu(settings, menu) && MenuIs(menu, items), "the menu opens again");
    ChooseMenuItem(menu, 1);
    ShownBox box;
    {
        const bool ok = WaitForMessageBox(kPrompt, box) && box.text == L"缓存清理完毕！";
        Check(ok, "cache cleaning ends with its message: " + Narrow(box.text));
    }
    Check(!InUrlCache(cached), "the picture is gone from the URL cache");
    AnswerMessageBox(box, IDOK);
    Check(WaitFor([&] { return !IsWindow(box.window); }), "OK closes the message");

    // Refresh.
    Check(OpenMenu(settings, menu) && MenuIs(menu, items), "and again");
    ChooseMenuItem(menu, 0);
    Check(WaitFor([&] {
              return AskUi<bool>([&] {
                  Page* page = PageIn(game);
                  return page != nullptr && !page->Calls().empty() &&
                         page->Calls().back() == L"refresh";
              });
          }),
          "refresh reloads the game page's control");
}

void ScanPopup(HWND game) {
    CFormGame& form = Game();
    // 5. The scan-to-pay pop-up under the pointer.
    const POINT at = CentreOf(game, form.ScanToPayButton());
    Click(at);
    HWND scan = nullptr;
    Check(WaitFor([&] { return (scan = ScanWindow()) != nullptr && IsWindowVisible(scan); }),
          "the scan-to-pay button opens the pop-up");
    if (scan == nullptr)
        return;
    const RECT work = WorkArea();
    RECT want{at.x, at.y + 18, at.x + 278, at.y + 18 + 329};
    if (want.right > work.right)
        OffsetRect(&want, work.right - want.right, 0);
    if (want.bottom > work.bottom)
        OffsetRect(&want, 0, work.bottom - want.bottom);
    {
        const bool ok = WaitForRect(scan, want);
        Check(ok, "it opens 18 pixels below the pointer " + Describe(WindowRect(scan)));
    }
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    const int kind = GetWindowRgn(scan, region);
    Check(kind == COMPLEXREGION && !PtInRegion(region, 0, 0) && !PtInRegion(region, 277, 328) &&
              PtInRegion(region, 2, 2) && PtInRegion(region, 139, 164),
          "its window region rounds the corners");
    DeleteObject(region);
    Check(WaitForRequests(1, "web", "/pay/wd-qrcode.html", "gid=1091&sid=12&uid=bob"),
          "its QR-code page reached the web host with the player's ids");
    CFormScan& pop = *AskUi<CFormScan*>([] { return Module().m_formScan.get(); });
    const POINT grip = CentreOf(scan, pop.titleLabel);
    const RECT before = WindowRect(scan);
    Drag(grip, POINT{grip.x + 30, grip.y + 20});
    {
        const bool ok = WaitForRect(
            scan, RECT{before.left + 30, before.top + 20, before.right + 30, before.bottom + 20});
        Check(ok, "dragging its title moves the pop-up " + Describe(WindowRect(scan)));
    }
}

void ToTray(HWND game) {
    CFormGame& form = Game();
    HWND scan = ScanWindow();
    // 6. To tray, and back from the icon's menu.
    Click(CentreOf(game, form.ToTrayButton()));
    Check(WaitFor([&] { return !IsWindowVisible(game); }), "to tray hides the game window");
    Check(scan != nullptr && WaitFor([&] { return !IsWindow(scan); }),
          "and closes the scan-to-pay pop-up");
    Check(TrayIconPresent(game, 156), "the notification area holds the game's icon");
    Check(AskUi<bool>([] { return Module().m_formGame->IsTrayIconShown(); }),
          "the form knows it is there");
    // The shell's callback for a right click on the icon.
    PostMessageW(game, UM_TRAY_NOTIFY, 156, WM_RBUTTONUP);
    ShownMenu menu;
    Check(WaitForMenu(menu) && MenuIs(menu, {{32781, L"打开"}, {32782, L"退出"}}),
          "a right click on the icon opens its menu of open and exit");
    ChooseMenuItem(menu, 0);
    Check(WaitFor([&] { return IsWindowVisible(game) != FALSE; }),
          "open shows the game window again");
    Check(WaitFor([&] { return !TrayIconPresent(game, 156); }), "and removes the icon");
}

void CloseGame(HWND game, HWND back, HWND login) {
    CFormGame& form = Game();
    // 7. The close button's question.
    Click(CentreOf(game, form.CloseButton()));
    ShownBox box;
    {
        const bool ok = WaitForMessageBox(kPrompt, box) && box.text == L"正在游戏中，确认退出？";
        Check(ok, "the close button asks: " + Narrow(box.text));
    }
    AnswerMessageBox(box, IDYES);
    Check(WaitFor([&] { return !IsWindow(game); }), "Yes closes the game window");
    Check(WaitFor([&] { return IsWindowVisible(login) && IsWindowVisible(back); }),
          "the login pair is back on screen");
    Check(WaitForRequests(2, "web", "/vlmr/wd/index.html"), "and asks for its start page again");
}

void QQPopup(HWND login) {
    // 8. The QQ sign-in pop-up: the player clicks the page's QQ link.
    HWND view = AskUi<HWND>([&] {
        Page* page = PageIn(login);
        return page != nullptr ? Hwnd(page->Host()) : nullptr;
    });
    const RECT viewRect = WindowRect(view);
    Click(POINT{(viewRect.left + viewRect.right) / 2, (viewRect.top + viewRect.bottom) / 2});
    const std::wstring gateway =
        HostUrl(build_config::kQqGatewayHost, L"/qqconn/oauth/redirect_to_login.php?site=vlmr");
    const bool cancelled = AskUi<bool>([&] {
        Page* page = PageIn(login);
        return page != nullptr && page->OpenWindow(gateway);
    });
    Check(cancelled, "the QQ link's new window is not opened by the control");
    HWND qq = nullptr;
    Check(WaitFor([&] { return (qq = QQWindow()) != nullptr && IsWindowVisible(qq); }),
          "the QQ sign-in pop-up opens");
    if (qq == nullptr)
        return;
    const RECT centred = Centred(880, 420);
    {
        const bool ok = WaitForRect(qq, centred);
        Check(ok, "centred on the work area " + Describe(WindowRect(qq)));
    }
    Check(WaitForRequests(1, "qq", "/qqconn/oauth/redirect_to_login.php"),
          "its gateway page reached the QQ gateway host");
    const POINT grip = ScreenPoint(qq, 400, 12);
    Drag(grip, POINT{grip.x + 40, grip.y + 30});
    {
        const bool ok = WaitForRect(
            qq, RECT{centred.left + 40, centred.top + 30, centred.right + 40, centred.bottom + 30});
        Check(ok, "dragging its title bar moves it " + Describe(WindowRect(qq)));
    }
    // The sign-in lands on the account host's login address.
    const std::wstring signedIn =
        HostUrl(build_config::kAccountHost, L"/login?go=http%3A%2F%2Fvelmora&qq_token=demo");
    OnUi([&] {
        if (Page* page = PageIn(qq))
            page->Navigate(signedIn);
    });
    Check(WaitFor([&] { return !IsWindow(qq); }), "the hand-over closes the pop-up");
    Check(AskUi<bool>([&] {
              Page* page = PageIn(login);
              return page != nullptr && !page->Calls().empty() &&
                     page->Calls().back() == L"navigate " + signedIn;
          }),
          "the login view navigates to the signed-in address");
    Check(WaitForRequests(1, "account", "/login", "qq_token=demo"),
          "which reached the account host");
}

void ReturnToLogin(HWND back, HWND login) {
    // 9. A game page that sends the player back.
    HWND game = EnterGame();
    Check(game != nullptr, "the enter-game link opens the game window again");
    if (game == nullptr)
        return;
    OnUi([&] {
        if (Page* page = PageIn(game))
            page->Navigate(
                HostUrl(build_config::kWebHost, L"/vlmr/wd/index.html?wd_returnlogin=1"));
    });
    Check(WaitFor([&] { return !IsWindow(game); }), "wd_returnlogin=1 closes the game window");
    Check(WaitFor([&] { return IsWindowVisible(login) && IsWindowVisible(back); }),
          "and the login pair is back");
}

void Journey(const std::wstring& exe) {
    HWND back = nullptr;
    HWND login = nullptr;
    WaitFor([&] {
        OnUi([&] {
            back = Hwnd(Module().m_formBack.GetHwnd());
            login = Hwnd(Module().m_formLogin.GetHwnd());
        });
        return back != nullptr && login != nullptr;
    });
    StartAndGame(back, login);
    HWND game = GameWindow();
    if (game != nullptr) {
        TitleBar(game);
        SettingsMenu(game, exe);
        ScanPopup(game);
        ToTray(game);
        CloseGame(game, back, login);
    }
    QQPopup(login);
    ReturnToLogin(back, login);
    // 10. The login window's close button (1024..1069, 135..176).
    Click(ScreenPoint(login, 1046, 155));
    ShownBox box;
    Check(WaitForMessageBox(kPrompt, box),
          "the login window's close button asks the exit question");
    AnswerMessageBox(box, IDYES);
    // A journey cut short leaves the client running: its loop is ended with an exit code
    // that fails the run. No call to the UI thread after this: it may have left its loop.
    if (!WaitFor([&] { return !IsWindow(login); }))
        PostThreadMessageW(g_uiThread, WM_QUIT, 99, 0);
}

}  // namespace

int wmain() {
    DeleteRunValue();
    CoInitialize(nullptr);
    OleInitialize(nullptr);
    int exitCode = -1;
    wchar_t exe[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    {
        JourneyPlatform platform(
            [](win32backend::Win32Platform& real) { return ScriptedPageEngine(real.Cache()); });
        g_platform = &platform;
        platform.web.titleOf = [](const std::wstring& url) {
            if (url.find(L"/vlmr/wd/game.html") != std::wstring::npos)
                return std::wstring(L"Velmora 12区");
            if (url.find(L"/vlmr/wd/index.html") != std::wstring::npos)
                return std::wstring(L"Velmora 登录");
            return std::wstring();
        };
        platform::Install(&platform);
        StartUiCalls();
        g_uiThread = GetCurrentThreadId();
        std::thread driver([&] { Journey(exe); });
        win32backend::Win32SingleInstance oneInstance;
        exitCode = AppMain(oneInstance);
        ClientEnded();
        driver.join();
        StopUiCalls();
        platform::Install(nullptr);
        g_platform = nullptr;
    }
    OleUninitialize();
    CoUninitialize();
    DeleteRunValue();
    Check(exitCode == 0, "the client ends with exit code 0 (got " + std::to_string(exitCode) + ")");
    std::printf("%d failed\n", Failures());
    return Failures() == 0 ? 0 : 1;
}
