// Whether a downloaded installer may run. Threads: any thread.
#pragma once

#include <string>

namespace platform {

class InstallerTrust {
  public:
    virtual ~InstallerTrust() = default;

    // WinVerifyTrust plus the build's publisher on Windows; on Linux the installer's
    // Ed25519 trailer over its bytes and expectedVersion.
    virtual bool VerifyInstallerSignature(const std::wstring& path,
                                          const std::wstring& expectedVersion) = 0;
};

}  // namespace platform
