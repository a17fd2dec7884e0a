// The demo installer of the Windows build: a stand-in for the real one that the download
// host serves. It installs nothing; it appends one line, "ran " and its switches, to the file
// that QUENTESSAL_DEMO_INSTALLER_LOG names, or to demo-installer.log beside itself, so a
// test sees that it was started and how. The build gives it a version resource and signs it.
#include <windows.h>

#include <string>

namespace {

// The command line after the program's own name (quoted or not) and the blanks after it.
std::wstring Switches() {
    const wchar_t* line = GetCommandLineW();
    if (*line == L'"') {
        ++line;
        while (*line != L'\0' && *line != L'"')
            ++line;
        if (*line == L'"')
            ++line;
    } else {
        while (*line != L'\0' && *line != L' ' && *line != L'\t')
            ++line;
    }
    while (*line == L' ' || *line == L'\t')
        ++line;
    return line;
}

std::wstring LogPath() {
    wchar_t named[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableW(L"QUENTESSAL_DEMO_INSTALLER_LOG", named, MAX_PATH);
    if (length > 0 && length < MAX_PATH)
        return named;
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path = self;
    return path.substr(0, path.find_last_of(L'\\') + 1) + L"demo-installer.log";
}

}  // namespace

int wmain() {
    const std::wstring text = L"ran " + Switches() + L"\r\n";
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                          nullptr, 0, nullptr, nullptr);
    std::string line(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), line.data(), bytes,
                        nullptr, nullptr);
    HANDLE log = CreateFileW(LogPath().c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                             OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (log == INVALID_HANDLE_VALUE)
        return 1;
    DWORD written = 0;
    const BOOL ok = WriteFile(log, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(log);
    return ok != FALSE && written == line.size() ? 0 : 1;
}
