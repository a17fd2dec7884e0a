// The QQ-login gateway: "/qqconn/oauth/redirect_to_login.php" shows a small sign-in page
// (sized for the QQ pop-up's 874 x 389 frame); signing in leads, by a page that navigates
// on, to the account host's login address "/login?go=<the login page>&user=<name>".
#include <string>

#include "demo_hosts.h"
#include "page_text.h"

namespace demo {
namespace {

// Fixed positions in the 874 x 389 frame, so that tests can click them: the account field
// (317, 130)-(557, 164) and the submit button (317, 190)-(557, 228).
const char kSignInStyle[] = R"CSS(
html,body{width:874px;height:389px;overflow:hidden;background:#eef3f8;color:#333}
.box{position:absolute;left:287px;top:50px;width:300px;height:250px;box-sizing:border-box;
 background:#fff;border:1px solid #c8d6e5;border-radius:6px}
.box *{position:absolute;margin:0;box-sizing:border-box}
h2{left:0;width:298px;top:18px;height:26px;line-height:26px;font-size:20px;text-align:center;
 color:#1d6fb8}
label{left:29px;top:56px;height:18px;line-height:18px;font-size:14px;white-space:nowrap}
input{left:29px;top:79px;width:240px;height:34px;padding:0 8px;font-size:15px;
 border:1px solid #9fb6cc;border-radius:3px}
button{left:29px;top:139px;width:240px;height:38px;font-size:16px;color:#fff;border:0;
 border-radius:3px;background:#1d8ae0}
.error{left:0;width:298px;top:190px;color:#d33;font-size:13px;text-align:center})CSS";

std::string SignInPage(const std::string& error) {
    return Page("QQ帐号登录", kSignInStyle,
                "<div class=\"box\"><h2>QQ帐号安全登录</h2>\n"
                "<form id=\"signin\" action=\"/qqconn/oauth/authorize\" method=\"get\">\n"
                "<label for=\"user\">QQ帐号</label><input id=\"user\" name=\"user\" "
                "autocomplete=\"username\" placeholder=\"QQ号码/手机/邮箱\" autofocus>\n"
                "<button id=\"submit\" type=\"submit\">授权并登录</button></form>" +
                    (error.empty() ? std::string()
                                   : "<div class=\"error\">" + HtmlEscape(error) + "</div>") +
                    "</div>");
}

}  // namespace

void AddQqGatewayRoutes(httplib::Server& server, const Settings& settings) {
    server.Get("/qqconn/oauth/redirect_to_login.php",
               [](const httplib::Request&, httplib::Response& response) {
                   SetHtml(response, SignInPage(""));
               });
    server.Get("/qqconn/oauth/authorize", [&settings](const httplib::Request& request,
                                                      httplib::Response& response) {
        const std::string user = request.get_param_value("user");
        if (user.empty()) {
            SetHtml(response, SignInPage("请输入QQ帐号"));
            return;
        }
        const std::string loginPage = HostOrigin(request, settings, "web") + "/vlmr/wd/index.html";
        const std::string next = HostOrigin(request, settings, "account") +
                                 "/login?go=" + QueryEncode(loginPage) +
                                 "&user=" + QueryEncode(user);
        // A page that navigates on, rather than an HTTP redirect: the client
        // sees the account address as a navigation of its own on every engine.
        SetHtml(response, Page("正在登录", "body{background:#eef3f8;color:#333;margin:40px}",
                               "<p>登录成功，正在返回游戏……</p><script>location.replace(" +
                                   JsString(next) + ");</script><noscript><a href=\"" +
                                   HtmlEscape(next) + "\">继续</a></noscript>"));
    });
}

}  // namespace demo
