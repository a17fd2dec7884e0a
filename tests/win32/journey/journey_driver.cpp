/*
 * Plays the user of a client running in the same process: real mouse input, menu choices and
 * message box answers, with waits that poll for the outcome. Code that must run on the client's UI
 * thread is passed through a message-only window, which StartUiCalls has to create on that thread
 * before the first OnUi. Once ClientEnded is called, waits stop early and UI calls are dropped, so
 * a journey cannot hang on a client that has gone. Check prints each result and counts the
 * failures.
 */
#include "journey_driver.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace journey {
namespace {

constexpr UINT kRunCall = WM_APP + 1;
constexpr int kPollMs = 20;
constexpr int kPollLimit = 1500;   // 30 s: only a broken run gets there
constexpr int kInputPauseMs = 40;  // lets wine take one input event before the next
HWND g_calls = nullptr;
std::atomic<int> g_failures{0};
std::atomic<bool> g_clientEnded{false};

// lParam points at the caller's function object. That holds because SendMessageW does not return
// to the caller until this has run.
LRESULT CALLBACK CallsProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kRunCall) {
        (*reinterpret_cast<const std::function<void()>*>(lParam))();
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Carries no position: the button acts wherever the cursor is, so callers use MoveTo first.
void Button(DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof(input));
    Sleep(kInputPauseMs);
}

void MoveTo(POINT at) {
    SetCursorPos(at.x, at.y);
    Sleep(kInputPauseMs);
}

// process stays 0 for a handle that is no longer a window, which matches no running client.
bool OursAndVisible(HWND hwnd) {
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    return process == GetCurrentProcessId() && IsWindowVisible(hwnd);
}

// A null title matches any. Each search goes on behind the window found before, and of several
// matches the last one is returned.
HWND FindOurs(const wchar_t* className, const wchar_t* title) {
    HWND found = nullptr;
    HWND hwnd = nullptr;
    while ((hwnd = FindWindowExW(nullptr, hwnd, className, title)) != nullptr) {
        if (OursAndVisible(hwnd))
            found = hwnd;
    }
    return found;
}

}  // namespace

void StartUiCalls() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = CallsProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"QuenTessalJourneyCalls";
    RegisterClassExW(&wc);
    g_calls = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              wc.hInstance, nullptr);
}

void ClientEnded() {
    g_clientEnded = true;
}

// Must run on the thread that called StartUiCalls, as only a window's own thread can destroy it.
void StopUiCalls() {
    DestroyWindow(g_calls);
    g_calls = nullptr;
}

// Blocks until fn has run on the UI thread, so fn may capture the caller's locals by reference.
// After the client's end fn is not run, and those locals keep the values they had.
void OnUi(const std::function<void()>& fn) {
    if (!g_clientEnded)
        SendMessageW(g_calls, kRunCall, 0, reinterpret_cast<LPARAM>(&fn));
}

bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < kPollLimit && !g_clientEnded; ++i) {
        if (done())
            return true;
        Sleep(kPollMs);
    }
    // A last look: the condition may have come true during the final sleep or as the client ended.
    return done();
}

void Click(POINT at) {
    MoveTo(at);
    Button(MOUSEEVENTF_LEFTDOWN);
    Button(MOUSEEVENTF_LEFTUP);
}

// The second press follows the first by two pauses, about 80 ms, well inside the system's usual
// double-click time of 500 ms.
void DoubleClick(POINT at) {
    MoveTo(at);
    Button(MOUSEEVENTF_LEFTDOWN);
    Button(MOUSEEVENTF_LEFTUP);
    Button(MOUSEEVENTF_LEFTDOWN);
    Button(MOUSEEVENTF_LEFTUP);
}

void Drag(POINT from, POINT to) {
    MoveTo(from);
    Button(MOUSEEVENTF_LEFTDOWN);
    constexpr int kSteps = 4;
    for (int i = 1; i <= kSteps; ++i)
        MoveTo(POINT{from.x + (to.x - from.x) * i / kSteps, from.y + (to.y - from.y) * i / kSteps});
    Button(MOUSEEVENTF_LEFTUP);
}

RECT WindowRect(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
}

RECT WorkArea() {
    RECT r{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
    return r;
}

POINT ScreenPoint(HWND hwnd, int clientX, int clientY) {
    POINT p{clientX, clientY};
    ClientToScreen(hwnd, &p);
    return p;
}

bool WaitForMenu(ShownMenu& menu) {
    menu = ShownMenu{};
    // #32768 is the system's window class for popup menus.
    if (!WaitFor([&] { return (menu.window = FindOurs(L"#32768", nullptr)) != nullptr; }))
        return false;
    const auto hmenu = reinterpret_cast<HMENU>(SendMessageW(menu.window, MN_GETHMENU, 0, 0));
    if (hmenu == nullptr)
        return false;
    const int count = GetMenuItemCount(hmenu);
    for (int i = 0; i < count; ++i) {
        MenuItem item;
        item.id = GetMenuItemID(hmenu, i);
        wchar_t text[64] = {};
        GetMenuStringW(hmenu, i, text, 64, MF_BYPOSITION);
        item.text = text;
        item.checked = (GetMenuState(hmenu, i, MF_BYPOSITION) & MF_CHECKED) != 0;
        menu.items.push_back(item);
    }
    return true;
}

void ChooseMenuItem(const ShownMenu& menu, int index) {
    // No item is selected when the menu opens, so item 0 takes one Down and item 2 takes three.
    // The keys are posted: the call returns before the menu has acted on them.
    for (int i = 0; i <= index; ++i)
        PostMessageW(menu.window, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(menu.window, WM_KEYDOWN, VK_RETURN, 0);
}

bool WaitForMessageBox(const std::wstring& caption, ShownBox& box) {
    box = ShownBox{};
    // #32770 is the class of system dialogs, message boxes among them; the caption must match in
    // full.
    if (!WaitFor([&] { return (box.window = FindOurs(L"#32770", caption.c_str())) != nullptr; }))
        return false;
    wchar_t text[256] = {};
    GetDlgItemTextW(box.window, 0xFFFF, text, 256);  // the message box's text is static 0xFFFF
    box.text = text;
    return true;
}

void AnswerMessageBox(const ShownBox& box, int buttonId) {
    // The same command the button sends when clicked, posted so that the caller does not wait for
    // what follows the answer.
    PostMessageW(box.window, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box.window, buttonId)));
}

// Counts log lines by plain text search, without parsing the JSON, so the fields must be written
// without spaces around the colon. An empty query matches any request, and with no log named the
// count is 0.
int CountRequests(const std::string& host, const std::string& path, const std::string& query) {
    const char* log = std::getenv("QUENTESSAL_JOURNEY_DEMO_LOG");
    if (log == nullptr)
        return 0;
    std::ifstream in(log);
    int count = 0;
    std::string line;
    const std::string hostField = "\"host\":\"" + host + "\"";
    const std::string pathField = "\"path\":\"" + path + "\"";
    while (std::getline(in, line)) {
        if (line.find(hostField) == std::string::npos || line.find(pathField) == std::string::npos)
            continue;
        // The search starts at the query field, so the same text in an earlier field does not
        // count.
        const std::size_t q = line.find("\"query\":\"");
        if (query.empty() || (q != std::string::npos && line.find(query, q) != std::string::npos))
            ++count;
    }
    return count;
}

bool WaitForRequests(int count, const std::string& host, const std::string& path,
                     const std::string& query) {
    // The count covers the whole log, not just what came after this call; a caller waiting for one
    // more request must add the earlier ones.
    return WaitFor([&] { return CountRequests(host, path, query) >= count; });
}

bool Check(bool ok, const std::string& what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAIL", what.c_str());
    // Flushed at once, so the line is not lost if the process ends abruptly.
    std::fflush(stdout);
    if (!ok)
        ++g_failures;
    return ok;
}

int Failures() {
    return g_failures;
}

std::string Narrow(const std::wstring& text) {
    // The length is passed without the terminator, so n is exactly the number of UTF-8 bytes;
    // empty text gives 0 and an empty string.
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), n,
                        nullptr, nullptr);
    return out;
}

}  // namespace journey
