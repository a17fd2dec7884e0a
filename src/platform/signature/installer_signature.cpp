/*
 * Makes Ed25519 keys, signs an installer by appending a trailer, and checks such a file against an
 * expected version and a raw public key. A signed file holds the installer's bytes, the version,
 * the version's length, the signature and a closing magic, so the checker finds the parts from the
 * end backwards. Signer and checker build the signed message with the same helper; a change to its
 * layout or to the trailer must reach both, and files signed earlier then fail.
 */
#include "platform/signature/installer_signature.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

namespace installersig {
namespace {

constexpr char kMagic[8] = {'Q', 'T', 'E', 'D', 'S', 'I', 'G', '1'};
constexpr char kContext[] = "QuenTessal installer v1";  // and its terminating zero byte
constexpr std::size_t kSha512Size = 64;
// 4 bytes of version length, 64 of Ed25519 signature and 8 of magic: the last 76 bytes of the
// file.
constexpr std::size_t kFixedTrailer = 4 + kSignatureSize + sizeof(kMagic);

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

// Lowest byte first: 300 in four bytes is 2C 01 00 00.
void PutLittleEndian(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint32_t GetLittleEndian32(const unsigned char* in) {
    return static_cast<std::uint32_t>(in[0]) | (static_cast<std::uint32_t>(in[1]) << 8) |
           (static_cast<std::uint32_t>(in[2]) << 16) | (static_cast<std::uint32_t>(in[3]) << 24);
}

// The parts before the version have fixed sizes and its length precedes it, so different inputs
// cannot run together into the same bytes. sizeof(kContext) takes in the terminating zero, which
// is signed too.
std::string SignedMessage(std::uint64_t installerLength, const unsigned char* sha512,
                          const std::string& version) {
    std::string message(kContext, sizeof(kContext));
    PutLittleEndian(message, installerLength, 8);
    message.append(reinterpret_cast<const char*>(sha512), kSha512Size);
    PutLittleEndian(message, version.size(), 4);
    message += version;
    return message;
}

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

}  // namespace installersig

// The cheap checks of the trailer come first, then the hash over the installer, then the
// signature. The version is both compared and signed, so a validly signed file of another version
// is refused.
bool VerifyEd25519Installer(const std::string& pathUtf8, const std::string& expectedVersionUtf8,
                            const unsigned char* publicKey32) {
    using namespace installersig;
    if (publicKey32 == nullptr || expectedVersionUtf8.empty() ||
        expectedVersionUtf8.size() > kMaxVersionBytes)
        return false;
    std::ifstream in(pathUtf8, std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    const std::streamoff fileSize = in.tellg();
    if (fileSize < static_cast<std::streamoff>(kFixedTrailer))
        return false;

    unsigned char fixed[kFixedTrailer];
    in.seekg(fileSize - static_cast<std::streamoff>(kFixedTrailer));
    if (!in.read(reinterpret_cast<char*>(fixed), sizeof(fixed)) ||
        std::memcmp(fixed + 4 + kSignatureSize, kMagic, sizeof(kMagic)) != 0)
        return false;
    const std::uint32_t versionLength = GetLittleEndian32(fixed);
    // The length comes from the file, so it must match the expected version's size before it sizes
    // a buffer or an offset. With version 1.2 and a file of 1079 bytes, 1079 - 76 - 3 leaves 1000
    // installer bytes.
    if (versionLength != expectedVersionUtf8.size() ||
        fileSize < static_cast<std::streamoff>(kFixedTrailer + versionLength))
        return false;
    const std::uint64_t installerLength =
        static_cast<std::uint64_t>(fileSize) - kFixedTrailer - versionLength;

    std::string version(versionLength, '\0');
    in.seekg(static_cast<std::streamoff>(installerLength));
    if (!in.read(version.data(), versionLength) || version != expectedVersionUtf8)
        return false;

    // SHA-512 of the installer's bytes, read in blocks.
    MdCtx hash(EVP_MD_CTX_new());
    if (hash == nullptr || EVP_DigestInit_ex(hash.get(), EVP_sha512(), nullptr) != 1)
        return false;
    in.seekg(0);
    std::vector<char> block(64 * 1024);
    std::uint64_t left = installerLength;
    // 150000 bytes are read as 65536, 65536 and 18928. Stopping at installerLength keeps the
    // version and the trailer out of the hash, and a short read fails the check.
    while (left > 0) {
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(left, block.size()));
        if (!in.read(block.data(), static_cast<std::streamsize>(want)) ||
            EVP_DigestUpdate(hash.get(), block.data(), want) != 1)
            return false;
        left -= want;
    }
    unsigned char digest[kSha512Size];
    unsigned int digestLength = 0;
    if (EVP_DigestFinal_ex(hash.get(), digest, &digestLength) != 1 || digestLength != kSha512Size)
        return false;

    const std::string message = SignedMessage(installerLength, digest, version);
    Pkey key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, publicKey32, kPublicKeySize));
    MdCtx verify(EVP_MD_CTX_new());
    // EVP_DigestVerify answers 1 for a match, 0 for a mismatch and possibly a negative number on
    // an error, so the result is compared with 1 and not used as a truth value.
    return key != nullptr && verify != nullptr &&
           EVP_DigestVerifyInit(verify.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
           EVP_DigestVerify(verify.get(), fixed + 4, kSignatureSize,
                            reinterpret_cast<const unsigned char*>(message.data()),
                            message.size()) == 1;
}
