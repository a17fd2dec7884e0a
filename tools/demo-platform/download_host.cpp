// The download host: the update INI with the version and range of the command line, and
// the signed demo installer, read from disk at every request so tests can swap it. With a
// throttle the installer goes out a tenth of the rate every 100 ms, as over a slow line,
// and an answer the client breaks off is noted in the request log.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include "demo_hosts.h"
#include "request_log.h"

namespace demo {
namespace {

void SendThrottled(const Settings& settings, const httplib::Request& request,
                   httplib::Response& response, std::string bytes) {
    const auto body = std::make_shared<const std::string>(std::move(bytes));
    const std::size_t step =
        static_cast<std::size_t>(std::max<std::uint64_t>(1, settings.throttle / 10));
    const auto sent = std::make_shared<std::atomic<std::uint64_t>>(0);
    response.set_content_provider(
        body->size(), "application/octet-stream",
        [body, step, sent](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const std::size_t n = std::min(step, length);
            if (!sink.write(body->data() + offset, n))
                return false;
            *sent += n;
            return true;
        },
        // Runs when the answer is over, however it ended.
        [&settings, method = request.method, path = request.path, body, sent](bool) {
            if (*sent < body->size() && settings.log != nullptr)
                settings.log->RecordAborted("download", method, path, *sent, body->size());
        });
}

}  // namespace

void AddDownloadRoutes(httplib::Server& server, const Settings& settings) {
    server.Get("/marwen/vlmr/official/app.ini",
               [&settings](const httplib::Request&, httplib::Response& response) {
                   response.set_content("[version]\r\ncurrentversion=" + settings.version +
                                            "\r\nupgraderange=" + settings.range + "\r\n",
                                        "text/plain");
               });
    server.Get("/marwen/vlmr/official/dedezezera.exe", [&settings](const httplib::Request& request,
                                                                   httplib::Response& response) {
        std::ifstream in(settings.installerPath, std::ios::binary);
        if (!in) {
            response.status = 404;
            return;
        }
        std::string bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>{});
        if (settings.throttle > 0)
            SendThrottled(settings, request, response, std::move(bytes));
        else
            response.set_content(bytes, "application/octet-stream");
    });
}

}  // namespace demo
