#include "forms/form_login.h"

#include "app/app_messages.h"
#include "app/global_module.h"
#include "platform/platform.h"
#include "platform/win_constants.h"
#include "skin/skin_image.h"

using namespace platform;

bool CFormLogin::CreateLogin(Hwnd owner) {
    CGlobalModule& module = CGlobalModule::Instance();
    if (!Create(module.m_windowClass, module.m_title, owner))
        return false;
    WindowSystem& windows = Current().Windows();
    const Hwnd hwnd = GetHwnd();
    windows.SetStyle(hwnd, (windows.GetStyle(hwnd) & 0x7F30FF7F) | 0x000A0000);
    std::uint32_t ex = (windows.GetExStyle(hwnd) & ~0x181u) | wsx::Layered;
    if (module.m_topMost == 1)
        ex |= wsx::TopMost;
    windows.SetExStyle(hwnd, ex);
    windows.SetLayeredAttributes(hwnd, kSkinKeyColor, 0, lwa::ColorKey);
    return true;
}

bool CFormLogin::ConfirmExit() {
    return Current().Ui().ShowMessageBox(GetHwnd(), L"此操作将退出游戏，是否继续？", L"提示",
                                         mb::YesNo | mb::DefButton2) == mb::IdYes;
}

LResult CFormLogin::WindowProc(Hwnd hwnd, std::uint32_t message, WParam wParam, LParam lParam) {
    if (CZRForm::WindowProc(hwnd, message, wParam, lParam) == 0)
        return 0;
    switch (message) {
        case wm::Destroy:
            Current().Windows().PostQuit(0);
            return 0;
        case UM_EXIT_APP:
            Close();
            return 0;
        case UM_CONFIRM_EXIT:
            if (ConfirmExit()) {
                Current().Windows().PostQuit(0);
                Close();
            }
            return 0;
        default:
            return Current().Windows().DefaultProc(hwnd, message, wParam, lParam);
    }
}
