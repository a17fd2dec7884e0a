// The client's private folder for files of the moment (the statistics answers): a folder of
// this user that no one else may enter, never a fixed name that another user could have
// made first in a shared folder.
//
// Checklist: "$XDG_RUNTIME_DIR/quentessal" when XDG_RUNTIME_DIR is an absolute folder of
// this user that others may not enter; else "$TMPDIR/quentessal-<uid>" (default /tmp); each
// made with mode 0700 and used only when it is then a real folder (no link) of this user
// with no access for others. When the fixed name was taken by someone else, a fresh folder
// "$TMPDIR/quentessal-<uid>-XXXXXX" of this process (mkdtemp) takes its place.
#pragma once

#include <string>

namespace gtkbackend {

// Without a trailing "/"; empty when not even a fresh folder can be made.
std::string PrivateTempFolder();

// path is a real folder (not a link) of uid that no one else may enter.
bool IsPrivateFolder(const std::string& path, unsigned uid);

}  // namespace gtkbackend
