#include "telemetry/client_info.h"

#include "common/guid_text.h"
#include "common/local_time.h"
#include "common/settings.h"
#include "common/text_ops.h"
#include "platform/platform.h"
#include "telemetry/internet_cafe.h"
#include "telemetry/machine_identity.h"

namespace telemetry {

void LoadClientInfo(ClientInfo& record) {
    if (record.loaded)
        return;
    record.loaded = true;

    // The settings file is read once for the three; the writes change no key read after them.
    common::IniReader settings;
    record.guid = settings.ReadString(L"Install", L"GUID", L"");
    if (record.guid.empty()) {
        record.guid = common::RemoveAll(common::NewGuidText(), L"-");
        common::WriteIniString(L"Install", L"GUID", record.guid);
    }
    record.installTime = settings.ReadString(L"Install", L"InstallTime", L"");
    if (record.installTime.empty()) {
        record.installTime =
            common::FormatLocalTime(L"%Y-%m-%d %H:%M:%S", platform::Current().Time().Now());
        common::WriteIniString(L"Install", L"InstallTime", record.installTime);
    }
    record.installType = settings.ReadInt(L"Install", L"InstallType", 0);
    record.autoStarted =
        platform::Current().Process().CommandLine().find(L"/autorun") != std::wstring::npos;
    record.inInternetCafe = DetectInternetCafe() >= 0;
    if (record.machineId.empty())
        record.machineId = ComputeMachineId();
}

}  // namespace telemetry
