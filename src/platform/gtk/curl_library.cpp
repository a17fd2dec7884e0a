/*
 * Loads libcurl with dlopen on the first call to Curl() and fills one table of function pointers,
 * which callers then share read-only. CurlOpening only makes that first call on a helper thread;
 * whichever thread arrives first does the work and the others wait for it.
 */
#include "platform/gtk/curl_library.h"

#include <dlfcn.h>

#include <system_error>

#include "platform/gtk/library_symbols.h"

namespace gtkbackend {
namespace {

// The soname of the libcurl the build compiled against (libcurl4-openssl-dev).
constexpr char kCurlSoname[] = "libcurl.so.4";

bool Open(CurlLibrary& curl) {
    // Never closed: transfers may run until the process ends.
    void* library = dlopen(kCurlSoname, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return false;
    // The chain stops at the first symbol not found, so curl_global_init runs only when the whole
    // table is filled.
    return FindSymbol(library, "curl_global_init", curl.global_init) &&
           FindSymbol(library, "curl_easy_init", curl.easy_init) &&
           FindSymbol(library, "curl_easy_cleanup", curl.easy_cleanup) &&
           FindSymbol(library, "curl_easy_setopt", curl.easy_setopt) &&
           FindSymbol(library, "curl_easy_getinfo", curl.easy_getinfo) &&
           FindSymbol(library, "curl_easy_pause", curl.easy_pause) &&
           FindSymbol(library, "curl_multi_init", curl.multi_init) &&
           FindSymbol(library, "curl_multi_cleanup", curl.multi_cleanup) &&
           FindSymbol(library, "curl_multi_add_handle", curl.multi_add_handle) &&
           FindSymbol(library, "curl_multi_remove_handle", curl.multi_remove_handle) &&
           FindSymbol(library, "curl_multi_perform", curl.multi_perform) &&
           FindSymbol(library, "curl_multi_info_read", curl.multi_info_read) &&
           FindSymbol(library, "curl_multi_poll", curl.multi_poll) &&
           FindSymbol(library, "curl_multi_wakeup", curl.multi_wakeup) &&
           FindSymbol(library, "curl_slist_append", curl.slist_append) &&
           FindSymbol(library, "curl_slist_free_all", curl.slist_free_all) &&
           curl.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
}

}  // namespace

const CurlLibrary* Curl() {
    static CurlLibrary curl;
    // A failure is kept too: later calls return null without another dlopen.
    static const bool opened = Open(curl);  // once, and thread-safe as every local static
    return opened ? &curl : nullptr;
}

// Destroying a joinable std::thread calls std::terminate, so this waits until the opening has
// ended.
CurlOpening::~CurlOpening() {
    if (thread_.joinable())
        thread_.join();
}

void CurlOpening::Start() {
    // A finished thread stays joinable until joined, so a second Start does nothing.
    if (thread_.joinable())
        return;
    try {
        // The result can be dropped here, as it stays in Curl()'s statics.
        thread_ = std::thread([] { Curl(); });
    } catch (const std::system_error&) {
    }
}

}  // namespace gtkbackend
