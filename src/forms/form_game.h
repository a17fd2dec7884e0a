// The game window: a skinned borderless window with a 27-pixel title bar of its own (icon,
// page title, four platform links, settings and four window buttons) over the browser view
// that shows the game page. It opens maximised over the work area, restores to 1250 x 700,
// minimises or hides behind a tray icon, offers the settings menu (refresh, clean the
// cache, start with the OS), and closes on its close button, the tray menu's exit or a page
// that asks to return to the login. The window procedure opens it on UM_OPEN_GAME and
// returns to the login window when its window is destroyed (the form never sees that
// WM_DESTROY). UI thread only, apart from the cache-cleaning thread.
#pragma once

#include <cstdint>
#include <string>

#include "browser/browser_view.h"
#include "forms/cache_cleaning_thread.h"
#include "forms/form_host.h"
#include "forms/game_view_keys.h"
#include "forms/game_window_placement.h"
#include "skin/zr_button.h"
#include "skin/zr_form.h"
#include "skin/zr_image.h"
#include "skin/zr_label.h"

// The tray icon as the form asks the shell for it (the system's notify-icon record).
struct TrayIconData {
    platform::Hwnd window = nullptr;
    std::uint32_t id = 0;
    std::uint32_t flags = 0;  // NIF_MESSAGE | NIF_ICON | NIF_TIP while the icon is asked for
    std::uint32_t callbackMessage = 0;
    int iconId = 0;
    std::wstring tip;
};

class CFormGame : public CZRForm {
  public:
    explicit CFormGame(FormHost& host) : m_host(host) {}

    bool OnLButtonDown(platform::WParam keyFlags, const platform::Point& point) override;
    bool OnLButtonUp(platform::WParam keyFlags, const platform::Point& point) override;
    bool OnLButtonDblClk(platform::WParam keyFlags, const platform::Point& point) override;
    bool OnMouseMove(platform::WParam keyFlags, const platform::Point& point) override;
    void OnSize() override;
    void OnMove() override;
    void OnActivate() override;
    platform::LResult WindowProc(platform::Hwnd hwnd, std::uint32_t message,
                                 platform::WParam wParam, platform::LParam lParam) override;
    int PreTranslate(const platform::Message& message) override;
    // "Still in the game; leave?" with Yes and No, No preselected; true on Yes.
    virtual bool AskExit();
    // Creates the window (the caller has set the rectangle to 1250 x 700), its controls and
    // the view, which starts loading url. False when the window cannot be created.
    virtual bool CreateGame(const std::wstring& url);

    // Fills the work area; Restore puts the window back where it was last restored (kept
    // inside the screens), or centres the 1250 x 700 window on the work area. Both lay the
    // form out and set the maximise / restore button to the next action's symbol.
    void Maximise();
    void Restore();
    // The first show: maximised or restored as the last game window was (the settings'
    // "View"), maximised the first time.
    void ShowAsLastTime();
    // Keeps this window's state and restored place in the settings, for the next one.
    void SavePlacement();
    void Layout();
    // Hides the window behind a tray icon (minimises it where no tray exists) and closes
    // the scan-to-pay pop-up.
    void MinimiseToTray();
    void RemoveTrayIcon();
    void ShowTrayMenu();
    void ShowSettingsMenu();
    void StartCacheCleaning();
    // The start-with-the-OS value "Velmora": "\"<executable>\" /autorun".
    bool IsAutoRunEnabled();
    void SetAutoRun(bool on);
    void OnWebNotify(unsigned code, platform::WParam wparam, platform::LParam lparam);

    // Its controls and state, for the tests.
    CZRImage& TitleBar() { return titleBar; }
    CZRButton& CloseButton() { return close; }
    CZRButton& MinimiseButton() { return minimise; }
    CZRButton& MaximiseRestoreButton() { return maximiseRestore; }
    CZRButton& ToTrayButton() { return toTray; }
    CZRButton& SettingsButton() { return settings; }
    CZRButton& ForumButton() { return forum; }
    CZRButton& OfficialSiteButton() { return officialSite; }
    CZRButton& ScanToPayButton() { return scanToPay; }
    CZRButton& CustomerServiceButton() { return customerService; }
    CZRImage& Icon() { return icon; }
    CZRLabel& TitleLabel() { return titleLabel; }
    CBrowserView& View() { return view; }
    bool IsTrayIconShown() const { return trayIconShown; }
    bool IsMaximised() const { return maximised; }
    CCacheCleaningThread& CacheCleaning() { return cleanThread; }

  private:
    void CreateControls();
    bool IsTitleArea(const CZRBaseControl* control) const;
    void ToggleMaximised();
    // The maximise / restore button shows the symbol of what a click would do.
    void ShowNextSizeSymbol();
    void OnTrayNotify(platform::LParam mouseMessage);
    void OnCacheCleaned();
    void CloseScanPopup();
    // The close button's question; on Yes the scan pop-up and this window close.
    void CloseAfterQuestion();
    // F5, the zoom keys and Ctrl+wheel: true when the message was one of them and is used.
    bool TakeViewCommand(const platform::Message& message);
    // The restored window's sizing edge under a client point, or 0 (and always 0 while
    // maximised).
    int SizingEdge(const platform::Point& point);
    // A press or move on an edge of the restored window, also over the page: sizes it from
    // there, or shows the sizing pointer. True when it was on an edge.
    bool TakeSizingEdge(std::uint32_t message, const platform::Point& point);

    platform::WParam m_takenKey = 0;  // its key-up is not the page's either

    CZRImage titleBar;
    CZRButton close;
    CZRButton minimise;
    CZRButton maximiseRestore;  // checked: shows the maximise symbol
    CZRButton toTray;
    CZRButton settings;
    CZRButton forum;
    CZRButton officialSite;
    CZRButton scanToPay;
    CZRButton customerService;
    CZRImage icon;
    CZRLabel titleLabel;
    CBrowserView view;
    TrayIconData trayData;
    bool trayIconShown = false;
    bool maximised = false;
    CCacheCleaningThread cleanThread;
    // The page's zoom, as the settings keep it for every game window.
    CGameZoom zoom;
    // Maximised or not, and the restored rectangle, as the settings keep them.
    GamePlacement placement;

    FormHost& m_host;
};
