// The platform web host: the login page that the client shows over its login artwork
// ("/vlmr/wd/index.html", sized for the 674 x 439 frame), the game page its enter-game link
// leads to, the platform's home page and the pay, customer-service and forum redirects.
#include <string>

#include "demo_hosts.h"

namespace demo {
namespace {

const char kLoginPageHead[] = R"HTML(<!DOCTYPE html>
<html lang="zh-CN"><head><meta charset="utf-8"><title>Velmora 登录</title>
<style>
html,body{margin:0;width:674px;height:439px;overflow:hidden}
body{font-family:"Microsoft YaHei","WenQuanYi Micro Hei",sans-serif;color:#f3e6c4;
 background:radial-gradient(ellipse at 50% 0%,#3b2a5c 0%,#1b1430 55%,#0d0a18 100%)}
.card{position:absolute;left:137px;top:38px;width:400px;height:363px;box-sizing:border-box;
 padding:26px 40px;border:1px solid #b08d4a;border-radius:10px;
 background:rgba(20,14,36,.82);box-shadow:0 0 24px rgba(176,141,74,.35)}
h1{margin:0 0 4px;text-align:center;font-size:30px;letter-spacing:6px;color:#e9c97a}
.sub{text-align:center;font-size:13px;color:#a99878;margin-bottom:22px}
label{display:block;font-size:14px;margin:10px 0 6px}
input{width:100%;box-sizing:border-box;height:36px;padding:0 10px;font-size:15px;color:#fff;
 background:#120d22;border:1px solid #6d5a35;border-radius:4px;outline:none}
input:focus{border-color:#e9c97a}
.enter{display:block;margin-top:22px;height:44px;line-height:44px;text-align:center;
 font-size:19px;letter-spacing:4px;color:#2a1a05;text-decoration:none;border-radius:5px;
 background:linear-gradient(#f6d98c,#c9962f)}
.enter:hover{background:linear-gradient(#ffe7a6,#d9a640)}
.links{margin-top:16px;font-size:14px;text-align:center;color:#a99878}
.links a{color:#7fc3ff;text-decoration:none;margin-left:6px}
</style></head><body>
<div class="card">
<h1>Velmora</h1><div class="sub">维尔莫拉 · 奇幻冒险网页游戏</div>
<form onsubmit="return enter()">
<label for="user">用户名</label><input id="user" autocomplete="username" placeholder="请输入用户名">
<label for="pass">密码</label><input id="pass" type="password" placeholder="请输入密码">
<a id="enter" class="enter" href="/vlmr/wd/game.html?wd_username=&amp;wd_server=1&amp;wd_entergame=1"
 onclick="return enter()">进入游戏</a>
</form>
<div class="links">其他方式：<a target="_blank" href=")HTML";

const char kLoginPageTail[] = R"HTML(">QQ登录</a></div>
</div>
<script>
function enter(){
 var name=document.getElementById('user').value;
 location.href='/vlmr/wd/game.html?wd_username='+encodeURIComponent(name)+
  '&wd_server=1&wd_entergame=1';
 return false;
}
</script>
</body></html>
)HTML";

std::string SimplePage(const std::string& title, const std::string& text) {
    return "<!DOCTYPE html><html lang=\"zh-CN\"><head><meta charset=\"utf-8\"><title>" + title +
           "</title></head><body style=\"font-family:sans-serif;background:#1b1430;"
           "color:#f3e6c4;margin:40px\"><h1>" +
           title + "</h1><p>" + text + "</p></body></html>";
}

void ServePage(httplib::Server& server, const char* path, const std::string& page) {
    server.Get(path, [page](const httplib::Request&, httplib::Response& response) {
        response.set_content(page, "text/html; charset=utf-8");
    });
}

}  // namespace

void AddWebRoutes(httplib::Server& server, const Settings&) {
    ServePage(server, "/vlmr/wd/index.html",
              std::string(kLoginPageHead) +
                  "http://" QUENTESSAL_DEMO_QQ_GATEWAY_HOST "/qqconn/oauth/redirect_to_login.php" +
                  kLoginPageTail);
    ServePage(server, "/vlmr/wd/game.html", SimplePage("Velmora", "游戏世界正在加载……"));
    ServePage(server, "/vlmr/", SimplePage("Velmora 官网", "欢迎来到维尔莫拉的世界。"));
    ServePage(server, "/action/redirect_pay.php", SimplePage("充值中心", "演示平台的充值页面。"));
    ServePage(server, "/action/redirect_kf.php", SimplePage("客服中心", "演示平台的客服页面。"));
    ServePage(server, "/action/redirect_bbs.php", SimplePage("游戏论坛", "演示平台的论坛页面。"));
}

}  // namespace demo
