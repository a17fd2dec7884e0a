// The Ed25519 public key that downloaded installers must be signed with: the build
// setting QUENTESSAL_UPDATE_PUBLIC_KEY, by default the demo key of the build folder.
#pragma once

#include "platform/signature/signature_crypto.h"

namespace gtkbackend {

extern const unsigned char kUpdatePublicKey[installersig::kPublicKeySize];

}  // namespace gtkbackend
