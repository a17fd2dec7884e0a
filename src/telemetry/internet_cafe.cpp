#include "telemetry/internet_cafe.h"

#include <algorithm>
#include <optional>

#include "platform/platform.h"

namespace telemetry {
namespace {

enum class Trace { Key, Process };

// One row: the code it gives when either of its names is found (the second may be null).
struct CafeTest {
    Trace trace;
    const wchar_t* first;
    const wchar_t* second;
    int code;
};

// In the order they are tried; the first row that holds decides. The codes are not
// contiguous: the missing numbers belong to no test.
constexpr CafeTest kCafeTests[] = {
    {Trace::Key, L"SOFTWARE\\Hintsoft\\PubwinClient", nullptr, 0},
    {Trace::Key, L"SOFTWARE\\Hintsoft\\pubwin", nullptr, 0},
    {Trace::Key, L"SOFTWARE\\Sicent\\wx2004Clt", nullptr, 1},
    {Trace::Key, L"SOFTWARE\\MpSoft\\smenu", nullptr, 2},
    {Trace::Key, L"SOFTWARE\\Microsoft\\jingzu", nullptr, 4},
    {Trace::Key, L"SOFTWARE\\iCafe8", nullptr, 6},
    {Trace::Key, L"SOFTWARE\\Goyoo\\i8desk", nullptr, 7},
    {Trace::Key, L"SOFTWARE\\Hintsoft1\\XunShanPro", nullptr, 8},
    {Trace::Key, L"SOFTWARE\\SyncExpertNetBar", nullptr, 9},
    {Trace::Key, L"SOFTWARE\\EYOOCLIENTSTATUS", nullptr, 11},
    {Trace::Key, L"SOFTWARE\\Richtech", nullptr, 12},
    {Trace::Key, L"SOFTWARE\\杭州顺网信息技术有限公司\\网维大师蝌蚪娱乐平台", nullptr, 14},
    {Trace::Key, L"SOFTWARE\\Sicent\\WxAdv", nullptr, 15},
    {Trace::Key, L"SOFTWARE\\Grabsun\\Netsense", nullptr, 16},
    {Trace::Process, L"娱乐中心.exe", nullptr, 17},
    {Trace::Process, L"网吧游戏外挂总管管理器.exe", nullptr, 19},
    {Trace::Process, L"QQmenu.exe", L"Txwu.exe", 20},
    {Trace::Process, L"网吧游戏管理专家2006.exe", nullptr, 21},
    {Trace::Process, L"connetbar.exe", nullptr, 22},
    {Trace::Key, L"SOFTWARE\\MpSoft\\scon", nullptr, 24},
    {Trace::Process, L"wbc.exe", nullptr, 26},
    {Trace::Process, L"sunflowerTools.exe", nullptr, 27},
    {Trace::Key, L"SOFTWARE\\MpSoft\\VOD", nullptr, 30},
    {Trace::Process, L"LBSserver.exe", nullptr, 31},
    {Trace::Key, L"\\QvodNetBar\\install", nullptr, 32},
    {Trace::Process, L"TLnbLdr.exe", nullptr, 33},
    {Trace::Process, L"DeepinStatus.exe", nullptr, 35},
    {Trace::Key, L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\网升游戏更新客户端",
     nullptr, 36},
    // A cafe film service, named by its web domain.
    {Trace::Key, L"\\SOFTWARE\\cinebarhall.com", nullptr, 37},
};

}  // namespace

bool KeyExists(const std::wstring& subkey) {
    return platform::Current().Machine().RegistryKeyExists(platform::RegistryRoot::LocalMachine,
                                                           subkey, /*view32=*/true);
}

bool ProcessRunning(const std::vector<std::wstring>& snapshot, const std::wstring& name) {
    return std::find(snapshot.begin(), snapshot.end(), name) != snapshot.end();
}

int DetectInternetCafe() {
    // One process snapshot, taken when the first process row is reached, serves every
    // process row of this call.
    std::optional<std::vector<std::wstring>> snapshot;
    auto holds = [&](Trace trace, const wchar_t* name) {
        if (trace == Trace::Key)
            return KeyExists(name);
        if (!snapshot)
            snapshot = platform::Current().Machine().ProcessNames();
        return ProcessRunning(*snapshot, name);
    };
    for (const CafeTest& test : kCafeTests) {
        if (holds(test.trace, test.first) || (test.second && holds(test.trace, test.second))) {
            return test.code;
        }
    }
    return -1;
}

}  // namespace telemetry
