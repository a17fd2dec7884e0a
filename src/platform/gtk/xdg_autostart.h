// Start with the session on Linux: an XDG autostart entry, "<folder>/<name>.desktop", in
// the place of the current user's Run value on Windows. The command comes in the Run
// value's form, "\"<program>\" <arguments>" (or an unquoted program up to the first blank),
// and becomes the entry's Exec line, quoted by the Desktop Entry rules.
#pragma once

#include <string>
#include <utility>

namespace gtkbackend {

struct RunCommand {
    std::string program;    // UTF-8
    std::string arguments;  // the rest after one blank, as it stands; may be empty
};

// Splits a Run value's text; false when it names no program (empty, or an open quote). A
// quoted program ends at the last quote that ends a word, so a path may hold quotes.
bool ParseRunCommand(const std::string& command, RunCommand& out);

// One argument of an Exec line: quoted in double quotes (with ", `, $ and \ escaped) when it
// holds a reserved character, and every % doubled (a literal %, not a field code).
std::string QuoteExecArgument(const std::string& argument);

// The Exec value as written in the file: the quoted program, then each blank-separated
// argument, with the file's own escapes (\\, \n, \t, \r) applied on top. A program whose
// path holds a % is run by "sh -c" with the path as its argument, since desktops look for
// the Exec line's program before undoing its %%.
std::string ExecLineOf(const RunCommand& command);

// The entry's whole text: named name, with the icon (a theme icon's name; none when empty)
// and TryExec, the program, so that a session skips the entry once the program is gone.
std::string DesktopEntryText(const std::string& name, const RunCommand& command,
                             const std::string& icon = std::string());

// "<folder>/<name>.desktop" for a name that can be a file name (not empty, no "/", not "."
// or ".."); empty otherwise. folder ends with "/".
std::string AutostartPath(const std::string& folder, const std::string& name);

// Writes the entry for name in folder (created when missing), atomically: a temporary file
// beside it, renamed over the old one. False when the command names no program or the
// file cannot be written.
// The entry's Name is displayName, or name when that is empty.
bool WriteAutostartEntry(const std::string& folder, const std::string& name,
                         const std::string& command, const std::string& displayName = {},
                         const std::string& icon = {});
bool AutostartEntryExists(const std::string& folder, const std::string& name);
// The entry exists and starts with the session: a desktop entry that no desktop tool
// switched off (Hidden=true, X-GNOME-Autostart-enabled=false). One that is no desktop
// entry at all is never started either.
bool AutostartEntryIsOn(const std::string& folder, const std::string& name);
// False when there was no entry, or it cannot be removed.
bool RemoveAutostartEntry(const std::string& folder, const std::string& name);

// The start-with-the-session switch of one application: its entry is named after the
// application id ("<appId>.desktop", with the id as its icon), whatever the Run value's
// name; an entry by the value's own name ("Velmora.desktop", written by earlier clients)
// still reads as the switch and goes when it is turned off or on again.
class XdgAutostartSwitch {
  public:
    XdgAutostartSwitch(std::string folder, std::string appId)
        : folder_(std::move(folder)), appId_(std::move(appId)) {}
    bool IsOn(const std::string& valueName) const;
    bool TurnOn(const std::string& valueName, const std::string& command) const;
    // False when there was no entry of either name, or one cannot be removed.
    bool TurnOff(const std::string& valueName) const;

  private:
    std::string folder_;
    std::string appId_;
};

}  // namespace gtkbackend
