// A skinned form's real window for Active Accessibility: AccessibleObjectFromWindow gets
// the client area's IAccessible, whose children are the form's controls with their names,
// roles, states, places and default action; the default action runs the form's own click,
// and once the window is gone the object says so.
#include <gtest/gtest.h>
#include <oleacc.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/win32/gdi_text_renderer.h"
#include "platform/win32/win32_handles.h"
#include "platform/win32/win32_window_system.h"
#include "platform/win_constants.h"
#include "skin/zr_button.h"
#include "skin/zr_form.h"
#include "skin/zr_image.h"
#include "skin/zr_label.h"
#include "support/headless_platform.h"

namespace {
using namespace platform;

// IID_IAccessible is in both mingw-w64's liboleacc and libuuid: the compiler's copy.
const IID kIidAccessible = __uuidof(IAccessible);
constexpr wchar_t kClass[] = L"QuenTessalA11yTest";

// The real window system and GDI text, the headless platform for the rest.
class A11yPlatform final : public Platform {
  public:
    // The body runs after the members are built, so this object ends up as the installed platform
    // and not rest_.
    A11yPlatform() { Install(this); }
    ~A11yPlatform() override { Install(nullptr); }
    WindowSystem& Windows() override { return windows; }
    TextRenderer& Text() override { return text; }
    ShellUi& Ui() override { return rest_.Ui(); }
    WebEngine& Web() override { return rest_.Web(); }
    HttpTransport& Http() override { return rest_.Http(); }
    ProcessFacts& Process() override { return rest_.Process(); }
    Clock& Time() override { return rest_.Time(); }
    GuidSource& Guids() override { return rest_.Guids(); }
    ShellActions& Shell() override { return rest_.Shell(); }
    InstallerTrust& Installers() override { return rest_.Installers(); }
    AutoStart& Startup() override { return rest_.Startup(); }
    MachineFacts& Machine() override { return rest_.Machine(); }
    UrlCache& Cache() override { return rest_.Cache(); }
    FileSystem& Files() override { return rest_.Files(); }
    ProfileStore& Profiles() override { return rest_.Profiles(); }
    Resources& Res() override { return rest_.Res(); }

  private:
    headless::HeadlessPlatform rest_;  // installs itself: constructed first, replaced above

  public:
    // Declared after rest_, so both real parts are built after the headless platform and destroyed
    // before it.
    win32backend::Win32WindowSystem windows;
    win32backend::GdiTextRenderer text;
};

// A form that acts on clicks as the application's forms do.
class TestForm : public CZRForm {
  public:
    bool OnLButtonDown(WParam flags, const Point& p) override {
        if (CZRBaseControl* c = FindControlAt(p))
            c->OnLButtonDown(flags, p);
        return true;
    }
    // The control under the release gets the event first and is then matched by address. Only
    // close and retry leave an entry in clicks, so a release over the title or the background is
    // taken without a trace.
    bool OnLButtonUp(WParam flags, const Point& p) override {
        CZRBaseControl* c = FindControlAt(p);
        if (c == nullptr)
            return true;
        c->OnLButtonUp(flags, p);
        if (c == &close)
            clicks.push_back(L"close");
        else if (c == &retry)
            clicks.push_back(L"retry");
        return true;
    }
    CZRImage background;
    CZRButton close;
    CZRLabel title;
    CZRLabel retry;
    std::vector<std::wstring> clicks;
};
// A window procedure is a plain function with no object, so FormProc reaches the form through this
// pointer. SetUp sets it before the window is created.
TestForm* g_form = nullptr;

// A result of 0 from the form's WindowProc means the message is dealt with; any other goes on to
// the default procedure. So do messages that arrive while the form does not hold this handle, as
// during creation.
LResult FormProc(Hwnd hwnd, std::uint32_t message, WParam wParam, LParam lParam) {
    if (g_form != nullptr && g_form->GetHwnd() == hwnd &&
        g_form->WindowProc(hwnd, message, wParam, lParam) == 0) {
        return 0;
    }
    return Current().Windows().DefaultProc(hwnd, message, wParam, lParam);
}

// Child ids travel as VT_I4: CHILDID_SELF (0) names the client area itself, 1 and up its controls.
// The variant owns no memory, so callers need no VariantClear.
VARIANT Child(LONG id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

// Takes over the string an IAccessible getter allocated: copies it by its stored length, then
// frees it. Null gives an empty string, and SysFreeString accepts null, so a getter that set
// nothing needs no special case.
std::wstring Take(BSTR text) {
    std::wstring out = text != nullptr ? std::wstring(text, SysStringLen(text)) : L"";
    SysFreeString(text);
    return out;
}

// Each test gets its own shown form of 300 by 200 with a background, a button and two labels, and
// the IAccessible of its client area in acc.
class AccessibleFormTest : public testing::Test {
  protected:
    void SetUp() override {
        WindowClassInfo info;
        info.className = kClass;
        info.proc = FormProc;
        ASSERT_TRUE(platform.windows.RegisterAppClass(info));
        g_form = &form;
        form.SetRect(Rect{0, 0, 300, 200});
        ASSERT_TRUE(form.Create(kClass, L"a11y", nullptr));
        form.background.SetRect(Rect{0, 0, 300, 200});
        // The background goes in like any control, yet the tests count three children: close is 1,
        // title 2 and retry 3, in the order they are added here. Changing that order changes the
        // ids the tests use.
        form.AddControl(&form.background);
        form.close.SetRect(Rect{260, 5, 290, 35});
        // The button is given no text, so its name for accessibility is set by hand.
        form.close.m_accessibleName = L"关闭";
        form.AddControl(&form.close);
        form.title.SetText(L"Velmora", false);
        form.title.SetRect(Rect{5, 5, 100, 30});
        form.title.m_accessibleRole = AccessibleRole::Title;
        form.AddControl(&form.title);
        form.retry.SetText(L"点击这里重试", false);
        form.retry.SetRect(Rect{50, 100, 200, 130});
        // Both labels are of the same class. This one has the hand cursor and no role of its own,
        // and is expected as a push button with a default action; the title has neither.
        form.retry.m_cursor = CursorShape::Hand;
        form.AddControl(&form.retry);
        // NoSize makes the two zeros for width and height count for nothing: the window is only
        // moved and shown.
        platform.windows.PlaceWindow(form.GetHwnd(), kHwndTop, 40, 60, 0, 0,
                                     swp::NoSize | swp::ShowWindow);
        hwnd = win32backend::ToHwnd(form.GetHwnd());
        // The call sends WM_GETOBJECT to the window, so the class, g_form and the controls must be
        // in place by now. OBJID_CLIENT is a negative LONG, hence the cast.
        ASSERT_EQ(AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), kIidAccessible,
                                             reinterpret_cast<void**>(&acc)),
                  S_OK);
        ASSERT_NE(acc, nullptr);
    }
    void TearDown() override {
        // Runs after a failed SetUp too, when acc may still be null. The form closes while g_form
        // is set, so its closing messages still reach it; the class goes last, since it cannot be
        // unregistered while a window uses it.
        if (acc != nullptr)
            acc->Release();
        form.Close();
        g_form = nullptr;
        UnregisterClassW(kClass, GetModuleHandleW(nullptr));
    }
    // Messages dispatched until done() holds or the limit of idle turns runs out.
    template <typename Done>
    bool PumpUntil(Done done) {
        // With nothing arriving, 200 turns of 50 ms make about 10 s. Every message uses up a turn,
        // so a busy queue ends the loop sooner.
        for (int i = 0; i < 200 && !done(); ++i) {
            // A timer without a window posts WM_TIMER to this thread, which wakes the wait below
            // even when no other message comes.
            const UINT_PTR timer = SetTimer(nullptr, 0, 50, nullptr);
            Message msg;
            const int got = platform.windows.WaitMessage(msg);
            KillTimer(nullptr, timer);
            if (got <= 0)
                break;
            platform.windows.TranslateKeys(msg);
            platform.windows.DispatchToWindow(msg);
        }
        // Asked once more, so that a condition met by the last message still counts.
        return done();
    }
    LONG RoleOf(LONG id) {
        VARIANT role;
        VariantInit(&role);
        EXPECT_EQ(acc->get_accRole(Child(id), &role), S_OK);
        return role.lVal;
    }
    LONG StateOf(LONG id) {
        VARIANT state;
        VariantInit(&state);
        EXPECT_EQ(acc->get_accState(Child(id), &state), S_OK);
        return state.lVal;
    }

    // Declared before form, so the platform is installed when the form is built and outlives it.
    A11yPlatform platform;
    TestForm form;
    HWND hwnd = nullptr;
    // A counted reference, given back in TearDown.
    IAccessible* acc = nullptr;
};

TEST_F(AccessibleFormTest, TheClientAreasChildrenAreTheControlsWithNameRoleAndAction) {
    LONG count = 0;
    ASSERT_EQ(acc->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(RoleOf(CHILDID_SELF), ROLE_SYSTEM_CLIENT);
    struct Expected {
        LONG id;
        std::wstring name;
        LONG role;
        std::wstring action;  // empty: none
    };
    const std::vector<Expected> expected{
        {1, L"关闭", ROLE_SYSTEM_PUSHBUTTON, L"Press"},
        {2, L"Velmora", ROLE_SYSTEM_TITLEBAR, L""},
        {3, L"点击这里重试", ROLE_SYSTEM_PUSHBUTTON, L"Press"},
    };
    for (const Expected& e : expected) {
        BSTR name = nullptr;
        EXPECT_EQ(acc->get_accName(Child(e.id), &name), S_OK);
        EXPECT_EQ(Take(name), e.name) << e.id;
        EXPECT_EQ(RoleOf(e.id), e.role) << e.id;
        BSTR action = nullptr;
        // A control without an action answers S_FALSE and leaves the string null, which Take turns
        // into the empty text of the table.
        EXPECT_EQ(acc->get_accDefaultAction(Child(e.id), &action),
                  e.action.empty() ? S_FALSE : S_OK);
        EXPECT_EQ(Take(action), e.action) << e.id;
        IDispatch* child = nullptr;
        // S_FALSE tells the client that the child has no object of its own and is to be asked
        // through its parent by id.
        EXPECT_EQ(acc->get_accChild(Child(e.id), &child), S_FALSE) << "a simple element";
    }
    // One past the last child: the id is refused, not answered with an empty name.
    BSTR none = nullptr;
    EXPECT_EQ(acc->get_accName(Child(4), &none), E_INVALIDARG);
}

TEST_F(AccessibleFormTest, PlacesOnTheScreenAndHitTestsFollowTheControls) {
    RECT window{};
    GetWindowRect(hwnd, &window);
    long x = 0, y = 0, w = 0, h = 0;
    // The expected values take the window's corner as the origin of the client area. The button's
    // rectangle runs from 260 to 290 and from 5 to 35, which gives the size of 30 by 30.
    ASSERT_EQ(acc->accLocation(&x, &y, &w, &h, Child(1)), S_OK);
    EXPECT_EQ(x, window.left + 260);
    EXPECT_EQ(y, window.top + 5);
    EXPECT_EQ(w, 30);
    EXPECT_EQ(h, 30);

    VARIANT hit;
    VariantInit(&hit);
    ASSERT_EQ(acc->accHitTest(window.left + 275, window.top + 20, &hit), S_OK);
    EXPECT_EQ(hit.vt, VT_I4);
    EXPECT_EQ(hit.lVal, 1);
    // At 150, 180 the point lies below retry, which ends at 130, and over the background alone, so
    // the client area itself is the answer.
    ASSERT_EQ(acc->accHitTest(window.left + 150, window.top + 180, &hit), S_OK);
    EXPECT_EQ(hit.lVal, CHILDID_SELF);

    VARIANT next;
    VariantInit(&next);
    // Navigation follows the order of the ids, not the places on the form: close leads to the
    // title.
    ASSERT_EQ(acc->accNavigate(NAVDIR_NEXT, Child(1), &next), S_OK);
    EXPECT_EQ(next.lVal, 2);
    ASSERT_EQ(acc->accNavigate(NAVDIR_LASTCHILD, Child(CHILDID_SELF), &next), S_OK);
    EXPECT_EQ(next.lVal, 3);
}

TEST_F(AccessibleFormTest, TheDefaultActionIsTheFormsOwnClick) {
    ASSERT_EQ(acc->accDoDefaultAction(Child(1)), S_OK);
    // The call returns before the click has run. Without the pumping below, no entry would ever
    // reach clicks.
    EXPECT_TRUE(form.clicks.empty()) << "the press runs in the window's own turn";
    EXPECT_TRUE(PumpUntil([this] { return !form.clicks.empty(); }));
    ASSERT_EQ(acc->accDoDefaultAction(Child(3)), S_OK);
    EXPECT_TRUE(PumpUntil([this] { return form.clicks.size() == 2; }));
    EXPECT_EQ(form.clicks, (std::vector<std::wstring>{L"close", L"retry"}));
    // The title shows no default action, so asking for one is an error and not a silent success.
    EXPECT_EQ(acc->accDoDefaultAction(Child(2)), DISP_E_MEMBERNOTFOUND);
}

TEST_F(AccessibleFormTest, StatesFollowTheControlsAndTheFocus) {
    EXPECT_NE(StateOf(1) & STATE_SYSTEM_FOCUSABLE, 0);
    EXPECT_EQ(StateOf(2) & STATE_SYSTEM_FOCUSABLE, 0);
    ASSERT_EQ(acc->accSelect(SELFLAG_TAKEFOCUS, Child(1)), S_OK);
    // The controls have no windows of their own, so focus is kept twice: the form's m_access names
    // the control, and the system's focus is on the form's window.
    EXPECT_EQ(form.m_access.Focused(), &form.close);
    EXPECT_EQ(GetFocus(), hwnd);
    EXPECT_NE(StateOf(1) & STATE_SYSTEM_FOCUSED, 0);
    VARIANT focus;
    VariantInit(&focus);
    ASSERT_EQ(acc->get_accFocus(&focus), S_OK);
    EXPECT_EQ(focus.lVal, 1);

    // State 2 of the button is the one reported as pressed. The object reads the control at each
    // call, so the change shows without fetching acc again.
    form.close.SetState(2, false);
    EXPECT_NE(StateOf(1) & STATE_SYSTEM_PRESSED, 0);
    form.close.SetEnabled(false, false);
    EXPECT_NE(StateOf(1) & STATE_SYSTEM_UNAVAILABLE, 0);
}

TEST_F(AccessibleFormTest, OnceTheWindowIsGoneTheObjectIsDisconnected) {
    // The test's reference keeps the object alive after its window, so the calls below reach it
    // and get an error code. TearDown closes the form a second time.
    form.Close();
    LONG count = 0;
    EXPECT_EQ(acc->get_accChildCount(&count), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(acc->accDoDefaultAction(Child(1)), CO_E_OBJNOTCONNECTED);
}

}  // namespace
