// The browser view on the real engine (WebKit2GTK) under Xvfb, against pages served on
// loopback by a server that logs every request. Run under tests/e2e/lib/with_xvfb.sh.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "common/url_cache.h"
#include "engine_harness.h"
#include "loopback_server.h"
#include "platform/gtk/gtk_ui_thread.h"
#include "platform/gtk/webkit_web_engine.h"
#include "platform/win_constants.h"

namespace e2e {
namespace {

// Each search resumes behind the text just inserted, so a replacement that itself contains the
// searched string is not expanded again and the loop ends. The match is case-sensitive, which the
// start page relies on: "PORT" is filled in while "support" in the mail link stays, and "REFUSED"
// is filled in while the id "refused" stays. The searched string must not be empty, because an
// empty string is found at every position.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// A loopback port that nothing listens on.
int ClosedPort() {
    // The zeroed address asks for port 0, so the kernel picks a free port at bind and getsockname
    // reads back which one. The socket never listens and is closed before the number is returned,
    // so a later connection to that port is refused at once instead of timing out. Nothing
    // reserves the port afterwards.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // getsockname reads this as the size of the buffer and writes back the size used, so it must
    // be set before the call.
    socklen_t len = sizeof addr;
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

// The codes of notes, without the title changes.
std::vector<unsigned> CodesOf(const std::vector<Note>& notes) {
    std::vector<unsigned> codes;
    for (const Note& n : notes) {
        if (n.code != WN_TITLE_CHANGE)
            codes.push_back(n.code);
    }
    return codes;
}

// PORT and REFUSED are placeholders that SetUpTestSuite fills in once both ports are known, so
// this text is not servable as it stands. Most links are relative and stay on the host the page
// came from; the ones with a full address need a port of their own. Tests pick a link by id, and
// ids differ by case, so "exe" and "EXE" are two separate links.
constexpr const char* kStartPage = R"(<html><head><title>Start</title></head><body>
<a id="next" href="/next">next</a>
<a id="js" href="javascript:document.title='ran'">script</a>
<a id="exe" href="/dl/setup.exe?x=1">program</a>
<a id="EXE" href="/dl/SETUP.EXE?x=1">PROGRAM</a>
<a id="blank" target="_blank" href="/popup?via=blank">new window</a>
<a id="blank127" target="_blank" href="http://127.0.0.1:PORT/pop127?via=blank">refused window</a>
<a id="enter" href="/enter?wd_entergame=1&wd_server=3">enter</a>
<a id="refused" href="http://localhost:REFUSED/">refused</a>
<a id="zip" href="/file.zip">archive</a>
<a id="attach" href="/attachment">attachment</a>
<a id="leave" href="/leave?wd_returnlogin=1">leave</a>
<a id="mail" href="mailto:support@example.invalid">mail</a>
<a id="custom" href="tencent://message/?uin=1">custom scheme</a>
<div id="clicks">0</div>
<script>document.body.addEventListener('mousedown', function () {
  var c = document.getElementById('clicks'); c.textContent = String(Number(c.textContent) + 1);
});</script>
</body></html>)";

class BrowserEngineTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        server = new LoopbackServer();
        // The port must be known before the start page is added, because its number is written
        // into the page text.
        refusedPort = ClosedPort();
        server->AddPage("/start",
                        Replace(Replace(kStartPage, "PORT", std::to_string(server->Port())),
                                "REFUSED", std::to_string(refusedPort)));
        server->AddPage("/next", "<html><head><title>Next</title></head><body>next</body></html>");
        // Not a program link by its case: an ordinary page the view loads.
        server->AddPage("/dl/SETUP.EXE",
                        "<html><head><title>Upper</title></head><body>upper</body></html>");
        server->AddPage("/enter", "<html><head><title>Game</title></head><body>game</body></html>");
        server->AddPage("/leave", "<html><head><title>Left</title></head><body>left</body></html>");
        server->AddPage("/dl/SETUP.EXE",
                        "<html><head><title>Setup</title></head><body>page</body></html>");
        // Both the page and its frame are 4000 pixels high, far more than the views of the tests,
        // so scroll bars would appear if the view did not suppress them. The frame also gives the
        // navigation tests a second document inside one page.
        server->AddPage("/framed",
                        "<html><head><title>Framed</title></head><body style=\"height:4000px\">"
                        "<iframe id=\"f\" src=\"/frame?f=1\"></iframe></body></html>");
        server->AddPage("/frame", "<html><body style=\"height:4000px\">frame</body></html>");
        server->AddPage("/titled",
                        "<html><head><title>Velmora 第一区</title></head><body>t</body></html>");
        server->AddPage("/cookie-check", "<html><head><title>Check</title></head></html>");
        server->AddPage("/uses-cache",
                        "<html><head><title>Uses</title><script src=\"/cached.js\"></script>"
                        "</head><body>c</body></html>");
        // The pad fills the full width and the top 400 pixels with no margin, so a click at (50,
        // 60) of the view must land on it. The page counts presses and keys in its own text, where
        // a test can read with Eval what really reached the document.
        server->AddPage("/input", R"(<html><head><title>Input</title></head>
<body style="margin:0"><div id="pad" style="width:100%;height:400px"></div>
<div id="downs">0</div><div id="keys">0</div><div id="log"></div>
<script>
function note(what) { document.getElementById('log').textContent += what + ' '; }
document.getElementById('pad').addEventListener('mousedown', function () {
  var c = document.getElementById('downs'); c.textContent = String(Number(c.textContent) + 1);
  note('down');
});
document.addEventListener('keydown', function (e) {
  var c = document.getElementById('keys'); c.textContent = String(Number(c.textContent) + 1);
  note(e.key);
});
</script></body></html>)");
        server->AddPage("/form", R"(<html><head><title>Form</title><style>
body{margin:0} input{position:absolute;left:20px;width:300px;height:30px}
</style></head><body>
<form action="/submitted" method="get">
<input id="user" name="user" style="top:20px"><input id="pass" name="pass" style="top:70px">
<input id="cut" name="cut" style="top:120px">
<button type="submit" style="position:absolute;top:170px;left:20px">go</button>
</form></body></html>)");
        // A capturing click handler opens a window and lets the click go on: to the
        // enter-game link, or to a page a script sets.
        server->AddPage("/opener", R"(<html><head><title>Opener</title></head><body>
<a id="enter" href="/enter?wd_entergame=1&wd_server=3">enter</a>
<a id="scripted" href="#">scripted</a>
<script>
document.addEventListener('click', function () { window.open('/popup?via=capture'); }, true);
document.getElementById('scripted').addEventListener('click', function (e) {
  e.preventDefault(); location.href = '/next';
});
</script></body></html>)");
        // Allocates and touches memory until its process ends, at most 2 GB, so that the
        // test stays bounded should the limit never act.
        server->AddPage("/hog", R"(<html><head><title>Hog</title></head><body><script>
var kept = [];
var timer = setInterval(function () {
  if (kept.length >= 100) { clearInterval(timer); document.title = 'survived'; return; }
  var block = new Uint8Array(20 * 1024 * 1024);
  for (var i = 0; i < block.length; i += 4096) block[i] = 1;
  kept.push(block);
}, 100);
</script></body></html>)");
        server->AddPage("/submitted",
                        "<html><head><title>Sent</title></head><body>ok</body></html>");
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    void SetUp() override { server->ClearLog(); }

    // A form whose view has loaded the start page through its own Navigate.
    std::unique_ptr<TestForm> FormAtStart(platform::Rect viewRect = {0, 0, 800, 600}) {
        auto form = std::make_unique<TestForm>(800, 600, viewRect);
        EXPECT_TRUE(form->NavigateAndWait(server->WideUrl("/start")));
        // WebKit may tell the title just after the load finished.
        EXPECT_TRUE(PumpUntil([&] { return !form->titles.empty(); }, 3000));
        form->notes.clear();
        form->titles.clear();
        server->ClearLog();
        return form;
    }
    // A script's click is no gesture of the player: the test gives the view the gesture
    // that the player's click in the page gives it.
    static void PlayerGesture(TestForm& form) { form.view->m_outsideOpens.NoteGesture(); }
    void Click(TestForm& form, const std::string& id) {
        form.Eval("document.getElementById('" + id + "').click(); 1");
    }
    // The notes told before the start page's link to /next, clicked now, has loaded.
    std::optional<std::vector<Note>> NotesBeforeNext(TestForm& form) {
        return form.NotesBeforeLoadOf(server->WideUrl("/next"), [&] { Click(form, "next"); });
    }

    static LoopbackServer* server;
    static int refusedPort;
};
LoopbackServer* BrowserEngineTest::server = nullptr;
int BrowserEngineTest::refusedPort = 0;

TEST_F(BrowserEngineTest, TheInitialBlankPageRaisesNothing) {
    TestForm form;
    ASSERT_NE(form.Widget(), nullptr);
    EXPECT_EQ(form.view->GetUrl(), L"");
    const auto before = form.NotesBeforeLoadOf(server->WideUrl("/next"), [&] {
        form.view->Navigate(server->WideUrl("/next"), std::string());
    });
    ASSERT_TRUE(before);
    EXPECT_EQ(*before, std::vector<Note>{});
}

TEST_F(BrowserEngineTest, AViewStartedLoadRaisesBeforeNavigateCompleteThenDocumentComplete) {
    TestForm form;
    ASSERT_TRUE(form.NavigateAndWait(server->WideUrl("/start")));
    const std::wstring url = server->WideUrl("/start");
    // The whole sequence is compared, so a missing, repeated or reordered notification fails as
    // well as a wrong one.
    EXPECT_EQ(form.Codes(), (std::vector<unsigned>{WN_BEFORE_NAVIGATE, WN_NAVIGATE_COMPLETE,
                                                   WN_DOCUMENT_COMPLETE}));
    EXPECT_EQ(form.notes.front(), (Note{WN_BEFORE_NAVIGATE, url}));
    // The title comes around the finish, before or after it.
    EXPECT_TRUE(PumpUntil([&] { return !form.titles.empty(); }, 3000));
    EXPECT_EQ(form.titles, std::vector<std::wstring>{L"Start"});
    EXPECT_EQ(server->CountRequests("/start"), 1);
}

TEST_F(BrowserEngineTest, APageStartedNavigationRaisesNoNavigateComplete) {
    auto form = FormAtStart();
    Click(*form, "next");
    // The wait is for the last event of the load, so a WN_NAVIGATE_COMPLETE raised before it would
    // already be in the list when the codes are compared.
    ASSERT_TRUE(form->WaitFor(WN_DOCUMENT_COMPLETE));
    EXPECT_EQ(form->Codes(), (std::vector<unsigned>{WN_BEFORE_NAVIGATE, WN_DOCUMENT_COMPLETE}));
    EXPECT_EQ(form->notes.front().url, server->WideUrl("/next"));
}

TEST_F(BrowserEngineTest, AScriptLinkRaisesNothing) {
    auto form = FormAtStart();
    Click(*form, "js");
    ASSERT_TRUE(PumpUntil([&] { return !form->titles.empty(); }, 3000));  // it ran
    const auto before = NotesBeforeNext(*form);
    ASSERT_TRUE(before);
    EXPECT_EQ(CodesOf(*before), std::vector<unsigned>{});
    EXPECT_EQ(form->titles.front(), L"ran");
}

TEST_F(BrowserEngineTest, ProgramLinksAreDivertedCaseSensitively) {
    auto form = FormAtStart();
    PlayerGesture(*form);
    Click(*form, "exe");
    ASSERT_TRUE(form->WaitFor(WN_EXTERNAL_NAVIGATE));
    EXPECT_EQ(form->Eval("document.title"), "Start");

    // The upper-case link is an ordinary page: its load is the end of the first link's story.
    const auto before =
        form->NotesBeforeLoadOf(server->WideUrl("/dl/SETUP.EXE?x=1"), [&] { Click(*form, "EXE"); });
    ASSERT_TRUE(before);
    EXPECT_EQ(*before,
              (std::vector<Note>{{WN_EXTERNAL_NAVIGATE, server->WideUrl("/dl/setup.exe?x=1")}}));
    EXPECT_EQ(server->CountRequests("/dl/setup.exe"), 0);
    EXPECT_EQ(server->CountRequests("/dl/SETUP.EXE?x=1"), 1);
}

TEST_F(BrowserEngineTest, NewWindowRequestsAreDivertedAndNoWindowOpens) {
    auto form = FormAtStart();
    const int windowsBefore = VisibleToplevels();

    PlayerGesture(*form);
    Click(*form, "blank");
    ASSERT_TRUE(form->WaitFor(WN_EXTERNAL_NAVIGATE));
    PlayerGesture(*form);
    form->Eval("window.open('/popup?via=open'); 1");
    ASSERT_TRUE(form->WaitFor(WN_EXTERNAL_NAVIGATE, 2));
    EXPECT_EQ(form->Eval("document.title"), "Start");  // the page stays

    const auto before = NotesBeforeNext(*form);
    ASSERT_TRUE(before);
    EXPECT_EQ(*before,
              (std::vector<Note>{{WN_EXTERNAL_NAVIGATE, server->WideUrl("/popup?via=blank")},
                                 {WN_EXTERNAL_NAVIGATE, server->WideUrl("/popup?via=open")}}));
    EXPECT_EQ(VisibleToplevels(), windowsBefore);
    EXPECT_EQ(server->CountRequests("/popup"), 0);
}

TEST_F(BrowserEngineTest, NewWindowsToTheLoopbackAddressRaiseNothing) {
    auto form = FormAtStart();
    const int windowsBefore = VisibleToplevels();
    Click(*form, "blank127");
    form->Eval("window.open('http://127.0.0.1:" + std::to_string(server->Port()) +
               "/pop127?via=open'); 1");
    EXPECT_TRUE(form->view->pendingNewWindows.empty());
    const auto before = NotesBeforeNext(*form);
    ASSERT_TRUE(before);
    EXPECT_EQ(*before, std::vector<Note>{});
    EXPECT_EQ(server->CountRequests("/pop127"), 0);
    EXPECT_EQ(VisibleToplevels(), windowsBefore);
}

TEST_F(BrowserEngineTest, ADivertedNewWindowReArmsNavigateComplete) {
    auto form = FormAtStart();
    PlayerGesture(*form);
    Click(*form, "blank");
    ASSERT_TRUE(form->WaitFor(WN_EXTERNAL_NAVIGATE));
    Click(*form, "next");  // the page's own navigation
    ASSERT_TRUE(form->WaitFor(WN_DOCUMENT_COMPLETE));
    EXPECT_EQ(form->Codes(), (std::vector<unsigned>{WN_EXTERNAL_NAVIGATE, WN_BEFORE_NAVIGATE,
                                                    WN_NAVIGATE_COMPLETE, WN_DOCUMENT_COMPLETE}));
}

TEST_F(BrowserEngineTest, ARefusedConnectionRaisesNavigateErrorWithoutAnErrorPage) {
    auto form = FormAtStart();
    const std::wstring refused = L"http://localhost:" + std::to_wstring(refusedPort) + L"/";
    ASSERT_TRUE(form->NavigateAndWait(refused));
    // The previous document is still there, and no error page comes after it.
    EXPECT_EQ(form->Eval("document.title"), "Start");
    EXPECT_EQ(std::string(webkit_web_view_get_uri(form->Widget())), server->Url("/start"));
    const auto before = NotesBeforeNext(*form);
    ASSERT_TRUE(before);
    EXPECT_EQ(*before,
              (std::vector<Note>{{WN_BEFORE_NAVIGATE, refused}, {WN_NAVIGATE_ERROR, refused}}));
}

// The engine's own events, without the browser view in between, with their statuses.
class RecordingEvents final : public platform::WebViewEvents {
  public:
    std::vector<std::string> seen;

    void OnBeforeNavigate2(const platform::NavigationRequest&, bool&) override {
        seen.push_back("before");
    }
    void OnNewWindow2(bool&) override { seen.push_back("new-window"); }
    void OnNewWindow3(const std::wstring&, bool&) override {}
    void OnNavigateComplete2(platform::BrowserId, const std::wstring&) override {
        seen.push_back("commit");
    }
    void OnDocumentComplete(platform::BrowserId, const std::wstring&) override {
        seen.push_back("document");
    }
    void OnTitleChange(const std::wstring&) override {}
    void OnNavigateError(platform::BrowserId, const std::wstring& url, std::int32_t status,
                         bool&) override {
        seen.push_back("error " + std::to_string(status) + " " +
                       std::string(url.begin(), url.end()));
    }
    bool OnShowContextMenu() override { return true; }
    void OnGetHostInfo(std::uint32_t&) override {}
    void OnGetExternal(void**) override {}
    void OnWebProcessTerminated() override { seen.push_back("process-ended"); }
    bool Ended() const {
        return !seen.empty() && (seen.back() == "document" || seen.back().starts_with("error"));
    }
};

TEST_F(BrowserEngineTest, AnHttpErrorStatusOfThePageIsANavigateErrorWithThatStatus) {
    struct Case {
        const char* path;
        int status;
    };
    for (const Case& c : {Case{"/missing", 404}, Case{"/bad-gateway", 502}, Case{"/auth", 401}}) {
        SCOPED_TRACE(c.path);
        platform::WindowSystem& windows = Platform().Windows();
        const platform::Hwnd hwnd = windows.NewWindow(0, kFormClass, L"errors", platform::ws::Popup,
                                                      0, 0, 400, 300, nullptr);
        RecordingEvents events;
        // The first page is the one the error must leave in place.
        auto view = Platform().Web().CreateView(hwnd, platform::Rect{0, 0, 400, 300},
                                                server->WideUrl("/titled"), events);
        ASSERT_TRUE(PumpUntil([&] { return events.Ended(); }, 10000));
        ASSERT_EQ(events.seen.back(), "document");
        view->SetSilent(true);
        events.seen.clear();
        server->ClearLog();

        ASSERT_TRUE(view->Navigate(server->WideUrl(c.path), std::string()));
        ASSERT_TRUE(PumpUntil([&] { return events.Ended(); }, 10000));
        WebKitWebView* web = Platform().WebKit().ViewOf(view->Handle())->Widget();
        // The error is told at the response; WebKit gives the view its committed address
        // back when the refused load has ended, which a slow (sanitized) run sees later.
        const auto uri = [&] { return std::string(webkit_web_view_get_uri(web)); };
        PumpUntil([&] { return uri() == server->Url("/titled"); }, 5000);
        EXPECT_EQ(uri(), server->Url("/titled"));
        EXPECT_GE(server->CountRequests(c.path), 1);
        // One error with the status, and neither a commit nor a document for that page
        // before the next page has loaded.
        ASSERT_TRUE(view->Navigate(server->WideUrl("/next"), std::string()));
        ASSERT_TRUE(PumpUntil([&] { return events.seen.size() >= 3 && events.Ended(); }, 10000));
        EXPECT_EQ(events.seen,
                  (std::vector<std::string>{
                      "before", "error " + std::to_string(c.status) + " " + server->Url(c.path),
                      "before", "commit", "document"}));
        view.reset();
        windows.DestroyWin(hwnd);
    }
}

TEST_F(BrowserEngineTest, LinksToOtherSchemesKeepThePageAndRaiseNoError) {
    for (const char* id : {"mail", "custom"}) {
        SCOPED_TRACE(id);
        auto form = FormAtStart();
        const int windowsBefore = VisibleToplevels();
        Click(*form, id);
        ASSERT_TRUE(form->WaitFor(WN_BEFORE_NAVIGATE));
        EXPECT_EQ(std::string(webkit_web_view_get_uri(form->Widget())), server->Url("/start"));
        // The next page's load shows that everything about the link has been told.
        const auto before = NotesBeforeNext(*form);
        ASSERT_TRUE(before);
        EXPECT_EQ(CodesOf(*before), std::vector<unsigned>{WN_BEFORE_NAVIGATE});
        EXPECT_EQ(VisibleToplevels(), windowsBefore);
    }
}

TEST_F(BrowserEngineTest, CancelledLoadsRaiseNothing) {
    auto form = FormAtStart();
    // Superseded: the slow page's load is cancelled by the next one.
    const int slowBefore = server->SlowAnswers();
    form->view->Navigate(server->WideUrl("/slow"), std::string());
    ASSERT_TRUE(PumpUntil([&] { return server->CountRequests("/slow") == 1; }, 3000));
    ASSERT_TRUE(form->NavigateAndWait(server->WideUrl("/next")));
    // The server has given the slow answer, and a later page has loaded since.
    ASSERT_TRUE(PumpUntil([&] { return server->SlowAnswers() > slowBefore; }, 5000));
    const auto before = form->NotesBeforeLoadOf(server->WideUrl("/titled"), [&] {
        form->view->Navigate(server->WideUrl("/titled"), std::string());
    });
    ASSERT_TRUE(before);
    EXPECT_EQ(CodesOf(*before),
              (std::vector<unsigned>{WN_BEFORE_NAVIGATE, WN_BEFORE_NAVIGATE, WN_NAVIGATE_COMPLETE,
                                     WN_DOCUMENT_COMPLETE}));
    EXPECT_EQ((*before)[1].url, server->WideUrl("/next"));
}

TEST_F(BrowserEngineTest, ResponsesThePageCannotShowAreNeverDownloaded) {
    auto form = FormAtStart();
    // Each refused response ends its load: the engine stops loading.
    int stops = 0;
    const gulong watch =
        g_signal_connect(form->Widget(), "notify::is-loading",
                         G_CALLBACK(+[](WebKitWebView* web, GParamSpec*, gpointer count) {
                             if (!webkit_web_view_is_loading(web))
                                 ++*static_cast<int*>(count);
                         }),
                         &stops);
    Click(*form, "zip");
    ASSERT_TRUE(PumpUntil([&] { return stops == 1; }, 5000));
    Click(*form, "attach");
    ASSERT_TRUE(PumpUntil([&] { return stops == 2; }, 5000));
    g_signal_handler_disconnect(form->Widget(), watch);
    EXPECT_EQ(server->CountRequests("/file.zip"), 1);
    EXPECT_EQ(server->CountRequests("/attachment"), 1);
    EXPECT_EQ(form->Eval("document.title"), "Start");
    // Announced, refused at the response, and nothing else: no error, no document.
    const auto before = NotesBeforeNext(*form);
    ASSERT_TRUE(before);
    EXPECT_EQ(CodesOf(*before), (std::vector<unsigned>{WN_BEFORE_NAVIGATE, WN_BEFORE_NAVIGATE}));
    const std::filesystem::path home = std::getenv("HOME");
    for (const char* name : {"file.zip", "notes.txt", "Downloads/file.zip", "Downloads/notes.txt"})
        EXPECT_FALSE(std::filesystem::exists(home / name)) << name;
}

TEST_F(BrowserEngineTest, AHandlerThatCancelsKeepsThePageAndSendsNoRequest) {
    auto form = FormAtStart();
    form->react = [](TestForm& f, unsigned code) {
        if (code == WN_BEFORE_NAVIGATE &&
            f.view->GetUrl().find(L"wd_entergame=1") != std::wstring::npos)
            f.view->cancelNavigation = true;
    };
    Click(*form, "enter");
    ASSERT_TRUE(form->WaitFor(WN_BEFORE_NAVIGATE));
    EXPECT_EQ(form->Eval("document.title"), "Start");
    const auto before = NotesBeforeNext(*form);
    ASSERT_TRUE(before);
    EXPECT_EQ(*before, (std::vector<Note>{{WN_BEFORE_NAVIGATE,
                                           server->WideUrl("/enter?wd_entergame=1&wd_server=3")}}));
    EXPECT_EQ(server->CountRequests("/enter"), 0);
}

TEST_F(BrowserEngineTest, AHandlerThatClosesItsFormDuringBeforeNavigateIsSurvived) {
    auto form = FormAtStart();
    form->react = [](TestForm& f, unsigned code) {
        if (code == WN_BEFORE_NAVIGATE &&
            f.view->GetUrl().find(L"wd_returnlogin=1") != std::wstring::npos)
            f.Close();
    };
    Click(*form, "leave");
    ASSERT_TRUE(PumpUntil([&] { return form->view == nullptr; }, 3000));

    // The engine goes on serving other forms; once it has, the closed one's link is over.
    TestForm next;
    EXPECT_TRUE(next.NavigateAndWait(server->WideUrl("/next")));
    EXPECT_EQ(form->Codes(), std::vector<unsigned>{WN_BEFORE_NAVIGATE});
    EXPECT_EQ(server->CountRequests("/leave"), 0);
}

TEST_F(BrowserEngineTest, AFormWhoseWindowIsDestroyedHearsNothingMore) {
    auto form = FormAtStart();
    Platform().Windows().DestroyWin(form->hwnd);
    EXPECT_EQ(form->Widget(), nullptr);
    EXPECT_FALSE(form->view->Navigate(server->WideUrl("/next"), std::string()));
    // Another form's page has loaded since.
    TestForm other;
    ASSERT_TRUE(other.NavigateAndWait(server->WideUrl("/titled")));
    EXPECT_TRUE(form->notes.empty());
    EXPECT_EQ(server->CountRequests("/next"), 0);
}

TEST_F(BrowserEngineTest, HandlersSeeTheUrlOfPageAndFrameNavigations) {
    TestForm form;
    ASSERT_TRUE(form.NavigateAndWait(server->WideUrl("/framed")));
    // The frame is announced like a page but gets no completion of its own: its WN_BEFORE_NAVIGATE
    // falls between the page's commit and the single WN_DOCUMENT_COMPLETE, which comes once the
    // frame is done too.
    EXPECT_EQ(form.Codes(), (std::vector<unsigned>{WN_BEFORE_NAVIGATE, WN_NAVIGATE_COMPLETE,
                                                   WN_BEFORE_NAVIGATE, WN_DOCUMENT_COMPLETE}));
    std::vector<std::wstring> announced;
    for (const Note& note : form.notes) {
        if (note.code == WN_BEFORE_NAVIGATE)
            announced.push_back(note.url);
    }
    EXPECT_EQ(announced, (std::vector<std::wstring>{server->WideUrl("/framed"),
                                                    server->WideUrl("/frame?f=1")}));

    form.notes.clear();
    form.Eval("document.getElementById('f').src = '/frame?f=2'; 1");
    ASSERT_TRUE(form.WaitFor(WN_BEFORE_NAVIGATE));
    EXPECT_EQ(form.notes[0].url, server->WideUrl("/frame?f=2"));
    // GetUrl follows the latest announcement, so after a frame navigation it gives the frame's
    // address and not that of the page around it.
    EXPECT_EQ(form.view->GetUrl(), server->WideUrl("/frame?f=2"));
    ASSERT_TRUE(PumpUntil([&] { return server->CountRequests("/frame?f=2") == 1; }, 3000));
}

TEST_F(BrowserEngineTest, TheTitleArrivesThroughTitleChange) {
    TestForm form;
    ASSERT_TRUE(form.NavigateAndWait(server->WideUrl("/titled")));
    // The first title must have arrived before the script changes it, or the two changes could be
    // told as one. The result is not checked here because the count of two below covers it.
    PumpUntil([&] { return !form.titles.empty(); }, 2000);
    form.Eval("document.title = 'Changed'; 1");
    ASSERT_TRUE(PumpUntil([&] { return form.titles.size() == 2; }, 2000));
    EXPECT_EQ(form.titles, (std::vector<std::wstring>{L"Velmora 第一区", L"Changed"}));
}

TEST_F(BrowserEngineTest, PagesAndTheirFramesShowNoScrollBarsAndTakeNoDrops) {
    TestForm form;
    ASSERT_TRUE(form.NavigateAndWait(server->WideUrl("/framed")));
    PumpUntil(
        [&] {
            // The frame comes from the same server as the page, so the page's script may look into
            // its document. Reading its style before it is complete could find a document without
            // the rule.
            return form.Eval("document.getElementById('f').contentDocument.readyState") ==
                   "complete";
        },
        3000);
    const std::string overflow = form.Eval(
        "[getComputedStyle(document.documentElement).overflow,"
        " getComputedStyle(document.body).overflow,"
        " getComputedStyle(document.getElementById('f').contentDocument.body).overflow]"
        ".join(',')");
    EXPECT_EQ(overflow, "hidden,hidden,hidden");
    // No drag destination is registered on the view any more.
    EXPECT_EQ(g_object_get_data(G_OBJECT(form.Widget()), "gtk-drag-dest"), nullptr);
}

TEST_F(BrowserEngineTest, TheViewIsClippedToItsFormAndLoadsWhileOutside) {
    // The QQ login form's first rectangle reaches beyond its 880 x 420 window; the login
    // form's view starts wholly outside.
    TestForm form(880, 420, platform::Rect{308, 170, 910, 547});
    GtkWidget* web = GTK_WIDGET(form.Widget());
    GtkWidget* toplevel = gtk_widget_get_toplevel(web);
    const auto allocated = [](GtkWidget* widget, int width, int height) {
        return gtk_widget_get_allocated_width(widget) == width &&
               gtk_widget_get_allocated_height(widget) == height;
    };
    EXPECT_TRUE(
        PumpUntil([&] { return allocated(toplevel, 880, 420) && allocated(web, 602, 377); }, 3000));
    EXPECT_EQ(gtk_widget_get_allocated_width(toplevel), 880);
    EXPECT_EQ(gtk_widget_get_allocated_height(toplevel), 420);
    EXPECT_EQ(gtk_widget_get_allocated_width(web), 602);
    EXPECT_EQ(gtk_widget_get_allocated_height(web), 377);

    form.view->MoveWin(3, 27, 874, 389);
    EXPECT_TRUE(PumpUntil([&] { return allocated(web, 874, 389); }, 3000));
    GtkAllocation clip;
    gtk_widget_get_allocation(gtk_widget_get_parent(web), &clip);
    EXPECT_EQ(clip.x, 3);
    EXPECT_EQ(clip.y, 27);
    EXPECT_EQ(gtk_widget_get_allocated_width(web), 874);
    EXPECT_EQ(gtk_widget_get_allocated_height(web), 389);

    // As the login form does: outside the window, loading, with the keyboard focus.
    form.view->MoveWin(-100, -100, 50, 50);
    form.view->FocusDocument();
    EXPECT_EQ(gtk_window_get_focus(GTK_WINDOW(toplevel)), web);
    ASSERT_TRUE(form.NavigateAndWait(server->WideUrl("/next")));
    EXPECT_EQ(form.Codes(), (std::vector<unsigned>{WN_BEFORE_NAVIGATE, WN_NAVIGATE_COMPLETE,
                                                   WN_DOCUMENT_COMPLETE}));
    EXPECT_EQ(gtk_widget_get_allocated_width(toplevel), 880);
}

TEST_F(BrowserEngineTest, ASilentViewAsksForNoPassword) {
    TestForm form;
    const int windowsBefore = VisibleToplevels();
    // The view's Navigate makes it silent: the engine's password dialog never comes; the
    // server's refusal is the page's navigation error, as for any error status.
    ASSERT_TRUE(form.NavigateAndWait(server->WideUrl("/auth")));
    // The sequence has no WN_NAVIGATE_COMPLETE: the refusal is reported before anything is
    // committed.
    EXPECT_EQ(form.Codes(), (std::vector<unsigned>{WN_BEFORE_NAVIGATE, WN_NAVIGATE_ERROR}));
    EXPECT_EQ(VisibleToplevels(), windowsBefore);
}

TEST_F(BrowserEngineTest, ClearingTheCacheKeepsPersistentCookiesInTheDataFolder) {
    TestForm form;
    ASSERT_TRUE(form.NavigateAndWait(server->WideUrl("/set-cookie")));
    ASSERT_TRUE(Platform().WebKit().ClearCacheAndWait());
    server->ClearLog();
    ASSERT_TRUE(form.NavigateAndWait(server->WideUrl("/cookie-check")));
    const auto log = server->Log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front().cookie, "session=kept");

    const std::filesystem::path folder(gtkbackend::WebkitWebEngine::DataFolder());
    EXPECT_EQ(folder.string(),
              std::string(std::getenv("XDG_DATA_HOME")) + "/KestoMarwen游戏/vlmr/web/");
    EXPECT_TRUE(
        PumpUntil([&] { return std::filesystem::exists(folder / "cookies.sqlite"); }, 3000));
}

TEST_F(BrowserEngineTest, CleaningTheUrlCacheFromItsThreadWaitsForWebKitAndKeepsCookies) {
    TestForm form;
    ASSERT_TRUE(form.NavigateAndWait(server->WideUrl("/set-cookie")));
    ASSERT_TRUE(form.NavigateAndWait(server->WideUrl("/uses-cache")));

    // As the game form's cleaning thread does, while the UI thread turns: the call returns
    // once WebKit has reported the caches cleared.
    std::atomic<bool> cleaned = false;
    std::atomic<bool> answered = false;
    std::thread cleaner([&] {
        Platform().Cache().CleanUrlCacheEntries(&platform::IsCacheEntryToDelete);
        cleaned = true;
        answered = Platform().WebKit().ClearCacheAndWait();
    });
    const bool ended = PumpUntil([&] { return answered.load(); }, 60000);
    cleaner.join();
    ASSERT_TRUE(cleaned);
    ASSERT_TRUE(ended);

    server->ClearLog();
    ASSERT_TRUE(form.NavigateAndWait(server->WideUrl("/next")));
    const auto log = server->Log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front().target, "/next");
    EXPECT_EQ(log.front().cookie, "session=kept");  // the player stays signed in
}

// window.open from a capturing click handler: the page's own navigation (the enter-game
// link, a script's location change) stays the page's, and only the new window's own
// navigation goes outside.
TEST_F(BrowserEngineTest, ANewWindowOfAClickHandlerLeavesThePagesOwnNavigationAlone) {
    auto form = std::make_unique<TestForm>();
    ASSERT_TRUE(form->NavigateAndWait(server->WideUrl("/opener")));
    form->react = [](TestForm& f, unsigned code) {
        if (code == WN_BEFORE_NAVIGATE &&
            f.view->GetUrl().find(L"wd_entergame=1") != std::wstring::npos)
            f.view->cancelNavigation = true;  // as the login form does
    };
    form->notes.clear();
    server->ClearLog();
    PlayerGesture(*form);
    Click(*form, "enter");
    ASSERT_TRUE(PumpUntil(
        [&] { return form->HasCode(WN_EXTERNAL_NAVIGATE) && form->HasCode(WN_BEFORE_NAVIGATE); },
        10000));
    const std::wstring enter = server->WideUrl("/enter?wd_entergame=1&wd_server=3");
    const std::wstring popup = server->WideUrl("/popup?via=capture");
    std::vector<Note> told;
    for (const Note& n : form->notes) {
        if (n.code == WN_BEFORE_NAVIGATE || n.code == WN_EXTERNAL_NAVIGATE)
            told.push_back(n);
    }
    EXPECT_EQ(told,
              (std::vector<Note>{{WN_EXTERNAL_NAVIGATE, popup}, {WN_BEFORE_NAVIGATE, enter}}));

    // The script's navigation after window.open loads, and the new window goes outside.
    form->notes.clear();
    PlayerGesture(*form);
    Click(*form, "scripted");
    ASSERT_TRUE(PumpUntil([&] { return server->CountRequests("/next") == 1; }, 10000));
    ASSERT_TRUE(form->WaitFor(WN_DOCUMENT_COMPLETE));
    EXPECT_EQ(form->Eval("document.title"), "Next");
    EXPECT_EQ(std::count(form->notes.begin(), form->notes.end(), Note{WN_EXTERNAL_NAVIGATE, popup}),
              1);
    EXPECT_EQ(server->CountRequests("/popup"), 0);
    EXPECT_EQ(server->CountRequests("/enter"), 0);
}

// The pids of this process's WebKit web processes.
std::vector<pid_t> WebProcesses() {
    std::vector<pid_t> pids;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        const auto close = line.rfind(')');
        const auto open = line.find('(');
        if (close == std::string::npos || open == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close + 2));
        char state = 0;
        pid_t parent = 0;
        rest >> state >> parent;
        if (parent == getpid() && line.substr(open + 1, close - open - 1) == "WebKitWebProces")
            pids.push_back(static_cast<pid_t>(std::stoi(name)));
    }
    return pids;
}

// A web process killed from outside: the view tells its form, and the next navigation
// brings a page back in a new process.
TEST_F(BrowserEngineTest, AKilledWebProcessIsToldAndTheNextNavigationLoads) {
    auto form = FormAtStart();
    const std::vector<pid_t> pids = WebProcesses();
    ASSERT_FALSE(pids.empty());
    for (pid_t pid : pids)
        kill(pid, SIGKILL);
    ASSERT_TRUE(form->WaitFor(WN_WEB_PROCESS_ENDED));
    ASSERT_TRUE(form->NavigateAndWait(server->WideUrl("/next")));
    EXPECT_EQ(form->Eval("document.title"), "Next");
}

// With the tests' small memory limit (the ctest e2e_browser_memory_limit sets it), a page
// that allocates memory ends in a web process that WebKit ends, which the view tells.
TEST_F(BrowserEngineTest, APageThatTakesMemoryEndsInAnEndedWebProcess) {
    if (std::getenv("QUENTESSAL_TEST_WEB_MEMORY_LIMIT_MB") == nullptr)
        GTEST_SKIP() << "run by e2e_browser_memory_limit, with QUENTESSAL_TEST_WEB_MEMORY_LIMIT_MB";
    TestForm form;
    form.view->Navigate(server->WideUrl("/hog"), std::string());
    ASSERT_TRUE(form.WaitFor(WN_WEB_PROCESS_ENDED, 1, 60000));
    EXPECT_FALSE(std::count(form.titles.begin(), form.titles.end(), L"survived"));
    ASSERT_TRUE(form.NavigateAndWait(server->WideUrl("/next")));
}

// The tests' message loop filter, set for one test.
class FilterScope {
  public:
    // The filter usually captures locals of the test by reference, so the scope must be declared
    // after them; it is then destroyed first and takes the filter out before they go, even when an
    // ASSERT leaves the test early.
    explicit FilterScope(std::function<bool(const platform::Message&)> filter) {
        SetLoopFilter(std::move(filter));
    }
    ~FilterScope() { SetLoopFilter(nullptr); }
};

// Input goes through the X server like a user's, so it passes the message loop and its filter. The
// call blocks until xdotool has finished, so the events are handled only when the test runs the
// loop again. A failed ASSERT returns from this helper alone, not from the test.
void RunXdotool(const std::string& arguments) {
    ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << arguments;
}

TEST_F(BrowserEngineTest, KeysAndClicksOnTheViewReachTheMessageFilterBeforeThePage) {
    // The form's window is at (0, 0) on the screen and its view at (100, 100).
    TestForm form(800, 600, platform::Rect{100, 100, 700, 500});
    ASSERT_TRUE(form.NavigateAndWait(server->WideUrl("/input")));
    struct Seen {
        platform::Message msg;
        bool forPage;
    };
    std::vector<Seen> seen;
    bool consume = false;
    const FilterScope scope([&](const platform::Message& msg) {
        const bool input =
            msg.message == platform::wm::LButtonDown || msg.message == platform::wm::LButtonUp ||
            msg.message == platform::wm::KeyDown || msg.message == platform::wm::KeyUp;
        if (!input)
            return false;
        seen.push_back({msg, form.EngineView()->TargetsView(msg)});
        if (consume)
            return true;  // consumed without offering it to the view: dropped
        // A form's filter hands such a message to its view: the page takes a key at once
        // (consumed, as the browser control's accelerator handling answers for the keys it
        // takes), and a click when it is dispatched.
        const bool key = msg.message == platform::wm::KeyDown || msg.message == platform::wm::KeyUp;
        EXPECT_EQ(form.view->PreTranslateMessage(const_cast<platform::Message*>(&msg)),
                  key ? 1 : 0);
        return false;
    });
    form.view->FocusDocument();

    RunXdotool("mousemove 150 160 click 1");
    ASSERT_TRUE(PumpUntil([&] { return seen.size() >= 2; }, 3000));
    ASSERT_EQ(seen[0].msg.message, platform::wm::LButtonDown);
    // Aimed at the view's own window, in its client coordinates, as a child window's are.
    EXPECT_EQ(seen[0].msg.hwnd, form.EngineView()->Handle());
    EXPECT_EQ(seen[0].msg.lParam, platform::MakeLParam(50, 60));
    EXPECT_EQ(seen[0].msg.wParam & platform::mk::LButton, platform::mk::LButton);
    EXPECT_TRUE(seen[0].forPage);
    EXPECT_EQ(seen[1].msg.message, platform::wm::LButtonUp);
    EXPECT_TRUE(PumpUntil(
        [&] { return form.Eval("document.getElementById('downs').textContent") == "1"; }, 2000));

    RunXdotool("key Tab");
    ASSERT_TRUE(PumpUntil([&] { return seen.size() >= 4; }, 3000));
    EXPECT_EQ(seen[2].msg.message, platform::wm::KeyDown);
    EXPECT_EQ(seen[2].msg.wParam, platform::vk::Tab);
    EXPECT_TRUE(seen[2].forPage);
    EXPECT_EQ(seen[3].msg.message, platform::wm::KeyUp);
    EXPECT_TRUE(PumpUntil(
        [&] { return form.Eval("document.getElementById('keys').textContent") == "1"; }, 2000));

    // A message the filter consumes without offering it to the view never reaches the page:
    // a click that follows them does, alone. The page has the focus again (Tab moved it on).
    form.view->FocusDocument();
    consume = true;
    RunXdotool("sleep 0.6 click 1 key Tab");  // not a double click of the first
    ASSERT_TRUE(PumpUntil([&] { return seen.size() >= 8; }, 3000));
    consume = false;
    RunXdotool("sleep 0.6 click 1");
    const auto log = [&] { return form.Eval("document.getElementById('log').textContent"); };
    ASSERT_TRUE(PumpUntil([&] { return log() == "down Tab down "; }, 5000)) << log();
    EXPECT_EQ(form.Eval("document.getElementById('keys').textContent"), "1");
}

TEST_F(BrowserEngineTest, TypingFillsAFormThatEnterSubmits) {
    // The view at (100, 100) of a form at (0, 0); a second window stands for the login
    // form's backdrop, which the login form's filter moves (and so activates) on every
    // press, as SetWindowPos without SWP_NOACTIVATE does.
    TestForm form(800, 600, platform::Rect{100, 100, 700, 500});
    platform::WindowSystem& windows = Platform().Windows();
    const platform::Hwnd backdrop = windows.NewWindow(
        0, kFormClass, L"backdrop", platform::ws::Popup, 850, 0, 100, 100, nullptr);
    windows.ShowWin(backdrop, platform::sw::Show);
    ASSERT_TRUE(form.NavigateAndWait(server->WideUrl("/form")));
    int offered = 0;
    // The login form's rule: key-ups, the edit keys and the clipboard keys go to the view.
    const FilterScope scope([&](const platform::Message& msg) {
        using namespace platform;
        if (msg.message == wm::LButtonDown)
            windows.PlaceWindow(backdrop, nullptr, 850, 0, 0, 0, swp::NoSize | swp::NoZOrder);
        if (!IsKeyMessage(msg.message))
            return false;
        const WParam key = msg.wParam;
        const bool edit = key == vk::Tab || key == vk::Return || key == 0x2E;
        const bool clipboard = windows.IsKeyDown(vk::Control) &&
                               (key == 0x43 || key == 0x56 || key == 0x58 || key == 0x5A);
        if (msg.message != wm::KeyUp && !edit && !clipboard)
            return false;
        ++offered;
        return form.view->PreTranslateMessage(const_cast<Message*>(&msg)) != 0;
    });
    const auto value = [&](const std::string& id) {
        return form.Eval("document.getElementById('" + id + "').value");
    };

    // A click focuses the field under it, although another window was activated on the way.
    RunXdotool("mousemove 200 135 click 1");
    ASSERT_TRUE(PumpUntil([&] { return form.Eval("document.activeElement.id") == "user"; }, 3000));
    RunXdotool("type --delay 30 Velmorx");
    RunXdotool("key --delay 30 BackSpace type a");
    ASSERT_TRUE(PumpUntil([&] { return value("user") == "Velmora"; }, 3000)) << value("user");
    // Copy it, Tab to the next field, paste it after what is typed there.
    RunXdotool("key --delay 30 ctrl+a ctrl+c Tab");
    ASSERT_TRUE(PumpUntil([&] { return form.Eval("document.activeElement.id") == "pass"; }, 3000));
    RunXdotool("type --delay 30 pw1");
    RunXdotool("key --delay 30 ctrl+v");
    ASSERT_TRUE(PumpUntil([&] { return value("pass") == "pw1Velmora"; }, 3000)) << value("pass");
    // Cut empties the third field, undo brings the text back.
    RunXdotool("key --delay 30 Tab type --delay 30 abc");
    ASSERT_TRUE(PumpUntil([&] { return value("cut") == "abc"; }, 3000)) << value("cut");
    RunXdotool("key --delay 30 ctrl+a ctrl+x");
    ASSERT_TRUE(PumpUntil([&] { return value("cut").empty(); }, 3000)) << value("cut");
    RunXdotool("key --delay 30 ctrl+z");
    ASSERT_TRUE(PumpUntil([&] { return value("cut") == "abc"; }, 3000)) << value("cut");
    EXPECT_GT(offered, 0);

    // Enter submits: the request carries what was typed.
    RunXdotool("key Return");
    ASSERT_TRUE(PumpUntil([&] { return server->CountRequests("/submitted") == 1; }, 5000));
    EXPECT_EQ(server->Log().back().target, "/submitted?user=Velmora&pass=pw1Velmora&cut=abc");
    windows.DestroyWin(backdrop);
}

TEST_F(BrowserEngineTest, ACommittedPageShowsTheStandardContextMenu) {
    auto form = FormAtStart();
    const int windowsBefore = VisibleToplevels();
    // The point lies inside the view, which fills the form. The menu is a toplevel window of its
    // own, so it shows as a rise in the count, and Escape must bring the count back so that no
    // open menu is left for what follows.
    RunXdotool("mousemove 400 500 click 3");
    EXPECT_TRUE(PumpUntil([&] { return VisibleToplevels() > windowsBefore; }, 3000));
    RunXdotool("key Escape");
    EXPECT_TRUE(PumpUntil([&] { return VisibleToplevels() == windowsBefore; }, 3000));
}

}  // namespace
}  // namespace e2e

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Must come before GTK is initialised, since the backend is chosen there. The tests send input
    // with xdotool, which needs X11 even on a desktop that offers another backend.
    gdk_set_allowed_backends("x11");
    if (!gtk_init_check(&argc, &argv)) {
        std::fputs("browser_engine_test: no X display (run it under with_xvfb.sh)\n", stderr);
        return 1;
    }
    // Done before the platform is built, so the thread that runs the tests is known as the UI
    // thread from the start.
    gtkbackend::MarkUiThread();
    int result = 1;
    {
        // The block ends the platform's life before main returns. It is installed before the form
        // class is registered and before a test asks for it, and both pointers to it are cleared
        // before it is destroyed, so neither is left dangling. The test result is kept outside the
        // block for that reason.
        gtkbackend::GtkPlatform platform;
        platform::Install(&platform);
        e2e::SetPlatform(&platform);
        e2e::RegisterFormClass();
        result = RUN_ALL_TESTS();
        e2e::SetPlatform(nullptr);
        platform::Install(nullptr);
    }
    return result;
}
