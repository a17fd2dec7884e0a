// The Linux client's application id, a build setting (QUENTESSAL_APP_ID): the name of its
// menu entry, its theme icon and its AppStream record, and of its autostart entry.
#pragma once

namespace gtkbackend {
inline constexpr char kAppId[] = QUENTESSAL_APP_ID;
}  // namespace gtkbackend
