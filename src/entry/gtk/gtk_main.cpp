// The process entry on Linux: the GTK backend's process around the application, told which
// start path the command line asks for.
#include "app/app_main.h"
#include "app/switches.h"
#include "platform/gtk/gtk_process.h"

int main(int argc, char** argv) {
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
