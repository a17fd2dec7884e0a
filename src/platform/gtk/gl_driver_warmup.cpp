#include "platform/gtk/gl_driver_warmup.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <system_error>

namespace gtkbackend {

void GlDriverWarmup::Start() {
    if (thread_.joinable())
        return;
    try {
        thread_ = std::thread([this] {
            // Surfaceless: no connection to the X server of its own, and the same driver
            // library that an X11 or GBM display loads (Mesa builds its drivers into one).
            EGLDisplay display =
                eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr) == EGL_TRUE)
                display_ = display;
            // EGL keeps state for every thread that calls it: this one is done with it.
            eglReleaseThread();
        });
    } catch (const std::system_error&) {
        // No thread to spare: WebKit loads the driver itself, as it would anyway.
    }
}

void GlDriverWarmup::Join() {
    if (thread_.joinable())
        thread_.join();
}

void GlDriverWarmup::Finish() {
    Join();
    if (display_ != nullptr)
        eglTerminate(static_cast<EGLDisplay>(display_));
    display_ = nullptr;
}

}  // namespace gtkbackend
