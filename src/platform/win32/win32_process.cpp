#include "platform/win32/win32_process.h"

#include <objbase.h>
#include <ole2.h>
#include <windows.h>

#include "platform/win32/win32_platform.h"
#include "platform/win32/win32_single_instance.h"

namespace win32backend {

int RunProcess(const std::function<int(platform::SingleInstance& oneInstance)>& run) {
    // Failures are not checked: the web view then has no control and the shell objects are
    // skipped, but the client still runs.
    CoInitialize(nullptr);
    OleInitialize(nullptr);
    int exitCode = 0;
    {
        Win32Platform platform;
        platform::Install(&platform);
        Win32SingleInstance oneInstance;
        exitCode = run(oneInstance);
        platform::Install(nullptr);
    }
    OleUninitialize();
    CoUninitialize();
    return exitCode;
}

}  // namespace win32backend
