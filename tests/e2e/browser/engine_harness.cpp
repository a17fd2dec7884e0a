#include "engine_harness.h"

#include <algorithm>
#include <chrono>

#include "gtk/message_loop.h"
#include "platform/win_constants.h"

namespace e2e {
namespace {

gtkbackend::GtkPlatform* g_platform = nullptr;
std::function<bool(const platform::Message&)> g_loopFilter;

platform::LResult FormProc(platform::Hwnd hwnd, std::uint32_t message, platform::WParam wParam,
                           platform::LParam lParam) {
    return Platform().Windows().DefaultProc(hwnd, message, wParam, lParam);
}

}  // namespace

gtkbackend::GtkPlatform& Platform() {
    return *g_platform;
}

void SetPlatform(gtkbackend::GtkPlatform* platform) {
    g_platform = platform;
}

// Has to succeed before a TestForm is constructed, since the constructor creates its window by
// this class name.
bool RegisterFormClass() {
    return Platform().Windows().RegisterAppClass(platform::WindowClassInfo{kFormClass, &FormProc});
}

// Each wide character is cut down to one char, so only ASCII URLs print faithfully.
void PrintTo(const Note& note, std::ostream* out) {
    *out << "{" << note.code << ", \"" << std::string(note.url.begin(), note.url.end()) << "\"}";
}

void SetLoopFilter(std::function<bool(const platform::Message&)> filter) {
    g_loopFilter = std::move(filter);
}

bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
    return gtktest::PumpUntil(Platform().Windows(), done, std::chrono::milliseconds(timeoutMs),
                              g_loopFilter);
}

TestForm::TestForm(int width, int height, platform::Rect viewRect) {
    platform::WindowSystem& windows = Platform().Windows();
    hwnd = windows.NewWindow(0, kFormClass, L"browser test", platform::ws::Popup, 0, 0, width,
                             height, nullptr);
    windows.ShowWin(hwnd, platform::sw::Show);
    view->Create(hwnd, viewRect, L"about:blank");
    view->m_notify.AddHandler(this, &TestForm::OnWebNotify);
    view->blockNewWindows = true;
    PumpUntil(
        [this] {
            // A view that has not begun loading also reports that it is not loading, so the URI is
            // checked too, for null before the string is built.
            WebKitWebView* w = Widget();
            return w != nullptr && !webkit_web_view_is_loading(w) &&
                   webkit_web_view_get_uri(w) != nullptr &&
                   std::string(webkit_web_view_get_uri(w)) == "about:blank";
        },
        10000);
}

TestForm::~TestForm() {
    Close();
}

// Can be called again, as the destructor does after an explicit Close: a dead window is skipped
// and resetting an empty pointer does nothing.
void TestForm::Close() {
    if (Platform().Windows().IsLiveWindow(hwnd))
        Platform().Windows().DestroyWin(hwnd);
    view.reset();
}

// The code decides how lparam is read: as title text for a title change, otherwise as the browser
// view. Title notes carry an empty URL.
void TestForm::OnWebNotify(unsigned code, platform::WParam, platform::LParam lparam) {
    if (code == WN_TITLE_CHANGE) {
        titles.emplace_back(TitleTextFrom(lparam));
        notes.push_back({code, std::wstring()});
    } else {
        notes.push_back({code, BrowserViewFrom(lparam)->GetUrl()});
    }
    if (react)
        react(*this, code);
}

std::vector<unsigned> TestForm::Codes() const {
    std::vector<unsigned> codes;
    for (const Note& n : notes) {
        if (n.code != WN_TITLE_CHANGE)
            codes.push_back(n.code);
    }
    return codes;
}

bool TestForm::HasCode(unsigned code) const {
    for (const Note& n : notes) {
        if (n.code == code)
            return true;
    }
    return false;
}

// Counts from the form's creation, not from this call: if code was already told twice, a count of
// 2 returns at once and 3 waits for the next one.
bool TestForm::WaitFor(unsigned code, int count, int timeoutMs) {
    return PumpUntil(
        [&] {
            int seen = 0;
            for (const Note& n : notes)
                seen += n.code == code ? 1 : 0;
            return seen >= count;
        },
        timeoutMs);
}

gtkbackend::WebkitView* TestForm::EngineView() const {
    return view ? Platform().WebKit().ViewOf(view->GetHwnd()) : nullptr;
}

WebKitWebView* TestForm::Widget() const {
    gtkbackend::WebkitView* engineView = EngineView();
    return engineView != nullptr ? engineView->Widget() : nullptr;
}

std::string TestForm::Eval(const std::string& script, int timeoutMs) {
    struct Result {
        bool done = false;
        std::string value;
    };
    WebKitWebView* web = Widget();
    if (web == nullptr)
        return std::string();
    // Shared with the callback, which may come after a timeout.
    auto result = std::make_shared<Result>();
    webkit_web_view_evaluate_javascript(
        web, script.c_str(), -1, nullptr, nullptr, nullptr,
        [](GObject* source, GAsyncResult* async, gpointer data) {
            auto* holder = static_cast<std::shared_ptr<Result>*>(data);
            JSCValue* value =
                webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), async, nullptr);
            // A failed script gives null; value then stays empty, but done is still set so the
            // wait ends early.
            if (value != nullptr) {
                char* text = jsc_value_to_string(value);
                (*holder)->value = text != nullptr ? text : "";
                g_free(text);
                g_object_unref(value);
            }
            (*holder)->done = true;
            delete holder;
        },
        new std::shared_ptr<Result>(result));
    PumpUntil([&] { return result->done; }, timeoutMs);
    return result->value;
}

bool TestForm::NavigateAndWait(const std::wstring& url) {
    // Earlier loads must not satisfy this wait: with 5 notes already recorded, the scan starts at
    // index 5. A navigation error also yields true, so callers tell the outcomes apart through
    // notes.
    const std::size_t before = notes.size();
    if (!view->Navigate(url, std::string()))
        return false;
    return PumpUntil(
        [&] {
            for (std::size_t i = before; i < notes.size(); ++i) {
                if (notes[i].code == WN_DOCUMENT_COMPLETE || notes[i].code == WN_NAVIGATE_ERROR)
                    return true;
            }
            return false;
        },
        10000);
}

std::optional<std::vector<Note>> TestForm::NotesBeforeLoadOf(const std::wstring& url,
                                                             const std::function<void()>& start) {
    const Note announced{WN_BEFORE_NAVIGATE, url};
    start();
    const bool loaded = PumpUntil(
        [&] {
            const auto at = std::find(notes.begin(), notes.end(), announced);
            return std::any_of(at, notes.end(),
                               [](const Note& n) { return n.code == WN_DOCUMENT_COMPLETE; });
        },
        10000);
    if (!loaded)
        return std::nullopt;
    return std::vector<Note>(notes.begin(), std::find(notes.begin(), notes.end(), announced));
}

int VisibleToplevels() {
    GList* list = gtk_window_list_toplevels();
    int count = 0;
    for (GList* it = list; it != nullptr; it = it->next) {
        if (gtk_widget_get_mapped(GTK_WIDGET(it->data)))
            ++count;
    }
    // Frees the list links only; the windows belong to GTK.
    g_list_free(list);
    return count;
}

}  // namespace e2e
