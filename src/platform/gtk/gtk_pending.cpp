/*
 * Answers both web engine calls by passing the call's name to NotImplemented.
 */
#include "platform/gtk/gtk_pending.h"

#include "platform/platform.h"

namespace gtkbackend {
using platform::NotImplemented;

// There is no return statement, so this relies on NotImplemented not coming back.
std::unique_ptr<platform::WebView> PendingWebEngine::CreateView(platform::Hwnd,
                                                                const platform::Rect&,
                                                                platform::WebViewEvents&) {
    NotImplemented("WebEngine::CreateView");
}
void PendingWebEngine::ClearCache() {
    NotImplemented("WebEngine::ClearCache");
}

}  // namespace gtkbackend
