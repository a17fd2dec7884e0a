#include "platform/gtk/linux_system_facts.h"

#include <X11/Xatom.h>
#include <gdk/gdkx.h>
#include <gio/gio.h>
#include <glib.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "platform/gtk/gtk_text.h"
#include "platform/gtk/linux_app_id.h"
#include "platform/gtk/linux_private_folder.h"
#include "platform/gtk/xdg_autostart.h"
#include "platform/std_file_system.h"

namespace gtkbackend {

namespace {

std::wstring WithTrailingSlash(std::string path) {
    if (!path.empty() && path.back() != '/')
        path += '/';
    return FromUtf8(path);
}

// ShellExecute's answers: above 32 is success; 2 is ERROR_FILE_NOT_FOUND.
constexpr std::intptr_t kShellOk = 42;
constexpr std::intptr_t kShellFileNotFound = 2;

// Starts argv detached: the child gets its own session, so it outlives the client and
// never receives the client's terminal signals.
bool SpawnDetached(const std::vector<std::string>& args) {
    std::vector<gchar*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<gchar*>(a.c_str()));
    argv.push_back(nullptr);
    GError* error = nullptr;
    GPid pid = 0;
    const gboolean ok = g_spawn_async(
        nullptr, argv.data(), nullptr,
        static_cast<GSpawnFlags>(G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDIN_FROM_DEV_NULL),
        [](gpointer) { setsid(); }, nullptr, &pid, &error);
    if (!ok) {
        g_clear_error(&error);
        return false;
    }
    // Reap it whenever it ends, so no zombie stays behind while the client runs.
    g_child_watch_add(
        pid, [](GPid child, gint, gpointer) { g_spawn_close_pid(child); }, nullptr);
    return true;
}

// Where the session's autostart entries live: $XDG_CONFIG_HOME (default ~/.config)/autostart/.
std::string AutostartFolder() {
    return std::string(g_get_user_config_dir()) + "/autostart/";
}

}  // namespace

bool LinuxAutoStart::AutoRunValueExists(const std::wstring& name) {
    return XdgAutostartSwitch(AutostartFolder(), kAppId).IsOn(ToUtf8(name));
}

bool LinuxAutoStart::SetAutoRunValue(const std::wstring& name, const std::wstring& command) {
    return XdgAutostartSwitch(AutostartFolder(), kAppId).TurnOn(ToUtf8(name), ToUtf8(command));
}

bool LinuxAutoStart::DeleteAutoRunValue(const std::wstring& name) {
    return XdgAutostartSwitch(AutostartFolder(), kAppId).TurnOff(ToUtf8(name));
}

void LinuxUrlCache::CleanUrlCacheEntries(bool (*)(const std::wstring&)) {
    // WebKit keeps no cache entries by URL: its disk and memory caches go whole, which is
    // every entry the rule deletes (cookies and history live outside them).
    if (urlCacheCleaner_)
        urlCacheCleaner_();
}

std::wstring LinuxProcessFacts::AppDataFolder() {
    return WithTrailingSlash(g_get_user_data_dir());
}

std::wstring LinuxProcessFacts::CacheFolder() {
    return WithTrailingSlash(g_get_user_cache_dir());
}

std::wstring LinuxProcessFacts::TempFolder() {
    const std::string folder = PrivateTempFolder();
    return folder.empty() ? std::wstring() : WithTrailingSlash(folder);
}

std::wstring ProcessCommandLine() {
    std::string raw;
    platform::ReadRegularFile("/proc/self/cmdline", raw);
    while (!raw.empty() && raw.back() == '\0')
        raw.pop_back();
    for (char& c : raw) {
        if (c == '\0')
            c = ' ';
    }
    return FromUtf8(raw);
}

std::wstring LinuxProcessFacts::CommandLine() {
    return ProcessCommandLine();
}

std::string ExecutablePathOf(const std::string& exeLink) {
    std::vector<char> buffer(4096);
    const ssize_t n = readlink(exeLink.c_str(), buffer.data(), buffer.size() - 1);
    if (n <= 0)
        return std::string();
    std::string path(buffer.data(), static_cast<std::size_t>(n));
    // The kernel marks a program whose file was removed or replaced (an upgrade installs the
    // new one under the same name): the name is where the program is installed. A file that
    // really bears the mark is the running image itself.
    constexpr char kDeleted[] = " (deleted)";
    constexpr std::size_t kDeletedLength = sizeof kDeleted - 1;
    if (path.size() > kDeletedLength &&
        path.compare(path.size() - kDeletedLength, kDeletedLength, kDeleted) == 0) {
        struct stat running {};
        struct stat named {};
        const bool same = stat(exeLink.c_str(), &running) == 0 && stat(path.c_str(), &named) == 0 &&
                          running.st_dev == named.st_dev && running.st_ino == named.st_ino;
        if (!same)
            path.erase(path.size() - kDeletedLength);
    }
    return path;
}

std::wstring LinuxProcessFacts::ExecutablePath() {
    return FromUtf8(ExecutablePathOf("/proc/self/exe"));
}

bool LinuxProcessFacts::IsProcessElevated() {
    return geteuid() == 0;
}

std::wstring LinuxProcessFacts::LocalAppDataFolder() {
    return WithTrailingSlash(g_get_user_cache_dir());
}

std::int64_t LinuxClock::Now() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

bool LinuxClock::ToLocalTime(std::int64_t time, std::tm& out) {
    const std::time_t t = static_cast<std::time_t>(time);
    return localtime_r(&t, &out) != nullptr;
}

bool LinuxGuidSource::NewGuid(platform::Guid& out) {
    std::uint8_t bytes[16];
    std::size_t got = 0;
    while (got < sizeof(bytes)) {
        const ssize_t n = getrandom(bytes + got, sizeof(bytes) - got, 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        got += static_cast<std::size_t>(n);
    }
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4: random
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    out.data1 = (static_cast<std::uint32_t>(bytes[0]) << 24) | (bytes[1] << 16) | (bytes[2] << 8) |
                bytes[3];
    out.data2 = static_cast<std::uint16_t>((bytes[4] << 8) | bytes[5]);
    out.data3 = static_cast<std::uint16_t>((bytes[6] << 8) | bytes[7]);
    std::memcpy(out.data4.data(), bytes + 8, 8);
    return true;
}

std::intptr_t LinuxShellActions::ShellOpen(const std::wstring&, const std::wstring& file,
                                           const std::wstring& parameters, int) {
    const std::string target = ToUtf8(file);
    if (target.empty())
        return kShellFileNotFound;
    gchar* scheme = g_uri_parse_scheme(target.c_str());
    if (scheme != nullptr) {
        g_free(scheme);
        GError* error = nullptr;
        const gboolean ok = g_app_info_launch_default_for_uri(target.c_str(), nullptr, &error);
        g_clear_error(&error);
        return ok ? kShellOk : kShellFileNotFound;
    }
    // A folder opens in the desktop's file manager, as the shell's "open" does on Windows.
    if (g_path_is_absolute(target.c_str()) && g_file_test(target.c_str(), G_FILE_TEST_IS_DIR)) {
        gchar* uri = g_filename_to_uri(target.c_str(), nullptr, nullptr);
        if (uri == nullptr)
            return kShellFileNotFound;
        GError* error = nullptr;
        const gboolean ok = g_app_info_launch_default_for_uri(uri, nullptr, &error);
        g_clear_error(&error);
        g_free(uri);
        return ok ? kShellOk : kShellFileNotFound;
    }
    // A program name without a path ("iexplore") is looked up on PATH, where it never is.
    gchar* program = g_find_program_in_path(target.c_str());
    if (program == nullptr)
        return kShellFileNotFound;
    std::vector<std::string> args{program};
    g_free(program);
    if (!parameters.empty())
        args.push_back(ToUtf8(parameters));
    return SpawnDetached(args) ? kShellOk : kShellFileNotFound;
}

bool LinuxShellActions::StartProgram(const std::wstring& path, const std::wstring& parameters,
                                     bool) {
    // Elevation on Linux: a root process starts the program as root already; nothing else
    // may raise privileges on the user's behalf.
    std::vector<std::string> args{ToUtf8(path)};
    gchar** parts = nullptr;
    if (!parameters.empty() &&
        g_shell_parse_argv(ToUtf8(parameters).c_str(), nullptr, &parts, nullptr)) {
        for (gchar** p = parts; *p != nullptr; ++p)
            args.emplace_back(*p);
        g_strfreev(parts);
    }
    return SpawnDetached(args);
}

void LinuxShellActions::ToggleDesktop() {
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr || !GDK_IS_X11_DISPLAY(display))
        return;
    Display* x = GDK_DISPLAY_XDISPLAY(display);
    const Window root = DefaultRootWindow(x);
    const Atom showing = XInternAtom(x, "_NET_SHOWING_DESKTOP", False);
    // Read the current state; without a window manager the property is absent (= off).
    long current = 0;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(x, root, showing, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success &&
        data != nullptr) {
        if (type == XA_CARDINAL && format == 32 && count == 1) {
            current = *reinterpret_cast<long*>(data);
        }
        XFree(data);
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = root;
    event.xclient.message_type = showing;
    event.xclient.format = 32;
    event.xclient.data.l[0] = current != 0 ? 0 : 1;
    XSendEvent(x, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(x);
}

}  // namespace gtkbackend
