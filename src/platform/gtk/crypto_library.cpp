#include "platform/gtk/crypto_library.h"

#include <dlfcn.h>
#include <openssl/opensslv.h>

#include <mutex>

namespace gtkbackend {
namespace {

// The soname of the libcrypto the build compiled against (libssl-dev, OpenSSL 3).
static_assert(OPENSSL_VERSION_MAJOR == 3, "the soname below is OpenSSL 3's");
constexpr char kCryptoSoname[] = "libcrypto.so.3";

template <typename Fn>
bool Find(void* library, const char* name, Fn& out) {
    out = reinterpret_cast<Fn>(dlsym(library, name));
    return out != nullptr;
}

bool Open(installersig::SignatureCrypto& crypto) {
    // Never closed: libcrypto keeps its state until the process ends.
    void* library = dlopen(kCryptoSoname, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return false;
    return Find(library, "EVP_MD_CTX_new", crypto.MD_CTX_new) &&
           Find(library, "EVP_MD_CTX_free", crypto.MD_CTX_free) &&
           Find(library, "EVP_sha512", crypto.sha512) &&
           Find(library, "EVP_DigestInit_ex", crypto.DigestInit_ex) &&
           Find(library, "EVP_DigestUpdate", crypto.DigestUpdate) &&
           Find(library, "EVP_DigestFinal_ex", crypto.DigestFinal_ex) &&
           Find(library, "EVP_PKEY_new_raw_public_key", crypto.PKEY_new_raw_public_key) &&
           Find(library, "EVP_PKEY_free", crypto.PKEY_free) &&
           Find(library, "EVP_DigestVerifyInit", crypto.DigestVerifyInit) &&
           Find(library, "EVP_DigestVerify", crypto.DigestVerify);
}

}  // namespace

const installersig::SignatureCrypto* Crypto() {
    static installersig::SignatureCrypto crypto;
    static bool opened = false;
    static std::once_flag once;
    std::call_once(once, [] { opened = Open(crypto); });
    return opened ? &crypto : nullptr;
}

}  // namespace gtkbackend
