#include "platform/gtk/gtk_process.h"

#include <gtk/gtk.h>
#include <malloc.h>

#include <clocale>
#include <cstdio>

#include "platform/gtk/curl_library.h"
#include "platform/gtk/gl_driver_warmup.h"
#include "platform/gtk/gtk_platform.h"
#include "platform/gtk/gtk_ui_thread.h"
#include "platform/gtk/linux_single_instance.h"
#include "platform/gtk/linux_system_facts.h"
#include "platform/gtk/machine_facts_ahead.h"
#include "platform/start_trace.h"

namespace gtkbackend {

int RunProcess(int argc, char** argv, const ProcessEntry& entry) {
    platform::TraceMilestone("main");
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
    GlDriverWarmup glWarmup;
    CurlOpening curlOpening;
    MachineFactsAhead machineFacts;
    switch (entry.needOf(ProcessCommandLine())) {
        case StartNeed::WebContext:
            glWarmup.Start();
            break;
        case StartNeed::ReportFacts:
            // The facts' thread first: making a thread waits while a library loads.
            machineFacts.Start();
            curlOpening.Start();
            break;
        case StartNeed::Nothing:
            break;
    }
    if (!gtk_init_check(&argc, &argv)) {
        std::fputs("quentessal: cannot open the X display\n", stderr);
        return 1;
    }
    MarkUiThread();
    int exitCode = 0;
    {
        GtkPlatform platform;
        platform.LinuxMachine().AnswerFrom(&machineFacts);
        platform.WebKit().WhenContextMade([&glWarmup] { glWarmup.Finish(); });
        platform::Install(&platform);
        LinuxSingleInstance oneInstance(platform.Windows());
        // A second start passes its launch on, so that the window it brings forward may
        // take the focus from the program that had it.
        oneInstance.SetLaunchSource(ThisLaunch);
        oneInstance.SetLaunchSink([&platform](const LaunchIdentity& launch) {
            platform.GtkWindows().TakeLaunch(launch);
        });
        exitCode = entry.run(oneInstance);
        platform::Install(nullptr);
    }
    glWarmup.Join();  // a start that handed over made no web context
    // A start that handed over to the running client mapped no window: the launcher still
    // learns that it is done (a no-op once a window has been mapped).
    gdk_notify_startup_complete();
    return exitCode;
}

}  // namespace gtkbackend
