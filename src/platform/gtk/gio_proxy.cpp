/*
 * Asks GIO which proxies apply to a URL and reduces its ordered answers to one string for curl.
 * CurlProxyFor copies GIO's strings and frees the originals before CurlProxyOf chooses.
 */
#include "platform/gtk/gio_proxy.h"

#include <gio/gio.h>

#include <string_view>

namespace gtkbackend {

std::string CurlProxyOf(const std::vector<std::string>& gioProxies) {
    for (const std::string& proxy : gioProxies) {
        const std::size_t colon = proxy.find("://");
        if (colon == std::string::npos)
            continue;
        const std::string_view scheme(proxy.data(), colon);
        const std::string rest = proxy.substr(colon);
        if (scheme == "direct")
            return "";
        if (scheme == "socks" || scheme == "socks5")
            return "socks5h" + rest;
        if (scheme == "http" || scheme == "https" || scheme == "socks4" || scheme == "socks4a")
            return proxy;
    }
    return "";
}

std::string CurlProxyFor(const std::string& url) {
    GError* error = nullptr;
    gchar** answers =
        g_proxy_resolver_lookup(g_proxy_resolver_get_default(), url.c_str(), nullptr, &error);
    if (answers == nullptr) {
        g_clear_error(&error);
        return "";
    }
    std::vector<std::string> proxies;
    for (gchar** p = answers; *p != nullptr; ++p)
        proxies.emplace_back(*p);
    g_strfreev(answers);
    return CurlProxyOf(proxies);
}

}  // namespace gtkbackend
