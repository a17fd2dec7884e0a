// What a second start tells the running client about its launch, so that the window it
// brings forward may take the keyboard focus: window managers that prevent focus stealing
// (mutter) give it to a window whose user time is later than that of the focused one.
// The startup-notification id ("DESKTOP_STARTUP_ID", which GTK takes over at start, or
// "XDG_ACTIVATION_TOKEN") names the launch; the time is the id's "_TIME<n>" part, else the
// X server's time when the second start ran.
// Threads: the UI thread (ThisLaunch talks to the X server).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace gtkbackend {

struct LaunchIdentity {
    std::uint32_t time = 0;  // X server time; 0: none known
    std::string startupId;   // empty: none
};

// The "_TIME<n>" part of a startup-notification id, or 0.
std::uint32_t TimeFromStartupId(const std::string& id);
// The identity as a knock carries it: "<time> <id>" (the id may be empty).
std::string LaunchText(const LaunchIdentity& launch);
// The identity in such a text; none when it is not one (an id of printable ASCII without
// spaces, at most kMaxStartupId characters).
std::optional<LaunchIdentity> ParseLaunchText(const std::string& text);
inline constexpr std::size_t kMaxStartupId = 256;

// This process's launch: its startup-notification id, and a time for it.
LaunchIdentity ThisLaunch();

}  // namespace gtkbackend
