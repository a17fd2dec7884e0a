// The browser view's navigation policy, its notifications and host answers, played on the
// scripted engine of the headless platform.
#include "browser/browser_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/win_constants.h"
#include "support/headless_platform.h"

namespace {
using platform::Hwnd;
using platform::LParam;
using platform::WParam;

// Hands every message to the platform's default handling, so whatever a test form learns comes
// through the view's m_notify and not through its window procedure.
platform::LResult FormProc(Hwnd hwnd, std::uint32_t message, WParam wParam, LParam lParam) {
    return platform::Current().Windows().DefaultProc(hwnd, message, wParam, lParam);
}

// One notification as a form saw it, with the view's URL at that moment.
struct Note {
    unsigned code;
    std::wstring url;
    // Whole-value equality lets a test compare the full sequence of notes, so a missing, extra or
    // reordered notification fails it.
    friend bool operator==(const Note&, const Note&) = default;
};

// A stand-in for a form: it owns its window and its view, records what it is told and can
// react as the forms do (cancel a navigation, close itself).
struct TestForm {
    Hwnd hwnd = nullptr;
    // Held by pointer so that a reaction can free the view in the middle of one of its own
    // notifications, as the closing tests do.
    std::unique_ptr<CBrowserView> view = std::make_unique<CBrowserView>();
    std::vector<Note> notes;
    std::vector<std::wstring> titles;
    // Runs after the note is recorded and may set cancelNavigation, fill the external slot,
    // destroy the window or free the view.
    std::function<void(TestForm&, unsigned, WParam, LParam)> react;

    // The meaning of lparam depends on the code: the title text for WN_TITLE_CHANGE, the sending
    // view for the others. A title note therefore carries an empty URL, and its text goes to
    // titles.
    void OnWebNotify(unsigned code, WParam wparam, LParam lparam) {
        if (code == WN_TITLE_CHANGE) {
            titles.emplace_back(TitleTextFrom(lparam));
            notes.push_back({code, std::wstring()});
        } else {
            EXPECT_EQ(BrowserViewFrom(lparam), view.get());
            notes.push_back({code, BrowserViewFrom(lparam)->GetUrl()});
        }
        // This has to stay the last step, because the reaction may reset view and the code above
        // still reads it.
        if (react)
            react(*this, code, wparam, lparam);
    }
    // Drops the URLs, for tests in which only the order of the notifications matters.
    std::vector<unsigned> Codes() const {
        std::vector<unsigned> codes;
        for (const Note& n : notes)
            codes.push_back(n.code);
        return codes;
    }
};

class BrowserViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The class must be registered before a window of that class can be made, and CreateView
        // needs this window as the live parent.
        platform.windows.RegisterAppClass(platform::WindowClassInfo{L"QuenTessal", &FormProc});
        form.hwnd = platform.windows.NewWindow(0, L"QuenTessal", L"form", platform::ws::Popup, 0, 0,
                                               800, 600, nullptr);
        ASSERT_NE(form.hwnd, nullptr);
    }

    // Creates the view as every form does: "about:blank", subscribed, new windows blocked.
    headless::HeadlessWebPage& CreateView(bool subscribe = true) {
        // The rectangle gives edges, not sizes: 10, 20, 410, 320 is a view 400 wide and 300 high.
        EXPECT_TRUE(form.view->Create(form.hwnd, platform::Rect{10, 20, 410, 320}, L"about:blank"));
        if (subscribe)
            form.view->m_notify.AddHandler(&form, &TestForm::OnWebNotify);
        form.view->blockNewWindows = true;
        // The limiter reads the fixture's now on each call, so a test moves time by adding to it
        // and never has to sleep. The limiter replaces the view's own, so this must come after the
        // view exists.
        form.view->m_outsideOpens = OutsideOpenLimiter([this] { return now; });
        // LastPage is the page created most recently, so it has to be fetched right after Create,
        // before another view is made.
        return platform.web.LastPage();
    }

    // A view that has loaded url through its own Navigate.
    headless::HeadlessWebPage& LoadedView(const std::wstring& url) {
        headless::HeadlessWebPage& page = CreateView();
        // This supersedes the blank page still pending from Create, so the single LoadPending
        // below loads url.
        form.view->Navigate(url, std::string());
        EXPECT_TRUE(page.LoadPending());
        // Forgets the notes of the opening load, so a test sees only what its own steps raise.
        form.notes.clear();
        return page;
    }

    // The player clicks in the view of page: a page may send one page outside.
    static void PlayerClicks(CBrowserView& view, headless::HeadlessWebPage& page) {
        view.NoteUserInput(platform::Message{page.Handle(), platform::wm::LButtonDown, 0, 0});
    }

    // Declared before form on purpose: members are destroyed in reverse order, so the view goes
    // while the platform it uses still exists.
    headless::HeadlessPlatform platform;
    TestForm form;
    OutsideOpenLimiter::TimePoint now{};  // the clock of the outside-open limit
};

TEST_F(BrowserViewTest, CreateMakesAVisibleViewThatRefusesDropsAndLoadsItsFirstPage) {
    headless::HeadlessWebPage& page = CreateView();
    EXPECT_EQ(page.parent, form.hwnd);
    EXPECT_EQ(page.bounds, (platform::Rect{10, 20, 410, 320}));
    EXPECT_TRUE(page.visible);
    EXPECT_FALSE(page.dropTarget);
    ASSERT_EQ(page.navigations.size(), 1u);
    EXPECT_EQ(page.navigations[0].url, L"about:blank");
    // The view has a window of its own, separate from the form's; message routing and gesture
    // tests tell the two apart by it.
    EXPECT_NE(form.view->GetHwnd(), nullptr);
    EXPECT_NE(form.view->GetHwnd(), form.hwnd);
}

TEST_F(BrowserViewTest, CreateFailsWithoutALiveParentAndNavigateThenFails) {
    EXPECT_FALSE(form.view->Create(nullptr, platform::Rect{0, 0, 10, 10}, L"about:blank"));
    EXPECT_FALSE(form.view->Navigate(L"http://localhost/a", std::string()));
    // GetUrl holds the last URL asked for, not the last one loaded, so it is set even though the
    // call failed. Nothing waits for a commit that cannot come.
    EXPECT_EQ(form.view->GetUrl(), L"http://localhost/a");
    EXPECT_FALSE(form.view->awaitingCommit);
    EXPECT_EQ(form.view->GetHwnd(), nullptr);
}

TEST_F(BrowserViewTest, TheInitialBlankPageRaisesNothing) {
    headless::HeadlessWebPage& page = CreateView();
    EXPECT_TRUE(page.LoadPending());
    EXPECT_TRUE(form.notes.empty());
    // The first page is loaded but not recorded: the URL stays empty, not about:blank, and no
    // top-level browser is noted.
    EXPECT_EQ(form.view->GetUrl(), L"");
    EXPECT_EQ(form.view->topLevelBrowser, 0u);
}

// Row by row: what an announced navigation (page-started, top level or frame) gives.
struct PolicyRow {
    const wchar_t* url;
    bool announced;  // false: no notification
    unsigned code;   // when announced
    bool cancelled;
};

TEST_F(BrowserViewTest, BeforeNavigatePolicyTable) {
    const PolicyRow rows[] = {
        {L"javascript:void(0)", false, 0, false},
        {L"javascript", false, 0, false},
        {L"about:blank", false, 0, false},
        {L"about:blank#top", false, 0, false},
        {L"Javascript:void(0)", true, WN_BEFORE_NAVIGATE, false},  // case-sensitive
        {L"about:srcdoc", true, WN_BEFORE_NAVIGATE, false},
        {L"About:blank", true, WN_BEFORE_NAVIGATE, false},
        {L"about:blan", true, WN_BEFORE_NAVIGATE, false},
        {L"about:", true, WN_BEFORE_NAVIGATE, false},
        {L"x:about:blank", true, WN_BEFORE_NAVIGATE, false},
        {L"javascrip", true, WN_BEFORE_NAVIGATE, false},
        {L"http://localhost:48101/dl/setup.exe?x=1", true, WN_EXTERNAL_NAVIGATE, true},
        {L"http://localhost:48101/dl/SETUP.EXE?x=1", true, WN_BEFORE_NAVIGATE, false},
        {L"http://localhost:48101/a.exercise.html", true, WN_EXTERNAL_NAVIGATE, true},
        {L"http://localhost:48101/vlmr/wd/index.html?a=1", true, WN_BEFORE_NAVIGATE, false},
    };
    headless::HeadlessWebPage& page = LoadedView(L"http://localhost:48101/start");
    for (const PolicyRow& row : rows) {
        SCOPED_TRACE(row.url);
        PlayerClicks(*form.view, page);  // an outside open follows the player's click
        form.notes.clear();
        const std::wstring before = form.view->GetUrl();
        const bool proceeds = page.Announce(row.url);
        EXPECT_EQ(proceeds, !row.cancelled);
        if (row.announced) {
            EXPECT_EQ(form.notes, (std::vector<Note>{{row.code, row.url}}));
            EXPECT_EQ(form.view->GetUrl(), row.url);
        } else {
            EXPECT_TRUE(form.notes.empty());
            EXPECT_EQ(form.view->GetUrl(), before);
        }
    }
}

TEST_F(BrowserViewTest, AViewWithoutHandlersStillRecordsAndDivertsPrograms) {
    headless::HeadlessWebPage& page = CreateView(false);
    // The refusal comes from the view itself, since no handler is there to cancel. The URL is
    // recorded either way.
    EXPECT_FALSE(page.Announce(L"http://localhost/setup.exe"));
    EXPECT_EQ(form.view->GetUrl(), L"http://localhost/setup.exe");
    EXPECT_TRUE(page.Announce(L"http://localhost/next"));
    EXPECT_EQ(form.view->GetUrl(), L"http://localhost/next");
}

TEST_F(BrowserViewTest, HandlersSeeTheAnnouncedNavigationsUrlAndMethod) {
    headless::HeadlessWebPage& page = LoadedView(L"http://localhost/start");
    std::vector<std::wstring> methods;
    // Called once per note, so methods lines up with notes entry by entry.
    form.react = [&](TestForm& f, unsigned, WParam, LParam) {
        methods.push_back(f.view->postMethod);
    };
    page.PageNavigate(L"http://localhost/link?wd_username=7");
    page.FrameNavigate(L"http://localhost/frame.html");
    page.PageNavigate(L"http://localhost/post", L"", L"POST");
    // The page started these loads, so no WN_NAVIGATE_COMPLETE appears. The frame is announced
    // like a page but completes no document for the form.
    EXPECT_EQ(form.notes, (std::vector<Note>{
                              {WN_BEFORE_NAVIGATE, L"http://localhost/link?wd_username=7"},
                              {WN_DOCUMENT_COMPLETE, L"http://localhost/link?wd_username=7"},
                              {WN_BEFORE_NAVIGATE, L"http://localhost/frame.html"},
                              {WN_BEFORE_NAVIGATE, L"http://localhost/post"},
                              {WN_DOCUMENT_COMPLETE, L"http://localhost/post"},
                          }));
    // Two entries for the link, one for the frame, two for the post: the method set at the
    // announcement still stands when the document completes.
    EXPECT_EQ(methods, (std::vector<std::wstring>{L"GET", L"GET", L"GET", L"POST", L"POST"}));
    // The engine gives no body, even for a post.
    EXPECT_EQ(form.view->postData, "");
}

TEST_F(BrowserViewTest, FramesAreAnnouncedBetweenTheCommitAndTheDocumentComplete) {
    headless::HeadlessWebPage& page = CreateView();
    // Refuses one frame by its URL and lets the page and the other frame through, to show that
    // cancelling a frame does not stop the page.
    form.react = [](TestForm& f, unsigned code, WParam, LParam) {
        if (code == WN_BEFORE_NAVIGATE && f.view->GetUrl().find(L"ads") != std::wstring::npos)
            f.view->cancelNavigation = true;
    };
    form.view->Navigate(L"http://localhost/framed", std::string());
    // The title and the frame URLs are played by the scripted engine as part of this one load, the
    // frames in the order given.
    page.LoadPending(L"Framed", {L"http://localhost/frame?f=1", L"http://localhost/ads"});
    EXPECT_EQ(form.Codes(),
              (std::vector<unsigned>{WN_BEFORE_NAVIGATE, WN_NAVIGATE_COMPLETE, WN_BEFORE_NAVIGATE,
                                     WN_BEFORE_NAVIGATE, WN_TITLE_CHANGE, WN_DOCUMENT_COMPLETE}));
    EXPECT_EQ(form.notes[2].url, L"http://localhost/frame?f=1");
    // A refused frame loads nothing; the page loads on.
    EXPECT_EQ(page.Requests(), (std::vector<std::wstring>{L"http://localhost/framed",
                                                          L"http://localhost/frame?f=1"}));
    // The document the form was told about is the page's, though a frame came last.
    EXPECT_EQ(form.view->GetUrl(), L"http://localhost/ads");
    // GetUrl follows the last announced navigation, even a refused frame's, so a handler cannot
    // take it for the page's address at this point.
    EXPECT_EQ(form.notes.back(), (Note{WN_DOCUMENT_COMPLETE, L"http://localhost/ads"}));
}

TEST_F(BrowserViewTest, AHandlerCancelsTheNavigationItIsTold) {
    headless::HeadlessWebPage& page = LoadedView(L"http://localhost/start");
    // A handler answers through the view's cancelNavigation field, which the view reads once the
    // handlers have returned; the notification itself has no result.
    form.react = [](TestForm& f, unsigned code, WParam, LParam) {
        if (code == WN_BEFORE_NAVIGATE &&
            f.view->GetUrl().find(L"wd_entergame=1") != std::wstring::npos)
            f.view->cancelNavigation = true;
    };
    EXPECT_FALSE(page.PageNavigate(L"http://localhost/go?wd_entergame=1&wd_server=3"));
    EXPECT_EQ(page.DocumentUrl(), L"http://localhost/start");  // the page stays
    EXPECT_EQ(form.Codes(), std::vector<unsigned>{WN_BEFORE_NAVIGATE});

    // The flag is the announced navigation's only: the next one starts uncancelled.
    EXPECT_TRUE(form.view->cancelNavigation);
    EXPECT_TRUE(page.PageNavigate(L"http://localhost/other"));
    // The flag stays set after the refusal and is cleared when the next navigation is announced,
    // so a handler has to set it each time.
    EXPECT_FALSE(form.view->cancelNavigation);
}

TEST_F(BrowserViewTest, AViewStartedLoadRaisesBeforeNavigateCompleteThenDocumentComplete) {
    headless::HeadlessWebPage& page = CreateView();
    EXPECT_TRUE(form.view->Navigate(L"http://localhost/start", std::string()));
    // Navigate arms this flag and the commit clears it. While it is set, the next commit raises
    // WN_NAVIGATE_COMPLETE, which is how the view tells its own loads from the page's.
    EXPECT_TRUE(form.view->awaitingCommit);
    EXPECT_TRUE(page.silent);
    EXPECT_TRUE(page.LoadPending(L"Start"));
    EXPECT_EQ(form.notes, (std::vector<Note>{{WN_BEFORE_NAVIGATE, L"http://localhost/start"},
                                             {WN_NAVIGATE_COMPLETE, L"http://localhost/start"},
                                             {WN_TITLE_CHANGE, L""},
                                             {WN_DOCUMENT_COMPLETE, L"http://localhost/start"}}));
    EXPECT_EQ(form.titles, std::vector<std::wstring>{L"Start"});
    EXPECT_FALSE(form.view->awaitingCommit);
    // The commit records which browser is the top-level one; documents are later matched against
    // it.
    EXPECT_EQ(form.view->topLevelBrowser, page.TopBrowser());

    // The page's own navigations complete documents but never raise WN_NAVIGATE_COMPLETE.
    form.notes.clear();
    page.PageNavigate(L"http://localhost/next");
    EXPECT_EQ(form.Codes(), (std::vector<unsigned>{WN_BEFORE_NAVIGATE, WN_DOCUMENT_COMPLETE}));

    // A second Navigate re-arms it.
    form.notes.clear();
    form.view->Navigate(L"http://localhost/again", std::string());
    page.LoadPending();
    EXPECT_EQ(form.Codes(), (std::vector<unsigned>{WN_BEFORE_NAVIGATE, WN_NAVIGATE_COMPLETE,
                                                   WN_DOCUMENT_COMPLETE}));
}

TEST_F(BrowserViewTest, NavigatingToTheBlankPageRecordsNoTopLevelBrowser) {
    headless::HeadlessWebPage& page = LoadedView(L"http://localhost/start");
    // The earlier load had recorded a top-level browser, so the 0 expected below shows that this
    // navigation clears it and does not merely leave it unset.
    form.view->Navigate(L"about:blank", std::string());
    page.LoadPending();
    // No WN_NAVIGATE_COMPLETE for the blank page and no top-level browser, so its
    // document completes nothing for the form.
    EXPECT_TRUE(form.notes.empty());
    EXPECT_EQ(form.view->topLevelBrowser, 0u);
    // Even a further document complete from the top browser finds no match against 0 and stays
    // unreported.
    page.Finish();
    EXPECT_TRUE(form.notes.empty());
    // A later Navigate to another URL completes as usual.
    form.view->Navigate(L"http://localhost/later", std::string());
    page.LoadPending();
    EXPECT_EQ(form.Codes(), (std::vector<unsigned>{WN_BEFORE_NAVIGATE, WN_NAVIGATE_COMPLETE,
                                                   WN_DOCUMENT_COMPLETE}));
}

// Which committed address is the blank page: exactly "about:blank", case and all. It
// leaves the view's own navigation waiting for its commit; any other address completes it.
TEST_F(BrowserViewTest, OnlyTheExactBlankAddressLeavesTheViewsNavigationWaiting) {
    const struct {
        const wchar_t* committed;
        bool blank;
    } rows[] = {
        {L"about:blank", true},        {L"about:blank#top", false}, {L"about:blank?x=1", false},
        {L"about:blank/", false},      {L"about:blan", false},      {L"About:blank", false},
        {L"about:BLANK", false},       {L"about:srcdoc", false},    {L"about:", false},
        {L" about:blank", false},      {L"about:blank ", false},    {L"", false},
        {L"http://localhost/", false},
    };
    headless::HeadlessWebPage& page = CreateView();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.committed);
        form.notes.clear();
        form.view->topLevelBrowser = 0;
        form.view->Navigate(L"http://localhost/next", std::string());
        page.Commit(row.committed);
        EXPECT_EQ(form.view->awaitingCommit, row.blank);
        const std::vector<unsigned> codes = form.Codes();
        const bool completed =
            std::count(codes.begin(), codes.end(), unsigned{WN_NAVIGATE_COMPLETE}) == 1;
        EXPECT_EQ(completed, !row.blank);
        EXPECT_EQ(form.view->topLevelBrowser, row.blank ? 0u : page.TopBrowser());
    }
}

TEST_F(BrowserViewTest,
       OnlyTheTopLevelBrowsersDocumentCompletesButEveryDocumentLosesItsScrollBars) {
    headless::HeadlessWebPage& page = LoadedView(L"http://localhost/start");
    // The opening load has already added entries here, so they are dropped to leave only those of
    // the two calls below.
    page.scrollBarsHidden.clear();
    // A frame's document is not reported to the form, yet its scroll bars are hidden just like the
    // page's.
    page.Finish(page.FrameBrowser(1));
    page.Finish();
    EXPECT_EQ(form.Codes(), std::vector<unsigned>{WN_DOCUMENT_COMPLETE});
    EXPECT_EQ(page.scrollBarsHidden,
              (std::vector<platform::BrowserId>{page.FrameBrowser(1), page.TopBrowser()}));

    form.view->hideScrollBars = false;
    page.Finish();
    // Still the two entries from before: with hideScrollBars off, a finished document is left as
    // it is.
    EXPECT_EQ(page.scrollBarsHidden.size(), 2u);
}

TEST_F(BrowserViewTest, NavigationErrorsOtherThanAbortsAreReportedAndTheirErrorPageSuppressed) {
    headless::HeadlessWebPage& page = CreateView();
    form.view->Navigate(L"http://localhost:1/refused", std::string());
    // The code is larger than a signed 32-bit value can hold, so the cast turns it into the
    // negative number with the same bits.
    page.FailPending(static_cast<std::int32_t>(0x800C0002u));
    // A failed load ends with the error: neither WN_NAVIGATE_COMPLETE nor WN_DOCUMENT_COMPLETE
    // follows.
    EXPECT_EQ(form.notes, (std::vector<Note>{{WN_BEFORE_NAVIGATE, L"http://localhost:1/refused"},
                                             {WN_NAVIGATE_ERROR, L"http://localhost:1/refused"}}));
    // True tells the engine that the host deals with the error, so its own error page is not
    // shown. The abort below gets false.
    EXPECT_TRUE(page.Error(L"http://localhost/x", 404));

    // An abort changes nothing: no notification, the engine keeps its own way.
    form.notes.clear();
    EXPECT_FALSE(page.Error(L"http://localhost/x", platform::kNavigateAborted));
    EXPECT_TRUE(form.notes.empty());
}

// Row by row: a new-window request, with and without blockNewWindows.
struct NewWindowRow {
    bool block;
    const wchar_t* url;
    bool cancelled;  // the host's answer to the engine
    bool diverted;   // WN_EXTERNAL_NAVIGATE with the URL follows
};

TEST_F(BrowserViewTest, NewWindowPolicyTable) {
    const NewWindowRow rows[] = {
        {true, L"http://localhost:48103/qqconn/oauth/redirect_to_login.php?a=1", true, true},
        {true, L"http://127.0.0.1:48101/pop", true, false},
        {true, L"http://x/?next=127.0.0.1", true, false},
        {false, L"http://localhost:48101/pop", false, true},
        {false, L"http://127.0.0.1:48101/pop", true, false},
    };
    for (const NewWindowRow& row : rows) {
        SCOPED_TRACE(row.url);
        TestForm other;
        other.hwnd = form.hwnd;
        ASSERT_TRUE(other.view->Create(form.hwnd, platform::Rect{0, 0, 100, 100}, L"about:blank"));
        other.view->m_notify.AddHandler(&other, &TestForm::OnWebNotify);
        other.view->blockNewWindows = row.block;
        headless::HeadlessWebPage& page = platform.web.LastPage();
        other.view->Navigate(L"http://localhost/start", std::string());
        page.LoadPending();
        other.notes.clear();

        PlayerClicks(*other.view, page);
        EXPECT_EQ(page.OpenWindow(row.url), row.cancelled);
        EXPECT_EQ(page.PendingCount(), row.diverted ? 1u : 0u);
        EXPECT_FALSE(page.LoadPending());  // the in-place load is cancelled, if there is one
        if (row.diverted)
            EXPECT_EQ(other.notes, (std::vector<Note>{{WN_EXTERNAL_NAVIGATE, row.url}}));
        else
            EXPECT_TRUE(other.notes.empty());
        EXPECT_EQ(page.DocumentUrl(), L"http://localhost/start");  // the page stays
        EXPECT_TRUE(other.view->pendingNewWindows.empty());
    }
}

// A pop-up to a silent URL (or none) has nothing to open outside. It must not leave the
// new-window flag behind: the page's next navigation, the enter-game link with the
// player's id, would go to the outside browser instead of the game window.
TEST_F(BrowserViewTest, APopUpWithNothingToOpenLeavesTheNextNavigationAlone) {
    const wchar_t* const popups[] = {L"about:blank", L"about:blank#x", L"javascript:void(0)",
                                     L"javascript:window.close()", L""};
    headless::HeadlessWebPage& page = LoadedView(L"http://localhost:48101/start");
    for (const wchar_t* popup : popups) {
        SCOPED_TRACE(popup);
        form.notes.clear();
        EXPECT_TRUE(page.OpenWindow(popup));  // no window
        EXPECT_TRUE(form.view->pendingNewWindows.empty());
        EXPECT_EQ(page.PendingCount(), 0u);
        EXPECT_EQ(page.DocumentUrl(), L"http://localhost:48101/start");  // the page stays
        const std::wstring enter =
            L"http://localhost:48101/vlmr/wd/go?wd_entergame=1&wd_username=7";
        page.Announce(enter);
        EXPECT_EQ(form.notes, (std::vector<Note>{{WN_BEFORE_NAVIGATE, enter}}));
    }
}

TEST_F(BrowserViewTest, ADivertedPopUpWhoseNavigationCannotStartTakesItsFlagBack) {
    headless::HeadlessWebPage& page = LoadedView(L"http://localhost:48101/start");
    page.refuseNavigate = true;
    page.OpenWindow(L"http://localhost:48101/pop");
    EXPECT_TRUE(form.view->pendingNewWindows.empty());
    page.refuseNavigate = false;
    form.notes.clear();
    page.Announce(L"http://localhost:48101/next");
    EXPECT_EQ(form.notes,
              (std::vector<Note>{{WN_BEFORE_NAVIGATE, L"http://localhost:48101/next"}}));
}

TEST_F(BrowserViewTest, OnlyThePlayersClickOrKeyInTheViewLetsAPageSendOnePageOutside) {
    headless::HeadlessWebPage& page = LoadedView(L"http://localhost:48101/start");
    auto outside = [&] {
        return std::count_if(form.notes.begin(), form.notes.end(),
                             [](const Note& n) { return n.code == WN_EXTERNAL_NAVIGATE; });
    };
    // A script's program links and pop-ups without a gesture: none goes out, however long
    // apart, and each is cancelled all the same.
    for (int i = 0; i < 5; ++i) {
        now += std::chrono::seconds(2);
        EXPECT_FALSE(page.Announce(L"http://localhost:48101/setup.exe?n=" + std::to_wstring(i)));
        page.OpenWindow(L"http://localhost:48101/pop?n=" + std::to_wstring(i));
        EXPECT_FALSE(page.LoadPending());  // announced and diverted, then dropped
    }
    EXPECT_EQ(outside(), 0);
    EXPECT_TRUE(form.view->pendingNewWindows.empty()) << "a dropped pop-up left its entry";

    // A click or key in the view lets one through within the second; input elsewhere, or
    // input that is no gesture, does not.
    const struct {
        platform::Hwnd target;
        std::uint32_t message;
        bool gesture;
    } inputs[] = {
        {page.Handle(), platform::wm::LButtonDown, true},
        {page.Handle(), platform::wm::KeyDown, true},
        {page.Handle(), platform::wm::RButtonDown, true},
        {page.Handle(), platform::wm::MouseMove, false},
        {page.Handle(), platform::wm::KeyUp, false},
        {form.hwnd, platform::wm::LButtonDown, false},
    };
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.message);
        now += std::chrono::seconds(5);
        const auto before = outside();
        form.view->NoteUserInput(platform::Message{input.target, input.message, 0, 0});
        now += std::chrono::milliseconds(1000);
        page.Announce(L"http://localhost:48101/setup.exe?clicked");
        EXPECT_EQ(outside(), before + (input.gesture ? 1 : 0));
        // The gesture is spent by one open.
        page.Announce(L"http://localhost:48101/setup.exe?again");
        EXPECT_EQ(outside(), before + (input.gesture ? 1 : 0));
    }

    // A gesture older than a second no longer counts.
    form.view->NoteUserInput(platform::Message{page.Handle(), platform::wm::LButtonDown, 0, 0});
    now += std::chrono::milliseconds(1001);
    const auto before = outside();
    page.Announce(L"http://localhost:48101/setup.exe?stale");
    EXPECT_EQ(outside(), before);
    // Messages a form hands the view count as well.
    platform::Message key{page.Handle(), platform::wm::KeyDown, 0x0D, 0};
    form.view->PreTranslateMessage(&key);
    page.Announce(L"http://localhost:48101/setup.exe?keyed");
    EXPECT_EQ(outside(), before + 1);
    EXPECT_EQ(form.notes.back().url, L"http://localhost:48101/setup.exe?keyed");
}

// A capturing click handler that opens a window and lets the click go on: the engine may
// announce the page's own navigation (the enter-game link, a script's location change)
// before the new window's. Each is told for what it is.
TEST_F(BrowserViewTest, ANewWindowIsDivertedByItsOwnNavigationOnly) {
    const std::wstring enter =
        L"http://localhost:48101/vlmr/wd/game.html?wd_username=7&wd_server=1&wd_entergame=1";
    const std::wstring popup = L"http://localhost:48101/anything";
    headless::HeadlessWebPage& page = LoadedView(L"http://localhost:48101/start");
    PlayerClicks(*form.view, page);
    page.OpenWindow(popup);
    EXPECT_TRUE(page.Announce(enter));  // the page's navigation goes on as its own
    EXPECT_FALSE(page.LoadPending());   // the new window's is diverted
    EXPECT_EQ(form.notes,
              (std::vector<Note>{{WN_BEFORE_NAVIGATE, enter}, {WN_EXTERNAL_NAVIGATE, popup}}));
    EXPECT_TRUE(form.view->pendingNewWindows.empty());

    // Two windows in one click, their navigations told in either order: each diverted once.
    form.notes.clear();
    page.OpenWindow(L"http://localhost:48101/a");
    page.OpenWindow(L"http://localhost:48101/b");
    PlayerClicks(*form.view, page);
    EXPECT_FALSE(page.Announce(L"http://localhost:48101/b"));
    PlayerClicks(*form.view, page);
    EXPECT_FALSE(page.Announce(L"http://localhost:48101/a"));
    EXPECT_TRUE(page.Announce(L"http://localhost:48101/a"));  // now the page's own
    EXPECT_EQ(form.Codes(), (std::vector<unsigned>{WN_EXTERNAL_NAVIGATE, WN_EXTERNAL_NAVIGATE,
                                                   WN_BEFORE_NAVIGATE}));
}

// The engine's process of a page ends: the view tells its form, and a pending new window
// is forgotten (nothing of that page is left to navigate).
TEST_F(BrowserViewTest, TheEndOfThePagesProcessIsTold) {
    headless::HeadlessWebPage& page = LoadedView(L"http://localhost:48101/start");
    page.OpenWindow(L"http://localhost:48101/pop");
    page.EndProcess();
    EXPECT_EQ(form.notes,
              (std::vector<Note>{{WN_WEB_PROCESS_ENDED, L"http://localhost:48101/pop"}}));
    EXPECT_TRUE(form.view->pendingNewWindows.empty());
}

TEST_F(BrowserViewTest, ADivertedNewWindowReArmsNavigateComplete) {
    headless::HeadlessWebPage& page = LoadedView(L"http://localhost/start");
    page.OpenWindow(L"http://localhost/popup");
    page.LoadPending();
    // The diverted load was cancelled, but starting it had already armed the flag and cleared the
    // top-level browser, just as a Navigate call does.
    EXPECT_TRUE(form.view->awaitingCommit);
    EXPECT_EQ(form.view->topLevelBrowser, 0u);

    // Until the next commit no document completes for the form ...
    form.notes.clear();
    // The page is still shown, but its browser no longer matches the cleared id, so its document
    // is not reported.
    page.Finish();
    EXPECT_TRUE(form.notes.empty());
    // ... and that commit, though the page started it, raises WN_NAVIGATE_COMPLETE.
    page.PageNavigate(L"http://localhost/by-the-page");
    EXPECT_EQ(form.Codes(), (std::vector<unsigned>{WN_BEFORE_NAVIGATE, WN_NAVIGATE_COMPLETE,
                                                   WN_DOCUMENT_COMPLETE}));
}

TEST_F(BrowserViewTest, TitleChangeCarriesTheTextForTheCallOnly) {
    headless::HeadlessWebPage& page = LoadedView(L"http://localhost/start");
    page.ChangeTitle(L"Velmora 第一区");
    // An empty title is a change like any other and must reach the handler.
    page.ChangeTitle(L"");
    EXPECT_EQ(form.titles, (std::vector<std::wstring>{L"Velmora 第一区", L""}));
}

TEST_F(BrowserViewTest, HostAnswersChangeAtTheFirstCommit) {
    headless::HeadlessWebPage& page = CreateView();
    EXPECT_FALSE(page.ContextMenuShown());
    EXPECT_EQ(page.HostInfoFlags(), 0u);

    page.LoadPending();  // the blank page commits: each document now gets its own answers
    EXPECT_TRUE(page.ContextMenuShown());
    // Before the first commit the view adds no flags; from then on ScrollNo is added while
    // hideScrollBars is set. The field is read at each request, so clearing it works without
    // another load.
    EXPECT_EQ(page.HostInfoFlags(), 0x200006u | platform::dochost::ScrollNo);
    form.view->hideScrollBars = false;
    EXPECT_EQ(page.HostInfoFlags(), 0x200006u);
}

TEST_F(BrowserViewTest, TheExternalObjectIsEmptyUnlessAHandlerFillsIt) {
    headless::HeadlessWebPage& page = CreateView();
    EXPECT_EQ(page.External(), nullptr);
    // Each request asks the handlers anew through WN_GET_EXTERNAL; with nobody filling the slot,
    // the engine gets null.
    EXPECT_EQ(form.Codes(), std::vector<unsigned>{WN_GET_EXTERNAL});

    int object = 0;
    form.react = [&](TestForm&, unsigned code, WParam wparam, LParam) {
        if (code == WN_GET_EXTERNAL) {
            // For this code wparam is the address of a pointer that the handler may fill, and its
            // value after the handlers have run is the answer.
            void** slot = reinterpret_cast<void**>(wparam);
            EXPECT_EQ(*slot, nullptr);  // cleared before the handlers run
            *slot = &object;
        }
    };
    EXPECT_EQ(page.External(), &object);
}

TEST_F(BrowserViewTest, PreTranslateMessageForwardsOnlyInputAimedAtTheView) {
    headless::HeadlessWebPage& page = CreateView();
    const Hwnd viewHwnd = form.view->GetHwnd();
    struct Row {
        std::uint32_t message;
        Hwnd target;
        bool forwarded;
    };
    // The rows test both edges of the two forwarded ranges, keyboard 0x0100 to 0x0109 and mouse
    // 0x0200 to 0x020E, with the first value outside on each side. A message in range but aimed at
    // the form or at no window is not forwarded.
    const Row rows[] = {
        {0x0100, viewHwnd, true},  {0x0109, viewHwnd, true},  {0x00FF, viewHwnd, false},
        {0x010A, viewHwnd, false}, {0x0200, viewHwnd, true},  {0x020E, viewHwnd, true},
        {0x020F, viewHwnd, false}, {0x01FF, viewHwnd, false}, {0x0201, form.hwnd, false},
        {0x0101, nullptr, false},  {0x000F, viewHwnd, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        page.forwarded.clear();
        platform::Message msg{row.target, row.message, 0x09, 0};
        // Set to 1 so that a forwarded message can be told from one the view skipped, which gives
        // 0.
        page.forwardAnswer = 1;
        EXPECT_EQ(form.view->PreTranslateMessage(&msg), row.forwarded ? 1 : 0);
        EXPECT_EQ(page.forwarded.size(), row.forwarded ? 1u : 0u);
    }
    platform::Message keyUp{viewHwnd, platform::wm::KeyUp, 0x41, 0};
    // With the engine declining, the message is still forwarded but the result is 0, so the caller
    // goes on handling it.
    page.forwardAnswer = 0;
    EXPECT_EQ(form.view->PreTranslateMessage(&keyUp), 0);  // the engine did not consume it
    EXPECT_EQ(form.view->PreTranslateMessage(nullptr), 0);
}

TEST_F(BrowserViewTest, TheViewsWindowMovesShowsAndTakesTheFocus) {
    headless::HeadlessWebPage& page = CreateView();
    EXPECT_TRUE(form.view->MoveWin(390, 237, 674, 439));
    // MoveWin takes a position and a size, while bounds holds edges: 390 + 674 = 1064 and 237 +
    // 439 = 676.
    EXPECT_EQ(page.bounds, (platform::Rect{390, 237, 1064, 676}));
    EXPECT_EQ(form.view->GetViewRect(), page.bounds);
    // As with ShowWindow on Windows, the result is whether the window was visible before the call:
    // true when hiding it, false when showing it again.
    EXPECT_TRUE(form.view->ShowWin(platform::sw::Hide));
    EXPECT_FALSE(form.view->IsViewVisible());
    EXPECT_FALSE(form.view->ShowWin(platform::sw::Show));
    EXPECT_TRUE(page.visible);
    form.view->FocusDocument();
    EXPECT_EQ(page.focusRequests, 1);
}

TEST_F(BrowserViewTest, RefreshReloadsWithoutAnnouncingIt) {
    headless::HeadlessWebPage& page = LoadedView(L"http://localhost/start");
    form.view->Refresh();
    // The three are the blank page from Create, the load made by LoadedView and the reload.
    ASSERT_EQ(page.navigations.size(), 3u);
    EXPECT_TRUE(page.navigations.back().reload);
    page.LoadPending();
    // A reload does not arm awaitingCommit, so no WN_NAVIGATE_COMPLETE comes; the top-level
    // browser is still known, so the document is reported.
    EXPECT_EQ(form.Codes(), std::vector<unsigned>{WN_DOCUMENT_COMPLETE});
}

TEST_F(BrowserViewTest, ANavigationTheEngineCannotStartReportsFailureAndArmsNothing) {
    headless::HeadlessWebPage& page = CreateView();
    page.refuseNavigate = true;
    EXPECT_FALSE(form.view->Navigate(L"http://localhost/post", "a=1"));
    EXPECT_FALSE(form.view->awaitingCommit);
    EXPECT_EQ(form.view->GetUrl(), L"http://localhost/post");
    // Silent mode and awaitingCommit are set only once the engine has accepted the navigation; the
    // URL is recorded before that.
    EXPECT_FALSE(page.silent);
}

TEST_F(BrowserViewTest, SupersededNavigationsAreAnnouncedAndOnlyTheLastLoads) {
    headless::HeadlessWebPage& page = CreateView();
    form.view->Navigate(L"http://localhost/first", std::string());
    form.view->Navigate(L"http://localhost/second", std::string());
    page.LoadPending();
    // Both loads are announced in order, but the commit and the document belong to the second
    // alone. The armed flag gives one WN_NAVIGATE_COMPLETE, not one per Navigate call.
    EXPECT_EQ(form.notes, (std::vector<Note>{{WN_BEFORE_NAVIGATE, L"http://localhost/first"},
                                             {WN_BEFORE_NAVIGATE, L"http://localhost/second"},
                                             {WN_NAVIGATE_COMPLETE, L"http://localhost/second"},
                                             {WN_DOCUMENT_COMPLETE, L"http://localhost/second"}}));
    // Neither the first URL nor the blank page from Create was requested, since each was
    // superseded before it could load.
    EXPECT_EQ(page.Requests(), std::vector<std::wstring>{L"http://localhost/second"});
}

// A form may close itself from a handler, which destroys its window and, for the forms
// that the application frees at once, its view and the view's source.
class ClosingFormTest : public BrowserViewTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(ClosingFormTest, AHandlerThatFreesItsFormDuringFireLeavesNothingDangling) {
    const unsigned closeOn = GetParam();
    headless::HeadlessWebPage& page = CreateView();
    int laterHandlerCalls = 0;
    struct Later {
        int* calls;
        void OnWebNotify(unsigned, WParam, LParam) { ++*calls; }
    } later{&laterHandlerCalls};
    form.view->m_notify.AddHandler(&later, &Later::OnWebNotify);
    form.react = [closeOn](TestForm& f, unsigned code, WParam, LParam) {
        if (code != closeOn)
            return;
        platform::Current().Windows().DestroyWin(f.hwnd);
        f.view.reset();
    };

    form.view->Navigate(L"http://localhost/start", std::string());
    page.LoadPending(L"Title");
    if (form.view)
        PlayerClicks(*form.view, page);
    page.OpenWindow(L"http://localhost/popup");
    page.LoadPending();
    if (form.view)
        PlayerClicks(*form.view, page);
    page.PageNavigate(L"http://localhost/setup.exe");
    page.PageNavigateFails(L"http://localhost/fails", 404);
    page.PageNavigate(L"http://localhost/x?wd_returnlogin=1");

    EXPECT_EQ(form.view, nullptr);
    EXPECT_TRUE(page.Closed());
    EXPECT_EQ(form.notes.back().code, closeOn);
    // The later subscriber heard everything before the close, and nothing of it.
    EXPECT_EQ(laterHandlerCalls, static_cast<int>(form.notes.size()) - 1);
}

// A code added here must also be raised by the steps of the test, or the form is never closed and
// the check for a null view fails.
INSTANTIATE_TEST_SUITE_P(EveryCode, ClosingFormTest,
                         ::testing::Values(WN_BEFORE_NAVIGATE, WN_NAVIGATE_COMPLETE,
                                           WN_TITLE_CHANGE, WN_DOCUMENT_COMPLETE,
                                           WN_EXTERNAL_NAVIGATE, WN_NAVIGATE_ERROR));

// A form may put its view aside (Destroy) from a handler and make a new one later: the old
// page raises nothing more, and the new one reaches the same subscribers.
class DestroyingViewTest : public BrowserViewTest,
                           public ::testing::WithParamInterface<unsigned> {};

TEST_P(DestroyingViewTest, ADestroyedViewsPageGoesQuietAndCreateMakesANewOne) {
    const unsigned destroyOn = GetParam();
    headless::HeadlessWebPage& page = CreateView();
    form.react = [destroyOn](TestForm& f, unsigned code, WParam, LParam) {
        if (code == destroyOn)
            f.view->Destroy();
    };
    form.view->Navigate(L"http://localhost/start", std::string());
    page.LoadPending(L"Title");
    if (form.view->GetHwnd() != nullptr)
        PlayerClicks(*form.view, page);
    page.OpenWindow(L"http://localhost/popup");
    page.LoadPending();
    if (form.view->GetHwnd() != nullptr)
        PlayerClicks(*form.view, page);
    page.PageNavigate(L"http://localhost/setup.exe");
    page.PageNavigateFails(L"http://localhost/fails", 404);
    page.PageNavigate(L"http://localhost/x?wd_returnlogin=1");

    EXPECT_TRUE(page.Closed());
    ASSERT_FALSE(form.notes.empty());
    EXPECT_EQ(form.notes.back().code, destroyOn) << "nothing after the Destroy";
    EXPECT_EQ(form.view->GetHwnd(), nullptr);
    EXPECT_FALSE(form.view->Navigate(L"http://localhost/none", std::string()));
    EXPECT_FALSE(form.view->awaitingCommit);

    form.react = nullptr;
    form.notes.clear();
    ASSERT_TRUE(form.view->Create(form.hwnd, platform::Rect{10, 20, 410, 320}, L"about:blank"));
    headless::HeadlessWebPage& again = platform.web.LastPage();
    ASSERT_NE(&again, &page);
    EXPECT_TRUE(form.view->Navigate(L"http://localhost/back", std::string()));
    EXPECT_TRUE(again.LoadPending(L"Back"));
    const std::vector<unsigned> heard{WN_BEFORE_NAVIGATE, WN_NAVIGATE_COMPLETE, WN_TITLE_CHANGE,
                                      WN_DOCUMENT_COMPLETE};
    EXPECT_EQ(form.Codes(), heard);
    EXPECT_EQ(form.notes.back().url, L"http://localhost/back");

    // A pop-up the page asked for goes with the page: the next page's own navigation to
    // that address is not sent outside.
    PlayerClicks(*form.view, again);
    again.OpenWindow(L"http://localhost/popup");
    ASSERT_FALSE(form.view->pendingNewWindows.empty());
    form.view->Destroy();
    EXPECT_TRUE(form.view->pendingNewWindows.empty());
}

INSTANTIATE_TEST_SUITE_P(EveryCode, DestroyingViewTest,
                         ::testing::Values(WN_BEFORE_NAVIGATE, WN_NAVIGATE_COMPLETE,
                                           WN_TITLE_CHANGE, WN_DOCUMENT_COMPLETE,
                                           WN_EXTERNAL_NAVIGATE, WN_NAVIGATE_ERROR));

TEST_F(BrowserViewTest, AFormThatOnlyDestroysItsWindowHearsNothingMore) {
    headless::HeadlessWebPage& page = LoadedView(L"http://localhost/start");
    form.react = [](TestForm& f, unsigned code, WParam, LParam) {
        if (code == WN_BEFORE_NAVIGATE)
            platform::Current().Windows().DestroyWin(f.hwnd);
    };
    // The handler never sets cancelNavigation; losing its window is enough to make the view refuse
    // the navigation.
    EXPECT_FALSE(page.PageNavigate(L"http://localhost/x?wd_returnlogin=1"));
    EXPECT_EQ(form.Codes(), std::vector<unsigned>{WN_BEFORE_NAVIGATE});
    // A page whose window is gone starts nothing more, so this link adds no note and does not
    // change the recorded URL.
    EXPECT_FALSE(page.PageNavigate(L"http://localhost/after"));
    EXPECT_EQ(form.notes.size(), 1u);
    // The view object lives on inside its form and answers harmlessly.
    EXPECT_EQ(form.view->GetUrl(), L"http://localhost/x?wd_returnlogin=1");
}

}  // namespace
