// The process entry on Windows: COM and OLE for the web control and the shell objects,
// the platform object, then the application; released in the reverse order.
#include <objbase.h>
#include <ole2.h>
#include <windows.h>

#include "app/app_main.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/win32_single_instance.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // Failures are not checked: the web view then has no control and the shell objects are
    // skipped, but the client still runs.
    CoInitialize(nullptr);
    OleInitialize(nullptr);
    int exitCode = 0;
    {
        win32backend::Win32Platform platform;
        platform::Install(&platform);
        win32backend::Win32SingleInstance oneInstance;
        exitCode = AppMain(oneInstance);
        platform::Install(nullptr);
    }
    OleUninitialize();
    CoUninitialize();
    return exitCode;
}
