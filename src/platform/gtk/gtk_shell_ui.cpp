// Message boxes and pop-up menus. The notification-area icons are in gtk_tray_icon.cpp.
#include "platform/gtk/gtk_shell_ui.h"

#include <algorithm>

#include "platform/gtk/gtk_text.h"
#include "platform/gtk/gtk_ui_thread.h"
#include "platform/platform.h"
#include "platform/win_constants.h"

namespace gtkbackend {
using namespace platform;

namespace {

constexpr std::uint32_t kButtonSetMask = 0x0000000F;
constexpr std::uint32_t kIconMask = 0x000000F0;
constexpr std::uint32_t kIconError = 0x00000010;

GtkMessageType MessageTypeOf(std::uint32_t style) {
    switch (style & kIconMask) {
        case kIconError:
            return GTK_MESSAGE_ERROR;
        case mb::IconQuestion:
            return GTK_MESSAGE_QUESTION;
        case mb::IconWarning:
            return GTK_MESSAGE_WARNING;
        case mb::IconInformation:
            return GTK_MESSAGE_INFO;
        default:
            return GTK_MESSAGE_OTHER;  // no icon, as MessageBoxW without an icon style
    }
}

struct BoxState {
    int response = GTK_RESPONSE_NONE;
    bool done = false;
    bool destroyed = false;
};

void OnBoxResponse(GtkDialog*, int response, gpointer data) {
    auto* state = static_cast<BoxState*>(data);
    state->response = response;
    state->done = true;
}

void OnBoxDestroyed(GtkWidget*, gpointer data) {
    auto* state = static_cast<BoxState*>(data);
    state->done = true;  // destroyed with its owner
    state->destroyed = true;
}

struct MenuState {
    int chosen = 0;
    bool done = false;
};

void OnMenuItem(GtkMenuItem* item, gpointer data) {
    static_cast<MenuState*>(data)->chosen =
        GPOINTER_TO_INT(g_object_get_data(G_OBJECT(item), "quentessal-command"));
}

void OnMenuDone(GtkMenuShell*, gpointer data) {
    static_cast<MenuState*>(data)->done = true;
}

}  // namespace

int GtkShellUi::DismissedAnswer(std::uint32_t style) {
    switch (style & kButtonSetMask) {
        case mb::YesNo:
            return mb::IdNo;
        case mb::OkCancel:
            return mb::IdCancel;
        default:
            return mb::IdOk;
    }
}

int GtkShellUi::ShowMessageBox(Hwnd owner, const std::wstring& text, const std::wstring& caption,
                               std::uint32_t style) {
    int answer = DismissedAnswer(style);
    // From a worker (the update check) the box runs on the UI thread; a loop that has
    // ended shows nothing, and the worker goes on as if the box had been closed.
    if (!RunOnUiThread([&] { answer = RunMessageBox(owner, text, caption, style); }))
        return DismissedAnswer(style);
    return answer;
}

int GtkShellUi::RunMessageBox(Hwnd owner, const std::wstring& text, const std::wstring& caption,
                              std::uint32_t style) {
    GtkWindow* parent = windows_.ToplevelOf(owner);
    GtkButtonsType buttons = GTK_BUTTONS_OK;
    int defaultResponse = GTK_RESPONSE_OK;
    switch (style & kButtonSetMask) {
        case mb::YesNo:
            buttons = GTK_BUTTONS_YES_NO;
            defaultResponse = (style & mb::DefButton2) != 0 ? GTK_RESPONSE_NO : GTK_RESPONSE_YES;
            break;
        case mb::OkCancel:
            buttons = GTK_BUTTONS_OK_CANCEL;
            defaultResponse = (style & mb::DefButton2) != 0 ? GTK_RESPONSE_CANCEL : GTK_RESPONSE_OK;
            break;
        default:
            break;
    }
    GtkWidget* dialog = gtk_message_dialog_new(
        parent, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
        MessageTypeOf(style), buttons, "%s", ToUtf8(text).c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), ToUtf8(caption).c_str());
    gtk_window_set_position(GTK_WINDOW(dialog),
                            parent != nullptr && gtk_widget_get_visible(GTK_WIDGET(parent))
                                ? GTK_WIN_POS_CENTER_ON_PARENT
                                : GTK_WIN_POS_CENTER);
    const bool ownerTopmost = (windows_.GetExStyle(owner) & wsx::TopMost) != 0;
    if ((style & mb::TopMost) != 0 || ownerTopmost)
        gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), defaultResponse);
    BoxState state;
    g_signal_connect(dialog, "response", G_CALLBACK(OnBoxResponse), &state);
    const gulong destroyed =
        g_signal_connect(dialog, "destroy", G_CALLBACK(OnBoxDestroyed), &state);
    gtk_widget_show_all(dialog);
    // The default button also has the focus, so Return presses it.
    if (GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), defaultResponse))
        gtk_widget_grab_focus(button);
    gtk_window_present(GTK_WINDOW(dialog));

    // The quit message also ends the box (it stays queued for the main loop).
    windows_.RunModalLoop([&] { return state.done; });
    if (!state.destroyed) {
        g_signal_handler_disconnect(dialog, destroyed);
        gtk_widget_destroy(dialog);
    }
    switch (state.response) {
        case GTK_RESPONSE_YES:
            return mb::IdYes;
        case GTK_RESPONSE_NO:
            return mb::IdNo;
        case GTK_RESPONSE_OK:
            return mb::IdOk;
        case GTK_RESPONSE_CANCEL:
            return mb::IdCancel;
        default:
            return DismissedAnswer(style);
    }
}

std::string GtkShellUi::MnemonicLabel(const std::wstring& text) {
    std::wstring out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c == L'_') {
            out += L"__";
        } else if (c == L'&' && i + 1 < text.size() && text[i + 1] == L'&') {
            out += L'&';
            ++i;
        } else if (c == L'&') {
            out += L'_';
        } else if (c == L'\t') {
            break;  // the accelerator text after a tab is not shown in a pop-up
        } else {
            out += c;
        }
    }
    return ToUtf8(out);
}

int GtkShellUi::TrackMenu(Hwnd owner, int menuId, int popupIndex,
                          const std::vector<int>& checkedCommands, Point screen, std::uint32_t) {
    const PendingTrayChoice pending = pendingTrayChoice_;
    pendingTrayChoice_ = PendingTrayChoice{};
    if (menuId == kTrayMenuId && pending.command != 0 && pending.owner == owner)
        return pending.command;  // chosen in the tray host's menu already
    const std::vector<MenuPopup> popups = Current().Res().LoadMenuPopups(menuId);
    if (popupIndex < 0 || popupIndex >= static_cast<int>(popups.size()))
        return 0;
    MenuState state;
    GtkWidget* menu = gtk_menu_new();
    for (const MenuItem& item : popups[static_cast<std::size_t>(popupIndex)].items) {
        GtkWidget* entry = nullptr;
        if (item.command == 0) {
            entry = gtk_separator_menu_item_new();
        } else {
            const std::string label = MnemonicLabel(item.text);
            const bool checked = std::find(checkedCommands.begin(), checkedCommands.end(),
                                           item.command) != checkedCommands.end();
            if (checked) {
                entry = gtk_check_menu_item_new_with_mnemonic(label.c_str());
                gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(entry), TRUE);
            } else {
                entry = gtk_menu_item_new_with_mnemonic(label.c_str());
            }
            g_object_set_data(G_OBJECT(entry), "quentessal-command", GINT_TO_POINTER(item.command));
            g_signal_connect(entry, "activate", G_CALLBACK(OnMenuItem), &state);
        }
        gtk_menu_shell_append(GTK_MENU_SHELL(menu), entry);
    }
    gtk_widget_show_all(menu);
    g_signal_connect(menu, "deactivate", G_CALLBACK(OnMenuDone), &state);
    // The point is on the screen; the menu's own window opens there, flipped by GTK
    // where it would leave the monitor, as TrackPopupMenu does.
    GdkRectangle at{screen.x, screen.y, 1, 1};
    gtk_menu_popup_at_rect(GTK_MENU(menu), gdk_get_default_root_window(), &at,
                           GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST,
                           windows_.LastButtonEvent());
    if (gtk_widget_get_visible(menu))
        windows_.RunModalLoop([&] { return state.done; });
    // An item's "activate" follows the menu's "deactivate" in the same call, so the
    // choice is known once the loop has seen the menu close.
    gtk_widget_destroy(menu);
    return state.chosen;
}

}  // namespace gtkbackend
