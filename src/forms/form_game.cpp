/*
 * Runs the game window: a window without a system frame, with a skinned title bar above a web
 * page. CreateGame builds the window, its controls and the page; ShowAsLastTime then loads the
 * saved placement and shows the window by it. PreTranslate takes the refresh and zoom input and
 * the presses on the sizing edges before the page gets them, and the mouse handlers act on the
 * control under the pointer. Sizing, moving and saving share the maximised flag and
 * placement.restored, so the flag must be right before the window is moved.
 */
#include "forms/form_game.h"

#include "common/host_urls.h"
#include "common/open_url.h"
#include "common/picture_ids.h"
#include "forms/app_messages.h"
#include "forms/control_names.h"
#include "forms/form_common.h"
#include "forms/form_host.h"
#include "forms/page_title_text.h"
#include "forms/page_url.h"
#include "platform/platform.h"
#include "platform/win_constants.h"
#include "skin/form_styles.h"
#include "skin/skin_image.h"
#include "skin/work_area.h"

using namespace platform;

namespace {

constexpr LParam kKeyRepeatBit = LParam{1} << 30;  // the key was already down

// The tray icon: its identifier (the tray menu's id), the record's flags NIF_MESSAGE,
// NIF_ICON and NIF_TIP.
constexpr std::uint32_t kTrayIconId = 156;
constexpr std::uint32_t kTrayFlags = 0x1 | 0x2 | 0x4;

constexpr int kSettingsMenu = 149;
constexpr int kCmdRefresh = 32774;
// The title label's width in the title bar.
constexpr int kTitleLabelWidth = 300;
constexpr int kCmdCleanCache = 32778;
constexpr int kCmdAutoRun = 32776;
constexpr int kTrayMenu = 156;
constexpr int kCmdTrayOpen = 32781;
constexpr int kCmdTrayExit = 32782;
// With ReturnCmd the menu hands back the id of the chosen entry instead of sending a command
// message, and both menu methods compare that id.
constexpr std::uint32_t kMenuFlags = tpm::LeftAlign | tpm::RightButton | tpm::ReturnCmd;

// The same text looks up, writes and deletes the stored entry, so an entry stored under another
// name would no longer be found after a change here.
const wchar_t* const kAutoRunName = L"Velmora";
const wchar_t* const kAutoRunFailedText = L"开机启动设置失败，请检查系统权限！";

void SetUpButton(CZRButton& button, int normal, int hover) {
    button.SetImages(normal, hover, hover);
    button.m_cursor = CursorShape::Hand;
}

// Places button with its picture's size so that its right edge is right.
void PlaceLeftOf(CZRButton& button, int right, int top) {
    button.SetRect(Rect{right - button.ImageWidth(), top, right, top + button.ImageHeight()});
}

}  // namespace

// The page starts blank so that the notification handler, the block on new windows and the stored
// zoom are in place before the game's address loads. False means that the window could not be
// created, and nothing after that step has run.
bool CFormGame::CreateGame(const std::wstring& url) {
    if (!Create(m_host.WindowClass(), m_host.Title(), nullptr))
        return false;
    WindowSystem& windows = Windows();
    const Hwnd hwnd = GetHwnd();
    // No border, dialog frame, sizing frame or maximise box; a system menu and minimise box.
    windows.SetStyle(hwnd, (windows.GetStyle(hwnd) & ~kSystemFrameStyles) | kMinimisableStyles);
    CreateControls();

    // This rectangle is provisional: Layout later moves the view to fill the client area below the
    // title bar.
    view.Create(hwnd, Rect{308, 170, 910, 547}, L"about:blank");
    view.m_notify.AddHandler(this, &CFormGame::OnWebNotify);
    view.blockNewWindows = true;
    zoom.Load();
    view.SetZoom(zoom.Percent());
    view.Navigate(url, std::string());
    return true;
}

// Loads the pictures and adds the controls to the form, without placing them. Layout takes the
// sizes from the pictures, so it must not run before this.
void CFormGame::CreateControls() {
    titleBar.m_alphaImage = LoadSkinImage(titleBar.m_image, picture::GameTitleBar);
    AddControl(&titleBar);
    SetUpButton(minimise, picture::GameMinimise, picture::GameMinimiseHover);
    AddControl(&minimise);
    SetUpButton(close, picture::GameClose, picture::GameCloseHover);
    AddControl(&close);
    SetUpButton(maximiseRestore, picture::GameRestore, picture::GameRestoreHover);
    // The checked set shows the maximise symbol and the normal set the restore symbol;
    // ShowNextSizeSymbol chooses between them through m_checked.
    LoadSkinImage(maximiseRestore.m_checkedNormalImage, picture::GameMaximise);
    LoadSkinImage(maximiseRestore.m_checkedHoverImage, picture::GameMaximiseHover);
    LoadSkinImage(maximiseRestore.m_checkedPressedImage, picture::GameMaximiseHover);
    AddControl(&maximiseRestore);
    SetUpButton(toTray, picture::GameToTray, picture::GameToTrayHover);
    AddControl(&toTray);
    SetUpButton(settings, picture::GameSettings, picture::GameSettingsHover);
    AddControl(&settings);
    SetUpButton(forum, picture::GameForum, picture::GameForumHover);
    AddControl(&forum);
    SetUpButton(officialSite, picture::GameOfficialSite, picture::GameOfficialSiteHover);
    AddControl(&officialSite);
    SetUpButton(scanToPay, picture::GameScanToPay, picture::GameScanToPayHover);
    AddControl(&scanToPay);
    SetUpButton(customerService, picture::GameCustomerService, picture::GameCustomerServiceHover);
    AddControl(&customerService);
    icon.m_alphaImage = LoadSkinImage(icon.m_image, picture::GameIcon);
    AddControl(&icon);
    titleLabel.SetText(L"Velmora", false);
    titleLabel.SetTextColor(0x00FFFF, false);
    // The label grows with its text up to its place in the title bar, and no further: a
    // page's long title is shortened there instead of being drawn over the buttons.
    titleLabel.SetAutoWidth(true, kTitleLabelWidth);
    AddControl(&titleLabel);
    forms::DescribeControls(*this);
}

// Fills the work area by hand and shows the window with ShowNormal. To the system it stays a
// normal window, so the maximised flag, not the system's state, tells the other methods which size
// it has.
void CFormGame::Maximise() {
    WindowSystem& windows = Windows();
    const Hwnd hwnd = GetHwnd();
    const Rect work = windows.GetWorkArea();
    maximised = true;  // the moves that follow are not the restored place
    windows.PlaceWindow(hwnd, kHwndTop, work.left, work.top, work.Width(), work.Height(),
                        swp::ShowWindow);
    Layout();
    windows.ShowWin(hwnd, sw::ShowNormal);
    windows.UpdateNow(hwnd);
    maximised = true;
    ShowNextSizeSymbol();
}

// Returns to the place the player last left, passed through KeepInside with the work area nearest
// to it, as the screens may differ from those of the last run. Without a stored place, a window of
// the size in m_rect is centred on the work area.
void CFormGame::Restore() {
    WindowSystem& windows = Windows();
    const Hwnd hwnd = GetHwnd();
    Rect r;
    if (placement.restored) {
        r = KeepInside(*placement.restored, windows.GetWorkAreaNearest(*placement.restored));
    } else {
        const int width = m_rect.Width();
        const int height = m_rect.Height();
        const Point at = skin::CentredOn(windows.GetWorkArea(), width, height);
        r = Rect{at.x, at.y, at.x + width, at.y + height};
    }
    // Cleared before the window moves, so that an OnMove set off by the move records the new
    // bounds as the restored place.
    maximised = false;
    windows.PlaceWindow(hwnd, kHwndTop, r.left, r.top, r.Width(), r.Height(), swp::ShowWindow);
    Layout();
    windows.ShowWin(hwnd, sw::ShowNormal);
    windows.UpdateNow(hwnd);
    maximised = false;
    ShowNextSizeSymbol();
}

void CFormGame::ShowAsLastTime() {
    placement = LoadGamePlacement();
    if (placement.maximised)
        Maximise();
    else
        Restore();
}

// Only the flag has to be copied here, since OnMove keeps placement.restored up to date.
void CFormGame::SavePlacement() {
    placement.maximised = maximised;
    SaveGamePlacement(placement);
}

void CFormGame::OnSize() {
    const Rect client = Windows().GetClientArea(GetHwnd());
    // Layout makes the title bar as wide as the client area and ends the page at its bottom, so a
    // difference in either means that the size has changed since. A size message without a change
    // causes no new layout.
    if (client.Width() != titleBar.GetRect().Width() ||
        client.Height() != view.GetViewRect().bottom)
        Layout();  // sized from an edge: the title bar and the page follow
    // Sizing changes the bounds to be remembered as well, even when the upper left corner stays in
    // place.
    OnMove();
}

// Moves of a hidden window, such as one in the tray, are left out too.
void CFormGame::OnMove() {
    WindowSystem& windows = Windows();
    const Hwnd hwnd = GetHwnd();
    // The restored place, as the player leaves it (not a minimised window's).
    if (!maximised && hwnd != nullptr && windows.IsVisible(hwnd) && !windows.IsMinimized(hwnd))
        placement.restored = windows.GetWindowBounds(hwnd);
}

// Takes a point in the form's client coordinates and gives 0 for no edge. A maximised window has
// no edges, so presses along its border go on to the controls and the page.
int CFormGame::SizingEdge(const Point& point) {
    if (maximised)
        return 0;
    const Rect client = Windows().GetClientArea(GetHwnd());
    return SizingEdgeAt(point, client.Width(), client.Height());
}

// Serves both the form's own mouse handlers and PreTranslate, which first converts the page's
// coordinates. True means that the point lies on an edge and the caller must not handle the
// message further. A press starts the sizing; any other message only sets the cursor.
bool CFormGame::TakeSizingEdge(std::uint32_t message, const Point& point) {
    const int edge = SizingEdge(point);
    if (edge == 0)
        return false;
    // The window has no sizing frame to press, so the press is turned into the system's sizing
    // command, with the edge's number in its low bits.
    if (message == wm::LButtonDown)
        Windows().SendToWindow(GetHwnd(), wm::SysCommand, sc::Size | static_cast<WParam>(edge), 0);
    else
        Windows().SetCursorShape(SizingCursorOf(edge));
    return true;
}

bool CFormGame::OnMouseMove(WParam keyFlags, const Point& point) {
    if (TakeSizingEdge(wm::MouseMove, point))
        return true;
    return CZRForm::OnMouseMove(keyFlags, point);
}

// The button shows what the next click does, not the present state: while maximised is true it is
// unchecked and shows the restore symbol.
void CFormGame::ShowNextSizeSymbol() {
    maximiseRestore.m_checked = !maximised;
    maximiseRestore.SetState(4, true);
}

// Computes every place from the present client area and the picture sizes, so it must run after
// the window has its new size. The order of the buttons counts, because each takes its right edge
// from the one placed before it.
void CFormGame::Layout() {
    WindowSystem& windows = Windows();
    const Hwnd hwnd = GetHwnd();
    const Rect client = windows.GetClientArea(hwnd);
    const int w = client.Width();
    const int h = client.Height();
    const int t = titleBar.ImageHeight();
    titleBar.SetRect(Rect{0, 0, w, t});

    // The window buttons from the right edge leftwards, each touching the previous one.
    int right = w;
    // With a client width of 1000 and pictures 30 wide, close spans 970 to 1000, maximiseRestore
    // 940 to 970, minimise 910 to 940 and toTray 880 to 910.
    for (CZRButton* button : {&close, &maximiseRestore, &minimise, &toTray}) {
        PlaceLeftOf(*button, right, 1);
        right = button->GetRect().left;
    }
    // A gap of 20 sets this button apart from the window buttons, and the others follow with gaps
    // of 5. If toTray starts at 880 and the pictures are 30 wide, settings spans 830 to 860 and
    // customerService 795 to 825.
    PlaceLeftOf(settings, toTray.GetRect().left - 20, 5);
    right = settings.GetRect().left;
    for (CZRButton* button : {&customerService, &forum, &officialSite, &scanToPay}) {
        PlaceLeftOf(*button, right - 5, 5);
        right = button->GetRect().left;
    }

    icon.SetRect(Rect{5, 2, 5 + icon.ImageWidth(), icon.ImageHeight()});
    const int iconRight = icon.GetRect().right;
    titleLabel.SetRect(Rect{iconRight + 10, 5, iconRight + 10 + kTitleLabelWidth, 25});
    // The page gets all that is left: with a height of 600 and a title bar of 30 it starts at 30
    // and is 570 high.
    view.MoveWin(0, t, w, h - t);
    view.ShowWin(sw::Show);
    windows.UpdateNow(hwnd);
}

void CFormGame::OnActivate() {
    Layout();
}

bool CFormGame::IsTitleArea(const CZRBaseControl* control) const {
    return control == &titleBar || control == &titleLabel;
}

void CFormGame::ToggleMaximised() {
    if (maximised)
        Restore();
    else
        Maximise();
}

// A sizing edge wins over a control that reaches under it, then the title area moves the window,
// and any other control gets the press itself. False means that the point hit nothing.
bool CFormGame::OnLButtonDown(WParam keyFlags, const Point& point) {
    if (TakeSizingEdge(wm::LButtonDown, point))
        return true;
    CZRBaseControl* control = FindControlAt(point);
    if (control == nullptr)
        return false;
    if (IsTitleArea(control)) {
        // A maximised window stays where it is.
        if (!maximised)
            Windows().SendToWindow(GetHwnd(), wm::SysCommand, forms::kMoveByMouse, 0);
        // Also reached when maximised, so the press on the title is used up without a move.
        return true;
    }
    return control->OnLButtonDown(keyFlags, point);
}

bool CFormGame::OnLButtonDblClk(WParam, const Point& point) {
    if (!IsTitleArea(FindControlAt(point)))
        return false;
    ToggleMaximised();
    return true;
}

// The control gets the release before its action runs, because the action may open a menu or a
// question, or close the window.
bool CFormGame::OnLButtonUp(WParam keyFlags, const Point& point) {
    CZRBaseControl* control = FindControlAt(point);
    if (control == nullptr)
        return false;
    control->OnLButtonUp(keyFlags, point);
    if (control == &minimise) {
        Minimize();
    } else if (control == &maximiseRestore) {
        ToggleMaximised();
    } else if (control == &close) {
        CloseAfterQuestion();
    } else if (control == &toTray) {
        MinimiseToTray();
    } else if (control == &settings) {
        ShowSettingsMenu();
    } else if (control == &customerService) {
        common::OpenUrlInBrowser(forms::PlatformLink(m_host, L"/action/redirect_kf.php"));
    } else if (control == &forum) {
        common::OpenUrlInBrowser(forms::PlatformLink(m_host, L"/action/redirect_bbs.php"));
    } else if (control == &officialSite) {
        common::OpenUrlInBrowser(HostUrl(build_config::kWebHost, L"/vlmr/"));
    } else if (control == &scanToPay) {
        // Posted rather than opened here, so the scan form is created after this handler has
        // returned.
        Windows().PostToWindow(GetHwnd(), UM_OPEN_SCAN, 0, 0);
    }
    return true;
}

// No is the default button, so an accidental Enter keeps the game running. Any answer other than
// Yes counts as No.
bool CFormGame::AskExit() {
    return Current().Ui().ShowMessageBox(GetHwnd(), L"正在游戏中，确认退出？", L"提示",
                                         mb::YesNo | mb::DefButton2) == mb::IdYes;
}

// The close button and the window's close message both end here, and nothing is closed unless the
// player agrees.
void CFormGame::CloseAfterQuestion() {
    if (!AskExit())
        return;
    CloseScanPopup();
    Close();
}

void CFormGame::CloseScanPopup() {
    m_host.CloseScanForm();
}

void CFormGame::MinimiseToTray() {
    const Hwnd hwnd = GetHwnd();
    if (!trayIconShown) {
        // The record is kept because RemoveTrayIcon needs the same window and id to take the icon
        // away.
        trayData = TrayIconData{hwnd,           kTrayIconId,      kTrayFlags,
                                UM_TRAY_NOTIFY, picture::AppIcon, L"Velmora"};
        trayIconShown = Current().Ui().AddTrayIcon(
            trayData.window, trayData.id, trayData.callbackMessage, trayData.iconId, trayData.tip);
    }
    // Without a tray icon a hidden window could not be brought back: minimise it instead.
    if (trayIconShown)
        Hide();
    else
        Minimize();
    CloseScanPopup();
}

// Does nothing without an icon, so callers need not ask first.
void CFormGame::RemoveTrayIcon() {
    if (!trayIconShown)
        return;
    trayData.flags = 0;
    Current().Ui().RemoveTrayIcon(trayData.window, trayData.id);
    trayIconShown = false;
}

void CFormGame::OnTrayNotify(LParam mouseMessage) {
    switch (mouseMessage) {
        // A double click also reports a release, so this branch can run twice for it. The second
        // run shows a window already shown and finds no icon to remove.
        case wm::LButtonUp:
        case wm::LButtonDblClk:
            Windows().ShowWin(GetHwnd(), sw::Show);
            RemoveTrayIcon();
            break;
        case wm::RButtonUp:
            ShowTrayMenu();
            break;
        default:
            break;
    }
}

void CFormGame::ShowTrayMenu() {
    const Hwnd hwnd = GetHwnd();
    // The pointer's position is already in screen coordinates, unlike the button's rectangle in
    // ShowSettingsMenu. A result that matches neither entry does nothing.
    const int command =
        Current().Ui().TrackMenu(hwnd, kTrayMenu, 0, {}, Windows().GetCursorPosition(), kMenuFlags);
    if (command == kCmdTrayOpen) {
        // The window is shown before the icon goes, so that the player is not left without both.
        Windows().ShowWin(hwnd, sw::ShowNormal);
        RemoveTrayIcon();
    } else if (command == kCmdTrayExit) {
        // Asked while the icon is still there: after a No the window stays hidden, and the icon
        // remains the way back to it.
        if (Current().Ui().ShowMessageBox(hwnd, L"此操作将退出游戏，是否继续？", L"提示",
                                          mb::YesNo | mb::DefButton2) != mb::IdYes) {
            return;
        }
        RemoveTrayIcon();
        CloseScanPopup();
        Close();
    }
}

void CFormGame::ShowSettingsMenu() {
    const Hwnd hwnd = GetHwnd();
    const Rect button = settings.GetRect();
    const Point at = Windows().ClientToScreenPoint(hwnd, Point{button.left, button.bottom});
    // Read afresh for each menu. The same value sets the tick and is turned round below, so
    // choosing the entry asks for the opposite of what the player saw.
    const bool autoRun = IsAutoRunEnabled();
    std::vector<int> checked;
    if (autoRun)
        checked.push_back(kCmdAutoRun);
    const int command = Current().Ui().TrackMenu(hwnd, kSettingsMenu, 0, checked, at, kMenuFlags);
    if (command == kCmdRefresh)
        view.Refresh();
    else if (command == kCmdAutoRun)
        SetAutoRun(!autoRun);
    else if (command == kCmdCleanCache)
        StartCacheCleaning();
}

// The thread stays set until OnCacheCleaned releases it, even if it has finished its work, so a
// further choice before then is ignored.
void CFormGame::StartCacheCleaning() {
    if (cleanThread.IsSet())
        return;  // one cleaning at a time
    cleanThread.Start(GetHwnd(), UM_CACHE_CLEANED);
}

void CFormGame::OnCacheCleaned() {
    // The thread's work is done once its message arrives, so the wait should be short and 5000 ms
    // is just the upper bound. Releasing before the message box lets the player start another
    // cleaning as soon as the box is closed.
    cleanThread.Release(std::chrono::milliseconds(5000));
    Current().Ui().ShowMessageBox(GetHwnd(), L"缓存清理完毕！", L"提示", mb::Ok);
}

bool CFormGame::IsAutoRunEnabled() {
    return Current().Startup().AutoRunValueExists(kAutoRunName);
}

// A failed delete of a value that does not exist brings no message, because the stored state is
// then what was asked for.
void CFormGame::SetAutoRun(bool on) {
    AutoStart& startup = Current().Startup();
    // The quotes keep a path with spaces in one piece, and /autorun stays outside them as a
    // separate argument.
    const bool done =
        on ? startup.SetAutoRunValue(kAutoRunName,
                                     L"\"" + Current().Process().ExecutablePath() + L"\" /autorun")
           : startup.DeleteAutoRunValue(kAutoRunName);
    // The menu's tick reads what is stored; the player hears when it is not what was asked.
    if (!done && IsAutoRunEnabled() != on)
        Current().Ui().ShowMessageBox(GetHwnd(), kAutoRunFailedText, L"提示", mb::Ok);
}

void CFormGame::OnWebNotify(unsigned code, WParam, LParam lparam) {
    switch (code) {
        case WN_BEFORE_NAVIGATE:
            // The page asks to go back to the login: the window procedure takes over when
            // the window is gone.
            if (forms::ReadPageUrl(view.GetUrl()).returnToLogin)
                Close();
            break;
        case WN_TITLE_CHANGE:
            if (lparam != 0)
                titleLabel.SetText(forms::ShownPageTitle(TitleTextFrom(lparam)), true);
            break;
        case WN_EXTERNAL_NAVIGATE:
            common::OpenUrlInBrowser(view.GetUrl());
            break;
        case WN_WEB_PROCESS_ENDED:
            // The game page is gone: load it again, as F5 does.
            view.Refresh();
            break;
        default:
            break;
    }
}

// Takes the keys and the Ctrl+wheel turns that refresh or zoom the page, and returns true when the
// page must not get the message. m_takenKey holds the key whose press was taken, so that its
// repeats and its release are kept from the page as well; 0 means none.
bool CFormGame::TakeViewCommand(const Message& message) {
    if (message.message == wm::KeyUp && m_takenKey != 0 && message.wParam == m_takenKey) {
        m_takenKey = 0;
        return true;
    }
    if (message.message == wm::MouseWheel) {
        if ((LoWord(message.wParam) & mk::Control) == 0)
            return false;
        // The high word is a signed turn: 0xFF88 must be read as -120, one notch back, and not as
        // 65416.
        if (zoom.OnWheel(static_cast<std::int16_t>(HiWord(message.wParam))))
            view.SetZoom(zoom.Percent());
        // Taken even when the zoom stays the same, so the page does not answer Ctrl+wheel with a
        // zoom of its own.
        return true;
    }
    const GameViewCommand command = GameViewKeyCommand(message, Windows().IsKeyDown(vk::Control));
    if (command == GameViewCommand::None) {
        if (message.message != wm::KeyDown || message.wParam != m_takenKey)
            return false;
        // The repeats of a held F5 are not the page's either; a new press of that key
        // (its release went elsewhere) is.
        if ((message.lParam & kKeyRepeatBit) != 0)
            return true;
        // The repeat bit is clear, so this is a fresh press and the earlier release was missed.
        // Forgetting the key lets the page have both this press and its release.
        m_takenKey = 0;
        return false;
    }
    // For F5 this stores 0x74; the release then matches it at the top of the method, is taken too,
    // and sets the field back to 0.
    m_takenKey = message.wParam;
    if (command == GameViewCommand::Refresh)
        view.Refresh();
    else if (zoom.Apply(command))
        view.SetZoom(zoom.Percent());
    return true;
}

// The view commands come first, then the sizing edges, and only what is left goes to the page's
// own key and mouse handling. A result of 1 means that the message was used up here.
int CFormGame::PreTranslate(const Message& message) {
    if (TakeViewCommand(message))
        return 1;
    // The page reaches the window's edges: a press or move there sizes the restored window.
    if ((message.message == wm::LButtonDown || message.message == wm::MouseMove) &&
        message.hwnd != GetHwnd()) {
        const Rect page = view.GetViewRect();
        // The message's point counts from the page's corner, so the page's origin is added: (2,
        // 100) in a page at (0, 30) is (2, 130) in the form. The signed casts keep points left of
        // or above the page negative.
        const Point at{page.left + static_cast<std::int16_t>(LoWord(message.lParam)),
                       page.top + static_cast<std::int16_t>(HiWord(message.lParam))};
        if (TakeSizingEdge(message.message, at))
            return 1;
    }
    if (!IsKeyMessage(message.message) && !IsMouseMessage(message.message))
        return 0;
    // The view gets a pointer to a copy, so the caller's message cannot be changed through it.
    Message copy = message;
    return view.PreTranslateMessage(&copy);
}

LResult CFormGame::WindowProc(Hwnd hwnd, std::uint32_t message, WParam wParam, LParam lParam) {
    if (message == wm::Close) {
        // The desktop's close asks what the close button asks.
        CloseAfterQuestion();
        // Ending here keeps the message from the default handling, which would destroy the window
        // without waiting for an answer.
        return 0;
    }
    // A 0 from the base class means that it has dealt with the message. Only the others reach the
    // form's own messages below and, after them, the default handling.
    if (CZRForm::WindowProc(hwnd, message, wParam, lParam) == 0)
        return 0;
    switch (message) {
        case UM_TRAY_NOTIFY:
            OnTrayNotify(lParam);
            return 0;
        case UM_CACHE_CLEANED:
            OnCacheCleaned();
            return 0;
        default:
            return Windows().DefaultProc(hwnd, message, wParam, lParam);
    }
}
