// The process entry of the core, called by the backend's main() once the platform is
// installed: settles the one-run claim, builds the global module, registers the window
// class, runs one start path and the message loop, and answers the exit code (2, before
// anything else, when a host replacement in the environment is not a valid host:
// common/host_settings.h).
#pragma once

#include "platform/single_instance.h"
#include "platform/types.h"

class CZRForm;

// oneInstance is the backend's one-run-per-user guard; it must outlive the call.
int AppMain(platform::SingleInstance& oneInstance);

int RunApp(platform::SingleInstance& oneInstance);
int RunMessageLoop();
void ShowDesktop();
void StartIconAnimation();
void CreateLoginToolWindow(CZRForm& form);
void ShowFormOffscreen(CZRForm& form);
bool RegisterAppWindowClass();

// The string resources of the entry point (its icon is picture::AppIcon).
inline constexpr int IDS_WINDOW_TITLE = 103;
inline constexpr int IDS_WINDOW_CLASS = 109;
