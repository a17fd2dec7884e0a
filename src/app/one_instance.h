// One normal run of the client per user: what each start path does about a client that
// already runs, and how the running client answers a later start.
#pragma once

#include <optional>

#include "platform/single_instance.h"

enum class InstanceRule {
    // The report paths and the show-desktop path: they never wait for, nor talk to, a
    // running client, and run beside it.
    Ignore,
    // A normal start: it runs, or brings the running client to the front and ends.
    ClaimOrForward,
    // A normal start by the start-with-the-OS entry ("/autorun"): it runs, or ends quietly;
    // nobody asked to see the window.
    ClaimOrEnd,
};

InstanceRule InstanceRuleForStart();

// Called first, before anything of the run is built: the exit code when this start ends
// because another client runs (0 once that client has taken the request, 1 when it does
// not answer); nothing when this start runs.
std::optional<int> ClaimTheRun(platform::SingleInstance& guard);

// Once the login window of a normal run exists: later starts' knocks reach it as
// UM_BRING_FORWARD.
void ForwardKnocksToLogin(platform::SingleInstance& guard);

// UM_BRING_FORWARD: brings the window the player uses to the front: the game window when
// it is open (shown again from the tray, restored when minimised), otherwise the login
// pair (backdrop and login window), restored when minimised; while the installer
// downloads, its progress window; while the pair is hidden otherwise (an upgrade is
// starting) nothing is shown.
void BringClientForward();
