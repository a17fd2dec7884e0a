// Opening a page outside the client.
#pragma once

#include <cstdint>
#include <string>

namespace common {

// Shows url in Internet Explorer ("iexplore" with the URL as its parameters) and, when that
// fails, with the default handler of the URL. The shell's instance result: greater than 32
// for success.
//
// The URL often comes from a page, so only http and https URLs are opened (anything else,
// such as a file path or a file: URL, would start a program or open a local file): others
// give 5 (SE_ERR_ACCESSDENIED) and start nothing. Blanks, quotes and control characters are
// percent-encoded first, so the URL stays one parameter and cannot add switches.
std::intptr_t OpenUrlInBrowser(const std::wstring& url);

}  // namespace common
