#include "app/diagnostics_start.h"

#include <cstdio>

#include "app/switches.h"
#include "common/client_version.h"
#include "common/diagnostics_log.h"
#include "platform/platform.h"
#include "platform/text_encoding.h"
#include "platform/win_constants.h"

namespace {

bool IsWordEdge(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'"';
}

// The start path's name in the log.
const char* StartPathName(const std::wstring& commandLine) {
    switch (StartPathOf(commandLine)) {
        case StartPath::InstallReport:
            return "install-report";
        case StartPath::UninstallReport:
            return "uninstall-report";
        case StartPath::ShowDesktop:
            return "show-desktop";
        case StartPath::LoginScreen:
            break;
    }
    return "login-screen";
}

}  // namespace

bool HasDiagnosticsSwitch() {
    static constexpr std::wstring_view kSwitch = L"--diagnostics";
    const std::wstring line = platform::Current().Process().CommandLine();
    for (std::size_t at = line.find(kSwitch); at != std::wstring::npos;
         at = line.find(kSwitch, at + 1)) {
        const std::size_t end = at + kSwitch.size();
        if ((at == 0 || IsWordEdge(line[at - 1])) && (end == line.size() || IsWordEdge(line[end])))
            return true;
    }
    return false;
}

int ShowDiagnosticsFolder() {
    const std::wstring folder = diagnostics::LogFolder();
    if (folder.empty()) {
        std::fputs("quentessal: the diagnostics folder cannot be made\n", stderr);
        return 0;
    }
    std::printf("%s\n", platform::WideToUtf8(folder).c_str());
    std::fflush(stdout);
    constexpr std::intptr_t kShellOpenFailedAtMost = 32;  // ShellExecuteW's error range
    if (platform::Current().Shell().ShellOpen(L"open", folder, L"", platform::sw::ShowNormal) <=
        kShellOpenFailedAtMost) {
        std::fputs("quentessal: no file manager opened the diagnostics folder\n", stderr);
    }
    return 0;
}

DiagnosticsSession::DiagnosticsSession() {
    const std::wstring folder = diagnostics::LogFolder();
    if (folder.empty() || !diagnostics::Open(folder))
        return;
    const std::wstring commandLine = platform::Current().Process().CommandLine();
    std::string text = "client " + platform::WideToUtf8(kClientVersionText) + " on " +
                       diagnostics::PlatformName() + ", start path " + StartPathName(commandLine);
    if (HasAutorunSwitch())
        text += " (autorun)";
    diagnostics::Note("start", text);
}

DiagnosticsSession::~DiagnosticsSession() {
    diagnostics::Close();
}

int DiagnosticsSession::End(int exitCode) {
    diagnostics::Note("end", "exit code " + std::to_string(exitCode));
    return exitCode;
}
