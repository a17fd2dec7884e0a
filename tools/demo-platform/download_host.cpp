// The download host: the update INI with the version and range of the command line, and
// the signed demo installer, read from disk at every request so tests can swap it.
#include <fstream>
#include <iterator>

#include "demo_hosts.h"

namespace demo {

void AddDownloadRoutes(httplib::Server& server, const Settings& settings) {
    server.Get("/marwen/vlmr/official/app.ini",
               [&settings](const httplib::Request&, httplib::Response& response) {
                   response.set_content("[version]\r\ncurrentversion=" + settings.version +
                                            "\r\nupgraderange=" + settings.range + "\r\n",
                                        "text/plain");
               });
    server.Get("/marwen/vlmr/official/dedezezera.exe",
               [&settings](const httplib::Request&, httplib::Response& response) {
                   std::ifstream in(settings.installerPath, std::ios::binary);
                   if (!in) {
                       response.status = 404;
                       return;
                   }
                   response.set_content(std::string(std::istreambuf_iterator<char>(in),
                                                    std::istreambuf_iterator<char>()),
                                        "application/octet-stream");
               });
}

}  // namespace demo
