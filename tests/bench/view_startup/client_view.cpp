// Startup probe of the client's browser view: a bare window of the application's class with
// one CBrowserView created as the forms create theirs ("about:blank", then Navigate), run
// by the client's own message loop. Prints the monotonic clock (ns) at the first
// WN_NAVIGATE_COMPLETE and exits. Usage: quentessal-bench-client-view URL
#include <gtk/gtk.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "browser/browser_view.h"
#include "platform/gtk/gtk_platform.h"
#include "platform/gtk/gtk_text.h"
#include "platform/gtk/gtk_ui_thread.h"
#include "platform/win_constants.h"

namespace {

long long MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

platform::LResult BareProc(platform::Hwnd hwnd, std::uint32_t message, platform::WParam wParam,
                           platform::LParam lParam) {
    return platform::Current().Windows().DefaultProc(hwnd, message, wParam, lParam);
}

struct Probe {
    void OnWebNotify(unsigned code, platform::WParam, platform::LParam) {
        if (code != WN_NAVIGATE_COMPLETE)
            return;
        std::printf("FIRST_COMMIT_NS %lld\n", MonotonicNs());
        std::fflush(stdout);
        platform::Current().Windows().PostQuit(0);
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    gdk_set_allowed_backends("x11");
    if (!gtk_init_check(&argc, &argv))
        return 1;
    gtkbackend::MarkUiThread();
    gtkbackend::GtkPlatform platform;
    platform::Install(&platform);
    platform::WindowSystem& windows = platform.Windows();
    windows.RegisterAppClass(platform::WindowClassInfo{L"QuenTessal", &BareProc});
    const platform::Hwnd hwnd = windows.NewWindow(0, L"QuenTessal", L"Velmora", platform::ws::Popup,
                                                  0, 0, 800, 600, nullptr);
    windows.ShowWin(hwnd, platform::sw::Show);
    Probe probe;
    {
        CBrowserView view;
        view.Create(hwnd, platform::Rect{0, 0, 800, 600}, L"about:blank");
        view.m_notify.AddHandler(&probe, &Probe::OnWebNotify);
        view.blockNewWindows = true;
        view.Navigate(gtkbackend::FromUtf8(argv[1]), std::string());
        platform::Message msg;
        while (windows.WaitMessage(msg) > 0) {
            windows.TranslateKeys(msg);
            windows.DispatchToWindow(msg);
        }
    }
    platform::Install(nullptr);
    return 0;
}
