/*
 * Builds links that carry the player's ids, and decides which key messages a form offers to its
 * page first.
 */
#include "forms/form_common.h"

#include "common/host_urls.h"
#include "forms/form_host.h"
#include "platform/platform.h"
#include "platform/win_constants.h"

namespace forms {

namespace {
constexpr platform::WParam kVkDelete = 0x2E;
}  // namespace

// The path must come without a query of its own, since the text appended to it begins with "?".
std::wstring PlatformLink(const FormHost& host, const wchar_t* path) {
    return HostUrl(build_config::kWebHost, std::wstring(path) + L"?gid=1091&sid=" +
                                               host.ServerId() + L"&uid=" + host.UserId() +
                                               L"&role_id=");
}

bool IsPageEditingKey(const platform::Message& message) {
    using namespace platform;
    if (!IsKeyMessage(message.message))
        return false;
    if (message.message == wm::KeyUp)
        return true;
    // Letter keys have their capital's ASCII code as virtual key: 0x43 is C, 0x56 V, 0x58 X and
    // 0x5A Z.
    const WParam key = message.wParam;
    if (key == vk::Tab || key == vk::Return || key == kVkDelete)
        return true;
    // Copy, paste, cut and undo, as the keyboard holds Ctrl now.
    return (key == 0x43 || key == 0x56 || key == 0x58 || key == 0x5A) &&
           Current().Windows().IsKeyDown(vk::Control);
}

}  // namespace forms
