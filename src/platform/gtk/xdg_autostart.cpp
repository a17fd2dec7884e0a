#include "platform/gtk/xdg_autostart.h"

#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <unistd.h>

#include <cstdio>

namespace gtkbackend {
namespace {

// What the shell runs for a program whose path holds a %: the path is $0, the arguments
// follow it.
constexpr char kRunFromShell[] = "exec \"$0\" \"$@\"";

// The characters that make an Exec argument need quotes.
constexpr char kReserved[] = " \t\n\"'\\><~|&;$*?#()`";

// The escapes of a desktop file's string values, which apply before the Exec quoting is read.
std::string EscapeStringValue(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

// out is cleared first, so a failure leaves no old values in it. A leading blank or an empty pair
// of quotes gives an empty program and so false.
bool ParseRunCommand(const std::string& command, RunCommand& out) {
    out = RunCommand{};
    std::string::size_type rest = 0;
    if (!command.empty() && command.front() == '"') {
        // The closing quote is the last one that ends a word: a Linux path may hold quotes.
        auto close = std::string::npos;
        // Runs from the last character down to index 1, so the opening quote is never its own end.
        // In "/opt/a"b/run" -x the quote before b is passed over and the program is /opt/a"b/run.
        for (auto at = command.size(); at-- > 1;) {
            if (command[at] == '"' && (at + 1 == command.size() || command[at + 1] == ' ')) {
                close = at;
                break;
            }
        }
        if (close == std::string::npos)
            return false;
        out.program = command.substr(1, close - 1);
        rest = close + 1;
    } else {
        rest = command.find(' ');
        out.program = command.substr(0, rest);
    }
    if (rest != std::string::npos && rest < command.size())
        out.arguments = command.substr(command[rest] == ' ' ? rest + 1 : rest);
    return !out.program.empty();
}

// a$b% becomes "a\$b%%", and an empty argument becomes "" so that it still counts as one.
std::string QuoteExecArgument(const std::string& argument) {
    const bool quote = argument.empty() || argument.find_first_of(kReserved) != std::string::npos;
    std::string out = quote ? "\"" : "";
    for (const char c : argument) {
        if (quote && (c == '"' || c == '`' || c == '$' || c == '\\'))
            out += '\\';
        out += c;
        if (c == '%')
            out += '%';
    }
    if (quote)
        out += '"';
    return out;
}

std::string ExecLineOf(const RunCommand& command) {
    // The program is always quoted: a path may hold anything, and quotes are always allowed.
    std::string program = QuoteExecArgument(command.program);
    if (program.front() != '"')
        program = "\"" + program + "\"";
    // A desktop loads an entry only when its program exists, and GLib looks for it with its
    // %% still doubled, so it refuses an entry whose program path holds a %. Such a program
    // is started by the shell instead, which gets the path as an argument, where the
    // launcher has undone the %%.
    std::string line = command.program.find('%') == std::string::npos
                           ? program
                           : "sh -c " + QuoteExecArgument(kRunFromShell) + " " + program;
    std::string::size_type at = 0;
    while (at < command.arguments.size()) {
        const auto end = command.arguments.find(' ', at);
        const std::string word = command.arguments.substr(at, end - at);
        if (!word.empty())
            line += " " + QuoteExecArgument(word);
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return EscapeStringValue(line);
}

std::string DesktopEntryText(const std::string& name, const RunCommand& command,
                             const std::string& icon) {
    std::string text = "[Desktop Entry]\nType=Application\nName=" + EscapeStringValue(name) + "\n";
    if (!icon.empty())
        text += "Icon=" + EscapeStringValue(icon) + "\n";
    // TryExec is a path, not an Exec line: only the string value's escapes apply.
    text += "TryExec=" + EscapeStringValue(command.program) + "\n";
    text += "Exec=" + ExecLineOf(command) + "\n";
    text += "Terminal=false\nX-GNOME-Autostart-enabled=true\n";
    return text;
}

std::string AutostartPath(const std::string& folder, const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return std::string();
    return folder + name + ".desktop";
}

bool WriteAutostartEntry(const std::string& folder, const std::string& name,
                         const std::string& command, const std::string& displayName,
                         const std::string& icon) {
    const std::string path = AutostartPath(folder, name);
    RunCommand parsed;
    if (path.empty() || !ParseRunCommand(command, parsed))
        return false;
    if (g_mkdir_with_parents(folder.c_str(), 0700) != 0)
        return false;
    const std::string text =
        DesktopEntryText(displayName.empty() ? name : displayName, parsed, icon);
    std::string temp = folder + "." + name + ".desktop.XXXXXX";
    const int fd = g_mkstemp_full(temp.data(), O_WRONLY, 0644);
    if (fd < 0)
        return false;
    bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ok = fsync(fd) == 0 && ok;
    ok = close(fd) == 0 && ok;
    // A half-written entry never takes the old one's place.
    if (!ok || g_rename(temp.c_str(), path.c_str()) != 0) {
        g_unlink(temp.c_str());
        return false;
    }
    return true;
}

bool AutostartEntryExists(const std::string& folder, const std::string& name) {
    const std::string path = AutostartPath(folder, name);
    return !path.empty() && g_file_test(path.c_str(), G_FILE_TEST_EXISTS);
}

bool RemoveAutostartEntry(const std::string& folder, const std::string& name) {
    const std::string path = AutostartPath(folder, name);
    return !path.empty() && g_unlink(path.c_str()) == 0;
}

bool AutostartEntryIsOn(const std::string& folder, const std::string& name) {
    const std::string path = AutostartPath(folder, name);
    if (path.empty())
        return false;
    GKeyFile* file = g_key_file_new();
    bool on = g_key_file_load_from_file(file, path.c_str(), G_KEY_FILE_NONE, nullptr) &&
              g_key_file_has_group(file, "Desktop Entry");
    const auto flag = [file](const char* key, bool absent) {
        GError* error = nullptr;
        const gboolean value = g_key_file_get_boolean(file, "Desktop Entry", key, &error);
        if (error != nullptr) {
            g_error_free(error);
            return absent;
        }
        return value != FALSE;
    };
    on = on && !flag("Hidden", false) && flag("X-GNOME-Autostart-enabled", true);
    g_key_file_free(file);
    return on;
}

bool XdgAutostartSwitch::IsOn(const std::string& valueName) const {
    return AutostartEntryIsOn(folder_, appId_) ||
           (valueName != appId_ && AutostartEntryIsOn(folder_, valueName));
}

bool XdgAutostartSwitch::TurnOn(const std::string& valueName, const std::string& command) const {
    if (!WriteAutostartEntry(folder_, appId_, command, valueName, appId_))
        return false;
    // One entry: an earlier client's, by the value's name, would start a second client.
    if (valueName != appId_ && AutostartEntryExists(folder_, valueName))
        RemoveAutostartEntry(folder_, valueName);
    return true;
}

bool XdgAutostartSwitch::TurnOff(const std::string& valueName) const {
    bool removed = false;
    bool failed = false;
    for (const std::string& name : {appId_, valueName}) {
        if (!AutostartEntryExists(folder_, name))
            continue;
        if (RemoveAutostartEntry(folder_, name))
            removed = true;
        else
            failed = true;
    }
    return removed && !failed;
}

}  // namespace gtkbackend
