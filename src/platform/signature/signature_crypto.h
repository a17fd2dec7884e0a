// The libcrypto calls the check of an installer's signature makes, as a table: the tools
// and tests link libcrypto (LinkedSignatureCrypto, installer_signature.h), while the client
// opens it only when it checks a download (src/platform/gtk/crypto_library.h), so that its
// start does not load it.
#pragma once

#include <openssl/evp.h>

#include <cstddef>
#include <string>

namespace installersig {

inline constexpr std::size_t kPublicKeySize = 32;
inline constexpr std::size_t kSignatureSize = 64;
inline constexpr std::size_t kMaxVersionBytes = 1024;

// By their libcrypto names without "EVP_".
struct SignatureCrypto {
    decltype(&::EVP_MD_CTX_new) MD_CTX_new = nullptr;
    decltype(&::EVP_MD_CTX_free) MD_CTX_free = nullptr;
    decltype(&::EVP_sha512) sha512 = nullptr;
    decltype(&::EVP_DigestInit_ex) DigestInit_ex = nullptr;
    decltype(&::EVP_DigestUpdate) DigestUpdate = nullptr;
    decltype(&::EVP_DigestFinal_ex) DigestFinal_ex = nullptr;
    decltype(&::EVP_PKEY_new_raw_public_key) PKEY_new_raw_public_key = nullptr;
    decltype(&::EVP_PKEY_free) PKEY_free = nullptr;
    decltype(&::EVP_DigestVerifyInit) DigestVerifyInit = nullptr;
    decltype(&::EVP_DigestVerify) DigestVerify = nullptr;
};

}  // namespace installersig

// True only when the file at pathUtf8 carries a trailer whose version text is exactly
// expectedVersionUtf8 (not empty) and whose signature verifies with publicKey32 over the
// file's installer bytes and that version, checked with crypto's calls.
bool VerifyEd25519Installer(const std::string& pathUtf8, const std::string& expectedVersionUtf8,
                            const unsigned char* publicKey32,
                            const installersig::SignatureCrypto& crypto);
