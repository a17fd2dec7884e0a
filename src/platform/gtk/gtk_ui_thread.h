// Runs work on the UI thread for calls that other threads may make (message boxes and
// window hides from the update check). GTK is not thread-safe, so a worker never touches
// it: it hands the call to the UI thread's main loop and waits for the answer.
#pragma once

#include <functional>

namespace gtkbackend {

// Call once, on the UI thread, before any other thread exists.
void MarkUiThread();
bool OnUiThread();

// Runs work on the UI thread and waits for it. On the UI thread it runs at once. After
// CloseUiThread it does not run the work and answers false: a worker must not wait on a
// loop that will never turn again (the UI thread may be joining that worker).
bool RunOnUiThread(const std::function<void()>& work);

// The message loop has ended: refuse further marshalled calls and release waiters.
void CloseUiThread();

}  // namespace gtkbackend
