// What a screen reader reads of the application's forms: the picture-only buttons by their
// names from the string table, the titles as titles, a press that is the form's own click
// (the exit question, the link in the user's browser), and Tab from the last control into
// the page.
#include <algorithm>
#include <string>
#include <vector>

#include "forms/control_names.h"
#include "forms_fixture.h"
#include "platform/win_constants.h"

namespace {
using namespace platform;

// Fills the string table in the constructor, before a test calls Start, so the names are there
// when the forms are built and read. The tests then use a form the way a screen reader does: they
// list its items, find one by name, and press or focus it by index.
class ControlNamesTest : public FormsTest {
  protected:
    ControlNamesTest() {
        const std::vector<std::pair<int, std::wstring>> names{
            {forms::name_id::Close, L"关闭"},
            {forms::name_id::Minimise, L"最小化"},
            {forms::name_id::HomePage, L"官网首页"},
            {forms::name_id::TopUp, L"充值中心"},
            {forms::name_id::CustomerService, L"客服中心"},
            {forms::name_id::Forum, L"游戏论坛"},
            {forms::name_id::Maximise, L"最大化"},
            {forms::name_id::Restore, L"还原"},
            {forms::name_id::ToTray, L"最小化到托盘"},
            {forms::name_id::Settings, L"设置"},
            {forms::name_id::ScanToPay, L"扫码充值"},
        };
        for (const auto& [id, name] : names)
            platform.resources.strings[id] = name;
    }
    AccessibleContent& ContentOf(CZRForm& form) { return *Window(form).accessible; }
    // Holds only the role and the name, so comparing lists ignores the other properties of an
    // item, such as its checked state.
    struct Seen {
        AccessibleRole role;
        std::wstring name;
        friend bool operator==(const Seen&, const Seen&) = default;
    };
    std::vector<Seen> Items(CZRForm& form) {
        std::vector<Seen> seen;
        for (std::size_t i = 0; i < ContentOf(form).ItemCount(); ++i) {
            const AccessibleItem item = ContentOf(form).Item(i);
            seen.push_back({item.role, item.name});
        }
        return seen;
    }
    // Gives the item count when no item has the name, so callers check the index against ItemCount
    // before they use it. Look an item up again after a press, because its name may have changed.
    std::size_t IndexOf(CZRForm& form, const std::wstring& name) {
        for (std::size_t i = 0; i < ContentOf(form).ItemCount(); ++i) {
            if (ContentOf(form).Item(i).name == name)
                return i;
        }
        return ContentOf(form).ItemCount();
    }
};

constexpr AccessibleRole kButton = AccessibleRole::PushButton;
constexpr AccessibleRole kTitle = AccessibleRole::Title;

TEST_F(ControlNamesTest, TheLoginScreenShowsItsButtonsByName) {
    Start();
    // Comparing whole lists pins the order of the items as well, and fails if an unnamed or extra
    // item appears.
    EXPECT_EQ(Items(Login()), (std::vector<Seen>{{kButton, L"最小化"},
                                                 {kButton, L"关闭"},
                                                 {kButton, L"官网首页"},
                                                 {kButton, L"充值中心"},
                                                 {kButton, L"客服中心"},
                                                 {kButton, L"游戏论坛"}}));
}

TEST_F(ControlNamesTest, PressingTheLoginsCloseButtonAsksTheExitQuestionAsAClickDoes) {
    Start();
    // The answer is queued before the press because the press itself runs the question. Answering
    // No must leave the window alive.
    platform.ui.messageBoxAnswers = {mb::IdNo};
    ASSERT_TRUE(ContentOf(Login()).Press(IndexOf(Login(), L"关闭")));
    ASSERT_EQ(platform.ui.messageBoxes.size(), 1u);
    EXPECT_EQ(platform.ui.messageBoxes[0].text, L"此操作将退出游戏，是否继续？");
    EXPECT_TRUE(Window(Login()).alive);

    ASSERT_TRUE(ContentOf(Login()).Press(IndexOf(Login(), L"游戏论坛")));
    ASSERT_EQ(OpenedUrls().size(), 1u);
    EXPECT_NE(OpenedUrls()[0].find(L"/action/redirect_bbs.php"), std::wstring::npos);
}

TEST_F(ControlNamesTest, TheRetryLineIsAButtonWhileItOffersARetry) {
    Start();
    // Brings up the page's network error line, whose text and role both depend on whether a retry
    // is on offer.
    Login().ShowPage(true);
    const std::size_t line = IndexOf(Login(), L"检测到您的网络异常，点击这里重试！");
    ASSERT_LT(line, ContentOf(Login()).ItemCount());
    EXPECT_EQ(ContentOf(Login()).Item(line).role, kButton);
    ASSERT_TRUE(ContentOf(Login()).Press(line));
    EXPECT_TRUE(Login().IsRetrying());
    // The press starts the retry and replaces the line's text, so it is looked up under its new
    // name. While the check runs there is nothing to press, and the line reads as a label.
    const std::size_t checking = IndexOf(Login(), L"正在检测您的网络环境，请稍后...");
    ASSERT_LT(checking, ContentOf(Login()).ItemCount());
    EXPECT_EQ(ContentOf(Login()).Item(checking).role, AccessibleRole::Label);
}

TEST_F(ControlNamesTest, TabPastTheLoginsLastButtonReachesThePage) {
    Start();
    // The count is taken before the Tab, so focus requests made during the start do not matter.
    const int before = LoginPage().focusRequests;
    ASSERT_TRUE(ContentOf(Login()).Focus(IndexOf(Login(), L"游戏论坛")));
    // The key goes to the form's window with the focus on the last button, so there is no further
    // control and the focus has to move on to the page.
    platform.windows.SendToWindow(Login().GetHwnd(), wm::KeyDown, vk::Tab, 0);
    EXPECT_EQ(LoginPage().focusRequests, before + 1);
    // The form must let go of its own focus too, or two places would seem to hold it.
    EXPECT_EQ(Login().m_access.Focused(), nullptr);
}

TEST_F(ControlNamesTest, TheGameWindowsTitleBarReadsAsATitleWithItsButtons) {
    Start();
    CFormGame& game = EnterGame();
    const std::vector<Seen> items = Items(game);
    const std::vector<std::wstring> buttons{L"最小化",   L"关闭",     L"最小化到托盘", L"设置",
                                            L"游戏论坛", L"官网首页", L"扫码充值",     L"客服中心"};
    // Only the presence of each button is checked here, not its place or what else the window
    // lists.
    for (const std::wstring& name : buttons) {
        EXPECT_NE(std::find(items.begin(), items.end(), Seen{kButton, name}), items.end())
            << std::string(name.begin(), name.end());
    }
    EXPECT_NE(std::find(items.begin(), items.end(), Seen{kTitle, L"Velmora"}), items.end());
    // Maximised, the button shows (and is named by) what a click does: restore.
    const std::size_t size = ContentOf(game).ItemCount();
    // Without this flag the loop would pass unnoticed if no item had the name.
    bool restore = false;
    for (std::size_t i = 0; i < size; ++i) {
        const AccessibleItem item = ContentOf(game).Item(i);
        if (item.name == L"还原") {
            restore = true;
            EXPECT_TRUE(item.checkable);
            EXPECT_FALSE(item.checked);
        }
    }
    EXPECT_TRUE(restore);
    // The press restores the window and the same button takes its other name. Its checked state
    // turns round with it: unchecked as "还原", checked as "最大化".
    ASSERT_TRUE(ContentOf(game).Press(IndexOf(game, L"还原")));
    EXPECT_FALSE(game.IsMaximised());
    const std::size_t maximise = IndexOf(game, L"最大化");
    ASSERT_LT(maximise, ContentOf(game).ItemCount());
    EXPECT_TRUE(ContentOf(game).Item(maximise).checked);
}

TEST_F(ControlNamesTest, ThePopUpsShowTheirTitleAndCloseButton) {
    Start();
    CFormQQLogin& qq = OpenQQLogin();
    // The order belongs to each form: the close button comes before the title here, and after it
    // in the scan window below.
    EXPECT_EQ(Items(qq), (std::vector<Seen>{{kButton, L"关闭"}, {kTitle, L"账号安全登录"}}));
    // Entered for its effect, so that the scan window opens with the game running; the reference
    // itself is not needed.
    CFormGame& game = EnterGame();
    CFormScan& scan = OpenScan(Point{600, 30});
    EXPECT_EQ(Items(scan), (std::vector<Seen>{{kTitle, L"扫码充值"}, {kButton, L"关闭"}}));
    (void)game;
}

}  // namespace
