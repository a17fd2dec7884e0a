// The process entry on Windows: the Win32 backend's process around the application.
#include "app/app_main.h"
#include "platform/win32/win32_process.h"

// The program's entry point (the C runtime of -municode calls it). Its instance handles,
// command line and show state go unused, so they are given as plain C types rather than
// through the system headers, which stay in the backend.
extern "C" int __stdcall wWinMain(void*, void*, wchar_t*, int) {
    return win32backend::RunProcess(
        [](platform::SingleInstance& oneInstance) { return AppMain(oneInstance); });
}
