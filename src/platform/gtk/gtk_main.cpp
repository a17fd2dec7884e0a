// The process entry on Linux: GTK on X11, the platform object, then the application.
#include <gtk/gtk.h>
#include <malloc.h>

#include <clocale>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "app/information_switches.h"
#include "app/switches.h"
#include "common/start_trace.h"
#include "platform/gtk/curl_library.h"
#include "platform/gtk/gl_driver_warmup.h"
#include "platform/gtk/gtk_platform.h"
#include "platform/gtk/gtk_ui_thread.h"
#include "platform/gtk/linux_single_instance.h"
#include "platform/gtk/linux_system_facts.h"
#include "platform/gtk/machine_facts_ahead.h"

int main(int argc, char** argv) {
    // Before anything else: these print and end, with no display, thread or settings.
    if (const std::optional<std::string> text =
            InformationFor(std::vector<std::string>(argv + 1, argv + argc))) {
        std::fputs(text->c_str(), stdout);
        return 0;
    }
    common::TraceMilestone("main");
    // Pictures and window surfaces (a 1200 x 800 one is 3.75 MB) go straight to the system
    // and back when freed. glibc would otherwise raise this bound to the size of the first
    // such block freed and keep the later ones in its heaps, where a freed picture stays
    // resident as long as anything above it lives.
    mallopt(M_MMAP_THRESHOLD, 512 * 1024);
    std::setlocale(LC_ALL, "");
    // The system places its windows at exact positions, which only X11 allows; Wayland
    // sessions run through XWayland.
    gdk_set_allowed_backends("x11");
    // GTK reads its own arguments before any helper thread starts: that looks up symbols,
    // which waits for as long as another thread is loading a library, while opening the
    // display does not.
    gtk_parse_args(&argc, &argv);
    // What the start needs first loads while GTK opens the display (after the locale is
    // set, which no other thread may see change): the GL driver for the login page's web
    // context, or libcurl and the machine facts for a report start's one request. The desktop
    // toggle needs none of them.
    gtkbackend::GlDriverWarmup glWarmup;
    gtkbackend::CurlOpening curlOpening;
    gtkbackend::MachineFactsAhead machineFacts;
    switch (StartPathOf(gtkbackend::ProcessCommandLine())) {
        case StartPath::LoginScreen:
            glWarmup.Start();
            break;
        case StartPath::InstallReport:
        case StartPath::UninstallReport:
            // The facts' thread first: making a thread waits while a library loads.
            machineFacts.Start();
            curlOpening.Start();
            break;
        case StartPath::ShowDesktop:
            break;
    }
    if (!gtk_init_check(&argc, &argv)) {
        std::fputs("quentessal: cannot open the X display\n", stderr);
        return 1;
    }
    gtkbackend::MarkUiThread();
    int exitCode = 0;
    {
        gtkbackend::GtkPlatform platform;
        platform.LinuxMachine().AnswerFrom(&machineFacts);
        platform.WebKit().WhenContextMade([&glWarmup] { glWarmup.Finish(); });
        platform::Install(&platform);
        gtkbackend::LinuxSingleInstance oneInstance(platform.Windows());
        // A second start passes its launch on, so that the window it brings forward may
        // take the focus from the program that had it.
        oneInstance.SetLaunchSource(gtkbackend::ThisLaunch);
        oneInstance.SetLaunchSink([&platform](const gtkbackend::LaunchIdentity& launch) {
            platform.GtkWindows().TakeLaunch(launch);
        });
        exitCode = AppMain(oneInstance);
        platform::Install(nullptr);
    }
    glWarmup.Join();  // a start that handed over made no web context
    // A start that handed over to the running client mapped no window: the launcher still
    // learns that it is done (a no-op once a window has been mapped).
    gdk_notify_startup_complete();
    return exitCode;
}
