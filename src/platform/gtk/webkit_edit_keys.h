// The editing keys the browser control runs itself and WebKitGTK binds to nothing: Ctrl+Z
// (undo) and Ctrl+Y (redo). Typing, Backspace, Delete, Tab, Enter and Ctrl+A/C/V/X are
// WebKit's own already.
#pragma once

#include <webkit2/webkit2.h>

namespace gtkbackend {

// Runs those keys' commands on web for the key presses its page leaves unhandled (WebKit
// hands a key back to GTK when neither the page's script nor its editor took it), so a
// page that calls preventDefault keeps them for itself.
void ConnectEditKeys(WebKitWebView* web);

}  // namespace gtkbackend
