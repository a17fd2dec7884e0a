// A probe of the Linux window system under Xvfb: three windows as the login screen stacks
// them (a plain window beneath, a per-pixel-alpha layered window, a colour-keyed window
// owned by it with a solid block, a text line and a GtkEntry standing in for a web view),
// a message loop with a filter, and a log on stdout of every message the script checks.
// window_probe_test.sh drives it with xdotool and screenshots.
#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <functional>
#include <thread>

#include "platform/gtk/gtk_platform.h"
#include "platform/gtk/gtk_ui_thread.h"
#include "platform/win_constants.h"

using namespace platform;

namespace {

// Two spellings of one colour: this form is what SetLayeredAttributes takes, kKeyPixel is what
// Paint writes into the surface. They must stay equal, or the keyed window's background stops
// being see-through.
constexpr ColorRef kKey = Rgb(255, 128, 255);
constexpr std::uint32_t kKeyPixel = 0xFFFF80FF;
constexpr std::uint32_t kUnder = 0xFF0060A0;   // the colour of the window beneath
constexpr std::uint32_t kBlock = 0xFF2040C0;   // the keyed window's solid "button"
constexpr std::uint32_t kGreen = 0xFF00C800;   // the layered window's opaque half
constexpr std::uint32_t kOrange = 0x00FF8000;  // the layered window's ramp, before alpha
constexpr Rect kBlockRect{250, 50, 350, 150};
constexpr Rect kTextRect{20, 240, 380, 270};
constexpr Point kPairAt{100, 100};
constexpr int kPairWidth = 400;
constexpr int kPairHeight = 300;
constexpr int kRampStart = 10;                 // columns 0 to 9 of the ramp are fully transparent
constexpr std::uint32_t kClassStyle = 0x000B;  // CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS
// A private message id from the user range. The worker posts it so that the visibility check runs
// inside ProbeProc on the UI thread.
constexpr std::uint32_t kReportUnder = wm::User + 1;
constexpr std::uint32_t kPinArgb = 0xFFE01010;          // the topmost window's colour
constexpr std::uint32_t kSizeEdgeBottomRight = 0xF008;  // SC_SIZE + WMSZ_BOTTOMRIGHT

// State shared by the window procedure, the message loop and the worker jobs. The window handles
// are filled in by Build before the loop starts, so jobs started from ProbeProc can read them.
struct Probe {
    gtkbackend::GtkWindowSystem* windows = nullptr;
    Hwnd under = nullptr;
    Hwnd layered = nullptr;
    Hwnd keyed = nullptr;
    Hwnd pin = nullptr;    // a small topmost window
    Hwnd entry = nullptr;  // the handle naming the web view stand-in
    // True from the first TrackMouse call until the pointer leaves the keyed window.
    bool tracking = false;
    // Set by a hover message, which makes the next mouse move arm tracking again.
    bool hoverSeen = false;
    bool painted = false;
    std::thread worker;
} g;

// Flushes after each line because stdout is block-buffered when it is a pipe or a file, and a
// script waiting for a line would not see it in time.
void Log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::putchar('\n');
    std::fflush(stdout);
}

// Compares against the handles stored so far, so a message delivered while NewWindow is still
// running is logged as "other".
const char* NameOf(Hwnd h) {
    return h == g.under     ? "under"
           : h == g.layered ? "layered"
           : h == g.keyed   ? "keyed"
           : h == g.pin     ? "pin"
           : h == g.entry   ? "entry"
                            : "other";
}

// The null result has a meaning of its own: ProbeProc logs nothing for such a message, while the
// filter log in main prints "other".
const char* MessageName(std::uint32_t m) {
    switch (m) {
        case wm::MouseMove:
            return "MOUSEMOVE";
        case wm::LButtonDown:
            return "LBUTTONDOWN";
        case wm::LButtonUp:
            return "LBUTTONUP";
        case wm::LButtonDblClk:
            return "LBUTTONDBLCLK";
        case wm::RButtonDown:
            return "RBUTTONDOWN";
        case wm::RButtonUp:
            return "RBUTTONUP";
        case wm::MouseWheel:
            return "MOUSEWHEEL";
        case wm::MouseHover:
            return "MOUSEHOVER";
        case wm::MouseLeave:
            return "MOUSELEAVE";
        case wm::KeyDown:
            return "KEYDOWN";
        case wm::KeyUp:
            return "KEYUP";
        case wm::Char:
            return "CHAR";
        default:
            return nullptr;
    }
}

// The ramp's alpha at a column of the layered window's left half.
int RampAlpha(int x) {
    // The divisor 189 is the distance from column 10 to column 199, the last of the left half, so
    // the ramp ends at exactly 255. Column 60 gives 50 * 255 / 189 = 67 and column 105 gives 95 *
    // 255 / 189 = 128.
    return x < kRampStart ? 0 : std::min(255, (x - kRampStart) * 255 / 189);
}

// Scales each colour channel by alpha, with 127 added so that the division by 255 rounds to
// nearest. kOrange at alpha 128 becomes red 128, green 64, blue 0, that is 0x80804000.
std::uint32_t Premultiply(std::uint32_t rgb, int a) {
    auto ch = [&](int shift) {
        return ((((rgb >> shift) & 0xFFu) * static_cast<unsigned>(a) + 127) / 255) << shift;
    };
    return (static_cast<std::uint32_t>(a) << 24) | ch(16) | ch(8) | ch(0);
}

// Alpha depends on the column alone, so a sample's expected colour is the same in each row.
// Columns 0 to 199 hold the ramp, 200 to 399 the opaque green.
Surface LayeredArtwork() {
    Surface s(kPairWidth, kPairHeight);
    for (int y = 0; y < kPairHeight; ++y) {
        for (int x = 0; x < kPairWidth; ++x)
            s.At(x, y) = x < kPairWidth / 2 ? Premultiply(kOrange, RampAlpha(x)) : kGreen;
    }
    return s;
}

// What a compositor shows for the ramp over the window beneath (source over).
void LogExpectedRamp(int clientX, int clientY) {
    const int a = RampAlpha(clientX);
    const std::uint32_t src = Premultiply(kOrange, a);
    // The source channel is already premultiplied and is added as it is; what lies beneath is
    // weighted by 255 - a. At column 105 green is 64 + (96 * 127 + 127) / 255 = 112.
    auto over = [&](int shift) {
        const int s = static_cast<int>((src >> shift) & 0xFF);
        const int d = static_cast<int>((kUnder >> shift) & 0xFF);
        return s + (d * (255 - a) + 127) / 255;
    };
    // Adding kPairAt turns the client point into a screen point, so the logged position holds
    // while the pair stands where Build put it.
    Log("expect ramp %d %d %d %d %d", kPairAt.x + clientX, kPairAt.y + clientY, over(16), over(8),
        over(0));
}

// Clamps the rectangle to the surface, so one reaching past an edge is cut off and an empty one
// writes nothing.
void Fill(Surface& s, const Rect& r, std::uint32_t argb) {
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, s.Height()); ++y)
        for (int x = std::max(r.left, 0); x < std::min(r.right, s.Width()); ++x)
            s.At(x, y) = argb;
}

// The layered window has no branch here because its picture is handed over once by
// UpdateLayeredContent. BeginPainting and EndPainting stay paired even when there is no surface to
// draw on.
void Paint(Hwnd h) {
    WindowSystem& windows = *g.windows;
    DrawTarget target = windows.BeginPainting(h);
    if (target.surface != nullptr) {
        if (h == g.under) {
            Fill(*target.surface, target.clip, kUnder);
        } else if (h == g.pin) {
            Fill(*target.surface, target.clip, kPinArgb);
        } else if (h == g.keyed) {
            // The key colour goes down first and the block and text over it. Pixels left in the
            // key colour are the ones that let the layered window show through.
            Fill(*target.surface, target.clip, kKeyPixel);
            Fill(*target.surface, platform::Intersection(target.clip, kBlockRect), kBlock);
            Rect box = kTextRect;
            Current().Text().DrawTextIn(target, L"检测到您的网络异常，点击这里重试！", box,
                                        FontSpec{L"宋体", 26, 400, true}, Rgb(255, 255, 0),
                                        dt::SingleLine | dt::VCenter);
        }
    }
    windows.EndPainting(h);
    // Logged once, after EndPainting, so the line does not appear before the first paint has
    // finished.
    if (h == g.keyed && !g.painted) {
        g.painted = true;
        Log("painted");
    }
}

// Runs one job at a time. The previous thread is joined first because assigning to a std::thread
// that is still joinable terminates the program.
void RunOnWorker(std::function<void()> work) {
    if (g.worker.joinable())
        g.worker.join();
    g.worker = std::thread(std::move(work));
}

// The boxes appear one after the other, since the second call is made after the first has returned
// its answer. The answers are logged and do not change what follows.
void AskFromWorker() {
    RunOnWorker([] {
        ShellUi& ui = Current().Ui();
        const int first = ui.ShowMessageBox(g.keyed, L"此操作将退出游戏，是否继续？", L"提示",
                                            mb::YesNo | mb::DefButton2);
        Log("box %d", first);
        const int second = ui.ShowMessageBox(g.keyed, L"缓存清理完毕！", L"提示", mb::Ok);
        Log("box %d", second);
        // Hiding a window from a worker is marshalled as well; the UI thread reports.
        Current().Windows().ShowWin(g.under, sw::Hide);
        // Posted after the hide, so the report describes the window's state following that call.
        Current().Windows().PostToWindow(g.keyed, kReportUnder, 0, 0);
    });
}

// Logs named input first, then acts on the message. Cases that return 0 end the handling here; the
// rest goes on to DefaultProc.
LResult ProbeProc(Hwnd h, std::uint32_t message, WParam wParam, LParam lParam) {
    WindowSystem& windows = *g.windows;
    // The halves of lParam are read as signed 16-bit values, because a window or pointer left of
    // or above the origin has negative coordinates: 0xFFF6 is -10, not 65526. For wm::Size the
    // same two values are the width and height.
    const int x = static_cast<std::int16_t>(LoWord(static_cast<std::uintptr_t>(lParam)));
    const int y = static_cast<std::int16_t>(HiWord(static_cast<std::uintptr_t>(lParam)));
    if (const char* name = MessageName(message)) {
        // The wheel packs two values into wParam: the signed rotation in the high word, negative
        // when turned towards the user, and the key flags in the low word.
        if (message == wm::MouseWheel) {
            Log("%s %s delta=%d keys=%u x=%d y=%d", NameOf(h), name,
                static_cast<std::int16_t>(HiWord(wParam)), LoWord(wParam), x, y);
        } else if (message >= wm::KeyDown && message <= wm::Char) {
            Log("%s %s 0x%lx", NameOf(h), name, static_cast<unsigned long>(wParam));
        } else if (message != wm::MouseMove) {
            // Plain moves are left out, as they would flood the log.
            Log("%s %s keys=%lu x=%d y=%d", NameOf(h), name, static_cast<unsigned long>(wParam), x,
                y);
        }
    }
    switch (message) {
        case wm::Paint:
            Paint(h);
            return 0;
        case wm::Size:
            Log("size %s %d %d", NameOf(h), x, y);
            return 0;
        case kReportUnder:
            Log("under visible=%d", windows.IsVisible(g.under) ? 1 : 0);
            return 0;
        case wm::Move:
            Log("move %s %d %d", NameOf(h), x, y);
            // Keeps the pair aligned: the keyed window is put at the layered window's new origin.
            // The null check covers moves that arrive before Build has created the keyed window.
            // The keyed window's own move does not come back here, since h then differs.
            if (h == g.layered && g.keyed != nullptr)
                windows.PlaceWindow(g.keyed, nullptr, x, y, 0, 0, swp::NoSize | swp::NoActivate);
            return 0;
        case wm::MouseMove:
            if (h == g.keyed) {
                // The skinned form's tracking: re-armed after each hover and each leave.
                if (!g.tracking || g.hoverSeen) {
                    windows.TrackMouse(h, tme::Leave | tme::Hover, 300);
                    g.tracking = true;
                    g.hoverSeen = false;
                }
                // Set on each move, as the pointer may have crossed the block's edge since the
                // last one.
                windows.SetCursorShape(kBlockRect.Contains(x, y) ? CursorShape::Hand
                                                                 : CursorShape::Arrow);
            }
            return 0;
        case wm::Activate:
            // The window beneath stands for the desktop: clicking it never raises it.
            if (h == g.under && wParam != 0)
                windows.PlaceWindow(h, kHwndBottom, 0, 0, 0, 0,
                                    swp::NoMove | swp::NoSize | swp::NoActivate);
            return 0;
        case wm::MouseHover:
            g.hoverSeen = true;
            return 0;
        case wm::MouseLeave:
            g.tracking = false;
            return 0;
        case wm::LButtonDown:
            // Pressing the layered window starts a drag through the system command; the wm::Move
            // messages that result carry the keyed window along.
            if (h == g.layered)
                windows.SendToWindow(h, wm::SysCommand, sc::DragMove, 0);
            if (h == g.keyed) {
                windows.SetKeyboardFocus(h);    // as the skinned form does
                if ((wParam & mk::Shift) != 0)  // Shift: size it by its bottom-right corner
                    windows.SendToWindow(h, wm::SysCommand, kSizeEdgeBottomRight, 0);
            }
            return 0;
        case wm::KeyDown:
            if (h == g.keyed && (wParam == 0x54 || wParam == 0x42)) {
                // T and B: the plain window beneath to the top and back to the bottom; the
                // topmost window stays above it.
                windows.PlaceWindow(g.under, wParam == 0x54 ? kHwndTop : kHwndBottom, 0, 0, 0, 0,
                                    swp::NoMove | swp::NoSize | swp::NoActivate);
                Log("under %s", wParam == 0x54 ? "top" : "bottom");
            }
            if (h == g.keyed && wParam == 0x4D) {  // M: minimise the pair, restore from a worker
                // The keyed window is owned by the layered one, so minimising the owner should
                // take it off the screen too; the log records both states.
                windows.ShowWin(g.layered, sw::Minimize);
                Log("minimized layered=%d keyed=%d", windows.IsMinimized(g.layered) ? 1 : 0,
                    windows.IsVisible(g.keyed) ? 1 : 0);
                // The wait happens on the worker so that the UI thread keeps handling messages
                // while the pair is minimised.
                RunOnWorker([] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(800));
                    Current().Windows().ShowWin(g.layered, sw::Restore);
                    Log("restored");
                });
            }
            return 0;
        case wm::RButtonUp:
            if (h == g.keyed && kBlockRect.Contains(x, y)) {
                // The menu takes its position in screen coordinates, while the message carries
                // client ones.
                const Point at = windows.ClientToScreenPoint(h, Point{x, y});
                const int chosen = Current().Ui().TrackMenu(h, 149, 0, {32776}, at, 0);
                Log("menu %d", chosen);
            } else if (h == g.layered) {
                AskFromWorker();
            }
            return 0;
        // Double clicks, the right press, the wheel, key releases and characters are logged above
        // and then land here.
        default:
            return windows.DefaultProc(h, message, wParam, lParam);
    }
}

void OnEntryChanged(GtkEditable* editable, gpointer) {
    Log("entry text=%s", gtk_entry_get_text(GTK_ENTRY(editable)));
}

// Returning FALSE lets GTK go on to the entry's own press handling; TRUE would stop the event here
// and the entry would not react to the click.
gboolean OnEntryPress(GtkWidget*, GdkEventButton*, gpointer) {
    Log("entry press");
    return FALSE;
}

// The order matters: the class is registered before windows use it, the layered window exists
// before the keyed window that names it as owner, and the entry goes into the keyed window's
// container.
void Build() {
    WindowSystem& windows = *g.windows;
    WindowClassInfo info;
    info.className = L"QuenTessal";
    info.proc = ProbeProc;
    info.classStyle = kClassStyle;
    windows.RegisterAppClass(info);
    const Rect work = windows.GetWorkArea();
    g.under = windows.NewWindow(wsx::ToolWindow, L"QuenTessal", L"under", ws::Popup, 0, 0,
                                work.Width(), work.Height(), nullptr);
    g.layered =
        windows.NewWindow(wsx::Layered | wsx::AppWindow, L"QuenTessal", L"layered", ws::Popup,
                          kPairAt.x, kPairAt.y, kPairWidth, kPairHeight, nullptr);
    // The constant alpha of 255 leaves the per-pixel alpha of the artwork as it is.
    windows.UpdateLayeredContent(g.layered, LayeredArtwork(), 255);
    g.keyed = windows.NewWindow(wsx::Layered | wsx::ToolWindow, L"QuenTessal", L"keyed", ws::Popup,
                                kPairAt.x, kPairAt.y, kPairWidth, kPairHeight, g.layered);
    windows.SetLayeredAttributes(g.keyed, kKey, 0, lwa::ColorKey);
    // The web view stand-in: it lies over key-coloured pixels and still takes input.
    GtkWidget* entry = gtk_entry_new();
    gtk_widget_set_size_request(entry, 160, 30);
    g_signal_connect(entry, "changed", G_CALLBACK(OnEntryChanged), nullptr);
    g_signal_connect(entry, "button-press-event", G_CALLBACK(OnEntryPress), nullptr);
    gtk_fixed_put(g.windows->ViewContainer(g.keyed), entry, 20, 20);
    // The widget's address serves as its handle, which lets NameOf recognise messages meant for
    // the entry.
    g.entry = reinterpret_cast<Hwnd>(entry);
    gtkbackend::GtkWindowSystem::HoldInputFor(entry, g.entry);
    gtk_widget_show(entry);

    g.pin = windows.NewWindow(wsx::ToolWindow | wsx::TopMost, L"QuenTessal", L"pin", ws::Popup,
                              1200, 940, 40, 40, nullptr);
    // The window beneath is shown first and without activation, the pair after it, so the pair
    // ends up in front and active.
    windows.ShowWin(g.under, sw::ShowNoActivate);
    windows.ShowWin(g.pin, sw::ShowNoActivate);
    windows.ShowWin(g.layered, sw::ShowNormal);
    windows.ShowWin(g.keyed, sw::ShowNormal);
    // The T, B and M keys are acted on when the keyed window receives them, so it gets the focus
    // at the start.
    windows.SetKeyboardFocus(g.keyed);
    // Both sample points lie on key-coloured pixels, clear of the block, the text and the entry,
    // so the ramp is visible there. This one logs position 205 250 and colour 128 112 80.
    LogExpectedRamp(105, 150);
    LogExpectedRamp(60, 200);
}

// Hover and leave messages lie outside both ranges, so ProbeProc logs them but the filter does
// not.
bool IsLoggedInput(std::uint32_t m) {
    return (m >= wm::KeyDown && m <= wm::Char) ||
           (m >= wm::LButtonDown && m <= wm::MouseLast && m != wm::MouseMove);
}

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    // Must come before gtk_init_check, which opens the display using the allowed backends.
    gdk_set_allowed_backends("x11");
    if (!gtk_init_check(&argc, &argv)) {
        std::fputs("window_probe: no display\n", stderr);
        return 1;
    }
    gtkbackend::MarkUiThread();
    gtkbackend::GtkPlatform platform;
    // From here on Current() yields this platform; Paint, the menu code and the worker jobs rely
    // on it.
    Install(&platform);
    // The GTK type is needed for ViewContainer and HeldEventOf, which the probe calls besides the
    // general window functions.
    g.windows = &static_cast<gtkbackend::GtkWindowSystem&>(platform.Windows());
    Build();
    Log("ready");
    Message msg;
    for (;;) {
        const int got = g.windows->WaitMessage(msg);
        if (got <= 0)
            break;
        // The application's filter sees input before it is dispatched, also input that is
        // held for the web view stand-in; it consumes the key X there.
        const bool held = g.windows->HeldEventOf(msg) != nullptr;
        if (IsLoggedInput(msg.message)) {
            const char* name = MessageName(msg.message);
            const auto lp = static_cast<std::uintptr_t>(msg.lParam);
            // Key message ids are lower than mouse ones, so this test picks the messages whose
            // lParam holds a position.
            if (msg.message >= wm::MouseMove)
                Log("filter %s %s held=%d x=%d y=%d", NameOf(msg.hwnd),
                    name != nullptr ? name : "other", held ? 1 : 0, LoWord(lp), HiWord(lp));
            else
                Log("filter %s %s held=%d", NameOf(msg.hwnd), name != nullptr ? name : "other",
                    held ? 1 : 0);
        }
        // Skipping both calls below keeps the key from the entry, and no character is made from
        // it. With the focus on the keyed window the key is not held and passes through normally.
        if (held && msg.message == wm::KeyDown && msg.wParam == 0x58) {
            Log("filter consumed X");
            continue;
        }
        g.windows->TranslateKeys(msg);
        g.windows->DispatchToWindow(msg);
    }
    // The worker uses Current(), so it has to finish before the platform is uninstalled. A thread
    // still joinable when g is destroyed would also terminate the program.
    if (g.worker.joinable())
        g.worker.join();
    // Clears the installed pointer before the local platform object goes out of scope.
    Install(nullptr);
    return 0;
}
