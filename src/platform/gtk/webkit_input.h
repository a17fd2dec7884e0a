// Keys and clicks on a web view, as window messages. GTK delivers a web view's input to
// the view itself, not through the application's message queue, so the engine turns each
// raw key and button event into the message Windows would queue for the browser window
// and offers it to the message loop's filter before GTK dispatches it.
//
// Checklist: WM_KEYDOWN / WM_KEYUP (WM_SYSKEY* with Alt) with virtual keys for letters,
// digits, function, editing, navigation, modifier and keypad keys; WM_{L,R,M,X}BUTTON
// DOWN / UP / DBLCLK with MK_* flags and client coordinates. Not here: WM_CHAR (the view
// takes its text from GTK's input method), motion and wheel messages.
#pragma once

#include <gtk/gtk.h>

#include <functional>

#include "platform/types.h"

namespace gtkbackend {

// The message loop's filter for input the queue never sees: answers true when the message
// is consumed, and the event then goes no further.
using RawInputFilter = std::function<bool(const platform::Message&)>;

// The message for a key event aimed at target; false for events with no message.
bool KeyEventMessage(const GdkEventKey& event, platform::Hwnd target, platform::Message& out);
// The message for a button event aimed at target (coordinates relative to the widget
// that received it); false for events with no message (triple clicks, wheel buttons).
bool ButtonEventMessage(const GdkEventButton& event, platform::Hwnd target, platform::Message& out);

}  // namespace gtkbackend
