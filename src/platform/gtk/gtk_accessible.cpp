#include "platform/gtk/gtk_accessible.h"

#include <gtk/gtk-a11y.h>

#include <string>
#include <vector>

#include "platform/gtk/gtk_text.h"
#include "platform/platform.h"
#include "platform/win_constants.h"

namespace gtkbackend {
namespace {

struct ControlAccessible;

// What the canvas's accessible object keeps besides its GObject parts.
struct CanvasState {
    platform::AccessibleContent* content = nullptr;
    platform::Hwnd hwnd = nullptr;             // the window the canvas paints
    std::vector<ControlAccessible*> children;  // one reference each, made on demand
    std::size_t focused = static_cast<std::size_t>(-1);
};

struct CanvasAccessible {
    GtkWidgetAccessible parent;
    CanvasState* state;
};
struct CanvasAccessibleClass {
    GtkWidgetAccessibleClass parent_class;
};

// One item of the content; it answers from the content each time it is asked, so it
// never shows a stale name or state. Once its canvas is gone it is defunct.
struct ControlAccessible {
    AtkObject parent;
    CanvasAccessible* canvas;  // not owned; null once the canvas has gone
    std::size_t index;
    gchar* name;  // the last name handed out, which ATK wants to outlive the call
};
struct ControlAccessibleClass {
    AtkObjectClass parent_class;
};

struct Canvas {
    GtkDrawingArea parent;
};
struct CanvasClass {
    GtkDrawingAreaClass parent_class;
};

GType canvas_accessible_get_type();
GType control_accessible_get_type();
void control_component_init(AtkComponentIface* iface);
void control_action_init(AtkActionIface* iface);

G_DEFINE_TYPE(CanvasAccessible, canvas_accessible, GTK_TYPE_WIDGET_ACCESSIBLE)
G_DEFINE_TYPE_WITH_CODE(ControlAccessible, control_accessible, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, control_component_init)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, control_action_init))
G_DEFINE_TYPE(Canvas, canvas, GTK_TYPE_DRAWING_AREA)

CanvasAccessible* CanvasOf(GtkWidget* widget) {
    return reinterpret_cast<CanvasAccessible*>(gtk_widget_get_accessible(widget));
}

ControlAccessible* AsControl(gpointer object) {
    return reinterpret_cast<ControlAccessible*>(object);
}

platform::AccessibleContent* ContentOf(const ControlAccessible* control) {
    return control->canvas != nullptr ? control->canvas->state->content : nullptr;
}

// The item the object stands for, when the content still has it.
bool ItemOf(const ControlAccessible* control, platform::AccessibleItem& item) {
    platform::AccessibleContent* content = ContentOf(control);
    if (content == nullptr || control->index >= content->ItemCount())
        return false;
    item = content->Item(control->index);
    return true;
}

GtkWidget* WidgetOf(const ControlAccessible* control) {
    if (control->canvas == nullptr)
        return nullptr;
    return gtk_accessible_get_widget(GTK_ACCESSIBLE(control->canvas));
}

ControlAccessible* ChildAt(CanvasAccessible* canvas, std::size_t index) {
    std::vector<ControlAccessible*>& children = canvas->state->children;
    while (children.size() <= index) {
        auto* child = AsControl(g_object_new(control_accessible_get_type(), nullptr));
        child->canvas = canvas;
        child->index = children.size();
        atk_object_set_parent(ATK_OBJECT(child), ATK_OBJECT(canvas));
        children.push_back(child);
    }
    return children[index];
}

// --- the canvas's accessible object ------------------------------------------------------

gint CanvasChildCount(AtkObject* object) {
    platform::AccessibleContent* content =
        reinterpret_cast<CanvasAccessible*>(object)->state->content;
    return content != nullptr ? static_cast<gint>(content->ItemCount()) : 0;
}

AtkObject* CanvasRefChild(AtkObject* object, gint index) {
    auto* canvas = reinterpret_cast<CanvasAccessible*>(object);
    if (index < 0 || index >= CanvasChildCount(object))
        return nullptr;
    return ATK_OBJECT(g_object_ref(ChildAt(canvas, static_cast<std::size_t>(index))));
}

// The children outlive neither the canvas nor its content: a screen reader that still
// holds one finds it defunct.
void ForgetChildren(CanvasAccessible* canvas) {
    for (ControlAccessible* child : canvas->state->children) {
        child->canvas = nullptr;
        atk_object_notify_state_change(ATK_OBJECT(child), ATK_STATE_DEFUNCT, TRUE);
        g_object_unref(child);
    }
    canvas->state->children.clear();
    canvas->state->content = nullptr;
    canvas->state->focused = static_cast<std::size_t>(-1);
}

void CanvasWidgetUnset(GtkAccessible* accessible) {
    ForgetChildren(reinterpret_cast<CanvasAccessible*>(accessible));
    GTK_ACCESSIBLE_CLASS(canvas_accessible_parent_class)->widget_unset(accessible);
}

void CanvasFinalize(GObject* object) {
    auto* canvas = reinterpret_cast<CanvasAccessible*>(object);
    ForgetChildren(canvas);
    delete canvas->state;
    G_OBJECT_CLASS(canvas_accessible_parent_class)->finalize(object);
}

void CanvasInitialize(AtkObject* object, gpointer data) {
    ATK_OBJECT_CLASS(canvas_accessible_parent_class)->initialize(object, data);
    object->role = ATK_ROLE_PANEL;
}

void canvas_accessible_class_init(CanvasAccessibleClass* klass) {
    G_OBJECT_CLASS(klass)->finalize = CanvasFinalize;
    AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
    atk->initialize = CanvasInitialize;
    atk->get_n_children = CanvasChildCount;
    atk->ref_child = CanvasRefChild;
    GTK_ACCESSIBLE_CLASS(klass)->widget_unset = CanvasWidgetUnset;
}

void canvas_accessible_init(CanvasAccessible* canvas) {
    canvas->state = new CanvasState;
}

// --- one control -------------------------------------------------------------------------

const gchar* ControlName(AtkObject* object) {
    ControlAccessible* control = AsControl(object);
    platform::AccessibleItem item;
    if (!ItemOf(control, item))
        return nullptr;
    g_free(control->name);
    control->name = g_strdup(ToUtf8(item.name).c_str());
    return control->name;
}

AtkRole ControlRole(AtkObject* object) {
    platform::AccessibleItem item;
    if (!ItemOf(AsControl(object), item))
        return ATK_ROLE_UNKNOWN;
    switch (item.role) {
        case platform::AccessibleRole::PushButton:
            return ATK_ROLE_PUSH_BUTTON;
        case platform::AccessibleRole::Title:
            return ATK_ROLE_TITLE_BAR;
        case platform::AccessibleRole::Label:
            break;
    }
    return ATK_ROLE_LABEL;
}

gint ControlIndex(AtkObject* object) {
    return static_cast<gint>(AsControl(object)->index);
}

AtkStateSet* ControlStates(AtkObject* object) {
    AtkStateSet* set = atk_state_set_new();
    ControlAccessible* control = AsControl(object);
    platform::AccessibleItem item;
    if (!ItemOf(control, item)) {
        atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
        return set;
    }
    atk_state_set_add_state(set, ATK_STATE_VISIBLE);
    if (GtkWidget* canvas = WidgetOf(control); canvas != nullptr && gtk_widget_is_drawable(canvas))
        atk_state_set_add_state(set, ATK_STATE_SHOWING);
    if (item.enabled) {
        atk_state_set_add_state(set, ATK_STATE_ENABLED);
        atk_state_set_add_state(set, ATK_STATE_SENSITIVE);
    }
    if (item.focusable)
        atk_state_set_add_state(set, ATK_STATE_FOCUSABLE);
    // Focused while the window's keyboard is on the canvas, not on a page in the window.
    GtkWidget* widget = WidgetOf(control);
    GtkWidget* toplevel = widget != nullptr ? gtk_widget_get_toplevel(widget) : nullptr;
    if (item.focused && GTK_IS_WINDOW(toplevel) &&
        gtk_window_get_focus(GTK_WINDOW(toplevel)) == widget) {
        atk_state_set_add_state(set, ATK_STATE_FOCUSED);
    }
    if (item.pressed)
        atk_state_set_add_state(set, ATK_STATE_PRESSED);
    if (item.checkable)
        atk_state_set_add_state(set, ATK_STATE_CHECKABLE);
    if (item.checked)
        atk_state_set_add_state(set, ATK_STATE_CHECKED);
    return set;
}

void ControlFinalize(GObject* object) {
    g_free(AsControl(object)->name);
    G_OBJECT_CLASS(control_accessible_parent_class)->finalize(object);
}

void control_accessible_class_init(ControlAccessibleClass* klass) {
    G_OBJECT_CLASS(klass)->finalize = ControlFinalize;
    AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
    atk->get_name = ControlName;
    atk->get_role = ControlRole;
    atk->get_index_in_parent = ControlIndex;
    atk->ref_state_set = ControlStates;
}

void control_accessible_init(ControlAccessible* control) {
    control->canvas = nullptr;
    control->index = 0;
    control->name = nullptr;
}

void ControlExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height,
                    AtkCoordType coords) {
    *x = *y = *width = *height = 0;
    ControlAccessible* control = AsControl(component);
    platform::AccessibleItem item;
    GtkWidget* widget = WidgetOf(control);
    if (!ItemOf(control, item) || widget == nullptr)
        return;
    // The canvas fills its window from (0, 0): window and client coordinates agree.
    gint originX = 0;
    gint originY = 0;
    if (coords == ATK_XY_SCREEN) {
        if (GdkWindow* gdk = gtk_widget_get_window(widget))
            gdk_window_get_origin(gdk, &originX, &originY);
    }
    *x = originX + item.bounds.left;
    *y = originY + item.bounds.top;
    *width = item.bounds.Width();
    *height = item.bounds.Height();
}

gboolean ControlGrabFocus(AtkComponent* component) {
    ControlAccessible* control = AsControl(component);
    platform::AccessibleContent* content = ContentOf(control);
    return content != nullptr && control->index < content->ItemCount() &&
           content->Focus(control->index);
}

void control_component_init(AtkComponentIface* iface) {
    iface->get_extents = ControlExtents;
    iface->grab_focus = ControlGrabFocus;
}

gint ControlActionCount(AtkAction* action) {
    platform::AccessibleItem item;
    return ItemOf(AsControl(action), item) && item.pressable ? 1 : 0;
}

const gchar* ControlActionName(AtkAction* action, gint i) {
    return i == 0 && ControlActionCount(action) == 1 ? "click" : nullptr;
}

struct PendingPress {
    CanvasAccessible* canvas;  // one reference
    std::size_t index;
};

gboolean RunPress(gpointer data) {
    auto* press = static_cast<PendingPress*>(data);
    platform::AccessibleContent* content = press->canvas->state->content;
    if (content != nullptr && press->index < content->ItemCount())
        content->Press(press->index);  // the window may be gone afterwards
    g_object_unref(press->canvas);
    delete press;
    return G_SOURCE_REMOVE;
}

gboolean ControlDoAction(AtkAction* action, gint i) {
    ControlAccessible* control = AsControl(action);
    if (i != 0 || ControlActionCount(action) != 1 || control->canvas == nullptr)
        return FALSE;
    auto* press = new PendingPress{control->canvas, control->index};
    g_object_ref(press->canvas);
    g_idle_add(RunPress, press);
    return TRUE;
}

void control_action_init(AtkActionIface* iface) {
    iface->get_n_actions = ControlActionCount;
    iface->get_name = ControlActionName;
    iface->do_action = ControlDoAction;
}

// --- the canvas widget -------------------------------------------------------------------

// GTK's keyboard focus moves onto the canvas: Tab (or Shift+Tab) left the page, whose
// view hands the focus on along the window's focus chain. The first (or last) control that
// takes the focus gets it, as Tab from the page into the controls should; without one the
// focus goes on.
gboolean CanvasFocus(GtkWidget* widget, GtkDirectionType direction) {
    platform::AccessibleContent* content = CanvasOf(widget)->state->content;
    const bool forward = direction == GTK_DIR_TAB_FORWARD;
    if (content == nullptr || (!forward && direction != GTK_DIR_TAB_BACKWARD))
        return FALSE;
    // The page's Tab can move the focus twice (its own hand-over, then the unhandled key
    // bubbling up to the window): the canvas keeps it. GTK never moves it off the canvas by
    // the keyboard otherwise, since the canvas's keys are the form's.
    if (gtk_widget_has_focus(widget))
        return TRUE;
    const std::size_t count = content->ItemCount();
    for (std::size_t n = 0; n < count; ++n) {
        const std::size_t i = forward ? n : count - 1 - n;
        if (content->Item(i).focusable && content->Focus(i))
            return TRUE;
    }
    return FALSE;
}

// Posted, not sent: the form repaints its focus mark, which is not for the middle of
// GTK's focus change.
gboolean CanvasFocusOut(GtkWidget* widget, GdkEventFocus* event) {
    CanvasState& state = *CanvasOf(widget)->state;
    if (state.content != nullptr && state.hwnd != nullptr)
        platform::Current().Windows().PostToWindow(state.hwnd, platform::wm::KillFocus, 0, 0);
    return GTK_WIDGET_CLASS(canvas_parent_class)->focus_out_event(widget, event);
}

void canvas_class_init(CanvasClass* klass) {
    GTK_WIDGET_CLASS(klass)->focus = CanvasFocus;
    GTK_WIDGET_CLASS(klass)->focus_out_event = CanvasFocusOut;
    gtk_widget_class_set_accessible_type(GTK_WIDGET_CLASS(klass), canvas_accessible_get_type());
}

void canvas_init(Canvas*) {}

}  // namespace

GtkWidget* NewAccessibleCanvas() {
    return GTK_WIDGET(g_object_new(canvas_get_type(), nullptr));
}

void SetCanvasContent(GtkWidget* canvas, platform::Hwnd hwnd,
                      platform::AccessibleContent* content) {
    CanvasAccessible* accessible = CanvasOf(canvas);
    if (content == nullptr) {
        ForgetChildren(accessible);
        accessible->state->hwnd = nullptr;
        return;
    }
    accessible->state->content = content;
    accessible->state->hwnd = hwnd;
}

void NotifyCanvasFocus(GtkWidget* canvas, std::size_t index) {
    CanvasAccessible* accessible = CanvasOf(canvas);
    CanvasState& state = *accessible->state;
    if (state.content == nullptr || index >= state.content->ItemCount())
        return;
    if (state.focused != index && state.focused < state.children.size())
        atk_object_notify_state_change(ATK_OBJECT(state.children[state.focused]), ATK_STATE_FOCUSED,
                                       FALSE);
    state.focused = index;
    atk_object_notify_state_change(ATK_OBJECT(ChildAt(accessible, index)), ATK_STATE_FOCUSED, TRUE);
}

}  // namespace gtkbackend
