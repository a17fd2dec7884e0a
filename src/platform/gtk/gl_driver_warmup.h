// The GL driver loaded on a helper thread while the UI thread starts GTK.
//
// WebKit2GTK sets up EGL when the web context is made, on the UI thread: loading and
// relocating the Mesa driver (one large library with LLVM behind it) takes 30 to 50 ms
// there, before the first page can be asked for. A display of our own initialised on
// another thread at process start loads the same libraries meanwhile; WebKit's display
// then finds them mapped and takes about 2 ms (measured with Mesa 22.3 under Xvfb). Our
// display is let go once WebKit has its own, so the driver stays loaded only through
// WebKit's.
// It can go when WebKit sets up EGL off the UI thread or only when it first draws.
#pragma once

#include <thread>

namespace gtkbackend {

class GlDriverWarmup {
  public:
    GlDriverWarmup() = default;
    ~GlDriverWarmup() { Join(); }
    GlDriverWarmup(const GlDriverWarmup&) = delete;
    GlDriverWarmup& operator=(const GlDriverWarmup&) = delete;

    // Starts loading the driver on a thread of its own (once; nothing when no thread can
    // be made).
    void Start();
    // Waits for that thread and lets its display go. Call it once the web engine has made
    // its own display, which keeps the driver loaded.
    void Finish();
    // Waits for that thread and keeps its display until the process ends: for a start that
    // made no web context and is about to exit. Letting the display go would unload the
    // driver, whose own once-made allocations then read as leaks to LeakSanitizer.
    void Join();

  private:
    std::thread thread_;
    void* display_ = nullptr;  // an EGLDisplay, kept out of this header
};

}  // namespace gtkbackend
