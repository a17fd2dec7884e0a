#include "platform/win32/win32_system_facts.h"

#include <windows.h>

#include <exdisp.h>
#include <objbase.h>
#include <shellapi.h>
#include <shldisp.h>
#include <shlobj.h>

#include <ctime>
#include <vector>

namespace win32backend {
namespace {

// The shell reads null as "use the default verb" or "no parameters", so empty texts are turned
// into null.
const wchar_t* OrNull(const std::wstring& text) {
    return text.empty() ? nullptr : text.c_str();
}

// COM for the calling thread for the duration of one call; balanced only when this call
// started it (a thread already in another apartment keeps its own).
class ComScope {
  public:
    ComScope() : m_result(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ComScope() {
        // S_FALSE, for a thread that already has COM in this mode, counts as success too and needs
        // its own CoUninitialize. A thread in another mode gives an error, and releasing there
        // would take away a reference held by someone else.
        if (SUCCEEDED(m_result))
            CoUninitialize();
    }
    // A copy would call CoUninitialize a second time for a single start.
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

  private:
    HRESULT m_result;
};

// IDispatch by name, for a shell whose Shell.Application object has no IShellDispatch4.
void ToggleDesktopByName(IDispatch* shell) {
    OLECHAR name[] = L"ToggleDesktop";
    LPOLESTR names[] = {name};
    DISPID id = 0;
    if (FAILED(shell->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id)))
        return;
    DISPPARAMS none{};
    shell->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none, nullptr, nullptr,
                  nullptr);
}

}  // namespace

std::wstring Win32ProcessFacts::AppDataFolder() {
    wchar_t path[MAX_PATH] = {};
    if (SHGetSpecialFolderPathW(nullptr, path, CSIDL_APPDATA, FALSE) == FALSE)
        return std::wstring();
    return path;
}

std::wstring Win32ProcessFacts::TempFolder() {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetTempPathW(MAX_PATH, path);
    if (length == 0 || length >= MAX_PATH)
        return std::wstring();
    return std::wstring(path, length);
}

std::wstring Win32ProcessFacts::CommandLine() {
    const wchar_t* line = GetCommandLineW();
    return line != nullptr ? line : L"";
}

std::wstring Win32ProcessFacts::ExecutablePath() {
    std::vector<wchar_t> path(MAX_PATH);
    while (true) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return std::wstring();
        if (length < path.size())
            return std::wstring(path.data(), length);
        path.resize(path.size() * 2);  // cut: a long path (\\?\ prefix)
    }
}

bool Win32ProcessFacts::IsProcessElevated() {
    HANDLE token = nullptr;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token) == FALSE)
        return false;
    TOKEN_ELEVATION elevation{};
    DWORD size = sizeof(elevation);
    const BOOL ok =
        GetTokenInformation(token, TokenElevation, &elevation, sizeof(elevation), &size);
    CloseHandle(token);
    return ok != FALSE && elevation.TokenIsElevated != 0;
}

std::wstring Win32ProcessFacts::LocalAppDataFolder() {
    wchar_t path[MAX_PATH] = {};
    if (SHGetSpecialFolderPathW(nullptr, path, CSIDL_LOCAL_APPDATA, FALSE) == FALSE)
        return std::wstring();
    return path;
}

std::int64_t Win32Clock::Now() {
    return static_cast<std::int64_t>(_time64(nullptr));
}

bool Win32Clock::ToLocalTime(std::int64_t time, std::tm& out) {
    const __time64_t value = static_cast<__time64_t>(time);
    return _localtime64_s(&out, &value) == 0;
}

bool Win32GuidSource::NewGuid(platform::Guid& out) {
    GUID guid{};
    if (FAILED(CoCreateGuid(&guid)))
        return false;
    out.data1 = guid.Data1;
    out.data2 = guid.Data2;
    out.data3 = guid.Data3;
    for (std::size_t i = 0; i < out.data4.size(); ++i)
        out.data4[i] = guid.Data4[i];
    return true;
}

std::intptr_t Win32ShellActions::ShellOpen(const std::wstring& verb, const std::wstring& file,
                                           const std::wstring& parameters, int showCommand) {
    return reinterpret_cast<std::intptr_t>(ShellExecuteW(nullptr, OrNull(verb), file.c_str(),
                                                         OrNull(parameters), nullptr, showCommand));
}

bool Win32ShellActions::StartProgram(const std::wstring& path, const std::wstring& parameters,
                                     bool askElevation) {
    if (askElevation) {
        // Windows asks the user to elevate it; a refusal is a failed start. The shell wants
        // COM on the calling thread, which is a request worker here.
        ComScope com;
        SHELLEXECUTEINFOW info{};
        info.cbSize = sizeof(info);
        info.lpVerb = L"runas";
        info.lpFile = path.c_str();
        info.lpParameters = OrNull(parameters);
        info.nShow = SW_SHOWNORMAL;
        return ShellExecuteExW(&info) != FALSE;
    }
    // The program's own quoted path first, so it reads its switches where every program
    // expects them; the buffer must be writable.
    std::wstring line = L"\"" + path + L"\"";
    if (!parameters.empty())
        line += L" " + parameters;
    std::vector<wchar_t> commandLine(line.begin(), line.end());
    commandLine.push_back(L'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION process{};
    if (CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                       CREATE_NEW_PROCESS_GROUP | NORMAL_PRIORITY_CLASS, nullptr, nullptr, &startup,
                       &process) == FALSE)
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

void Win32ShellActions::ToggleDesktop() {
    ComScope com;
    IDispatch* shell = nullptr;
    if (FAILED(CoCreateInstance(CLSID_Shell, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                                IID_IDispatch, reinterpret_cast<void**>(&shell))) ||
        shell == nullptr)
        return;
    IShellDispatch4* shell4 = nullptr;
    if (SUCCEEDED(shell->QueryInterface(IID_IShellDispatch4, reinterpret_cast<void**>(&shell4))) &&
        shell4 != nullptr) {
        shell4->ToggleDesktop();
        shell4->Release();
    } else {
        ToggleDesktopByName(shell);
    }
    shell->Release();
}

}  // namespace win32backend
