/*
 * Pins down how host names for URLs can be replaced at run time. The first two tests feed text
 * straight to IsValidHostValue, which decides what counts as a host with an optional port. The
 * next three go through ResolveHostSettings with a map standing in for the process environment, so
 * they neither read nor change real variables. They check that a valid value replaces one host,
 * while an absent or refused one leaves the build default. The last test compares the hosts held
 * by RunHostSettings with the build_config names used for URLs.
 */
#include "common/host_settings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "build_config.h"

namespace {

// The value is a plain C string, so a case here ends at its first NUL; text with a NUL inside
// needs a string_view with an explicit length.
struct HostValueCase {
    const char* value;
    bool valid;
};

// What a run-time host replacement may be: a host and an optional port, nothing that could
// change the URL's scheme, user, path or query.
const HostValueCase kHostValues[] = {
    {"localhost", true},
    {"localhost:48101", true},
    {"LocalHost:1", true},
    {"www.example.com", true},
    {"dl.example.com:8080", true},
    {"127.0.0.1:65535", true},
    {"a-b.c0", true},
    {"x", true},
    {"", false},
    {":80", false},
    {"localhost:", false},
    {"localhost:0", false},
    {"localhost:08080", false},
    {"localhost:65536", false},
    {"localhost:123456", false},
    {"localhost:+80", false},
    {"localhost:8O", false},
    {"localhost:80:81", false},
    {"http://localhost", false},
    {"localhost/", false},
    {"localhost/path", false},
    {"localhost?x=1", false},
    {"localhost#top", false},
    {"user@localhost", false},
    {"user:pw@localhost", false},
    {"[::1]:80", false},
    {"::1", false},
    {"local host", false},
    {" localhost", false},
    {"localhost\n", false},
    {"localhost\r\nX: y", false},
    {"-host", false},
    {"host-", false},
    {"a..b", false},
    {".a", false},
    {"a.", false},
    {"ho_st", false},
    {"ho%73t", false},
    {"\xe6\xb8\xb8\xe6\x88\x8f.com", false},
    {"localhost\\evil", false},
};

// The port cases fix both ends of the range: 1 and 65535 pass, 0 and 65536 fail. 08080 would be in
// range as a number, so it is the leading zero that gets it refused.
TEST(HostSettings, HostValuesAreHostOrHostAndPortOnly) {
    for (const HostValueCase& c : kHostValues)
        EXPECT_EQ(IsValidHostValue(c.value), c.valid) << '"' << c.value << '"';
}

TEST(HostSettings, NameAndLabelLengthsAreBounded) {
    const std::string label63(63, 'a');
    EXPECT_TRUE(IsValidHostValue(label63 + ".com"));
    EXPECT_FALSE(IsValidHostValue(std::string(64, 'a') + ".com"));
    // 4 x 63 + 3 dots = 255 characters: over the 253 a name may have.
    const std::string name255 = label63 + "." + label63 + "." + label63 + "." + label63;
    // No label here exceeds 63, so only the total length can cause the refusal.
    EXPECT_FALSE(IsValidHostValue(name255));
    // Dropping two characters leaves 61 + 63 + 63 + 63 + 3 dots = 253, exactly the limit.
    EXPECT_TRUE(IsValidHostValue(name255.substr(2)));
    // The length 10 counts the NUL (5 + 1 + 4). Without it the view would stop at "local", which
    // is a valid host.
    EXPECT_FALSE(IsValidHostValue(std::string_view("local\0host", 10)));
}

// Runs the resolver on a map: a missing name gives nullopt, as for an unset variable.
HostSettings Resolve(const std::map<std::string, std::string>& environment) {
    return ResolveHostSettings([&](const char* name) -> std::optional<std::string> {
        const auto found = environment.find(name);
        if (found == environment.end())
            return std::nullopt;
        // An empty string is returned as a value, not as nullopt, so a variable set to nothing is
        // refused and reported rather than treated as unset.
        return found->second;
    });
}

TEST(HostSettings, WithoutVariablesEveryHostIsTheBuildSetting) {
    const HostSettings hosts = Resolve({});
    EXPECT_EQ(hosts.web, build_config::kDefaultWebHost);
    EXPECT_EQ(hosts.account, build_config::kDefaultAccountHost);
    EXPECT_EQ(hosts.qqGateway, build_config::kDefaultQqGatewayHost);
    EXPECT_EQ(hosts.download, build_config::kDefaultDownloadHost);
    EXPECT_EQ(hosts.stats, build_config::kDefaultStatsHost);
    EXPECT_EQ(hosts.problems, "");
}

// The values all differ, so a variable wired to the wrong host would show up.
TEST(HostSettings, EachVariableReplacesItsOwnHost) {
    const HostSettings hosts = Resolve({{"QUENTESSAL_WEB_HOST", "localhost:40001"},
                                        {"QUENTESSAL_ACCOUNT_HOST", "localhost:40002"},
                                        {"QUENTESSAL_QQ_GATEWAY_HOST", "localhost:40003"},
                                        {"QUENTESSAL_DOWNLOAD_HOST", "dl.example.com"},
                                        {"QUENTESSAL_STATS_HOST", "localhost:40005"}});
    EXPECT_EQ(hosts.web, L"localhost:40001");
    EXPECT_EQ(hosts.account, L"localhost:40002");
    EXPECT_EQ(hosts.qqGateway, L"localhost:40003");
    EXPECT_EQ(hosts.download, L"dl.example.com");
    EXPECT_EQ(hosts.stats, L"localhost:40005");
    EXPECT_EQ(hosts.problems, "");

    const HostSettings one = Resolve({{"QUENTESSAL_STATS_HOST", "localhost:40005"}});
    EXPECT_EQ(one.stats, L"localhost:40005");
    EXPECT_EQ(one.web, build_config::kDefaultWebHost);
    EXPECT_EQ(one.download, build_config::kDefaultDownloadHost);
}

TEST(HostSettings, ARefusedVariableKeepsTheBuildSettingAndIsReported) {
    const HostSettings hosts =
        Resolve({{"QUENTESSAL_WEB_HOST", "evil.example/phish?"},
                 {"QUENTESSAL_DOWNLOAD_HOST", ""},
                 {"QUENTESSAL_STATS_HOST", "localhost:40005"},
                 {"QUENTESSAL_ACCOUNT_HOST", std::string("a\x01\n", 3) + std::string(100, 'b')}});
    EXPECT_EQ(hosts.web, build_config::kDefaultWebHost);
    EXPECT_EQ(hosts.download, build_config::kDefaultDownloadHost);
    EXPECT_EQ(hosts.account, build_config::kDefaultAccountHost);
    EXPECT_EQ(hosts.stats, L"localhost:40005");
    // Problems come in the order web, account, download, which is neither the order given above
    // nor the map's sorted order. The account value has 103 characters: the report keeps the first
    // 80 (a, two control characters shown as ?, 77 b) and adds "...". Replacing the line break
    // keeps each problem on one line.
    EXPECT_EQ(hosts.problems,
              "QUENTESSAL_WEB_HOST=\"evil.example/phish?\" is not a host or host:port\n"
              "QUENTESSAL_ACCOUNT_HOST=\"a??" +
                  std::string(77, 'b') +
                  "...\" is not a host or host:port\n"
                  "QUENTESSAL_DOWNLOAD_HOST=\"\" is not a host or host:port\n");
}

// Both sides are read from the running process, so the test holds whichever hosts its environment
// selects.
TEST(HostSettings, TheRunsHostsAreTheOnesUrlsAreBuiltWith) {
    EXPECT_EQ(std::wstring(build_config::kWebHost), RunHostSettings().web);
    EXPECT_EQ(std::wstring(build_config::kAccountHost), RunHostSettings().account);
    EXPECT_EQ(std::wstring(build_config::kQqGatewayHost), RunHostSettings().qqGateway);
    EXPECT_EQ(std::wstring(build_config::kDownloadHost), RunHostSettings().download);
    EXPECT_EQ(std::wstring(build_config::kStatsHost), RunHostSettings().stats);
}

}  // namespace
