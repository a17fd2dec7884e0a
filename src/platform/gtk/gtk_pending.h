// Backend pieces that later work fills in. Each call fails loudly until then.
#pragma once

#include "platform/shell_ui.h"
#include "platform/text_renderer.h"
#include "platform/web_engine.h"

namespace gtkbackend {

class PendingTextRenderer final : public platform::TextRenderer {
  public:
    int DrawTextIn(platform::DrawTarget&, const std::wstring&, platform::Rect&,
                   const platform::FontSpec&, platform::ColorRef, std::uint32_t) override;
};

class PendingShellUi final : public platform::ShellUi {
  public:
    int ShowMessageBox(platform::Hwnd, const std::wstring&, const std::wstring&,
                       std::uint32_t) override;
    int TrackMenu(platform::Hwnd, int, int, const std::vector<int>&, platform::Point,
                  std::uint32_t) override;
    bool AddTrayIcon(platform::Hwnd, std::uint32_t, std::uint32_t, int,
                     const std::wstring&) override;
    bool RemoveTrayIcon(platform::Hwnd, std::uint32_t) override;
};

class PendingWebEngine final : public platform::WebEngine {
  public:
    std::unique_ptr<platform::WebView> CreateView(platform::Hwnd, const platform::Rect&,
                                                  platform::WebViewEvents&) override;
    void ClearCache() override;
};

}  // namespace gtkbackend
