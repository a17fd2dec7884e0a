// The window that carries the login screen's artwork: a 1200 x 800 picture with soft,
// partly transparent edges (picture::BackdropArtwork), shown as a per-pixel-alpha layered window
// under the colour-keyed login window. Pressing the left button anywhere on it drags it,
// and every move of it moves the login window to its client origin, so the pair moves as
// one. Its content is set once, at creation; it does not paint on WM_PAINT. UI thread only.
#pragma once

#include <future>
#include <string>

#include "platform/surface.h"
#include "skin/skin_image.h"
#include "skin/zr_form.h"

// What the backdrop needs of the application. The application core fills it in before
// creating the backdrop; the backdrop keeps a copy.
struct BackdropContext {
    std::wstring windowClass;     // the one window class of every form
    std::wstring title;           // the window title of the string table
    int topMost = 0;              // the "TopMost" setting: 1 keeps the pair above other windows
    CZRForm* follower = nullptr;  // the login form, moved along with the backdrop
};

class CFormBack : public CZRForm {
  public:
    CFormBack() = default;

    bool OnLButtonDown(platform::WParam keyFlags, const platform::Point& point) override;  // 1
    void OnMove() override;                                                                // 23
    platform::LResult WindowProc(platform::Hwnd window, std::uint32_t message,
                                 platform::WParam wParam, platform::LParam lParam) override;  // 36

    // Slot 38: creates the window (no owner), makes it a layered window with a minimise box
    // and sets the artwork as its content. Answers true.
    virtual bool CreateBackdrop();
    // The start's form of CreateBackdrop: the same window, whose artwork is composed on
    // another thread meanwhile, so that the login page's load can be asked for before the
    // picture is decoded. CompleteArtwork (or RevealCentered, at the latest) hands the
    // artwork to the window. Answers true.
    bool CreateBackdropComposingAside();
    // Waits for the artwork that CreateBackdropComposingAside composes and sets it as the
    // window's content; nothing when none is pending.
    void CompleteArtwork();

    void SetContext(BackdropContext context) { m_context = std::move(context); }
    const BackdropContext& Context() const { return m_context; }

    // Composes the artwork into a surface of the form's size and hands it to the window as
    // its layered content, which also puts the window at the screen origin.
    void UpdateArtwork();
    // Gives the window its taskbar button and shows it centred on the work area; with
    // keepPosition, shows it where it is. A pending artwork is set first.
    void RevealCentered(bool keepPosition);

    // The layered content of a width x height backdrop at a device scale: the artwork
    // (picture::BackdropArtwork, of the 2x set at scale 2), premultiplied with rounding, over a
    // transparent bitmap; the bare bitmap without the artwork. Touches no window, so any
    // thread may call it.
    static platform::Surface ComposeArtwork(std::int32_t width, std::int32_t height, int scale);

  private:
    void CreateLayeredWindow();
    // UpdateLayeredWindow's move: the window stands at the screen origin.
    void MoveToScreenOrigin();

    BackdropContext m_context;
    std::future<platform::Surface> m_pendingArtwork;
};

// The artwork's premultiplication, rounding to nearest: channel = (channel * alpha + 127)
// / 255. False, changing nothing, for a picture that is not 32 bits per pixel.
bool PremultiplyArtwork(CSkinImage& image);
