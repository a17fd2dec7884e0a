// The proxy of a request URL as the desktop gives it: GIO's default resolver, which reads
// the desktop's settings (GNOME's, PAC included, or libproxy's sources) and the proxy
// environment variables. WebKit's pages follow the same resolver, so the client's own
// requests (update check, installer, reports) take the road its pages take.
#pragma once

#include <string>
#include <vector>

namespace gtkbackend {

// The CURLOPT_PROXY value for url: "" for a direct connection (so that curl does not read
// the environment again), else the first of the resolver's answers that curl can speak.
// A lookup that fails answers "" too: the request then goes direct and fails or succeeds on
// its own, as the page's would.
std::string CurlProxyFor(const std::string& url);

// The first of GIO's proxy URIs (in the order to try) in curl's terms: "direct://" is "";
// "socks://" (GNOME's SOCKS setting) and "socks5://" are "socks5h://", the SOCKS 5 proxy
// resolving the host as GIO's would; http, https, socks4 and socks4a pass; other schemes
// are skipped; none usable is "".
std::string CurlProxyOf(const std::vector<std::string>& gioProxies);

}  // namespace gtkbackend
