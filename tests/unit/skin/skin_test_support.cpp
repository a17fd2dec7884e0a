/*
 * Gives the skin tests a window procedure that finds the form behind a window through one
 * process-wide map, and builders for in-memory pictures. The fixture's constructor registers the
 * window class, CreateForm then adds each form to the map, and from then on AppWindowProc can
 * route messages to it. The fixture's destructor empties the map between tests. The encoders turn
 * raw pixels into complete PNG or BMP bytes without touching the disk.
 */
#include "skin_test_support.h"

#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace skin_test {
using namespace platform;

std::map<Hwnd, CZRForm*>& FormsByWindow() {
    static std::map<Hwnd, CZRForm*> forms;
    return forms;
}

LResult AppWindowProc(Hwnd hwnd, std::uint32_t message, WParam wParam, LParam lParam) {
    auto it = FormsByWindow().find(hwnd);
    // Messages sent while the window is still being created find no entry yet and get default
    // handling. The handle comparison does the same for a form that no longer holds this window.
    if (it == FormsByWindow().end() || it->second->GetHwnd() != hwnd) {
        return Current().Windows().DefaultProc(hwnd, message, wParam, lParam);
    }
    const LResult result = it->second->WindowProc(hwnd, message, wParam, lParam);
    // A nonzero result from the form means default handling still has to run, and its answer is
    // the one returned.
    return result == 0 ? 0 : Current().Windows().DefaultProc(hwnd, message, wParam, lParam);
}

SkinTest::SkinTest() {
    WindowClassInfo info;
    info.className = kClassName;
    info.proc = &AppWindowProc;
    hp.windows.RegisterAppClass(info);
}

SkinTest::~SkinTest() {
    // The map is static and holds plain pointers, so entries left behind would outlive this test's
    // forms.
    FormsByWindow().clear();
}

void SkinTest::CreateForm(CZRForm& form, const Rect& rect, Hwnd owner) {
    form.SetRect(rect);
    // A failed assertion returns from this helper only; the calling test carries on with the form
    // unregistered.
    ASSERT_TRUE(form.Create(kClassName, L"window name", owner));
    FormsByWindow()[form.GetHwnd()] = &form;
}

CSkinImage SolidImage(int width, int height, std::uint32_t argb, bool alpha) {
    Surface s(width, height);
    s.Fill(argb);
    CSkinImage image;
    image.Assign(std::move(s), alpha ? 32 : 24, alpha);
    return image;
}

namespace {
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
void PutLe(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
}  // namespace

std::vector<std::uint8_t> EncodePng(int width, int height, int channels,
                                    const std::vector<std::uint8_t>& pixels) {
    std::vector<std::uint8_t> out;
    stbi_write_png_to_func(&Append, &out, width, height, channels, pixels.data(), width * channels);
    return out;
}

std::vector<std::uint8_t> EncodeBmp(int width, int height, const std::vector<std::uint8_t>& rgb) {
    // BMP rows are padded to a multiple of four bytes: width 5 gives 15 bytes of pixels and a
    // stride of 16.
    const int stride = (width * 3 + 3) & ~3;
    std::vector<std::uint8_t> out{'B', 'M'};
    // The pixels start after 54 bytes of headers, 14 for the file and 40 for the picture; the six
    // zero fields below complete the second.
    PutLe(out, 54 + stride * height, 4);
    PutLe(out, 0, 4);
    PutLe(out, 54, 4);
    PutLe(out, 40, 4);
    PutLe(out, width, 4);
    PutLe(out, height, 4);  // bottom-up
    PutLe(out, 1, 2);
    PutLe(out, 24, 2);
    for (int i = 0; i < 6; ++i)
        PutLe(out, 0, 4);
    // A positive height means the bottom row is stored first, and each pixel goes out as B, G, R.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = &rgb[static_cast<std::size_t>((y * width + x) * 3)];
            out.push_back(p[2]);
            out.push_back(p[1]);
            out.push_back(p[0]);
        }
        for (int pad = width * 3; pad < stride; ++pad)
            out.push_back(0);
    }
    return out;
}

}  // namespace skin_test
