// The upgrade progress window: a small skinned window that takes the login screen's place
// while the installer downloads. It shows the version, the percentage (also in its title,
// for the taskbar), the bytes and the speed, and has a cancel button. The window procedure
// opens it on the first UM_UPGRADE_PROGRESS of a download, centred on the work area, shows
// every later reading in it and closes it on UM_UPGRADE_ENDED. Cancelling (the button or a
// close request) stops the transfer, closes the window and brings the login screen back;
// the download's completion then removes the partial file and records nothing.
// UI thread only.
#pragma once

#include <cstdint>
#include <string>

#include "forms/form_host.h"
#include "net/upgrade_progress.h"
#include "skin/zr_button.h"
#include "skin/zr_form.h"
#include "skin/zr_image.h"
#include "skin/zr_label.h"

inline constexpr int kUpgradeProgressWidth = 400;
inline constexpr int kUpgradeProgressHeight = 160;

class CFormUpgradeProgress : public CZRForm {
  public:
    explicit CFormUpgradeProgress(FormHost& host) : m_host(host) {}

    bool OnLButtonDown(platform::WParam keyFlags, const platform::Point& point) override;
    bool OnLButtonUp(platform::WParam keyFlags, const platform::Point& point) override;
    platform::LResult WindowProc(platform::Hwnd hwnd, std::uint32_t message,
                                 platform::WParam wParam, platform::LParam lParam) override;
    // Creates the hidden window (the caller has set the rectangle to 400 x 160) and its
    // controls. False when the window cannot be created.
    virtual bool CreateUpgradeProgress();

    // Shows the reading in the labels, the bar and the window's title.
    void ShowReading(const UpgradeReading& reading);
    // The player does not want the upgrade now. Nothing happens when the download has
    // just ended (its completion decides, and this window closes with it).
    void CancelDownload();

    CZRImage background;
    CZRImage icon;
    CZRLabel titleLabel;
    CZRLabel versionLabel;
    CZRImage track;
    CZRImage fill;  // as wide as the share of the track that has arrived
    CZRLabel percentLabel;
    CZRLabel bytesLabel;
    CZRLabel speedLabel;
    CZRButton cancel;

  private:
    void CreateControls();

    FormHost& m_host;
};

// "512 B", "20 KB", "1.5 MB", "2.25 GB": 1024-based, cut (not rounded) to what fits.
std::wstring ByteSizeText(std::uint64_t bytes);
// The bytes text of done and of total ("done / total"; only done while total is unknown).
std::wstring TransferText(std::uint64_t done, std::uint64_t total);
// ByteSizeText + "/s".
std::wstring SpeedText(std::uint64_t bytesPerSecond);
