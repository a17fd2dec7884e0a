// HttpTransport on libcurl.
//
// Checklist:
//   libcurl opened at the first attempt (curl_library.h); without it every attempt fails;
//   SplitUrl: the portable InternetCrackUrlW rules (platform/url_split.h); http and https;
//   one easy handle per attempt, driven through a multi handle, so Abort (any thread)
//     wakes the transfer at once wherever it waits: resolving, connecting, TLS, headers
//     or body;
//   redirects followed (http and https only), proxy from the environment (http_proxy,
//     https_proxy, no_proxy) as WinINet's preconfigured access, no cache, https over TLS
//     with the system's certificate store and full verification;
//   Send returns once the final response's headers are in, so the status and
//     Content-Length are known before any body is read; each read then fills the caller's
//     block unless the body ends; a body that ends before its Content-Length fails;
//   a connection that makes no progress for 60 s fails, as WinINet's default time-outs do;
//   a waiting call asks the attempt's give-up check every 250 ms (and whenever the socket
//     moves), so the core's deadline ends a transfer that trickles.
#pragma once

#include <memory>
#include <string>

#include "platform/http_transport.h"

namespace gtkbackend {

class CurlHttpTransport final : public platform::HttpTransport {
  public:
    // caFile: certificates to trust instead of the system's (tests); empty for the system's.
    explicit CurlHttpTransport(std::string caFile = {});

    bool SplitUrl(const std::wstring& url, platform::UrlParts& parts) override;
    std::unique_ptr<platform::HttpAttempt> NewAttempt() override;

  private:
    std::string m_caFile;
};

}  // namespace gtkbackend
