// What the real-engine tests share: the Linux platform of the process, a form window with
// a browser view in it, a recorder of the view's notifications, and pumping of the GTK
// main loop until something happens.
#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "browser/browser_view.h"
#include "platform/gtk/gtk_platform.h"
#include "platform/gtk/webkit_view.h"

namespace e2e {

// The platform of this test process (made by main, after GTK is up).
gtkbackend::GtkPlatform& Platform();
void SetPlatform(gtkbackend::GtkPlatform* platform);
// The window class the tests' forms use.
inline constexpr const wchar_t* kFormClass = L"QuenTessal";
bool RegisterFormClass();

// The filter of the tests' message loop, in the place of the client's global module:
// answering true consumes the message. None when unset.
void SetLoopFilter(std::function<bool(const platform::Message&)> filter);
// Runs the client's message loop (take a message, offer it to the filter, translate and
// dispatch it) until done() or timeoutMs; answers done().
bool PumpUntil(const std::function<bool()>& done, int timeoutMs);

struct Note {
    unsigned code;
    std::wstring url;  // the view's URL when the form was told
    friend bool operator==(const Note&, const Note&) = default;
};
// For test failure messages.
void PrintTo(const Note& note, std::ostream* out);

// A form: its window, its browser view, and what the view told it.
class TestForm {
  public:
    // Creates the window at (0, 0) with the given size and shows it; the view is created
    // at viewRect with "about:blank", subscribed and with new windows blocked, as every
    // form does, and the blank page has loaded.
    explicit TestForm(int width = 800, int height = 600,
                      platform::Rect viewRect = platform::Rect{0, 0, 800, 600});
    ~TestForm();

    platform::Hwnd hwnd = nullptr;
    std::unique_ptr<CBrowserView> view = std::make_unique<CBrowserView>();
    std::vector<Note> notes;
    std::vector<std::wstring> titles;
    // Runs after each notification is recorded.
    std::function<void(TestForm&, unsigned code)> react;

    void OnWebNotify(unsigned code, platform::WParam wparam, platform::LParam lparam);
    std::vector<unsigned> Codes() const;
    bool HasCode(unsigned code) const;
    // Waits until code has been told count times.
    bool WaitFor(unsigned code, int count = 1, int timeoutMs = 10000);

    WebKitWebView* Widget() const;
    gtkbackend::WebkitView* EngineView() const;
    // Runs script in the page and answers its result as text ("" on error or timeout).
    std::string Eval(const std::string& script, int timeoutMs = 5000);
    // The view's Navigate, then waits for the load to finish (document complete or error).
    bool NavigateAndWait(const std::wstring& url);
    // The positive end signal before a check that something did not happen: start() begins
    // a navigation to url, which must load (announced, then document complete). What came
    // before it is over, so the answer is the notes told before its announcement; none when
    // that load never came.
    std::optional<std::vector<Note>> NotesBeforeLoadOf(const std::wstring& url,
                                                       const std::function<void()>& start);
    // Destroys the window and the view, as a form that closes itself does.
    void Close();
};

// Toplevel windows of this process that are mapped, of either kind.
int VisibleToplevels();

}  // namespace e2e
