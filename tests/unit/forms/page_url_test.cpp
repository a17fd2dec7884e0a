// What the forms read from a page's navigation URL: the player's ids and the enter-game
// and return-to-login requests.
#include <gtest/gtest.h>

#include "forms/page_url.h"

namespace {

TEST(PageUrl, ReadsTheIdsAndTheRequestsOfTheUrl) {
    const struct {
        const wchar_t* url;
        const wchar_t* userId;
        const wchar_t* serverId;
        bool enterGame;
        bool returnToLogin;
    } cases[] = {
        {L"http://localhost/vlmr/wd/index.html", L"", L"", false, false},
        {L"http://localhost/vlmr/wd/next.html?wd_username=alice&x=1", L"alice", L"", false, false},
        {L"http://localhost/vlmr/wd/other.html?wd_server=3", L"", L"3", false, false},
        {L"http://localhost/vlmr/game.html?wd_username=bob&wd_server=12&wd_entergame=1", L"bob",
         L"12", true, false},
        {L"http://localhost/vlmr/game.html?wd_username=bob&wd_entergame=1", L"bob", L"", true,
         false},
        {L"http://localhost/vlmr/game.html?wd_username=bob&wd_server=&wd_entergame=1", L"bob", L"",
         true, false},
        {L"http://localhost/vlmr/game.html?wd_entergame=0", L"", L"", false, false},
        {L"http://localhost/vlmr/wd/index.html?wd_returnlogin=1", L"", L"", false, true},
        {L"http://localhost/vlmr/wd/index.html?wd_returnlogin=0", L"", L"", false, false},
    };
    for (const auto& c : cases) {
        const forms::PageUrlReading page = forms::ReadPageUrl(c.url);
        EXPECT_EQ(page.userId, c.userId) << c.url;
        EXPECT_EQ(page.serverId, c.serverId) << c.url;
        EXPECT_EQ(page.enterGame, c.enterGame) << c.url;
        EXPECT_EQ(page.returnToLogin, c.returnToLogin) << c.url;
    }
}

}  // namespace
