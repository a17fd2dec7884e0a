// The login window: a colour-keyed window laid over the backdrop. It lives for the whole
// run; destroying it ends the message loop and the client.
#pragma once

#include <string>

#include "skin/zr_form.h"

class CFormLogin : public CZRForm {
  public:
    platform::LResult WindowProc(platform::Hwnd hwnd, std::uint32_t message,
                                 platform::WParam wParam, platform::LParam lParam) override;
    // Creates the window, owned by the backdrop window, with its styles and colour key.
    virtual bool CreateLogin(platform::Hwnd owner);

  private:
    // "This will leave the game; continue?" with Yes and No, No preselected.
    bool ConfirmExit();
};
