// The platform web host: the login page that the client shows over its login artwork
// ("/vlmr/wd/index.html", sized for the 674 x 439 frame), the game page its enter-game link
// leads to, the QR-code top-up page of the scan-to-pay pop-up, the platform's home page and
// the pay, customer-service and forum redirects.
#include <atomic>
#include <string>

#include "demo_hosts.h"
#include "page_text.h"
#include "qr_picture.h"

namespace demo {
namespace {

// Fixed positions, so that tests can click the fields: in the 674 x 439 frame the user
// field is (178, 163)-(496, 199), the password field (178, 233)-(496, 269), the enter-game
// button (178, 293)-(496, 337) and the QQ link (368, 351)-(448, 375).
const char kLoginStyle[] = R"CSS(
html,body{width:674px;height:439px;overflow:hidden}
body{background:radial-gradient(ellipse at 50% 0%,#3b2a5c 0%,#1b1430 55%,#0d0a18 100%)}
.card{position:absolute;left:137px;top:38px;width:400px;height:363px;box-sizing:border-box;
 border:1px solid #b08d4a;border-radius:10px;
 background:rgba(20,14,36,.82);box-shadow:0 0 24px rgba(176,141,74,.35)}
.card *{position:absolute;margin:0;box-sizing:border-box;white-space:nowrap}
h1{left:0;width:398px;top:24px;height:36px;line-height:36px;text-align:center;font-size:30px;
 letter-spacing:6px;color:#e9c97a}
.sub{left:0;width:398px;top:66px;height:18px;line-height:18px;text-align:center;
 font-size:13px;color:#a99878}
.sub b{position:static;color:#9fe09f;font-weight:normal}
label{left:40px;height:18px;line-height:18px;font-size:14px;white-space:nowrap}
input{left:40px;width:318px;height:36px;padding:0 10px;font-size:15px;color:#fff;
 background:#120d22;border:1px solid #6d5a35;border-radius:4px;outline:none}
input:focus{border-color:#e9c97a}
#user-label{top:100px}#user{top:124px}#pass-label{top:170px}#pass{top:194px}
.enter{left:40px;width:318px;top:254px;height:44px;line-height:44px;text-align:center;
 font-size:19px;letter-spacing:4px;color:#2a1a05;text-decoration:none;border-radius:5px;
 background:linear-gradient(#f6d98c,#c9962f)}
.enter:hover{background:linear-gradient(#ffe7a6,#d9a640)}
.other{left:40px;width:190px;top:312px;height:24px;line-height:24px;text-align:right;
 font-size:14px;color:#a99878}
#qq{left:230px;width:80px;top:312px;height:24px;line-height:24px;text-align:center;
 font-size:14px;color:#7fc3ff;text-decoration:none})CSS";

const char kEnterScript[] = R"JS(<script>
function enter(){
 var name=document.getElementById('user').value;
 location.href='/vlmr/wd/game.html?wd_username='+encodeURIComponent(name)+
  '&wd_server=1&wd_entergame=1';
 return false;
}
</script>)JS";

// The login page. After a QQ sign-in the account host sends the player back here with
// "wd_username": the page greets the player and fills the user name in.
std::string LoginPage(const httplib::Request& request, const Settings& settings) {
    const std::string user = request.get_param_value("wd_username");
    const std::string greeting =
        user.empty() ? "维尔莫拉 · 奇幻冒险网页游戏"
                     : "<b>QQ 账号已登录：" + HtmlEscape(user) + "</b>，点击进入游戏";
    const std::string qqLink =
        HostOrigin(request, settings, "qq") + "/qqconn/oauth/redirect_to_login.php?site=vlmr";
    return Page("Velmora 登录", kLoginStyle,
                "<div class=\"card\">\n<h1>Velmora</h1><div class=\"sub\">" + greeting +
                    "</div>\n<form onsubmit=\"return enter()\">\n"
                    "<label id=\"user-label\" for=\"user\">用户名</label><input id=\"user\" "
                    "autocomplete=\"username\" placeholder=\"请输入用户名\" value=\"" +
                    HtmlEscape(user) +
                    "\">\n<label id=\"pass-label\" for=\"pass\">密码</label><input id=\"pass\" "
                    "type=\"password\" placeholder=\"请输入密码\">\n<a id=\"enter\" "
                    "class=\"enter\" "
                    "href=\"/vlmr/wd/game.html?wd_username=&amp;wd_server=1&amp;wd_entergame=1\""
                    " onclick=\"return enter()\">进入游戏</a>\n"
                    // Enter in either field submits: a form of two fields submits only
                    // through a submit button, kept out of sight.
                    "<input type=\"submit\" tabindex=\"-1\" aria-hidden=\"true\" "
                    "style=\"position:absolute;left:-9999px;width:1px;height:1px\">\n</form>\n"
                    "<div class=\"other\">其他方式：</div><a id=\"qq\" target=\"_blank\" href=\"" +
                    HtmlEscape(qqLink) + "\">QQ登录</a>\n</div>\n" + kEnterScript);
}

// The bar's links sit at fixed places of the page: "返回登录" (16, 8)-(112, 32), "活动公告"
// (128, 8)-(224, 32) and "下载微端" (240, 8)-(336, 32).
const char kGameStyle[] = R"CSS(
html,body{height:100%;overflow:hidden}
body{background:linear-gradient(160deg,#14324a 0%,#1d5a4a 45%,#2f3d1c 100%)}
.bar{position:absolute;left:0;right:0;top:0;height:40px;background:rgba(8,10,20,.7)}
.bar a{position:absolute;top:8px;width:96px;height:24px;line-height:24px;text-align:center;
 font-size:15px;color:#ffd77a;text-decoration:none}
#return{left:16px}#news{left:128px}#exe{left:240px}
.world{position:absolute;left:50%;top:50%;width:520px;margin:-90px 0 0 -260px;
 text-align:center}
.world h1{font-size:40px;letter-spacing:8px;color:#ffe9a8;margin:0 0 12px}
.world p{font-size:17px;color:#d8f0d0})CSS";

// What the game page tells the web host of itself with --page-reports, for the tests: its
// viewport width and device pixel ratio whenever they change (the window's zoom changes
// them), and every key that reaches it, as "/vlmr/wd/report?w=..&dpr=.." and
// "/vlmr/wd/report?key=..". The reports name no referrer, so they never read as requests
// for the game page.
const char kReportScript[] = R"JS(<script>
(function(){
 var last='';
 function report(q){
  var i=new Image();i.referrerPolicy='no-referrer';
  i.src='/vlmr/wd/report?'+q+'&n='+Date.now();
 }
 function metrics(){
  var m='w='+window.innerWidth+'&dpr='+window.devicePixelRatio;
  if(m!==last){last=m;report(m);}
 }
 window.addEventListener('load',metrics);
 window.addEventListener('resize',metrics);
 setInterval(metrics,250);
 document.addEventListener('keydown',function(e){report('key='+encodeURIComponent(e.key));});
})();
</script>)JS";

// The game page: its script changes the title once it has loaded (the client's title
// label follows), it sets a session cookie when the request has none, and it has the links
// the game window must handle: the return to the login screen, a new window and a ".exe".
// With --page-reports it reports its viewport and keys (kReportScript).
std::string GamePage(const httplib::Request& request, const Settings& settings) {
    const std::string user = request.get_param_value("wd_username");
    const std::string server = request.get_param_value("wd_server");
    const std::string title = "维尔莫拉 · " + (server.empty() ? std::string("?") : server) +
                              "服 · " + (user.empty() ? std::string("游客") : user);
    return Page("Velmora", kGameStyle,
                "<div class=\"bar\"><a id=\"return\" "
                "href=\"/vlmr/wd/index.html?wd_returnlogin=1\">返回登录</a>"
                "<a id=\"news\" target=\"_blank\" href=\"/vlmr/wd/news.html\">活动公告</a>"
                "<a id=\"exe\" href=\"/download/VelmoraMicroClient.exe\">下载微端</a></div>\n"
                "<div class=\"world\"><h1>维尔莫拉</h1><p>欢迎你，" +
                    HtmlEscape(user.empty() ? std::string("游客") : user) +
                    "。游戏世界正在加载……</p></div>\n"
                    "<script>window.addEventListener('load',function(){document.title=" +
                    JsString(title) + ";});</script>" +
                    (settings.pageReports ? kReportScript : ""));
}

// The QR-code top-up page of the scan-to-pay pop-up, sized for its 274 x 296 frame.
std::string QrCodePage(const httplib::Request& request) {
    const std::string gid = request.get_param_value("gid");
    const std::string sid = request.get_param_value("sid");
    const std::string uid = request.get_param_value("uid");
    return Page("扫码充值",
                // The code's 203 x 203 picture has its top-left corner at (35, 40).
                "html,body{width:274px;height:296px;overflow:hidden;background:#f4f4f4;"
                "color:#333}\n.tip{position:absolute;left:0;width:274px;top:10px;"
                "text-align:center;font-size:14px}\n"
                ".qr{position:absolute;left:35px;top:40px}\n"
                ".who{position:absolute;left:0;width:274px;top:252px;text-align:center;"
                "font-size:12px;color:#777}",
                "<div class=\"tip\">请使用手机扫码充值</div>\n" +
                    QrPictureSvg("gid=" + gid + "&sid=" + sid + "&uid=" + uid, 210) +
                    "\n<div class=\"who\">区服 " + HtmlEscape(sid) + " · 账号 " + HtmlEscape(uid) +
                    "</div>");
}

// The pay, customer-service and forum redirects: the real platform forwards to its other
// sites; the demo shows where the player would go, with the game, server and account.
void ServeRedirect(httplib::Server& server, const char* path, const std::string& title) {
    server.Get(path, [title](const httplib::Request& request, httplib::Response& response) {
        SetHtml(response, SimplePage(title, "游戏 " + request.get_param_value("gid") + "，区服 " +
                                                request.get_param_value("sid") + "，账号 " +
                                                request.get_param_value("uid") + "。"));
    });
}

void ServePage(httplib::Server& server, const char* path, const std::string& page) {
    server.Get(path, [page](const httplib::Request&, httplib::Response& response) {
        SetHtml(response, page);
    });
}

}  // namespace

void AddWebRoutes(httplib::Server& server, const Settings& settings) {
    server.Get("/vlmr/wd/index.html",
               [&settings](const httplib::Request& request, httplib::Response& response) {
                   SetHtml(response, LoginPage(request, settings));
               });
    server.Get("/vlmr/wd/game.html", [&settings](const httplib::Request& request,
                                                 httplib::Response& response) {
        static std::atomic<unsigned> sessions{0};
        if (request.get_header_value("Cookie").find("vlmr_session=") == std::string::npos)
            response.set_header("Set-Cookie", "vlmr_session=demo" + std::to_string(++sessions) +
                                                  "; Path=/; Max-Age=86400");
        SetHtml(response, GamePage(request, settings));
    });
    server.Get("/pay/wd-qrcode.html",
               [](const httplib::Request& request, httplib::Response& response) {
                   SetHtml(response, QrCodePage(request));
               });
    server.Get("/vlmr/wd/report",
               [](const httplib::Request&, httplib::Response& response) { response.status = 204; });
    ServePage(server, "/vlmr/wd/news.html", SimplePage("活动公告", "演示平台的活动公告页面。"));
    server.Get("/download/VelmoraMicroClient.exe",
               [](const httplib::Request&, httplib::Response& response) {
                   response.status = 404;
                   SetHtml(response, SimplePage("下载微端", "演示平台不提供下载文件。"));
               });
    ServePage(server, "/vlmr/", SimplePage("Velmora 官网", "欢迎来到维尔莫拉的世界。"));
    ServeRedirect(server, "/action/redirect_pay.php", "充值中心");
    ServeRedirect(server, "/action/redirect_kf.php", "客服中心");
    ServeRedirect(server, "/action/redirect_bbs.php", "游戏论坛");
}

}  // namespace demo
