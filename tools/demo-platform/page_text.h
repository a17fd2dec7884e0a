// Small helpers of the demo pages: escaping, query encoding and the addresses of the
// demo's hosts as the client names them.
#pragma once

#include <httplib.h>

#include <string>

#include "demo_hosts.h"

namespace demo {

// Text for HTML content and attribute values.
std::string HtmlEscape(const std::string& text);

// A JavaScript string literal (quotes included) of the UTF-8 text, safe inside <script>.
std::string JsString(const std::string& text);

// A query value, percent-encoded (RFC 3986 unreserved characters stay).
std::string QueryEncode(const std::string& text);

// "http://NAME:PORT" of the demo's host `host`, where NAME is the name the client used for
// the host it asked (its Host header, when that is a plain name; "localhost" otherwise), so
// that pages link to the hosts the client was pointed at.
std::string HostOrigin(const httplib::Request& request, const Settings& settings,
                       const std::string& host);

// The shared look of the demo pages: a Chinese page with the title, style and body given.
std::string Page(const std::string& title, const std::string& style, const std::string& body);

// A page that shows a heading and a line of text.
std::string SimplePage(const std::string& title, const std::string& text);

void SetHtml(httplib::Response& response, const std::string& page);

}  // namespace demo
