// The statistics host: every report is a GET of "/ps.gif" with its query, answered with a
// 1x1 transparent GIF; the request log keeps the query.
#include "demo_hosts.h"

namespace demo {
namespace {

const char kPixelGif[] =
    "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff\x21\xf9\x04\x01\x00\x00\x00"
    "\x00\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b";

}  // namespace

void AddStatsRoutes(httplib::Server& server, const Settings&) {
    server.Get("/ps.gif", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(std::string(kPixelGif, sizeof(kPixelGif) - 1), "image/gif");
    });
}

}  // namespace demo
