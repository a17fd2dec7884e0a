#include "app/app_window_proc.h"

#include "app/app_messages.h"
#include "app/global_module.h"
#include "app/one_instance.h"
#include "platform/platform.h"

platform::LResult AppWindowProc(platform::Hwnd hwnd, std::uint32_t message, platform::WParam wParam,
                                platform::LParam lParam) {
    if (message == UM_BRING_FORWARD) {
        BringClientForward();
        return 0;
    }
    CGlobalModule& module = CGlobalModule::Instance();
    // A window still being created is not known to its form yet: it matches nothing.
    if (hwnd != nullptr && hwnd == module.m_formLogin.GetHwnd()) {
        return module.m_formLogin.WindowProc(hwnd, message, wParam, lParam);
    }
    if (hwnd != nullptr && hwnd == module.m_formBack.GetHwnd()) {
        return module.m_formBack.WindowProc(hwnd, message, wParam, lParam);
    }
    return platform::Current().Windows().DefaultProc(hwnd, message, wParam, lParam);
}
