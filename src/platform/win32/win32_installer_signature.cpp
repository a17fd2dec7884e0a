#include "platform/win32/win32_installer_signature.h"

#include <windows.h>

#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/win32/win32_system_facts.h"
#include "platform/win32/win32_update_publisher.h"

namespace win32backend {
namespace {

// The signer's certificate name, from the state of a verification that succeeded.
std::wstring SignerName(HANDLE state) {
    // The provider, signer and certificate pointers belong to the verification state; none is
    // freed here, and none may be used after the state closes.
    CRYPT_PROVIDER_DATA* provider = WTHelperProvDataFromStateData(state);
    if (provider == nullptr)
        return std::wstring();
    CRYPT_PROVIDER_SGNR* signer = WTHelperGetProvSignerFromChain(provider, 0, FALSE, 0);
    if (signer == nullptr)
        return std::wstring();
    CRYPT_PROVIDER_CERT* certificate = WTHelperGetProvCertFromChain(signer, 0);
    if (certificate == nullptr || certificate->pCert == nullptr)
        return std::wstring();
    const DWORD units = CertGetNameStringW(certificate->pCert, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0,
                                           nullptr, nullptr, 0);
    // The count includes the terminator, so 1 means an empty name.
    if (units <= 1)
        return std::wstring();
    std::vector<wchar_t> name(units, L'\0');
    CertGetNameStringW(certificate->pCert, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, name.data(),
                       units);
    return name.data();
}

// "a.b.c.d" into four 16-bit parts; false for anything else.
bool ParseDottedVersion(const std::wstring& text, std::array<std::uint32_t, 4>& parts) {
    parts = {0, 0, 0, 0};
    std::size_t part = 0;
    std::size_t digits = 0;
    for (wchar_t c : text) {
        if (c == L'.') {
            // A dot needs a digit before it, and a fourth dot is refused: "1..2" and "1.2.3.4.5"
            // both fail.
            if (digits == 0 || ++part >= parts.size())
                return false;
            digits = 0;
        } else if (c >= L'0' && c <= L'9') {
            parts[part] = parts[part] * 10 + static_cast<std::uint32_t>(c - L'0');
            // Checking after each digit keeps the value at 655359 or less before it is refused, so
            // it cannot overflow. More than five digits fail even with leading zeros, as in
            // "000001".
            if (++digits > 5 || parts[part] > 0xFFFF)
                return false;
        } else {
            return false;
        }
    }
    // Refuses empty text and a trailing dot; "3.1" passes as 3, 1, 0, 0.
    return digits > 0;
}

bool SameVersion(DWORD high, DWORD low, const std::array<std::uint32_t, 4>& parts) {
    return HIWORD(high) == parts[0] && LOWORD(high) == parts[1] && HIWORD(low) == parts[2] &&
           LOWORD(low) == parts[3];
}

// The four numbers of a resource version, most significant first.
std::array<std::uint32_t, 4> PartsOf(DWORD high, DWORD low) {
    return {HIWORD(high), LOWORD(high), HIWORD(low), LOWORD(low)};
}

// The fixed part of path's version resource; false when it has none.
bool ReadFixedVersion(const std::wstring& path, VS_FIXEDFILEINFO& out) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (size == 0)
        return false;
    std::vector<std::uint8_t> info(size, 0);
    if (GetFileVersionInfoW(path.c_str(), 0, size, info.data()) == FALSE)
        return false;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixedBytes = 0;
    if (VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixedBytes) ==
            FALSE ||
        fixed == nullptr || fixedBytes < sizeof(VS_FIXEDFILEINFO) ||
        fixed->dwSignature != VS_FFI_SIGNATURE)
        return false;
    out = *fixed;
    return true;
}

}  // namespace

std::wstring OwnFileVersion() {
    std::vector<wchar_t> name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0)
            return std::wstring();
        if (length < name.size())
            break;
        name.resize(name.size() * 2);
    }
    VS_FIXEDFILEINFO fixed{};
    if (!ReadFixedVersion(name.data(), fixed))
        return std::wstring();
    const std::array<std::uint32_t, 4> parts =
        PartsOf(fixed.dwFileVersionMS, fixed.dwFileVersionLS);
    return std::to_wstring(parts[0]) + L"." + std::to_wstring(parts[1]) + L"." +
           std::to_wstring(parts[2]) + L"." + std::to_wstring(parts[3]);
}

bool IsSignedByPublisher(const std::wstring& path, const std::wstring& publisher) {
    WINTRUST_FILE_INFO file{};
    file.cbStruct = sizeof(file);
    file.pcwszFilePath = path.c_str();
    WINTRUST_DATA data{};
    data.cbStruct = sizeof(data);
    data.dwUIChoice = WTD_UI_NONE;
    data.fdwRevocationChecks = WTD_REVOKE_NONE;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &file;
    data.dwStateAction = WTD_STATEACTION_VERIFY;
    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    const LONG status = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    // SignerName returns empty text when it finds no name, so an empty publisher is refused first;
    // otherwise the two would compare equal.
    const bool accepted = status == ERROR_SUCCESS && !publisher.empty() &&
                          SignerName(data.hWVTStateData) == publisher;
    // The close call frees the state the verify call allocated, and runs whether or not the file
    // was accepted.
    data.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    return accepted;
}

bool HasFileVersion(const std::wstring& path, const std::wstring& version) {
    std::array<std::uint32_t, 4> parts{};
    if (!ParseDottedVersion(version, parts))
        return false;
    VS_FIXEDFILEINFO fixed{};
    if (!ReadFixedVersion(path, fixed))
        return false;
    return SameVersion(fixed.dwFileVersionMS, fixed.dwFileVersionLS, parts) ||
           SameVersion(fixed.dwProductVersionMS, fixed.dwProductVersionLS, parts);
}

bool HasFileVersionAbove(const std::wstring& path, const std::wstring& version) {
    std::array<std::uint32_t, 4> floor{};
    VS_FIXEDFILEINFO fixed{};
    if (!ParseDottedVersion(version, floor) || !ReadFixedVersion(path, fixed))
        return false;
    // std::array compares element by element, most significant first.
    return PartsOf(fixed.dwFileVersionMS, fixed.dwFileVersionLS) > floor &&
           PartsOf(fixed.dwProductVersionMS, fixed.dwProductVersionLS) > floor;
}

bool Win32InstallerTrust::VerifyInstallerSignature(const std::wstring& path,
                                                   const std::wstring& expectedVersion) {
    // The version pin makes the installer the one the INI announced; the floor, the running
    // client's own version resource, keeps an old signed installer from taking the client
    // back whatever was announced. (A program without one, as a test, has the core's check.)
    const std::wstring floor = OwnFileVersion();
    return IsSignedByPublisher(path, kUpdatePublisher) && HasFileVersion(path, expectedVersion) &&
           (floor.empty() || HasFileVersionAbove(path, floor));
}

}  // namespace win32backend
