// The checks a downloaded installer must pass before it runs on Windows, one function each,
// so tests can see them apart. Win32InstallerTrust::VerifyInstallerSignature asks them all,
// with the running client's own version resource (OwnFileVersion) for the last one.
#pragma once

#include <string>

namespace win32backend {

// WinVerifyTrust (WINTRUST_ACTION_GENERIC_VERIFY_V2, no user interface) accepts the file's
// Authenticode signature, and the signer's certificate names publisher (its simple display
// name, compared exactly).
bool IsSignedByPublisher(const std::wstring& path, const std::wstring& publisher);

// The version resource (VS_FIXEDFILEINFO) names version: its file or product version equals
// the dotted text ("3.0.0.1"; missing trailing parts are 0). False when version is not one to
// four dot-separated decimal numbers of at most 65535, or when the file has no version.
bool HasFileVersion(const std::wstring& path, const std::wstring& version);

// Both versions of the resource, file and product, are above version (the same dotted text),
// compared number by number; false when either is not, or when there is no resource.
bool HasFileVersionAbove(const std::wstring& path, const std::wstring& version);

// The running program's own file version ("3.0.0.0"); empty when it has no version resource.
std::wstring OwnFileVersion();

}  // namespace win32backend
