#include "platform/gtk/gtk_pending.h"

#include "platform/platform.h"

namespace gtkbackend {
using platform::NotImplemented;

std::unique_ptr<platform::WebView> PendingWebEngine::CreateView(platform::Hwnd,
                                                                const platform::Rect&,
                                                                platform::WebViewEvents&) {
    NotImplemented("WebEngine::CreateView");
}
void PendingWebEngine::ClearCache() {
    NotImplemented("WebEngine::ClearCache");
}
bool PendingHttp::SplitUrl(const std::wstring&, platform::UrlParts&) {
    NotImplemented("HttpTransport::SplitUrl");
}
std::unique_ptr<platform::HttpAttempt> PendingHttp::NewAttempt() {
    NotImplemented("HttpTransport::NewAttempt");
}
platform::ResourceBytes PendingResources::FindPng(int) {
    NotImplemented("Resources::FindPng");
}
platform::ResourceBytes PendingResources::FindBitmap(int) {
    NotImplemented("Resources::FindBitmap");
}
std::wstring PendingResources::LoadText(int, std::size_t) {
    NotImplemented("Resources::LoadText");
}
std::vector<platform::MenuPopup> PendingResources::LoadMenuPopups(int) {
    NotImplemented("Resources::LoadMenuPopups");
}

}  // namespace gtkbackend
