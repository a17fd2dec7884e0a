// The window procedure of the application's one window class: it opens forms on the
// application messages and hands every other message to the form that owns the window.
#pragma once

#include "platform/types.h"

platform::LResult AppWindowProc(platform::Hwnd hwnd, std::uint32_t message, platform::WParam wParam,
                                platform::LParam lParam);
