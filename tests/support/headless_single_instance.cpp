/*
 * Answers the single-run guard from the scripted fields and keeps the latest arguments, so a test
 * can play the other client on either side of a knock.
 */
#include "support/headless_single_instance.h"

namespace headless {

bool HeadlessSingleInstance::KnockFromLaterStart() {
    return knockWindow != nullptr && windows_.PostToWindow(knockWindow, knockMessage, 0, 0);
}

bool HeadlessSingleInstance::Claim(const std::wstring& dataFolder) {
    ++claims;
    claimedFolder = dataFolder;
    return !heldElsewhere;
}

void HeadlessSingleInstance::ForwardKnocksTo(platform::Hwnd window, std::uint32_t message) {
    knockWindow = window;
    knockMessage = message;
}

platform::KnockAnswer HeadlessSingleInstance::KnockOnRunning(const std::wstring& windowClass,
                                                             std::uint32_t message) {
    ++knocks;
    knockedClass = windowClass;
    knockedMessage = message;
    // The other client is gone, so the next Claim succeeds; other answers leave the claim held.
    if (knockAnswer == platform::KnockAnswer::Gone)
        heldElsewhere = false;
    return knockAnswer;
}

}  // namespace headless
