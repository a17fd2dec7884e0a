// What the forms read from a page's navigation URL: the player's ids and the enter-game
// and return-to-login requests.
#include <gtest/gtest.h>

#include "forms/page_url.h"

namespace {

// Each row is read by itself, so the order of the rows does not matter. They run from ordinary
// page addresses to odd spellings of the two requests and then of the two ids. Keys are matched in
// their exact case and nothing is percent-decoded: "wd_entergame%3D1" is expected to be no
// request.
TEST(PageUrl, ReadsTheIdsAndTheRequestsOfTheUrl) {
    // The rows fill these fields by position, so a field added or moved here has to be added or
    // moved in each row too. Two neighbours of the same type would swap without a compile error.
    const struct {
        const wchar_t* url;
        // Empty stands both for a key that is absent and for one without a value:
        // "wd_username=bob&wd_entergame=1" and the same URL with "wd_server=" in between expect
        // the same reading.
        const wchar_t* userId;
        const wchar_t* serverId;
        // Does not depend on the ids: "#wd_entergame=1" names neither a player nor a server and is
        // still a request.
        bool enterGame;
        // Independent of enterGame: the URL that holds both texts sets both flags, so the reading
        // itself gives neither of them precedence.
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
        // Each request is its text anywhere in the URL, case and all: another value is no
        // request, a longer value or key around the same text still is one.
        {L"http://localhost/vlmr/game.html?wd_entergame=2", L"", L"", false, false},
        {L"http://localhost/vlmr/game.html?wd_entergame=", L"", L"", false, false},
        {L"http://localhost/vlmr/game.html?wd_entergame", L"", L"", false, false},
        {L"http://localhost/vlmr/game.html?WD_ENTERGAME=1", L"", L"", false, false},
        {L"http://localhost/vlmr/game.html?wd_entergame%3D1", L"", L"", false, false},
        {L"http://localhost/vlmr/game.html?wd_entergame=10", L"", L"", true, false},
        {L"http://localhost/vlmr/game.html?old_wd_entergame=1", L"", L"", true, false},
        {L"http://localhost/vlmr/game.html#wd_entergame=1", L"", L"", true, false},
        {L"http://localhost/vlmr/wd/index.html?wd_returnlogin=2", L"", L"", false, false},
        {L"http://localhost/vlmr/wd/index.html?wd_returnlogin=", L"", L"", false, false},
        {L"http://localhost/vlmr/wd/index.html?Wd_returnlogin=1", L"", L"", false, false},
        {L"http://localhost/vlmr/wd/index.html?wd_returnlogin=12", L"", L"", false, true},
        {L"http://localhost/vlmr/wd/index.html?x_wd_returnlogin=1", L"", L"", false, true},
        {L"http://localhost/vlmr/wd/index.html?wd_returnlogin=1&wd_entergame=1", L"", L"", true,
         true},
        // The ids: the first "key=" anywhere, up to the next "&".
        {L"http://localhost/a?wd_username=", L"", L"", false, false},
        {L"http://localhost/a?wd_username", L"", L"", false, false},
        {L"http://localhost/a?WD_USERNAME=alice", L"", L"", false, false},
        {L"http://localhost/a?wd_usernames=alice", L"", L"", false, false},
        {L"http://localhost/a?old_wd_username=alice", L"alice", L"", false, false},
        {L"http://localhost/a?wd_username=alice&wd_username=bob", L"alice", L"", false, false},
        {L"http://localhost/a?wd_username=a=b#c", L"a=b#c", L"", false, false},
        {L"http://localhost/a?wd_server=", L"", L"", false, false},
        {L"http://localhost/a?wd_serverid=9", L"", L"", false, false},
        {L"http://localhost/a?Wd_server=9", L"", L"", false, false},
        {L"http://localhost/a?my_wd_server=9&wd_server=4", L"", L"9", false, false},
        {L"http://localhost/a?wd_server=4&wd_server=5", L"", L"4", false, false},
        {L"http://localhost/a?wd_server=7&wd_username=carol", L"carol", L"7", false, false},
    };
    for (const auto& c : cases) {
        const forms::PageUrlReading page = forms::ReadPageUrl(c.url);
        // These checks do not end the test, so the loop goes on after a wrong row; the URL in the
        // message tells which row it was.
        EXPECT_EQ(page.userId, c.userId) << c.url;
        EXPECT_EQ(page.serverId, c.serverId) << c.url;
        EXPECT_EQ(page.enterGame, c.enterGame) << c.url;
        EXPECT_EQ(page.returnToLogin, c.returnToLogin) << c.url;
    }
}

}  // namespace
