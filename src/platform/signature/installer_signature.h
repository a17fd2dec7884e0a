// The signature trailer of a downloaded installer on Linux, and its Ed25519 check.
//
// A signed installer is the installer's own bytes followed by this trailer:
//   version text   L bytes, UTF-8: the "currentversion" the update INI announces
//   L              4 bytes, unsigned little-endian, at most kMaxVersionBytes
//   signature      64 bytes, Ed25519 (RFC 8032)
//   magic          8 bytes, "QTEDSIG1"
// The signature covers the message
//   "QuenTessal installer v1" and one zero byte (24 bytes),
//   the installer's length (8 bytes, unsigned little-endian),
//   SHA-512 of the installer's bytes (64 bytes),
//   L (4 bytes, unsigned little-endian) and the version text,
// so neither the bytes nor the version can change without the key, and a file signed for
// one version is refused under another. The installer runs with the trailer still
// attached, so it must ignore trailing data (a shell script ends with "exit").
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "platform/signature/signature_crypto.h"

namespace installersig {

using PublicKey = std::array<unsigned char, kPublicKeySize>;

// A new key pair: the private key as PKCS#8 PEM text and the raw public key.
bool NewKeyPair(std::string& privateKeyPem, PublicKey& publicKey);
// The raw public key of a PEM private key.
bool PublicKeyOf(const std::string& privateKeyPem, PublicKey& publicKey);
// installer followed by its trailer for version, signed with the PEM private key.
bool SignInstaller(const std::string& installer, const std::string& versionUtf8,
                   const std::string& privateKeyPem, std::string& signedFile);

// The check's libcrypto calls, linked.
const SignatureCrypto& LinkedSignatureCrypto();

}  // namespace installersig

// VerifyEd25519Installer with the linked libcrypto.
bool VerifyEd25519Installer(const std::string& pathUtf8, const std::string& expectedVersionUtf8,
                            const unsigned char* publicKey32);
