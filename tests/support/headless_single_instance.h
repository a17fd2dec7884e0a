// The one-run-per-user guard in memory: the test scripts whether another client holds the
// claim and what it answers a knock, and reads what the core asked.
#pragma once

#include <cstdint>
#include <string>

#include "platform/single_instance.h"
#include "platform/window_system.h"

namespace headless {

class HeadlessSingleInstance final : public platform::SingleInstance {
  public:
    explicit HeadlessSingleInstance(platform::WindowSystem& windows) : windows_(windows) {}

    // --- script ----------------------------------------------------------------------
    // Another client holds the claim. A knock answered Gone hands the claim over.
    bool heldElsewhere = false;
    platform::KnockAnswer knockAnswer = platform::KnockAnswer::Answered;

    // --- record ----------------------------------------------------------------------
    int claims = 0;
    std::wstring claimedFolder;  // what the last Claim named
    int knocks = 0;
    std::wstring knockedClass;
    std::uint32_t knockedMessage = 0;
    platform::Hwnd knockWindow = nullptr;  // what ForwardKnocksTo named
    std::uint32_t knockMessage = 0;

    // A later start knocks on this client: posts the message where ForwardKnocksTo said.
    // False before ForwardKnocksTo.
    bool KnockFromLaterStart();

    bool Claim(const std::wstring& dataFolder) override;
    void ForwardKnocksTo(platform::Hwnd window, std::uint32_t message) override;
    platform::KnockAnswer KnockOnRunning(const std::wstring& windowClass,
                                         std::uint32_t message) override;

  private:
    platform::WindowSystem& windows_;
};

}  // namespace headless
