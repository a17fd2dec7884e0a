// Shared pieces of the skin tests: the headless platform with the application's window
// class, whose procedure hands each message to the form that owns the window, and helpers
// for pictures and pixels.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/surface.h"
#include "platform/win_constants.h"
#include "skin/skin_image.h"
#include "skin/zr_form.h"
#include "support/headless_platform.h"

namespace skin_test {

inline constexpr wchar_t kClassName[] = L"QuenTessal";

// Forms by window, for the class procedure.
std::map<platform::Hwnd, CZRForm*>& FormsByWindow();

platform::LResult AppWindowProc(platform::Hwnd hwnd, std::uint32_t message, platform::WParam wParam,
                                platform::LParam lParam);

class SkinTest : public ::testing::Test {
  protected:
    SkinTest();
    ~SkinTest() override;

    // Sets the form's rectangle, creates its window and registers it with the procedure.
    void CreateForm(CZRForm& form, const platform::Rect& rect, platform::Hwnd owner = nullptr);
    headless::HeadlessWindow& Window(CZRForm& form) { return *hp.windows.Find(form.GetHwnd()); }
    platform::LResult Send(CZRForm& form, std::uint32_t message, platform::WParam wParam = 0,
                           platform::LParam lParam = 0) {
        return hp.windows.SendToWindow(form.GetHwnd(), message, wParam, lParam);
    }
    platform::LResult MouseAt(CZRForm& form, std::uint32_t message, int x, int y) {
        return Send(
            form, message, 0,
            platform::MakeLParam(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)));
    }

    headless::HeadlessPlatform hp;
};

// A picture filled with one premultiplied pixel value.
CSkinImage SolidImage(int width, int height, std::uint32_t argb, bool alpha = true);
// A PNG file's bytes; channels 3 (RGB) or 4 (RGBA), pixels given as R, G, B[, A].
std::vector<std::uint8_t> EncodePng(int width, int height, int channels,
                                    const std::vector<std::uint8_t>& pixels);
// A 24-bit BMP file's bytes from R, G, B pixels.
std::vector<std::uint8_t> EncodeBmp(int width, int height, const std::vector<std::uint8_t>& rgb);

// A surface and a target that draws anywhere on it.
struct Canvas {
    Canvas(int width, int height, std::uint32_t fill = 0) : surface(width, height) {
        surface.Fill(fill);
        target.surface = &surface;
        target.clip = platform::Rect{0, 0, width, height};
    }
    platform::Surface surface;
    platform::DrawTarget target;
};

}  // namespace skin_test
