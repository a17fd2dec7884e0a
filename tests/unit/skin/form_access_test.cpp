// A form's controls as a screen reader sees them, and the keyboard's way to them: what is
// shown and how, a press that is the form's own click, Tab, Enter and Space.
#include <algorithm>
#include <string>
#include <vector>

#include "skin/zr_button.h"
#include "skin/zr_image.h"
#include "skin/zr_label.h"
#include "skin_test_support.h"

namespace {
using namespace platform;
using skin_test::SkinTest;

// A form that acts on clicks as the application's forms do: the control under the cursor,
// its own button-up first, then the comparison with the members.
class LinkForm : public CZRForm {
  public:
    bool OnLButtonDown(WParam flags, const Point& p) override {
        CZRBaseControl* c = FindControlAt(p);
        if (c != nullptr)
            c->OnLButtonDown(flags, p);
        return true;
    }
    bool OnLButtonUp(WParam flags, const Point& p) override {
        CZRBaseControl* c = FindControlAt(p);
        if (c == nullptr)
            return true;
        c->OnLButtonUp(flags, p);
        if (c == &close)
            clicks.push_back("close");
        else if (c == &link)
            clicks.push_back("link");
        else if (c == &toggle)
            clicks.push_back("toggle");
        return true;
    }
    LResult WindowProc(Hwnd w, std::uint32_t m, WParam wp, LParam lp) override {
        if (m == wm::LButtonDown)
            buttonStates.push_back(close.m_state);
        return CZRForm::WindowProc(w, m, wp, lp);
    }

    CZRImage background;
    CZRButton close;   // a picture-only button, named by the form
    CZRButton toggle;  // with a checked look of its own
    CZRLabel title;
    CZRLabel link;   // a line with the hand cursor acts on a click
    CZRLabel empty;  // no text: nothing to read
    std::vector<std::string> clicks;
    std::vector<int> buttonStates;
};

class FormAccessTest : public SkinTest {
  protected:
    void SetUp() override {
        CreateForm(form, Rect{0, 0, 300, 200});
        form.background.SetRect(Rect{0, 0, 300, 200});
        form.AddControl(&form.background);
        form.close.SetRect(Rect{260, 5, 290, 35});
        form.close.m_accessibleName = L"关闭";
        form.AddControl(&form.close);
        form.toggle.SetRect(Rect{220, 5, 250, 35});
        form.toggle.m_checkedNormalImage = skin_test::SolidImage(30, 30, 0xFF00FF00);
        form.toggle.m_accessibleName = L"还原";
        form.toggle.m_accessibleCheckedName = L"最大化";
        form.AddControl(&form.toggle);
        form.title.SetText(L"Velmora", false);
        form.title.SetRect(Rect{5, 5, 100, 30});
        form.title.m_accessibleRole = AccessibleRole::Title;
        form.AddControl(&form.title);
        form.link.SetText(L"点击这里重试", false);
        form.link.SetRect(Rect{50, 100, 200, 130});
        form.link.m_cursor = CursorShape::Hand;
        form.AddControl(&form.link);
        form.empty.SetRect(Rect{50, 150, 200, 180});
        form.AddControl(&form.empty);
    }
    AccessibleContent& Content() { return *Window(form).accessible; }
    std::vector<std::wstring> Names() {
        std::vector<std::wstring> names;
        for (std::size_t i = 0; i < Content().ItemCount(); ++i)
            names.push_back(Content().Item(i).name);
        return names;
    }
    void Key(WParam key) { Send(form, wm::KeyDown, key); }

    LinkForm form;
};

TEST_F(FormAccessTest, TheWindowShowsItsButtonsAndTextsInListOrderWithRoleNameAndBounds) {
    ASSERT_EQ(Window(form).accessible, &form.m_access);
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"关闭", L"还原", L"Velmora", L"点击这里重试"}));
    struct Expected {
        AccessibleRole role;
        Rect bounds;
        bool pressable;
        bool checkable;
    };
    const std::vector<Expected> expected{
        {AccessibleRole::PushButton, Rect{260, 5, 290, 35}, true, false},
        {AccessibleRole::PushButton, Rect{220, 5, 250, 35}, true, true},
        {AccessibleRole::Title, Rect{5, 5, 100, 30}, false, false},
        {AccessibleRole::PushButton, Rect{50, 100, 200, 130}, true, false},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const AccessibleItem item = Content().Item(i);
        EXPECT_EQ(item.role, expected[i].role) << i;
        EXPECT_EQ(item.bounds, expected[i].bounds) << i;
        EXPECT_EQ(item.pressable, expected[i].pressable) << i;
        EXPECT_EQ(item.focusable, expected[i].pressable) << i;
        EXPECT_EQ(item.checkable, expected[i].checkable) << i;
        EXPECT_TRUE(item.enabled) << i;
        EXPECT_FALSE(item.focused) << i;
    }
}

TEST_F(FormAccessTest, StatesFollowTheControls) {
    form.toggle.m_checked = true;
    EXPECT_TRUE(Content().Item(1).checked);
    EXPECT_EQ(Content().Item(1).name, L"最大化");  // the name of what it shows now

    form.close.SetState(2, false);
    EXPECT_TRUE(Content().Item(0).pressed);

    form.close.SetEnabled(false, false);
    EXPECT_FALSE(Content().Item(0).enabled);
    EXPECT_FALSE(Content().Item(0).pressable);
    EXPECT_FALSE(Content().Press(0));

    form.link.m_cursor = CursorShape::Arrow;  // "checking...": the line does nothing now
    EXPECT_EQ(Content().Item(3).role, AccessibleRole::Label);
    EXPECT_FALSE(Content().Press(3));

    form.title.SetVisible(false, false);
    form.empty.SetText(L"更新", false);
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"关闭", L"最大化", L"点击这里重试", L"更新"}));
}

TEST_F(FormAccessTest, APressIsTheFormsOwnClickOnTheControl) {
    EXPECT_TRUE(Content().Press(0));
    EXPECT_TRUE(Content().Press(3));
    EXPECT_EQ(form.clicks, (std::vector<std::string>{"close", "link"}));
    // The button went down and up as under the mouse: released, drawn with its hover look.
    EXPECT_EQ(form.close.m_state, 3);
    const std::vector<std::uint32_t>& got = Window(form).received;
    EXPECT_NE(std::find(got.begin(), got.end(), wm::LButtonDown), got.end());
    EXPECT_FALSE(Content().Press(2));  // a title does not act
    EXPECT_EQ(form.clicks.size(), 2u);
}

TEST_F(FormAccessTest, APressDoesNothingWhereAClickWouldReachAnotherControl) {
    CZRButton cover;
    cover.SetRect(Rect{240, 0, 300, 40});  // over the close button, later in the list
    form.AddControl(&cover);
    EXPECT_FALSE(Content().Press(0));
    EXPECT_TRUE(form.clicks.empty());
}

TEST_F(FormAccessTest, TabWalksThePressableControlsAndEnterOrSpacePressesTheFocusedOne) {
    int pageFocus = 0;
    form.m_access.m_toPage = [&pageFocus] { ++pageFocus; };
    Key(vk::Tab);
    EXPECT_EQ(form.m_access.Focused(), &form.close);
    EXPECT_TRUE(Content().Item(0).focused);
    EXPECT_EQ(hp.windows.KeyboardFocus(), form.GetHwnd());
    Key(vk::Tab);
    EXPECT_EQ(form.m_access.Focused(), &form.toggle);
    Key(vk::Space);
    Key(vk::Tab);  // the title takes no focus
    EXPECT_EQ(form.m_access.Focused(), &form.link);
    Key(vk::Return);
    EXPECT_EQ(form.clicks, (std::vector<std::string>{"toggle", "link"}));
    EXPECT_EQ(Window(form).accessibleFocusMoves, (std::vector<std::size_t>{0, 1, 3}));

    Key(vk::Tab);  // past the last: the page
    EXPECT_EQ(pageFocus, 1);
    EXPECT_EQ(form.m_access.Focused(), nullptr);
    Key(vk::Return);  // nothing has the focus
    EXPECT_EQ(form.clicks.size(), 2u);

    hp.windows.SetKeyDown(vk::Shift, true);
    Key(vk::Tab);  // from the page backwards: the last control
    EXPECT_EQ(form.m_access.Focused(), &form.link);
    Key(vk::Tab);
    EXPECT_EQ(form.m_access.Focused(), &form.toggle);
    Key(vk::Tab);
    Key(vk::Tab);  // before the first: the page again
    EXPECT_EQ(pageFocus, 2);
}

TEST_F(FormAccessTest, WithoutAPageTheFocusWrapsAndDisabledControlsAreSkipped) {
    form.toggle.SetEnabled(false, false);
    EXPECT_FALSE(Content().Focus(1));
    Key(vk::Tab);
    Key(vk::Tab);
    EXPECT_EQ(form.m_access.Focused(), &form.link);
    Key(vk::Tab);
    EXPECT_EQ(form.m_access.Focused(), &form.close);
}

TEST_F(FormAccessTest, TheFocusedControlCarriesADottedMarkUntilTheWindowLosesTheKeyboard) {
    form.background.m_image = skin_test::SolidImage(30, 20, 0xFF336699);
    form.background.m_alphaImage = true;
    hp.windows.ShowWin(form.GetHwnd(), sw::Show);
    Key(vk::Tab);  // the close button, (260, 5, 290, 35): the mark runs one pixel inside
    const Surface& surface = Window(form).surface;
    ASSERT_GT(surface.Width(), 290);
    EXPECT_EQ(surface.At(261, 6), 0xFF000000u);
    EXPECT_EQ(surface.At(262, 6), 0xFFFFFFFFu);
    EXPECT_EQ(surface.At(288, 33), 0xFFFFFFFFu);  // the far corner, 27 steps along each way
    EXPECT_NE(surface.At(260, 5), 0xFF000000u);   // the rectangle's own edge stays
    const std::uint32_t inside = surface.At(275, 20);
    EXPECT_EQ(inside, 0xFF336699u);

    Send(form, wm::KillFocus);
    EXPECT_EQ(form.m_access.Focused(), nullptr);
    EXPECT_EQ(surface.At(261, 6), inside) << "the mark is gone";
}

TEST_F(FormAccessTest, ClosingTheFormTakesItsContentFromTheWindowSystem) {
    const Hwnd hwnd = form.GetHwnd();
    Send(form, wm::Close);
    EXPECT_EQ(hp.windows.Find(hwnd)->accessible, nullptr);
}

}  // namespace
