#include "platform/gtk/curl_library.h"

#include <dlfcn.h>

#include <mutex>
#include <system_error>

namespace gtkbackend {
namespace {

// The soname of the libcurl the build compiled against (libcurl4-openssl-dev).
constexpr char kCurlSoname[] = "libcurl.so.4";

template <typename Fn>
bool Find(void* library, const char* name, Fn& out) {
    out = reinterpret_cast<Fn>(dlsym(library, name));
    return out != nullptr;
}

bool Open(CurlLibrary& curl) {
    // Never closed: transfers may run until the process ends.
    void* library = dlopen(kCurlSoname, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return false;
    return Find(library, "curl_global_init", curl.global_init) &&
           Find(library, "curl_easy_init", curl.easy_init) &&
           Find(library, "curl_easy_cleanup", curl.easy_cleanup) &&
           Find(library, "curl_easy_setopt", curl.easy_setopt) &&
           Find(library, "curl_easy_getinfo", curl.easy_getinfo) &&
           Find(library, "curl_easy_pause", curl.easy_pause) &&
           Find(library, "curl_multi_init", curl.multi_init) &&
           Find(library, "curl_multi_cleanup", curl.multi_cleanup) &&
           Find(library, "curl_multi_add_handle", curl.multi_add_handle) &&
           Find(library, "curl_multi_remove_handle", curl.multi_remove_handle) &&
           Find(library, "curl_multi_perform", curl.multi_perform) &&
           Find(library, "curl_multi_info_read", curl.multi_info_read) &&
           Find(library, "curl_multi_poll", curl.multi_poll) &&
           Find(library, "curl_multi_wakeup", curl.multi_wakeup) &&
           Find(library, "curl_slist_append", curl.slist_append) &&
           Find(library, "curl_slist_free_all", curl.slist_free_all) &&
           curl.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
}

}  // namespace

const CurlLibrary* Curl() {
    static CurlLibrary curl;
    static bool opened = false;
    static std::once_flag once;
    std::call_once(once, [] { opened = Open(curl); });
    return opened ? &curl : nullptr;
}

CurlOpening::~CurlOpening() {
    if (thread_.joinable())
        thread_.join();
}

void CurlOpening::Start() {
    if (thread_.joinable())
        return;
    try {
        thread_ = std::thread([] { Curl(); });
    } catch (const std::system_error&) {
    }
}

}  // namespace gtkbackend
