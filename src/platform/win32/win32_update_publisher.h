// The publisher whose signature a downloaded installer must carry: the build setting
// QUENTESSAL_UPDATE_PUBLISHER (system.cmake), the signing certificate's simple display name.
#pragma once

namespace win32backend {

extern const wchar_t* const kUpdatePublisher;

}  // namespace win32backend
