/*
 * Settles the client's host names: each starts as its build_config default and gives way to an
 * environment variable holding a valid host or host:port. A rejected value leaves the default in
 * place and adds a line to problems. RunHostSettings does this once per process, and the
 * build_config pointers at the end refer into its result.
 */
#include "common/host_settings.h"

#include <cstdlib>

#include "build_config.h"

namespace {

constexpr std::size_t kMaxNameLength = 253;
constexpr std::size_t kMaxLabelLength = 63;
constexpr std::size_t kMaxShownValue = 80;

bool IsAsciiAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsValidLabel(std::string_view label) {
    if (label.empty() || label.size() > kMaxLabelLength)
        return false;
    if (label.front() == '-' || label.back() == '-')
        return false;
    for (char c : label) {
        if (!IsAsciiAlnum(c) && c != '-')
            return false;
    }
    return true;
}

// Checks the labels from left to right. "a.b" passes, while "a..b", ".a" and "a." fail because
// each yields an empty label.
bool IsValidName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameLength)
        return false;
    for (;;) {
        const std::size_t dot = name.find('.');
        if (!IsValidLabel(name.substr(0, dot)))
            return false;
        if (dot == std::string_view::npos)
            return true;
        name.remove_prefix(dot + 1);
    }
}

bool IsValidPort(std::string_view port) {
    // At most five digits keep the value within 99999, so the sum below cannot overflow; refusing
    // a leading 0 also rules out port 0.
    if (port.empty() || port.size() > 5 || port.front() == '0')
        return false;
    unsigned value = 0;
    for (char c : port) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value <= 65535;
}

// The value as it may be shown in a message: printable ASCII only, and not too long.
std::string Shown(std::string_view value) {
    std::string out;
    // Whether char is signed or not, a byte from 0x80 up fails one of the two comparisons and
    // shows as a question mark.
    for (char c : value.substr(0, kMaxShownValue))
        out += (c >= 0x20 && c < 0x7F) ? c : '?';
    if (value.size() > kMaxShownValue)
        out += "...";
    return out;
}

void Apply(const EnvironmentLookup& lookup, const char* variable, std::wstring& host,
           std::string& problems) {
    const std::optional<std::string> value = lookup(variable);
    if (!value)
        return;
    // A variable set to empty text is refused and reported here, unlike an unset one, which
    // returned above without a word.
    if (!IsValidHostValue(*value)) {
        problems +=
            std::string(variable) + "=\"" + Shown(*value) + "\" is not a host or host:port\n";
        return;
    }
    host.assign(value->begin(), value->end());  // ASCII only, as validated
}

}  // namespace

bool IsValidHostValue(std::string_view value) {
    // The first colon splits the value, so a second one lands in the port and fails its digit
    // test: "a:80:1" is refused, and so is "a:" for its empty port.
    const std::size_t colon = value.find(':');
    if (colon == std::string_view::npos)
        return IsValidName(value);
    return IsValidName(value.substr(0, colon)) && IsValidPort(value.substr(colon + 1));
}

HostSettings ResolveHostSettings(const EnvironmentLookup& lookup) {
    HostSettings hosts{build_config::kDefaultWebHost,       build_config::kDefaultAccountHost,
                       build_config::kDefaultQqGatewayHost, build_config::kDefaultDownloadHost,
                       build_config::kDefaultStatsHost,     {}};
    Apply(lookup, "QUENTESSAL_WEB_HOST", hosts.web, hosts.problems);
    Apply(lookup, "QUENTESSAL_ACCOUNT_HOST", hosts.account, hosts.problems);
    Apply(lookup, "QUENTESSAL_QQ_GATEWAY_HOST", hosts.qqGateway, hosts.problems);
    Apply(lookup, "QUENTESSAL_DOWNLOAD_HOST", hosts.download, hosts.problems);
    Apply(lookup, "QUENTESSAL_STATS_HOST", hosts.stats, hosts.problems);
    return hosts;
}

const HostSettings& RunHostSettings() {
    // Read once, before any thread starts: nothing sets the environment afterwards.
    static const HostSettings hosts = ResolveHostSettings([](const char* name) {
        const char* value = std::getenv(name);
        // Null must become nullopt here, because a std::string cannot be built from a null
        // pointer.
        return value ? std::optional<std::string>(value) : std::nullopt;
    });
    return hosts;
}

namespace build_config {
// The first call builds the settings and the others reuse them. The strings are const, so these
// pointers hold until the static is destroyed at exit.
const wchar_t* const kWebHost = RunHostSettings().web.c_str();
const wchar_t* const kAccountHost = RunHostSettings().account.c_str();
const wchar_t* const kQqGatewayHost = RunHostSettings().qqGateway.c_str();
const wchar_t* const kDownloadHost = RunHostSettings().download.c_str();
const wchar_t* const kStatsHost = RunHostSettings().stats.c_str();
}  // namespace build_config
