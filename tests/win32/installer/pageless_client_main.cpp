// The installer tests' client: QuenTessal.exe's entry (src/entry/win32/win32_main.cpp)
// on the Windows platform whose web engine takes the pages wine cannot show as loaded
// (pageless_web_engine.h). Everything else is the real backend.
#include <objbase.h>
#include <ole2.h>
#include <windows.h>

#include "app/app_main.h"
#include "pageless_web_engine.h"
#include "platform/win32/win32_single_instance.h"
#include "win32/platform_with_web_engine.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    CoInitialize(nullptr);
    OleInitialize(nullptr);
    int exitCode = 0;
    {
        win32test::Win32PlatformWith<installertest::PagelessWebEngine> platform(
            [](win32backend::Win32Platform& real) {
                return installertest::PagelessWebEngine(real.Web());
            });
        platform::Install(&platform);
        win32backend::Win32SingleInstance oneInstance;
        exitCode = AppMain(oneInstance);
        platform::Install(nullptr);
    }
    OleUninitialize();
    CoUninitialize();
    return exitCode;
}
