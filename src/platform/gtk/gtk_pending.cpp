#include "platform/gtk/gtk_pending.h"

#include "platform/platform.h"

namespace gtkbackend {
using platform::NotImplemented;

int PendingTextRenderer::DrawTextIn(platform::DrawTarget&, const std::wstring&, platform::Rect&,
                                    const platform::FontSpec&, platform::ColorRef, std::uint32_t) {
    NotImplemented("TextRenderer::DrawTextIn");
}
int PendingShellUi::ShowMessageBox(platform::Hwnd, const std::wstring&, const std::wstring&,
                                   std::uint32_t) {
    NotImplemented("ShellUi::ShowMessageBox");
}
int PendingShellUi::TrackMenu(platform::Hwnd, int, int, const std::vector<int>&, platform::Point,
                              std::uint32_t) {
    NotImplemented("ShellUi::TrackMenu");
}
bool PendingShellUi::AddTrayIcon(platform::Hwnd, std::uint32_t, std::uint32_t, int,
                                 const std::wstring&) {
    NotImplemented("ShellUi::AddTrayIcon");
}
bool PendingShellUi::RemoveTrayIcon(platform::Hwnd, std::uint32_t) {
    NotImplemented("ShellUi::RemoveTrayIcon");
}
std::unique_ptr<platform::WebView> PendingWebEngine::CreateView(platform::Hwnd,
                                                                const platform::Rect&,
                                                                platform::WebViewEvents&) {
    NotImplemented("WebEngine::CreateView");
}
void PendingWebEngine::ClearCache() {
    NotImplemented("WebEngine::ClearCache");
}

}  // namespace gtkbackend
