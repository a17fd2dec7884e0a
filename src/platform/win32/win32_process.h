// The Windows process around the application: COM and OLE for the web control and the
// shell objects, the platform object and the one-run guard; released in the reverse order.
// The process entry (src/entry/win32) hands in the application.
#pragma once

#include <functional>

#include "platform/single_instance.h"

namespace win32backend {

// run is the application, with the platform installed; its result is the exit code.
int RunProcess(const std::function<int(platform::SingleInstance& oneInstance)>& run);

}  // namespace win32backend
