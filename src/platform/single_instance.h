// One normal run of the client per data folder. A normal start claims the run; a later start
// that finds it taken asks the running client to come to the front, then ends. A stale
// claim (the running client was killed) never blocks a start.
// Threads: UI thread only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/types.h"

namespace platform {

// What came of asking the running client to come to the front.
enum class KnockAnswer {
    Answered,  // it took the request
    Gone,      // nobody holds the claim any more: this start may claim it
    NoAnswer,  // a client holds the claim but did not take the request in time
};

class SingleInstance {
  public:
    virtual ~SingleInstance() = default;

    // Makes this process the running client of dataFolder (the client's data folder, with
    // its trailing separator). False when another one holds the claim. True also when no
    // claim can be kept here, which is said on the standard error: a start is never refused
    // for want of a lock. The claim lasts until the process ends.
    virtual bool Claim(const std::wstring& dataFolder) = 0;
    // After a successful claim, once the window exists: from now on a later start's knock
    // arrives as `message` (wParam 0, lParam 0) at `window`, through the message loop.
    virtual void ForwardKnocksTo(Hwnd window, std::uint32_t message) = 0;
    // Asks the client holding the claim to come to the front: its windows are of the class
    // `windowClass`, and `message` is what its ForwardKnocksTo named. Waits a few seconds
    // at most, for a client that is still starting, whatever the holder does. After Claim.
    virtual KnockAnswer KnockOnRunning(const std::wstring& windowClass, std::uint32_t message) = 0;
};

}  // namespace platform
