// Start with the session on Linux: an XDG autostart entry, "<folder>/<name>.desktop", in
// the place of the current user's Run value on Windows. The command comes in the Run
// value's form, "\"<program>\" <arguments>" (or an unquoted program up to the first blank),
// and becomes the entry's Exec line, quoted by the Desktop Entry rules.
#pragma once

#include <string>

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

// The entry's whole text.
std::string DesktopEntryText(const std::string& name, const RunCommand& command);

// "<folder>/<name>.desktop" for a name that can be a file name (not empty, no "/", not "."
// or ".."); empty otherwise. folder ends with "/".
std::string AutostartPath(const std::string& folder, const std::string& name);

// Writes the entry for name in folder (created when missing), atomically: a temporary file
// beside it, renamed over the old one. False when the command names no program or the
// file cannot be written.
bool WriteAutostartEntry(const std::string& folder, const std::string& name,
                         const std::string& command);
bool AutostartEntryExists(const std::string& folder, const std::string& name);
// False when there was no entry, or it cannot be removed.
bool RemoveAutostartEntry(const std::string& folder, const std::string& name);

}  // namespace gtkbackend
