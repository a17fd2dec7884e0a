#include "platform/signature/installer_signature.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/signature/installer_trailer.h"

namespace installersig {
namespace {

struct PkeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct PkeyCtxFree {
    void operator()(EVP_PKEY_CTX* ctx) const { EVP_PKEY_CTX_free(ctx); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;
using MdCtx = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;

Pkey ReadPrivateKey(const std::string& pem) {
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    if (bio == nullptr)
        return nullptr;
    Pkey key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
    // An RSA or EC key would parse here as well, so the type is checked before the key is used.
    if (key == nullptr || EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519)
        return nullptr;
    return key;
}

bool RawPublicKey(EVP_PKEY* key, PublicKey& publicKey) {
    // length goes in as the room in publicKey and comes back as the number of bytes written.
    std::size_t length = publicKey.size();
    return EVP_PKEY_get_raw_public_key(key, publicKey.data(), &length) == 1 &&
           length == publicKey.size();
}

}  // namespace

bool NewKeyPair(std::string& privateKeyPem, PublicKey& publicKey) {
    std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree> ctx(EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr));
    EVP_PKEY* raw = nullptr;
    if (ctx == nullptr || EVP_PKEY_keygen_init(ctx.get()) != 1 ||
        EVP_PKEY_keygen(ctx.get(), &raw) != 1)
        return false;
    Pkey key(raw);
    std::unique_ptr<BIO, BioFree> bio(BIO_new(BIO_s_mem()));
    // No cipher or passphrase is given, so the PEM text is unencrypted.
    if (bio == nullptr ||
        PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
        return false;
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio.get(), &data);
    if (length <= 0)
        return false;
    // data points into the BIO's own memory, so the text is copied before the BIO is freed.
    privateKeyPem.assign(data, static_cast<std::size_t>(length));
    return RawPublicKey(key.get(), publicKey);
}

bool PublicKeyOf(const std::string& privateKeyPem, PublicKey& publicKey) {
    Pkey key = ReadPrivateKey(privateKeyPem);
    return key != nullptr && RawPublicKey(key.get(), publicKey);
}

// signedFile is assigned only once the signature exists; when an earlier step fails it keeps what
// it held.
bool SignInstaller(const std::string& installer, const std::string& versionUtf8,
                   const std::string& privateKeyPem, std::string& signedFile) {
    if (versionUtf8.empty() || versionUtf8.size() > kMaxVersionBytes)
        return false;
    Pkey key = ReadPrivateKey(privateKeyPem);
    if (key == nullptr)
        return false;
    unsigned char digest[kSha512Size];
    unsigned int digestLength = 0;
    if (EVP_Digest(installer.data(), installer.size(), digest, &digestLength, EVP_sha512(),
                   nullptr) != 1 ||
        digestLength != kSha512Size)
        return false;
    const std::string message = SignedMessage(installer.size(), digest, versionUtf8);
    MdCtx ctx(EVP_MD_CTX_new());
    unsigned char signature[kSignatureSize];
    std::size_t signatureLength = sizeof(signature);
    // Ed25519 hashes internally, so the digest type stays null and the message goes in with a
    // single call. The installer enters it as its length and SHA-512.
    if (ctx == nullptr ||
        EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(ctx.get(), signature, &signatureLength,
                       reinterpret_cast<const unsigned char*>(message.data()),
                       message.size()) != 1 ||
        signatureLength != kSignatureSize)
        return false;
    signedFile = installer;
    signedFile += versionUtf8;
    PutLittleEndian(signedFile, versionUtf8.size(), 4);
    signedFile.append(reinterpret_cast<const char*>(signature), kSignatureSize);
    signedFile.append(kMagic, sizeof(kMagic));
    return true;
}

const SignatureCrypto& LinkedSignatureCrypto() {
    static const SignatureCrypto crypto{&::EVP_MD_CTX_new,
                                        &::EVP_MD_CTX_free,
                                        &::EVP_sha512,
                                        &::EVP_DigestInit_ex,
                                        &::EVP_DigestUpdate,
                                        &::EVP_DigestFinal_ex,
                                        &::EVP_PKEY_new_raw_public_key,
                                        &::EVP_PKEY_free,
                                        &::EVP_DigestVerifyInit,
                                        &::EVP_DigestVerify};
    return crypto;
}

}  // namespace installersig

bool VerifyEd25519Installer(const std::string& pathUtf8, const std::string& expectedVersionUtf8,
                            const unsigned char* publicKey32) {
    return VerifyEd25519Installer(pathUtf8, expectedVersionUtf8, publicKey32,
                                  installersig::LinkedSignatureCrypto());
}
