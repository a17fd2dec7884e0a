// The journey's driver side: it runs on a thread of its own while the client's UI thread
// runs the client's message loop, and acts as the player and the shell would:
//   - OnUi runs a function on the UI thread (a message sent to a window of the driver's
//     that the UI thread made), for everything that touches the core or a view;
//   - the real input: the pointer placed with SetCursorPos, the button pressed and
//     released with SendInput, so wine's own input path finds the window under it;
//   - the modal windows the UI thread is inside of (pop-up menus, message boxes), found
//     among this process's windows, read and answered with their own messages;
//   - the demo platform's request log, read for the requests that must arrive.
// Waits poll for the state they expect, up to a bound that only keeps a broken run from
// hanging.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace journey {

// Makes the window that OnUi reaches; call on the UI thread before the driver starts.
void StartUiCalls();
// On the UI thread once the client has left its loop: OnUi and WaitFor give up from then
// on (the UI thread answers nothing more; a call already on its way when the client ends
// by itself is left waiting, and the run ends at its time limit). Then StopUiCalls.
void ClientEnded();
void StopUiCalls();
// Runs fn on the UI thread and waits for it.
void OnUi(const std::function<void()>& fn);
template <typename T>
T AskUi(const std::function<T()>& fn) {
    T value{};
    OnUi([&] { value = fn(); });
    return value;
}

// Polls until done() holds; false when it never did or the client has ended.
bool WaitFor(const std::function<bool()>& done);

// Real input at screen points.
void Click(POINT at);
void DoubleClick(POINT at);
// Presses at from, moves the pointer to to in a few steps, and releases there.
void Drag(POINT from, POINT to);

RECT WindowRect(HWND hwnd);
RECT WorkArea();
POINT ScreenPoint(HWND hwnd, int clientX, int clientY);

// A pop-up menu on screen: its window and its items.
struct MenuItem {
    UINT id = 0;
    std::wstring text;
    bool checked = false;
};
struct ShownMenu {
    HWND window = nullptr;
    std::vector<MenuItem> items;
};
// Waits for a pop-up menu of this process and reads it.
bool WaitForMenu(ShownMenu& menu);
// Chooses item index of the menu with its keys (down to it, then Return).
void ChooseMenuItem(const ShownMenu& menu, int index);

// A message box of this process with this caption, and its text.
struct ShownBox {
    HWND window = nullptr;
    std::wstring text;
};
bool WaitForMessageBox(const std::wstring& caption, ShownBox& box);
// Presses its button id (IDOK, IDYES, IDNO).
void AnswerMessageBox(const ShownBox& box, int buttonId);

// The demo platform's requests: lines of its log for host whose path is path and whose
// query contains query.
int CountRequests(const std::string& host, const std::string& path, const std::string& query = "");
bool WaitForRequests(int count, const std::string& host, const std::string& path,
                     const std::string& query = "");

// Results: each check prints "ok: what" or "FAIL: what".
bool Check(bool ok, const std::string& what);
int Failures();
std::string Narrow(const std::wstring& text);

}  // namespace journey
