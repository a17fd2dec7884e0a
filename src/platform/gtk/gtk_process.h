// The Linux process around the application: GTK on X11, the helpers that load what the
// start needs first while the display opens, the platform object and the one-run guard.
// The process entry (src/entry/gtk) hands in what only the application knows.
#pragma once

#include <functional>
#include <string>

#include "platform/single_instance.h"

namespace gtkbackend {

// What a start needs first, read from its command line before the display opens.
enum class StartNeed {
    WebContext,   // the login page's web context: the GL driver
    ReportFacts,  // a report's one request: libcurl and the machine facts
    Nothing,      // the desktop toggle
};

struct ProcessEntry {
    std::function<StartNeed(const std::wstring& commandLine)> needOf;
    // The application, with the platform installed; its result is the exit code.
    std::function<int(platform::SingleInstance& oneInstance)> run;
};

// Returns the process's exit code (1 when the X display cannot be opened).
int RunProcess(int argc, char** argv, const ProcessEntry& entry);

}  // namespace gtkbackend
