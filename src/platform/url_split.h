// InternetCrackUrlW's split of an absolute http or https URL, in portable code: the Linux
// backend and the headless platform use it; the Windows backend calls the real function.
// Threads: any thread.
#pragma once

#include <string>

#include "platform/http_transport.h"

namespace platform {

// Splits scheme://[user[:password]@]host[:port][path][?query][#fragment] into parts. The
// path keeps the query; the fragment is dropped (it is never sent). A missing port is the
// scheme's default (80, 443). Fails, leaving parts unspecified, for a scheme other than
// http or https, an empty host, a bad port, a control character or blank in the host, or
// a part longer than InternetCrackUrlW's buffers (host and path 2047 units, user name and
// password 511 units each).
bool SplitHttpUrl(const std::wstring& url, UrlParts& parts);

}  // namespace platform
