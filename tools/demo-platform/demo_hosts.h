// The hosts of the demo platform. Each host is a small handler file that adds its routes
// to its own server; main() gives every host its own port (--<name>-port).
#pragma once

#include <httplib.h>

#include <cstdint>
#include <map>
#include <string>

namespace demo {

class RequestLog;

struct Settings {
    std::string version = "3.0.0.0";  // "currentversion" of the update INI
    std::string range;                // "upgraderange"; empty admits every version
    std::string installerPath;        // the signed installer served for download
    // Every host's port by name, filled in before the first request, for links between hosts.
    std::map<std::string, int> ports;
    // The game page reports its viewport and keys to the web host (for the tests).
    bool pageReports = false;
    // Bytes per second at which the installer is sent; 0 sends it at once.
    std::uint64_t throttle = 0;
    // Where the hosts note what the request lines cannot say (an answer the client broke off).
    RequestLog* log = nullptr;
};

struct HostSpec {
    const char* name;  // in the request log and the --<name>-port option
    int defaultPort;
    void (*addRoutes)(httplib::Server& server, const Settings& settings);
};

// web_host.cpp: the login page, the game page, the QR-code page, the home page and the
// redirects.
void AddWebRoutes(httplib::Server& server, const Settings& settings);
// account_host.cpp: the account host's login address, which leads back to the login page.
void AddAccountRoutes(httplib::Server& server, const Settings& settings);
// qq_gateway_host.cpp: the QQ-login gateway and its sign-in page.
void AddQqGatewayRoutes(httplib::Server& server, const Settings& settings);
// download_host.cpp: the update INI and the installer.
void AddDownloadRoutes(httplib::Server& server, const Settings& settings);
// stats_host.cpp: the statistics image.
void AddStatsRoutes(httplib::Server& server, const Settings& settings);

// Every host this demo serves, on the client's default ports.
inline constexpr HostSpec kHosts[] = {
    {"web", 48101, &AddWebRoutes},      {"account", 48102, &AddAccountRoutes},
    {"qq", 48103, &AddQqGatewayRoutes}, {"download", 48104, &AddDownloadRoutes},
    {"stats", 48105, &AddStatsRoutes},
};

}  // namespace demo
