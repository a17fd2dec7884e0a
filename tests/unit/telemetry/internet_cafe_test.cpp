/*
 * Runs telemetry::DetectInternetCafe against a headless platform whose registry keys and process
 * names the tests plant by hand. The expected table kRows keeps the rows in search order, so a
 * test can plant one row alone or a whole tail of the table and compare the code that comes out.
 * Loops within a test reuse one platform and must clear what the previous round planted. The later
 * tests pin down how process names match and when the process snapshot is taken.
 */
#include "telemetry/internet_cafe.h"

#include <gtest/gtest.h>

#include <string>

#include "support/headless_platform.h"

namespace {

using platform::RegistryRoot;

struct Row {
    bool key;  // a registry key, else a process name
    const wchar_t* name;
    // Not the row's position: the codes have gaps, and two rows may share one, as the first two do
    // with 0.
    int code;
};

// Every row in its order, each name with its code (row 17 has two process names).
const Row kRows[] = {
    {true, L"SOFTWARE\\Hintsoft\\PubwinClient", 0},
    {true, L"SOFTWARE\\Hintsoft\\pubwin", 0},
    {true, L"SOFTWARE\\Sicent\\wx2004Clt", 1},
    {true, L"SOFTWARE\\MpSoft\\smenu", 2},
    {true, L"SOFTWARE\\Microsoft\\jingzu", 4},
    {true, L"SOFTWARE\\iCafe8", 6},
    {true, L"SOFTWARE\\Goyoo\\i8desk", 7},
    {true, L"SOFTWARE\\Hintsoft1\\XunShanPro", 8},
    {true, L"SOFTWARE\\SyncExpertNetBar", 9},
    {true, L"SOFTWARE\\EYOOCLIENTSTATUS", 11},
    {true, L"SOFTWARE\\Richtech", 12},
    {true, L"SOFTWARE\\杭州顺网信息技术有限公司\\网维大师蝌蚪娱乐平台", 14},
    {true, L"SOFTWARE\\Sicent\\WxAdv", 15},
    {true, L"SOFTWARE\\Grabsun\\Netsense", 16},
    {false, L"娱乐中心.exe", 17},
    {false, L"网吧游戏外挂总管管理器.exe", 19},
    {false, L"QQmenu.exe", 20},
    {false, L"Txwu.exe", 20},
    {false, L"网吧游戏管理专家2006.exe", 21},
    {false, L"connetbar.exe", 22},
    {true, L"SOFTWARE\\MpSoft\\scon", 24},
    {false, L"wbc.exe", 26},
    {false, L"sunflowerTools.exe", 27},
    {true, L"SOFTWARE\\MpSoft\\VOD", 30},
    {false, L"LBSserver.exe", 31},
    {true, L"\\QvodNetBar\\install", 32},
    {false, L"TLnbLdr.exe", 33},
    {false, L"DeepinStatus.exe", 35},
    {true, L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\网升游戏更新客户端", 36},
    {true, L"\\SOFTWARE\\cinebarhall.com", 37},
};

class InternetCafeTest : public ::testing::Test {
  protected:
    // Adds to what is already planted, so a caller that wants one trace alone has to clear both
    // containers first.
    void Plant(const Row& row) {
        if (row.key)
            p.system.registryKeys.insert({RegistryRoot::LocalMachine, row.name});
        else
            p.system.processes.push_back(row.name);
    }
    headless::HeadlessPlatform p;
};

TEST_F(InternetCafeTest, EachTraceAloneGivesItsCode) {
    for (const Row& row : kRows) {
        p.system.registryKeys.clear();
        // Two names from outside the table stand in front, so a process row must be found behind
        // other entries. The assignment also drops the name planted in the round before.
        p.system.processes = {L"explorer.exe", L"svchost.exe"};
        Plant(row);
        EXPECT_EQ(telemetry::DetectInternetCafe(), row.code) << row.name;
    }
}

TEST_F(InternetCafeTest, NoTraceGivesMinusOne) {
    p.system.processes = {L"explorer.exe"};
    p.system.registryKeys.insert({RegistryRoot::CurrentUser, L"SOFTWARE\\iCafe8"});  // not HKLM
    EXPECT_EQ(telemetry::DetectInternetCafe(), -1);
}

TEST_F(InternetCafeTest, TheEarliestRowWins) {
    // Plant each row together with every later one: the earlier code must come out.
    for (std::size_t first = 0; first < std::size(kRows); ++first) {
        p.system.registryKeys.clear();
        p.system.processes.clear();
        for (std::size_t i = first; i < std::size(kRows); ++i)
            Plant(kRows[i]);
        // With first = 0 all 30 rows are present and 0 must come out; in the last round only the
        // final key is left, giving 37.
        EXPECT_EQ(telemetry::DetectInternetCafe(), kRows[first].code) << "row " << first;
    }
}

TEST_F(InternetCafeTest, KeyBeforeProcess) {
    p.system.registryKeys.insert({RegistryRoot::LocalMachine, L"SOFTWARE\\iCafe8"});
    p.system.processes = {L"QQmenu.exe"};
    EXPECT_EQ(telemetry::DetectInternetCafe(), 6);
}

TEST_F(InternetCafeTest, ProcessNamesMatchExactlyAndWhole) {
    // A search that ignored case, trimmed blanks or accepted part of a name would return 20 for
    // one of these.
    for (const wchar_t* near : {L"qqmenu.exe", L"QQMENU.EXE", L"QQmenu", L"QQmenu.exe ",
                                L"xQQmenu.exe", L"C:\\QQmenu.exe"}) {
        p.system.processes = {near};
        EXPECT_EQ(telemetry::DetectInternetCafe(), -1) << near;
    }
}

TEST_F(InternetCafeTest, OneSnapshotServesEveryProcessRow) {
    p.system.processes = {L"explorer.exe"};
    EXPECT_EQ(telemetry::DetectInternetCafe(), -1);
    EXPECT_EQ(p.system.processSnapshots, 1);
}

TEST_F(InternetCafeTest, NoSnapshotWhenAKeyRowDecidesFirst) {
    p.system.registryKeys.insert({RegistryRoot::LocalMachine, L"SOFTWARE\\Hintsoft\\pubwin"});
    EXPECT_EQ(telemetry::DetectInternetCafe(), 0);  // 0 counts as a cafe
    // The second row already matches, so the snapshot has to be taken lazily, not before the
    // search starts.
    EXPECT_EQ(p.system.processSnapshots, 0);
}

TEST_F(InternetCafeTest, AFailedSnapshotMissesEveryProcessRow) {
    // The snapshot comes back empty; the key rows after the process rows still count.
    p.system.registryKeys.insert({RegistryRoot::LocalMachine, L"SOFTWARE\\MpSoft\\VOD"});
    EXPECT_EQ(telemetry::DetectInternetCafe(), 30);
}

TEST(ProcessRunning, LooksForTheWholeName) {
    const std::vector<std::wstring> snapshot = {L"a.exe", L"wbc.exe"};
    EXPECT_TRUE(telemetry::ProcessRunning(snapshot, L"wbc.exe"));
    EXPECT_FALSE(telemetry::ProcessRunning(snapshot, L"wbc"));
    EXPECT_FALSE(telemetry::ProcessRunning({}, L"wbc.exe"));
}

}  // namespace
