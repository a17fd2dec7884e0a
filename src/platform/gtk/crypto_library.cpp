#include "platform/gtk/crypto_library.h"

#include <dlfcn.h>
#include <openssl/opensslv.h>

#include "platform/gtk/library_symbols.h"

namespace gtkbackend {
namespace {

// The soname of the libcrypto the build compiled against (libssl-dev, OpenSSL 3).
static_assert(OPENSSL_VERSION_MAJOR == 3, "the soname below is OpenSSL 3's");
constexpr char kCryptoSoname[] = "libcrypto.so.3";

bool Open(installersig::SignatureCrypto& crypto) {
    // Never closed: libcrypto keeps its state until the process ends.
    void* library = dlopen(kCryptoSoname, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return false;
    return FindSymbol(library, "EVP_MD_CTX_new", crypto.MD_CTX_new) &&
           FindSymbol(library, "EVP_MD_CTX_free", crypto.MD_CTX_free) &&
           FindSymbol(library, "EVP_sha512", crypto.sha512) &&
           FindSymbol(library, "EVP_DigestInit_ex", crypto.DigestInit_ex) &&
           FindSymbol(library, "EVP_DigestUpdate", crypto.DigestUpdate) &&
           FindSymbol(library, "EVP_DigestFinal_ex", crypto.DigestFinal_ex) &&
           FindSymbol(library, "EVP_PKEY_new_raw_public_key", crypto.PKEY_new_raw_public_key) &&
           FindSymbol(library, "EVP_PKEY_free", crypto.PKEY_free) &&
           FindSymbol(library, "EVP_DigestVerifyInit", crypto.DigestVerifyInit) &&
           FindSymbol(library, "EVP_DigestVerify", crypto.DigestVerify);
}

}  // namespace

const installersig::SignatureCrypto* Crypto() {
    static installersig::SignatureCrypto crypto;
    static const bool opened = Open(crypto);  // once, and thread-safe as every local static
    return opened ? &crypto : nullptr;
}

}  // namespace gtkbackend
