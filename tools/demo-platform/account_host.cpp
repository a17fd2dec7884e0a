// The account host: its login address "/login?go=<page>&user=<name>" signs the player in
// and sends the browser back to the page, which must be on the demo's web host (no open
// redirect), with "wd_username=<name>" added, so the login page shows the player signed in.
#include <string>

#include "demo_hosts.h"
#include "page_text.h"

namespace demo {

void AddAccountRoutes(httplib::Server& server, const Settings& settings) {
    server.Get("/login", [&settings](const httplib::Request& request, httplib::Response& response) {
        const std::string go = request.get_param_value("go");
        const std::string user = request.get_param_value("user");
        const std::string web = HostOrigin(request, settings, "web") + "/";
        if (go.compare(0, web.size(), web) != 0 || user.empty()) {
            response.status = 400;
            SetHtml(response, SimplePage("登录失败", "登录地址无效。"));
            return;
        }
        const char joint = go.find('?') == std::string::npos ? '?' : '&';
        response.set_redirect(go + joint + "wd_username=" + QueryEncode(user));
    });
}

}  // namespace demo
