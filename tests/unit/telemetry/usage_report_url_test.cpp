/*
 * Pins down the query strings of the install, active and uninstall reports, where the order of the
 * parameters counts as much as their values. The tests start from one fixed client record, change
 * fields where needed and build the URL, then compare it whole or look for the affected
 * parameters. The uninstall tests pass the current day in as text, so the date they run on does
 * not matter.
 */
#include "telemetry/usage_report_url.h"

#include <gtest/gtest.h>

#include <string>

#include "build_config.h"

namespace {

using telemetry::BuildActiveReportUrl;
using telemetry::BuildInstallReportUrl;
using telemetry::BuildUninstallReportUrl;
using telemetry::ClientInfo;
using telemetry::ReportSource;

const std::wstring kGuid = L"1234ABCE00EF4A0B8C0DE1F203142501";
const std::wstring kMachineId = L"0cc175b9c0f1b6a831c399e269772661";

// The fields left at their defaults matter too: the exact-query tests rely on them to give e6=2,
// and at=2 or at=5.
ClientInfo Record() {
    ClientInfo info;
    info.loaded = true;
    info.guid = kGuid;
    info.machineId = kMachineId;
    info.installTime = L"2026-12-17 09:30:05";
    return info;
}

const ReportSource kSource{L"Zazodovir", L"vlmr"};

std::wstring Prefix() {
    return std::wstring(L"http://") + build_config::kStatsHost + L"/ps.gif?";
}

TEST(UsageReportUrl, InstallReportQueryExactly) {
    EXPECT_EQ(BuildInstallReportUrl(Record(), kSource),
              Prefix() + L"id=2&gid=1091&e1=wd&e2=Zazodovir&e3=vlmr&e4=" + kGuid + L"&e5=" +
                  kMachineId + L"&e6=2&e8=3000&e9=2026-12-17%2009:30:05&at=2");
}

TEST(UsageReportUrl, ActiveReportQueryExactly) {
    EXPECT_EQ(BuildActiveReportUrl(Record(), kSource),
              Prefix() + L"id=2&gid=1091&e1=wd&e2=Zazodovir&e3=vlmr&e4=" + kGuid + L"&e5=" +
                  kMachineId + L"&e6=2&e8=3000&e9=2026-12-17%2009:30:05&at=5");
}

TEST(UsageReportUrl, UninstallReportQueryExactly) {
    // The day equals the date part of the record's install time, "2026-12-17 09:30:05", which
    // gives e7=1.
    EXPECT_EQ(BuildUninstallReportUrl(Record(), kSource, L"2026-12-17"),
              Prefix() + L"id=2&gid=1091&e1=wd&e2=Zazodovir&e3=vlmr&e4=" + kGuid + L"&e5=" +
                  kMachineId + L"&e6=2&e7=1&e8=3000&e9=2026-12-17%2009:30:05&at=6");
}

TEST(UsageReportUrl, UninstalledOnALaterDaySendsE7Equal2) {
    // The next day, the same day a year later and an empty text all differ from the stored date,
    // so the year counts as well.
    for (const wchar_t* today : {L"2026-12-18", L"2027-12-17", L""}) {
        const std::wstring url = BuildUninstallReportUrl(Record(), kSource, today);
        EXPECT_NE(url.find(L"&e6=2&e7=2&e8=3000&"), std::wstring::npos) << today;
    }
}

TEST(UsageReportUrl, AtFollowsInstallTypeAndAutoStart) {
    // The first pair is spelled out to give the braced list its element type; the others convert
    // to it. Of these values only 1 yields at=3, and -1 ends up at at=2 like 0 and 2.
    for (auto [installType, at] :
         {std::pair{1, L"&at=3"}, {0, L"&at=2"}, {2, L"&at=2"}, {-1, L"&at=2"}}) {
        ClientInfo info = Record();
        info.installType = installType;
        const std::wstring url = BuildInstallReportUrl(info, kSource);
        // at is the last parameter, so the final five characters are exactly "&at=" and its digit.
        EXPECT_EQ(url.substr(url.size() - 5), at) << installType;
    }
    ClientInfo info = Record();
    info.autoStarted = true;
    EXPECT_TRUE(BuildActiveReportUrl(info, kSource).ends_with(L"&at=4"));
    info.installType = 1;  // the install type never changes the other reports
    EXPECT_TRUE(BuildActiveReportUrl(info, kSource).ends_with(L"&at=4"));
    EXPECT_TRUE(BuildUninstallReportUrl(info, kSource, L"x").ends_with(L"&at=6"));
}

TEST(UsageReportUrl, InternetCafeSendsE6Equal1) {
    ClientInfo info = Record();
    info.inInternetCafe = true;
    EXPECT_NE(BuildInstallReportUrl(info, kSource).find(L"&e6=1&e8="), std::wstring::npos);
    EXPECT_NE(BuildUninstallReportUrl(info, kSource, L"").find(L"&e6=1&e7=2&"), std::wstring::npos);
}

TEST(UsageReportUrl, OnlyBlanksAreEncoded) {
    // Values go in as they are; a blank alone would end the request line.
    const ReportSource source{L"a b", L"x&y%z/?"};
    ClientInfo info = Record();
    // An empty install time keeps its key: the URL carries "&e9=" directly followed by "&at=5".
    info.installTime = L"";
    EXPECT_EQ(BuildActiveReportUrl(info, source),
              Prefix() + L"id=2&gid=1091&e1=wd&e2=a%20b&e3=x&y%z/?&e4=" + kGuid + L"&e5=" +
                  kMachineId + L"&e6=2&e8=3000&e9=&at=5");
}

}  // namespace
