// libcrypto, opened the first time the client checks a downloaded installer instead of
// linked: most runs never check one, and loading it costs every start about 2 ms before
// main.
#pragma once

#include "platform/signature/signature_crypto.h"

namespace gtkbackend {

// The check's libcrypto calls, opened once per process from any thread; null when the
// library cannot be opened or lacks one of them, and then no installer verifies.
const installersig::SignatureCrypto* Crypto();

}  // namespace gtkbackend
