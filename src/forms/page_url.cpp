#include "forms/page_url.h"

#include "common/text_ops.h"

namespace forms {

PageUrlReading ReadPageUrl(const std::wstring& url) {
    PageUrlReading reading;
    reading.userId = common::GetQueryValue(L"wd_username", url);
    reading.serverId = common::GetQueryValue(L"wd_server", url);
    reading.enterGame = url.find(L"wd_entergame=1") != std::wstring::npos;
    reading.returnToLogin = url.find(L"wd_returnlogin=1") != std::wstring::npos;
    return reading;
}

}  // namespace forms
