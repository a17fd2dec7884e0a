// What the forms need of the application that holds them: the window class and title
// their windows take, whether they stay on top, the backdrop, the start page, the player's
// ids, the pay link, the active report and the update check, and the few steps that reach
// another form. The application's global module implements it and hands itself to each
// form it makes, so the forms never include the application. UI thread only.
#pragma once

#include <string>

#include "skin/form_back.h"

class FormHost {
  public:
    virtual ~FormHost() = default;

    virtual const std::wstring& WindowClass() const = 0;
    virtual const std::wstring& Title() const = 0;
    // The settings' top-most flag: the login pair and the QQ-login pop-up stay on top.
    virtual bool TopMost() const = 0;
    virtual CFormBack& Backdrop() = 0;
    virtual const std::wstring& StartUrl() const = 0;

    // The player's ids as the login page last gave them (empty until it has).
    virtual const std::wstring& UserId() const = 0;
    virtual const std::wstring& ServerId() const = 0;
    virtual void SetUserId(const std::wstring& userId) = 0;
    virtual void SetServerId(const std::wstring& serverId) = 0;
    virtual std::wstring BuildPayUrl() const = 0;

    // The login page has loaded: the active report goes out.
    virtual void ReportActive() = 0;
    // The login screen is on: the update check starts.
    virtual void StartUpdateCheck() = 0;

    // The signed-in address the QQ-login pop-up reached: the login view loads it.
    virtual void LoadInLoginView(const std::wstring& url) = 0;
    // The game ends or hides: the scan-to-pay pop-up, if open, is told to close.
    virtual void CloseScanForm() = 0;
    // The player cancelled the installer download: false when it had already ended.
    virtual bool CancelUpgrade() = 0;
    // Brings the login pair back to the front (after a cancelled download).
    virtual void ShowLoginPair() = 0;
};
