// The control base and the skinned form: creation, routing, hover tracking, painting order,
// placement and the window region.
#include <string>
#include <vector>

#include "skin_test_support.h"

namespace {
using namespace platform;
using skin_test::SkinTest;

// A control that records what the form asks of it and paints its rectangle in one colour.
class Probe : public CZRBaseControl {
  public:
    // The log is borrowed and must outlive the probe. Probes of one test share it, so the order of
    // calls across controls can be read from a single list.
    Probe(std::string name, Rect rect, std::uint32_t color, std::vector<std::string>* log)
        : name_(std::move(name)), color_(color), log_(log) {
        m_rect = rect;
    }
    bool OnMouseMove(WParam flags, const Point& p) override {
        log_->push_back(name_ + (HitTest(p) ? ":move-in" : ":move-out"));
        // The base still runs after logging, so a probe sets the cursor as an ordinary control
        // does.
        return CZRBaseControl::OnMouseMove(flags, p);
    }
    bool OnLButtonDown(WParam, const Point&) override {
        log_->push_back(name_ + ":down");
        return false;
    }
    bool OnLButtonUp(WParam, const Point&) override {
        log_->push_back(name_ + ":up");
        return false;
    }
    bool OnMouseWheel(WParam wheel, const Point& p) override {
        log_->push_back(name_ + ":wheel " + std::to_string(wheel) + " at " + std::to_string(p.x) +
                        "," + std::to_string(p.y));
        return true;
    }
    void Paint(DrawTarget& target) override {
        // Logged before the visibility check, so a hidden probe still leaves a paint entry while
        // drawing nothing. The test that hides a control counts on this.
        log_->push_back(name_ + ":paint");
        if (!m_visible)
            return;
        // Right and bottom are exclusive. A rectangle may reach past the clip or the surface, so
        // each pixel is checked against both before it is written.
        for (int y = m_rect.top; y < m_rect.bottom; ++y) {
            for (int x = m_rect.left; x < m_rect.right; ++x) {
                if (target.clip.Contains(x, y) && x < target.surface->Width() &&
                    y < target.surface->Height()) {
                    target.surface->At(x, y) = color_;
                }
            }
        }
    }

  private:
    std::string name_;
    std::uint32_t color_;
    std::vector<std::string>* log_;
};

// A form that routes clicks as the application's forms do.
class ClickForm : public CZRForm {
  public:
    bool OnLButtonDown(WParam flags, const Point& p) override {
        CZRBaseControl* c = FindControlAt(p);
        return c != nullptr && c->OnLButtonDown(flags, p);
    }
    bool OnLButtonUp(WParam flags, const Point& p) override {
        CZRBaseControl* c = FindControlAt(p);
        if (c == nullptr)
            return false;
        // The control's answer is dropped: a release over any control counts as a click on it and
        // is reported as handled, though Probe returns false.
        c->OnLButtonUp(flags, p);
        clicked = c;
        return true;
    }
    void OnActivate() override { ++activations; }
    LResult WindowProc(Hwnd w, std::uint32_t m, WParam wp, LParam lp) override {
        // The drag setting is sampled as the command arrives, before the base handles it. That is
        // the only moment at which a temporary change can be seen from outside.
        if (m == wm::SysCommand)
            sysCommands.push_back({wp, Current().Windows().GetDragFullWindows()});
        return CZRForm::WindowProc(w, m, wp, lp);
    }
    CZRBaseControl* clicked = nullptr;
    int activations = 0;
    std::vector<std::pair<WParam, bool>> sysCommands;
};

class FormTest : public SkinTest {
  protected:
    void SetUp() override { CreateForm(form, Rect{0, 0, 200, 120}); }
    ClickForm form;
    std::vector<std::string> log;
};

TEST_F(FormTest, CreatesAHiddenPopupAtLeftAndRightWithTheGameTitle) {
    const headless::HeadlessWindow& w = Window(form);
    // The window is 200 by 120 and placed at (left, right) = (0, 200), which gives the bottom edge
    // 200 + 120 = 320.
    EXPECT_EQ(w.bounds, (Rect{0, 200, 200, 320}));  // y is the rectangle's right value
    EXPECT_EQ(w.style, ws::Popup);
    EXPECT_EQ(w.exStyle, 0u);
    EXPECT_FALSE(w.visible);
    EXPECT_EQ(w.title, L"Velmora");
    EXPECT_EQ(form.m_typeName, L"CZRBaseControl");

    const Hwnd first = form.GetHwnd();
    // A second Create on a live window succeeds without making another: the handle stays the same
    // and the count of live windows stays 1.
    EXPECT_TRUE(form.Create(skin_test::kClassName, L"again", nullptr));
    EXPECT_EQ(form.GetHwnd(), first);
    EXPECT_EQ(hp.windows.LiveWindows().size(), 1u);
}

TEST_F(FormTest, CreateFailsWithoutWindowAndCreatesAgainAfterTheWindowIsGone) {
    ClickForm orphan;
    orphan.SetRect(Rect{0, 0, 10, 10});
    EXPECT_FALSE(orphan.Create(L"NoSuchClass", L"x", nullptr));
    EXPECT_EQ(orphan.GetHwnd(), nullptr);
    EXPECT_FALSE(orphan.ShowCentered(sw::Show));

    const Hwnd first = form.GetHwnd();
    // The window goes without the form being asked to close it. Create must then make a new one,
    // so a handle left over from the old window may not count as already created.
    hp.windows.DestroyWin(first);  // e.g. with its owner
    EXPECT_TRUE(form.Create(skin_test::kClassName, L"x", nullptr));
    EXPECT_NE(form.GetHwnd(), nullptr);
    EXPECT_TRUE(hp.windows.IsLiveWindow(form.GetHwnd()));
}

TEST_F(FormTest, CloseDestroysTheWindowAndForgetsIt) {
    // Kept beforehand, because the form's own handle is null once it has closed.
    const Hwnd hwnd = form.GetHwnd();
    Send(form, wm::Close);
    EXPECT_FALSE(hp.windows.IsLiveWindow(hwnd));
    EXPECT_EQ(form.GetHwnd(), nullptr);
    EXPECT_TRUE(form.Close());  // no window: nothing to do
}

TEST_F(FormTest, AMoveAcrossTwoButtonsLeavesTheFirstBeforeEnteringTheSecond) {
    Probe a("a", Rect{10, 10, 50, 50}, 0, &log);
    Probe b("b", Rect{60, 10, 100, 50}, 0, &log);
    form.AddControl(&a);
    form.AddControl(&b);
    EXPECT_EQ(a.m_hostWnd, form.GetHwnd());
    EXPECT_EQ(a.m_owner, &form);

    MouseAt(form, wm::MouseMove, 20, 20);
    // Both controls get the move, the one not under the point first, even though the mouse was
    // never over b. Sending it in list order would give a before b here and let a new hover start
    // before the old one ended.
    EXPECT_EQ(log, (std::vector<std::string>{"b:move-out", "a:move-in"}));
    log.clear();
    MouseAt(form, wm::MouseMove, 70, 20);
    EXPECT_EQ(log, (std::vector<std::string>{"a:move-out", "b:move-in"}));
}

TEST_F(FormTest, TheLaterOfTwoOverlappingControlsGetsTheMouseAndPaintsOnTop) {
    Probe under("under", Rect{0, 0, 100, 100}, 0xFF0000FF, &log);
    Probe over("over", Rect{50, 50, 150, 110}, 0xFF00FF00, &log);
    form.AddControl(&under);
    form.AddControl(&over);

    // (60, 60) lies in both rectangles, so only the order of adding decides who gets the click.
    MouseAt(form, wm::LButtonDown, 60, 60);
    MouseAt(form, wm::LButtonUp, 60, 60);
    EXPECT_EQ(log, (std::vector<std::string>{"over:down", "over:up"}));
    EXPECT_EQ(form.clicked, &over);

    log.clear();
    hp.windows.RedrawNow(form.GetHwnd(), nullptr);
    // Painting runs in the order of adding while hit testing prefers the last added. The two must
    // stay opposite, or the control seen on top would not be the one clicked.
    EXPECT_EQ(log, (std::vector<std::string>{"under:paint", "over:paint"}));
    const Surface& s = Window(form).surface;
    EXPECT_EQ(s.At(10, 10), 0xFF0000FFu);
    EXPECT_EQ(s.At(60, 60), 0xFF00FF00u);
}

TEST_F(FormTest, HitTestSkipsHiddenDisabledAndEmptyControls) {
    Probe under("under", Rect{0, 0, 100, 100}, 0, &log);
    Probe over("over", Rect{0, 0, 100, 100}, 0, &log);
    // Left equals right, so this rectangle has no width. It is added last and would win at (30,
    // 40) if its left edge alone were enough for a hit.
    Probe empty("empty", Rect{30, 30, 30, 60}, 0, &log);
    form.AddControl(&under);
    form.AddControl(&over);
    form.AddControl(&empty);

    over.SetEnabled(false, false);
    EXPECT_EQ(form.FindControlAt(Point{30, 40}), &under);
    over.SetEnabled(true, false);
    over.SetVisible(false, false);
    EXPECT_EQ(form.FindControlAt(Point{30, 40}), &under);
    EXPECT_EQ(form.FindControlAt(Point{100, 50}), nullptr);  // right edge is outside
    EXPECT_FALSE(empty.HitTest(Point{30, 40}));
}

TEST_F(FormTest, HoverTrackingIsArmedOnceAndAgainAfterEachHover) {
    const headless::HeadlessWindow& w = Window(form);
    MouseAt(form, wm::MouseMove, 5, 5);
    // The first move asks for leave and hover tracking together; the second, with tracking still
    // armed, asks for nothing.
    EXPECT_EQ(w.trackRequests, 1);
    EXPECT_EQ(w.trackFlags, tme::Leave | tme::Hover);
    EXPECT_EQ(w.trackHoverMs, 300u);
    MouseAt(form, wm::MouseMove, 6, 5);
    EXPECT_EQ(w.trackRequests, 1);

    // Windows reports a hover once per request, so the next move has to ask again to get another.
    // That same move clears m_hoverSeen.
    MouseAt(form, wm::MouseHover, 6, 5);
    EXPECT_TRUE(form.m_hoverSeen);
    MouseAt(form, wm::MouseMove, 7, 5);
    EXPECT_EQ(w.trackRequests, 2);
    EXPECT_FALSE(form.m_hoverSeen);

    // Leaving ends tracking, so the next move arms it again.
    Send(form, wm::MouseLeave);
    EXPECT_FALSE(form.m_tracking);
    EXPECT_EQ(w.trackRequests, 2);
    MouseAt(form, wm::MouseMove, 7, 5);
    EXPECT_EQ(w.trackRequests, 3);
}

TEST_F(FormTest, LeavingTheWindowRoutesAMoveAtTheClientOrigin) {
    Probe corner("corner", Rect{0, 0, 10, 10}, 0, &log);
    Probe button("button", Rect{50, 50, 90, 90}, 0, &log);
    form.AddControl(&corner);
    form.AddControl(&button);
    MouseAt(form, wm::MouseMove, 60, 60);
    log.clear();
    Send(form, wm::MouseLeave, 0, MakeLParam(60, 60));  // the message's point is ignored
    // A leave is handled as a move to (0, 0). The button is told that the mouse has gone, but a
    // control covering the origin is told that it has arrived.
    EXPECT_EQ(log, (std::vector<std::string>{"button:move-out", "corner:move-in"}));
}

TEST_F(FormTest, SettingAVisibleControlHiddenRepaintsWhatLiesBeneath) {
    Probe under("under", Rect{0, 0, 100, 100}, 0xFF0000FF, &log);
    Probe over("over", Rect{20, 20, 40, 40}, 0xFF00FF00, &log);
    form.AddControl(&under);
    form.AddControl(&over);
    hp.windows.ShowWin(form.GetHwnd(), sw::Show);
    // Showing the window may leave a paint waiting. It is delivered here so that the count taken
    // next changes only through the calls under test.
    hp.windows.PumpPending();
    const int paints = Window(form).paints;

    over.SetVisible(true, true);  // unchanged: nothing
    over.SetEnabled(true, true);
    EXPECT_EQ(Window(form).paints, paints);

    log.clear();
    // The hidden control's area has to be painted again by whatever lies below, so one paint of
    // the window runs through both controls.
    over.SetVisible(false, true);
    EXPECT_EQ(Window(form).paints, paints + 1);
    EXPECT_EQ(Window(form).surface.At(25, 25), 0xFF0000FFu);
    EXPECT_EQ(log, (std::vector<std::string>{"under:paint", "over:paint"}));
}

TEST_F(FormTest, InvalidateControlsRepaintsMarkedControlsOrAll) {
    Probe a("a", Rect{0, 0, 10, 10}, 0, &log);
    Probe b("b", Rect{100, 100, 110, 110}, 0, &log);
    form.AddControl(&a);
    form.AddControl(&b);
    b.m_redrawMark = true;
    const int paints = Window(form).paints;
    // With true only b, the marked control, causes a paint. With false both do, each with a paint
    // of its own: 1 + 2 = 3 in total.
    form.InvalidateControls(true);
    EXPECT_EQ(Window(form).paints, paints + 1);
    form.InvalidateControls(false);
    EXPECT_EQ(Window(form).paints, paints + 3);
}

TEST_F(FormTest, RemoveControlAnswersWhetherItWasInTheList) {
    Probe a("a", Rect{0, 0, 10, 10}, 0, &log);
    Probe stranger("s", Rect{0, 0, 10, 10}, 0, &log);
    form.AddControl(&a);
    EXPECT_FALSE(form.RemoveControl(&stranger));
    EXPECT_EQ(form.m_controls.size(), 1u);
    EXPECT_TRUE(form.RemoveControl(&a));
    EXPECT_TRUE(form.m_controls.empty());
}

TEST_F(FormTest, ARightAnchoredControlFollowsTheHostWidthOnResize) {
    Probe anchored("x", Rect{}, 0, &log);
    anchored.m_anchor = L"right";
    form.AddControl(&anchored);
    hp.windows.PlaceWindow(form.GetHwnd(), nullptr, 0, 0, 500, 300,
                           swp::NoMove | swp::NoZOrder | swp::NoActivate);
    // For a right anchor, left and right are distances from the host's right edge: 500 - 40 = 460
    // and 500 - 10 = 490. Top and bottom are used as they are.
    anchored.SetAnchorMargins(Rect{40, 5, 10, 25});
    EXPECT_EQ(anchored.GetRect(), (Rect{460, 5, 490, 25}));

    hp.windows.PlaceWindow(form.GetHwnd(), nullptr, 0, 0, 800, 300,
                           swp::NoMove | swp::NoZOrder | swp::NoActivate);
    // No call on the control is needed after the resize. The form lays it out again from the
    // stored margins: 800 - 40 = 760 and 800 - 10 = 790.
    EXPECT_EQ(anchored.GetRect(), (Rect{760, 5, 790, 25}));
    // WM_SIZE also rebuilt the region, square-cornered.
    EXPECT_TRUE(Window(form).hasRegion);
    // The region is one larger than the window's 800 by 300 in each direction.
    EXPECT_EQ(Window(form).regionRect, (Rect{0, 0, 801, 301}));
    EXPECT_EQ(Window(form).regionEllipseWidth, 0);

    Probe plain("p", Rect{1, 2, 3, 4}, 0, &log);
    plain.m_anchor = L"left";
    // With this other anchor the rectangle is shifted by the given point, keeping its size: 1 +
    // 10, 2 + 20, 3 + 10, 4 + 20.
    plain.Relayout(Point{10, 20});
    EXPECT_EQ(plain.GetRect(), (Rect{11, 22, 13, 24}));
}

TEST_F(FormTest, ShowCenteredCentresOnTheWholeWorkArea) {
    ClickForm game;
    CreateForm(game, Rect{0, 0, 1250, 700});
    hp.windows.SetWorkArea(Rect{0, 0, 1920, 1040});
    EXPECT_TRUE(game.ShowCentered(sw::Show));
    const headless::HeadlessWindow& w = Window(game);
    EXPECT_EQ(w.bounds, (Rect{335, 170, 1585, 870}));
    EXPECT_TRUE(w.visible);
    EXPECT_EQ(w.paints, 1);  // updated at once
    EXPECT_EQ(hp.windows.ZOrder().front(), game.GetHwnd());

    // The left and top edges count too (panels there); odd sizes truncate.
    hp.windows.SetWorkArea(Rect{100, 50, 1101, 751});
    game.ShowCentered(sw::Show);
    EXPECT_EQ(Window(game).bounds.left, 100 + (1001 - 1250) / 2);
    EXPECT_EQ(Window(game).bounds.top, 50 + (701 - 700) / 2);
}

TEST_F(FormTest, TheRegionHasRoundCornersWhenAsked) {
    ClickForm scan;
    CreateForm(scan, Rect{0, 0, 278, 329});
    scan.m_roundCorners = true;
    // The flag is set after the window was created, so the region has to be rebuilt for it to
    // show.
    scan.UpdateRegion();
    const headless::HeadlessWindow& w = Window(scan);
    EXPECT_TRUE(w.hasRegion);
    EXPECT_EQ(w.regionRect, (Rect{0, 0, 279, 330}));
    EXPECT_EQ(w.regionEllipseWidth, 4);
    EXPECT_EQ(w.regionEllipseHeight, 4);
}

TEST_F(FormTest, TheWheelPointIsConvertedFromSignedScreenCoordinates) {
    Probe a("a", Rect{0, 0, 200, 120}, 0, &log);
    form.AddControl(&a);
    // With the window at (-300, -100), the screen point (-250, -90) is (50, 10) in client
    // coordinates. Read as an unsigned word, -250 would be 65286 and miss the control.
    hp.windows.PlaceWindow(form.GetHwnd(), nullptr, -300, -100, 0, 0,
                           swp::NoSize | swp::NoZOrder | swp::NoActivate);
    Send(form, wm::MouseWheel, 0x00780000,
         MakeLParam(static_cast<std::uint16_t>(-250), static_cast<std::uint16_t>(-90)));
    // The wheel parameter is passed on whole, with the delta still in its high word: 0x00780000 is
    // 7864320.
    EXPECT_EQ(log, (std::vector<std::string>{"a:wheel 7864320 at 50,10"}));
}

TEST_F(FormTest, MessagesItDoesNotHandleAnswerOne) {
    EXPECT_EQ(form.WindowProc(form.GetHwnd(), wm::KeyDown, vk::Return, 0), 1);
    EXPECT_EQ(form.WindowProc(form.GetHwnd(), wm::EraseBkgnd, 0, 0), 1);
    EXPECT_EQ(form.PreTranslate(Message{}), 1);
    // A low word of 0 means deactivation, which must not reach OnActivate. Below, the low word is
    // 1 and the high word is set as well, and the form still counts it as activation.
    EXPECT_EQ(form.WindowProc(form.GetHwnd(), wm::Activate, 0, 0), 0);
    EXPECT_EQ(form.activations, 0);  // deactivation
    form.WindowProc(form.GetHwnd(), wm::Activate, 0x00010001, 0);
    EXPECT_EQ(form.activations, 1);
}

TEST_F(FormTest, AFormTakesTheFocusOnButtonDownAndComesToTheFront) {
    ClickForm other;
    CreateForm(other, Rect{0, 0, 50, 50});
    hp.windows.ShowWin(form.GetHwnd(), sw::Show);
    // Shown second, so that the first form has another window to come in front of.
    hp.windows.ShowWin(other.GetHwnd(), sw::Show);
    form.Minimize();
    EXPECT_TRUE(hp.windows.IsMinimized(form.GetHwnd()));
    form.BringToFront();
    EXPECT_FALSE(hp.windows.IsMinimized(form.GetHwnd()));
    EXPECT_EQ(hp.windows.ZOrder().front(), form.GetHwnd());
    EXPECT_EQ(hp.windows.GetForeground(), form.GetHwnd());
    // Named with its class because ClickForm overrides this method and does not call the base,
    // which is what takes the focus.
    form.CZRForm::OnLButtonDown(0, Point{});
    EXPECT_EQ(hp.windows.KeyboardFocus(), form.GetHwnd());
    form.Hide();
    EXPECT_FALSE(hp.windows.IsVisible(form.GetHwnd()));
}

TEST_F(FormTest, SizingBySystemCommandSwitchesFullWindowDragOffMeanwhile) {
    hp.windows.SetDragFullWindows(true);
    form.SysCommandWithoutFullDrag(8);
    ASSERT_EQ(form.sysCommands.size(), 1u);
    // The command is 0xF000, the system size command, plus the edge passed in: 0xF000 + 8 =
    // 0xF008. The setting was off when it arrived and is back on after the call.
    EXPECT_EQ(form.sysCommands[0].first, 0xF008u);
    EXPECT_FALSE(form.sysCommands[0].second);
    EXPECT_TRUE(hp.windows.GetDragFullWindows());

    // When the setting was off to begin with it must stay off: the call puts back the earlier
    // value and does not simply switch it on.
    hp.windows.SetDragFullWindows(false);
    form.SysCommandWithoutFullDrag(1);
    EXPECT_FALSE(hp.windows.GetDragFullWindows());
}

TEST(ControlBase, DefaultsAndTheBaseOperations) {
    // There is no fixture here, so the test makes its own platform. Declared before the control,
    // it is also destroyed after it.
    headless::HeadlessPlatform hp;
    CZRBaseControl c;
    EXPECT_EQ(c.GetTypeName(), L"CZRBaseControl");
    EXPECT_EQ(c.m_cursor, CursorShape::Arrow);
    EXPECT_TRUE(c.m_visible);
    EXPECT_TRUE(c.m_enabled);
    EXPECT_FALSE(c.m_redrawMark);
    c.SetRect(Rect{0, 0, 10, 10});
    c.m_cursor = CursorShape::Hand;
    // The base returns false inside and outside alike, so the answer does not tell whether the
    // point hit. Only the cursor shows it.
    EXPECT_FALSE(c.OnMouseMove(0, Point{20, 20}));
    EXPECT_EQ(hp.windows.LastCursor(), CursorShape::Arrow);  // outside: cursor untouched
    EXPECT_FALSE(c.OnMouseMove(0, Point{5, 5}));
    EXPECT_EQ(hp.windows.LastCursor(), CursorShape::Hand);
    EXPECT_FALSE(c.OnLButtonDblClk(0, Point{5, 5}));
    EXPECT_FALSE(c.ReservedHook(1, 2, 3, 4, 5));
    c.Invalidate();  // no host window: nothing happens
}

}  // namespace
