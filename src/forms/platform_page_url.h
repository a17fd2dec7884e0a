// Whether a page URL is the platform's own: http or https on the platform web host or the
// account host, exactly as the build (or the run's environment) names them, port included.
// Only such a page, in the login view's top-level document, may enter the game.
// Any thread.
#pragma once

#include <string>

namespace forms {

bool IsPlatformPageUrl(const std::wstring& url);

}  // namespace forms
