// The process entry on Linux: the GTK backend's process around the application, told which
// start path the command line asks for.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "app/information_switches.h"
#include "app/switches.h"
#include "platform/gtk/gtk_process.h"

int main(int argc, char** argv) {
    // Before anything else: these print and end, with no display, thread or settings.
    if (const std::optional<std::string> text =
            InformationFor(std::vector<std::string>(argv + 1, argv + argc))) {
        std::fputs(text->c_str(), stdout);
        return 0;
    }
    gtkbackend::ProcessEntry entry;
    entry.needOf = [](const std::wstring& commandLine) {
        switch (StartPathOf(commandLine)) {
            case StartPath::LoginScreen:
                return gtkbackend::StartNeed::WebContext;
            case StartPath::InstallReport:
            case StartPath::UninstallReport:
                return gtkbackend::StartNeed::ReportFacts;
            case StartPath::ShowDesktop:
                break;
        }
        return gtkbackend::StartNeed::Nothing;
    };
    entry.run = [](platform::SingleInstance& oneInstance) { return AppMain(oneInstance); };
    return gtkbackend::RunProcess(argc, argv, entry);
}
