// libcurl, opened the first time a transfer needs it instead of at process start: the
// libraries it pulls in (TLS, SSH, LDAP, RTMP, HTTP/2, ...) cost every start about 5 ms of
// loading before main, also the starts that send no request or send one only later.
#pragma once

#include <curl/curl.h>

#include <thread>

namespace gtkbackend {

// The functions the transport calls, by their libcurl names without "curl_".
struct CurlLibrary {
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_pause) easy_pause = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_multi_poll) multi_poll = nullptr;
    decltype(&::curl_multi_wakeup) multi_wakeup = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
};

// libcurl, opened and initialised (curl_global_init) once per process, from any thread;
// null when it cannot be opened or lacks a function, and then every transfer fails.
const CurlLibrary* Curl();

// Opens libcurl on a thread of its own, for a start whose first act is a request; the
// first transfer then waits at most for the rest of the opening.
class CurlOpening {
  public:
    CurlOpening() = default;
    ~CurlOpening();
    CurlOpening(const CurlOpening&) = delete;
    CurlOpening& operator=(const CurlOpening&) = delete;

    // Nothing when no thread can be made: the first transfer opens it.
    void Start();

  private:
    std::thread thread_;
};

}  // namespace gtkbackend
