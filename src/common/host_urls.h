// URLs on the platform's hosts. The host names are build settings that the environment
// may replace for one run (build_config.h, common/host_settings.h).
#pragma once

#include <string>

#include "build_config.h"

// "http://" + host + path, where path starts with "/" and may carry a query.
inline std::wstring HostUrl(const wchar_t* host, const std::wstring& path) {
    return std::wstring(L"http://") + host + path;
}
