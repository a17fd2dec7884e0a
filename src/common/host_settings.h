// The platform's five hosts for one run. Each is a build setting (build_config.h) that an
// environment variable of the same name may replace for the run, e.g.
// QUENTESSAL_WEB_HOST=localhost:40123. The environment is read once, at process start:
// pages, downloaded files and the settings file cannot change it, and the client never
// writes it anywhere (not into the autostart entry, not into the settings file).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct HostSettings {
    std::wstring web;
    std::wstring account;
    std::wstring qqGateway;
    std::wstring download;
    std::wstring stats;
    // One line per refused replacement (the variable and why); empty when there is none.
    // A refused variable leaves its host at the build setting.
    std::string problems;
};

// "host" or "host:port" and nothing else: a DNS name or dotted IPv4 address (labels of
// ASCII letters, digits and inner hyphens, at most 63 characters each and 253 in all) and
// an optional decimal port from 1 to 65535 without leading zeros. No scheme, user, path,
// query, blank or bracketed address.
bool IsValidHostValue(std::string_view value);

// The value of the environment variable name, or nullopt when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// The build settings, with each valid replacement that lookup gives applied. A variable
// that is set but empty or not a valid host is refused and reported in problems.
HostSettings ResolveHostSettings(const EnvironmentLookup& lookup);

// This process's hosts, resolved from the environment at the first call.
const HostSettings& RunHostSettings();
