// The client's own requests take the proxy that GIO gives for their address, as WebKit's
// pages do.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gtk/gio_proxy.h"

namespace {
using gtkbackend::CurlProxyFor;
using gtkbackend::CurlProxyOf;

TEST(GioProxy, TheFirstAnswerCurlSpeaksIsTaken) {
    struct Case {
        std::vector<std::string> gio;
        std::string curl;
    };
    const Case cases[] = {
        {{"direct://"}, ""},
        {{}, ""},
        {{"http://proxy.example:3128"}, "http://proxy.example:3128"},
        {{"https://proxy.example:443"}, "https://proxy.example:443"},
        {{"socks://proxy.example:1080"}, "socks5h://proxy.example:1080"},
        {{"socks5://proxy.example:1080"}, "socks5h://proxy.example:1080"},
        {{"socks4a://proxy.example:1080"}, "socks4a://proxy.example:1080"},
        {{"socks4://proxy.example:1080"}, "socks4://proxy.example:1080"},
        // Schemes curl cannot use are passed over, in the resolver's order.
        {{"ftp://proxy.example:21", "http://second.example:8080"}, "http://second.example:8080"},
        {{"garbage", "direct://"}, ""},
        {{"ftp://proxy.example:21"}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CurlProxyOf(c.gio), c.curl) << (c.gio.empty() ? "(none)" : c.gio.front());
}

// GIO reads the environment at each lookup (outside GNOME, through libproxy).
TEST(GioProxy, TheEnvironmentsProxyAndItsExceptionsApply) {
    unsetenv("XDG_CURRENT_DESKTOP");
    setenv("http_proxy", "http://localhost:3128", 1);
    unsetenv("no_proxy");
    EXPECT_EQ(CurlProxyFor("http://velmora.test:8080/vlmr/wd/index.html"), "http://localhost:3128");
    setenv("no_proxy", "velmora.test", 1);
    EXPECT_EQ(CurlProxyFor("http://velmora.test:8080/vlmr/wd/index.html"), "");
    EXPECT_EQ(CurlProxyFor("http://other.test/ps.gif"), "http://localhost:3128");
    unsetenv("http_proxy");
    unsetenv("no_proxy");
    EXPECT_EQ(CurlProxyFor("http://velmora.test:8080/"), "");
}

}  // namespace
