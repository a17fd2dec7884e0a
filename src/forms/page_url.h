// What a page's navigation URL tells the client: the player's user name and server, and
// whether the page asks to enter the game or to return to the login. A pure reading of
// the URL text; the forms decide what to do with it.
#pragma once

#include <string>

namespace forms {

struct PageUrlReading {
    std::wstring userId;         // "wd_username", empty when absent
    std::wstring serverId;       // "wd_server", empty when absent
    bool enterGame = false;      // "wd_entergame=1" appears in the URL
    bool returnToLogin = false;  // "wd_returnlogin=1" appears in the URL
};

PageUrlReading ReadPageUrl(const std::wstring& url);

}  // namespace forms
