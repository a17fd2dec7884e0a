#include "loopback_server.h"

#include <httplib.h>

#include <chrono>
#include <stdexcept>

namespace e2e {

LoopbackServer::LoopbackServer() : server_(std::make_unique<httplib::Server>()) {
    server_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
        std::lock_guard<std::mutex> lock(mutex_);
        log_.push_back({req.method, req.target, req.get_header_value("Cookie")});
        return httplib::Server::HandlerResponse::Unhandled;
    });
    auto serve = [this](const httplib::Request& req, httplib::Response& res) {
        if (req.path == "/slow") {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            res.set_content("<html><head><title>Slow</title></head><body>slow</body></html>",
                            "text/html");
            ++slowAnswers_;
            return;
        }
        if (req.path == "/file.zip") {
            res.set_content(std::string("PK\x03\x04 not really an archive", 27), "application/zip");
            return;
        }
        if (req.path == "/attachment") {
            res.set_header("Content-Disposition", "attachment; filename=\"notes.txt\"");
            res.set_content("nothing to see", "text/plain");
            return;
        }
        if (req.path == "/auth") {
            res.status = 401;
            res.set_header("WWW-Authenticate", "Basic realm=\"platform\"");
            res.set_content("<html><head><title>Unauthorized</title></head></html>", "text/html");
            return;
        }
        if (req.path == "/cached.js") {
            res.set_header("Cache-Control", "max-age=86400");
            res.set_content("document.title = 'Cached';", "text/javascript");
            return;
        }
        if (req.path == "/bad-gateway") {
            res.status = 502;
            res.set_content("<html><head><title>Bad gateway</title></head></html>", "text/html");
            return;
        }
        if (req.path == "/set-cookie") {
            res.set_header("Set-Cookie", "session=kept; Max-Age=86400; Path=/");
            res.set_content("<html><head><title>Cookie</title></head><body>set</body></html>",
                            "text/html");
            return;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        auto page = pages_.find(req.path);
        if (page == pages_.end()) {
            res.status = 404;
            res.set_content("<html><head><title>Not found</title></head></html>", "text/html");
            return;
        }
        res.set_header("Cache-Control", "no-store");
        res.set_content(page->second, "text/html; charset=utf-8");
    };
    server_->Get(".*", serve);
    server_->Post(".*", serve);
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0)
        throw std::runtime_error("loopback server: cannot bind");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
}

LoopbackServer::~LoopbackServer() {
    // Stopping makes listen_after_bind return; without it the join would wait forever.
    server_->stop();
    thread_.join();
}

std::string LoopbackServer::Url(const std::string& path) const {
    return "http://localhost:" + std::to_string(port_) + path;
}

std::wstring LoopbackServer::WideUrl(const std::string& path) const {
    const std::string url = Url(path);
    return std::wstring(url.begin(), url.end());  // ASCII only
}

void LoopbackServer::AddPage(const std::string& path, const std::string& html) {
    std::lock_guard<std::mutex> lock(mutex_);
    pages_[path] = html;
}

std::vector<LoggedRequest> LoopbackServer::Log() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return log_;
}

// Matches the raw target, query included: "/page" counts "/page?x=1" but also "/page2".
int LoopbackServer::CountRequests(const std::string& prefix) const {
    std::lock_guard<std::mutex> lock(mutex_);
    int count = 0;
    for (const LoggedRequest& r : log_) {
        if (r.target.starts_with(prefix))
            ++count;
    }
    return count;
}

void LoopbackServer::ClearLog() {
    std::lock_guard<std::mutex> lock(mutex_);
    log_.clear();
}

}  // namespace e2e
