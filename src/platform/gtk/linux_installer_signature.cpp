// The Linux body of InstallerTrust::VerifyInstallerSignature: the Ed25519 trailer checked
// against the build's update key (QUENTESSAL_UPDATE_PUBLIC_KEY).
#include <sys/stat.h>

#include "platform/gtk/crypto_library.h"
#include "platform/gtk/gtk_text.h"
#include "platform/gtk/linux_system_facts.h"
#include "platform/gtk/update_public_key.h"
#include "platform/signature/signature_crypto.h"

namespace gtkbackend {

bool LinuxInstallerTrust::VerifyInstallerSignature(const std::wstring& path,
                                                   const std::wstring& expectedVersion) {
    const std::string file = ToUtf8(path);
    const installersig::SignatureCrypto* crypto = Crypto();
    if (crypto == nullptr ||
        !VerifyEd25519Installer(file, ToUtf8(expectedVersion), kUpdatePublicKey, *crypto))
        return false;
    // The download lands without the executable bit; only a verified installer gets it.
    struct stat info {};
    return stat(file.c_str(), &info) == 0 && chmod(file.c_str(), info.st_mode | S_IXUSR) == 0;
}

}  // namespace gtkbackend
