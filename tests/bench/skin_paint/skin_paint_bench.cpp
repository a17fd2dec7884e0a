// The cost of a full repaint of a login-sized form (1200 x 800: the key-colour background
// as a stretched nine-grid, six buttons blended at constant alpha 254, a status label)
// with the skin's blits, against a memcpy of the same number of bytes, median of --runs
// each, in interleaved pairs (which goes first alternates, so a drift of the machine's load
// favours neither). Prints the median ratio beside the goal, the spread over the pairs and
// the machine's load: at most 1.5x, as the background is one stretched pass over the frame
// and the buttons and label cover little of it.
//
//   quentessal-skin-paint-bench [--runs N (200)] [--pairs P (9)]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench_goal.h"
#include "platform/win_constants.h"
#include "skin/zr_button.h"
#include "skin/zr_form.h"
#include "skin/zr_image.h"
#include "skin/zr_label.h"
#include "support/headless_platform.h"

namespace {
using namespace platform;

CZRForm* g_form = nullptr;

LResult BenchProc(Hwnd hwnd, std::uint32_t message, WParam wParam, LParam lParam) {
    if (g_form != nullptr && g_form->GetHwnd() == hwnd &&
        g_form->WindowProc(hwnd, message, wParam, lParam) == 0) {
        return 0;
    }
    return Current().Windows().DefaultProc(hwnd, message, wParam, lParam);
}

// An opaque picture with some variation, as the button faces have.
void Picture(CSkinImage& image, int w, int h, bool keyColour) {
    Surface s(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            s.At(x, y) = keyColour ? 0xFFFF80FFu
                                   : PackArgb(255, static_cast<std::uint8_t>(x * 3),
                                              static_cast<std::uint8_t>(y * 4), 120);
        }
    }
    image.Assign(std::move(s), 24, false);
}

template <typename F>
double MedianMicroseconds(int runs, F f) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        f();
        const auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The 1-minute load average, or -1 where the system has no /proc/loadavg.
double LoadAverage() {
    double one = -1;
    std::ifstream("/proc/loadavg") >> one;
    return one;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 200;
    int pairs = 9;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::string(argv[i]) == "--runs")
            runs = std::max(1, std::atoi(argv[i + 1]));
        if (std::string(argv[i]) == "--pairs")
            pairs = std::max(1, std::atoi(argv[i + 1]));
    }
    headless::HeadlessPlatform hp;
    WindowClassInfo info;
    info.className = L"QuenTessal";
    info.proc = &BenchProc;
    hp.windows.RegisterAppClass(info);

    CZRForm form;
    form.SetRect(Rect{0, 0, 1200, 800});
    if (!form.Create(L"QuenTessal", L"bench", nullptr))
        return 1;
    g_form = &form;

    CZRImage background;
    Picture(background.m_image, 29, 30, true);
    background.m_skinned = false;
    background.m_margins = SkinMargins{5, 5, 5, 5};
    background.SetRect(Rect{0, 0, 1200, 800});
    form.AddControl(&background);

    const Rect spots[] = {{993, 136, 1026, 170}, {1024, 135, 1069, 176}, {391, 182, 530, 237},
                          {530, 182, 640, 237},  {928, 182, 1064, 237},  {805, 182, 928, 237}};
    CZRButton buttons[6];
    for (int i = 0; i < 6; ++i) {
        Picture(buttons[i].m_normalImage, spots[i].Width(), spots[i].Height(), false);
        buttons[i].m_currentImage = &buttons[i].m_normalImage;
        buttons[i].m_alphaImages = true;
        buttons[i].SetRect(spots[i]);
        form.AddControl(&buttons[i]);
    }
    CZRLabel status;
    status.SetRect(Rect{567, 443, 887, 469});
    status.SetTextColor(Rgb(255, 255, 0), false);
    status.SetFontSize(26, 0, false);
    status.SetText(L"检测到您的网络异常，点击这里重试！", false);
    form.AddControl(&status);

    const Hwnd hwnd = form.GetHwnd();
    for (int i = 0; i < 10; ++i)
        hp.windows.RedrawNow(hwnd, nullptr);
    const auto paint = [&] {
        return MedianMicroseconds(runs, [&] { hp.windows.RedrawNow(hwnd, nullptr); });
    };

    const std::size_t bytes = 1200u * 800u * 4u;
    std::vector<unsigned char> from(bytes, 1), to(bytes, 0);
    for (int i = 0; i < 10; ++i)
        std::memcpy(to.data(), from.data(), bytes);
    const auto copy = [&] {
        return MedianMicroseconds(runs, [&] {
            std::memcpy(to.data(), from.data(), bytes);
            // Keep the copy from being optimised away.
            from[to[bytes / 2] % bytes] ^= 1;
        });
    };

    std::vector<double> paints, copies, ratios, loads{LoadAverage()};
    for (int pair = 0; pair < pairs; ++pair) {
        double p = 0, c = 0;
        if (pair % 2 == 0) {
            p = paint();
            c = copy();
        } else {
            c = copy();
            p = paint();
        }
        paints.push_back(p);
        copies.push_back(c);
        ratios.push_back(p / c);
        loads.push_back(LoadAverage());
    }

    std::printf("full repaint of a 1200 x 800 form (background, six buttons, a label): %.1f us\n",
                Median(paints));
    std::printf("memcpy of the same %zu bytes: %.1f us\n", bytes, Median(copies));
    std::printf(
        "repaint / memcpy over %d interleaved pairs of %d runs: median %.3fx, "
        "min %.3fx, max %.3fx\n",
        pairs, runs, Median(ratios), *std::min_element(ratios.begin(), ratios.end()),
        *std::max_element(ratios.begin(), ratios.end()));
    std::printf(
        "machine load (1-min /proc/loadavg) during the runs: start %.2f, median %.2f, "
        "end %.2f\n",
        loads.front(), Median(loads), loads.back());
    bench::PrintGoal("full repaint / memcpy", Median(ratios), "<=", 1.5, "x");
    return 0;
}
