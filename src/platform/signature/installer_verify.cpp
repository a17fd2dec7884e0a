// The check of an installer's signature trailer (installer_signature.h), with the libcrypto
// calls it is handed (signature_crypto.h).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/signature/installer_trailer.h"
#include "platform/signature/signature_crypto.h"

bool VerifyEd25519Installer(const std::string& pathUtf8, const std::string& expectedVersionUtf8,
                            const unsigned char* publicKey32,
                            const installersig::SignatureCrypto& crypto) {
    using namespace installersig;
    if (publicKey32 == nullptr || expectedVersionUtf8.empty() ||
        expectedVersionUtf8.size() > kMaxVersionBytes)
        return false;
    // Opened at the end, so that tellg gives the file's size.
    std::ifstream in(pathUtf8, std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    const std::streamoff fileSize = in.tellg();
    // A failed tellg gives -1, which is refused here too.
    if (fileSize < static_cast<std::streamoff>(kFixedTrailer))
        return false;

    // L lies at offset 0, the signature at 4 and the magic at 68.
    unsigned char fixed[kFixedTrailer];
    in.seekg(fileSize - static_cast<std::streamoff>(kFixedTrailer));
    if (!in.read(reinterpret_cast<char*>(fixed), sizeof(fixed)) ||
        std::memcmp(fixed + 4 + kSignatureSize, kMagic, sizeof(kMagic)) != 0)
        return false;
    const std::uint32_t versionLength = GetLittleEndian32(fixed);
    // L comes from the file, so it must equal the expected length, already at most 1024, before it
    // sizes a buffer. The second test keeps the subtraction below from wrapping.
    if (versionLength != expectedVersionUtf8.size() ||
        fileSize < static_cast<std::streamoff>(kFixedTrailer + versionLength))
        return false;
    // A file of 1000 bytes with version "1.2.3" leaves 1000 - 76 - 5 = 919 installer bytes, so the
    // version text starts at offset 919.
    const std::uint64_t installerLength =
        static_cast<std::uint64_t>(fileSize) - kFixedTrailer - versionLength;

    std::string version(versionLength, '\0');
    in.seekg(static_cast<std::streamoff>(installerLength));
    if (!in.read(version.data(), versionLength) || version != expectedVersionUtf8)
        return false;

    // SHA-512 of the installer's bytes, read in blocks.
    auto freeContext = [&crypto](EVP_MD_CTX* ctx) { crypto.MD_CTX_free(ctx); };
    using MdCtx = std::unique_ptr<EVP_MD_CTX, decltype(freeContext)>;
    // The deleter calls through crypto by reference, so the table must outlive the context; each
    // early return below frees it.
    MdCtx hash(crypto.MD_CTX_new(), freeContext);
    if (hash == nullptr || crypto.DigestInit_ex(hash.get(), crypto.sha512(), nullptr) != 1)
        return false;
    in.seekg(0);
    std::vector<char> block(64 * 1024);
    std::uint64_t left = installerLength;
    // Stops exactly where the version text starts, keeping the trailer out of the hash. A short
    // read fails the check, and an installer of length zero hashes as empty input.
    while (left > 0) {
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(left, block.size()));
        if (!in.read(block.data(), static_cast<std::streamsize>(want)) ||
            crypto.DigestUpdate(hash.get(), block.data(), want) != 1)
            return false;
        left -= want;
    }
    unsigned char digest[kSha512Size];
    unsigned int digestLength = 0;
    if (crypto.DigestFinal_ex(hash.get(), digest, &digestLength) != 1 ||
        digestLength != kSha512Size)
        return false;

    // Length and digest are those just measured from the file, so a changed installer gives a
    // message the signature does not match.
    const std::string message = SignedMessage(installerLength, digest, version);
    auto freeKey = [&crypto](EVP_PKEY* key) { crypto.PKEY_free(key); };
    std::unique_ptr<EVP_PKEY, decltype(freeKey)> key(
        crypto.PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, publicKey32, kPublicKeySize),
        freeKey);
    MdCtx verify(crypto.MD_CTX_new(), freeContext);
    // Ed25519 hashes internally, so no digest type is given and the message goes in with one call.
    // Comparing with 1 matters: libcrypto may return a negative error, which would count as true.
    // The null tests must come first.
    return key != nullptr && verify != nullptr &&
           crypto.DigestVerifyInit(verify.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
           crypto.DigestVerify(verify.get(), fixed + 4, kSignatureSize,
                               reinterpret_cast<const unsigned char*>(message.data()),
                               message.size()) == 1;
}
