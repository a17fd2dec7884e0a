/*
 * Answers a start that only asks for text: it searches the arguments for a known switch and
 * returns the matching string, or nothing so that the start goes on.
 */
#include "app/information_switches.h"

#include <algorithm>

#include "common/client_version.h"

namespace {

const char* const kHelp =
    "Usage: quentessal [/autorun]\n"
    "The desktop client of the browser game Velmora.\n"
    "\n"
    "  /autorun        started with the session (the game window's 开机启动)\n"
    "  /setupsucc      send the install report, then end (given by the installer)\n"
    "  /uninstallsucc  send the uninstall report, then end (given by the uninstaller)\n"
    "  /ShowDeskTop    toggle the desktop, then end (given by the installer)\n"
    "  --diagnostics   print the diagnostics log's folder and open it, then end\n"
    "  --help          print this help, then end\n"
    "  --version       print the client's version, then end\n";

bool Has(const std::vector<std::string>& arguments, const char* name) {
    // Compares contents, whole and case-sensitive: "--helpme" and "--Help" both miss.
    return std::find(arguments.begin(), arguments.end(), name) != arguments.end();
}

}  // namespace

std::optional<std::string> InformationFor(const std::vector<std::string>& arguments) {
    // Tested first, so help wins whatever the order given: {"--version", "--help"} yields the help
    // text.
    if (Has(arguments, "--help"))
        return std::string(kHelp);
    if (Has(arguments, "--version"))
        return "quentessal " + std::to_string(CLIENT_VERSION) + "\n";
    return std::nullopt;
}
