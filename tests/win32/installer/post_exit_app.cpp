// Asks every running client to end the way the setup program does: UM_EXIT_APP to each
// top-level window of the class "QuenTessal" (the login window ends the client; the
// others ignore it). Exit code 0 when a window was found, 1 when none was.
#include <windows.h>

#include "forms/app_messages.h"

int wmain() {
    int found = 0;
    HWND window = nullptr;
    while ((window = FindWindowExW(nullptr, window, L"QuenTessal", nullptr)) != nullptr) {
        PostMessageW(window, UM_EXIT_APP, 0, 0);
        ++found;
    }
    return found > 0 ? 0 : 1;
}
