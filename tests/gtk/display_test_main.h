// The Linux backend's tests that need an X display: one platform per process, made by main
// once GTK is up (run them under tests/e2e/lib/with_xvfb.sh).
#pragma once

#include "platform/gtk/gtk_platform.h"

namespace displaytest {

gtkbackend::GtkPlatform& Platform();

}  // namespace displaytest
