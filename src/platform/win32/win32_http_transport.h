// HttpTransport on WinINet.
//
// Checklist:
//   SplitUrl: InternetCrackUrlW (host and path buffers of 2048 units, user name and password
//     of 512); the path keeps the query; http and https only;
//   one session (InternetOpenW, preconfigured proxy), connection (InternetConnectW) and
//     request (HttpOpenRequestW) per attempt; WinINet runs asynchronously (a status
//     callback) and the worker waits for each call, so the calls look synchronous to it;
//   Abort (any thread) wakes a worker that waits in HttpSendRequestW or InternetReadFile at
//     once, with a failure, and closes the three handles with InternetCloseHandle; every
//     later call of the attempt fails without touching a handle;
//   every request goes to the server: INTERNET_FLAG_RELOAD and INTERNET_FLAG_NO_CACHE_WRITE,
//     so an update INI is never an old copy and a download does not fill the browser cache;
//   https: INTERNET_FLAG_SECURE, with WinINet's certificate checks;
//   redirects and time-outs: WinINet's defaults.
#pragma once

#include <memory>
#include <string>

#include "platform/http_transport.h"

namespace win32backend {

class WinInetHttpTransport final : public platform::HttpTransport {
  public:
    bool SplitUrl(const std::wstring& url, platform::UrlParts& parts) override;
    std::unique_ptr<platform::HttpAttempt> NewAttempt() override;
};

}  // namespace win32backend
