#include "display_test_main.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/gtk/gtk_ui_thread.h"

namespace displaytest {
gtkbackend::GtkPlatform* g_platform = nullptr;

gtkbackend::GtkPlatform& Platform() {
    return *g_platform;
}

}  // namespace displaytest

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    gdk_set_allowed_backends("x11");
    if (!gtk_init_check(&argc, &argv)) {
        std::fputs("gtk_display_test: no X display (run it under with_xvfb.sh)\n", stderr);
        return 1;
    }
    gtkbackend::MarkUiThread();
    int result = 1;
    {
        gtkbackend::GtkPlatform platform;
        platform::Install(&platform);
        displaytest::g_platform = &platform;
        result = RUN_ALL_TESTS();
        displaytest::g_platform = nullptr;
        platform::Install(nullptr);
    }
    return result;
}
