// LoadClientInfo on real settings files through the headless platform.
#include "telemetry/client_info.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/settings.h"
#include "support/headless_platform.h"
#include "telemetry/machine_identity.h"

namespace {

namespace fs = std::filesystem;
using platform::DiskIdentity;
using platform::DiskQuery;
using telemetry::ClientInfo;
using telemetry::LoadClientInfo;

// Accepts digits plus letters of the one requested case, so a mixed-case string fails. Empty text
// passes, which is why the length needs a check of its own.
bool IsHex(const std::wstring& text, bool upper) {
    for (wchar_t c : text) {
        const bool digit = c >= L'0' && c <= L'9';
        const bool letter = upper ? (c >= L'A' && c <= L'F') : (c >= L'a' && c <= L'f');
        if (!digit && !letter)
            return false;
    }
    return true;
}

class LoadClientInfoTest : public ::testing::Test {
  protected:
    // Each test gets its own settings folder: the clock ticks separate runs of the program and the
    // counter separates fixtures within one run. The folder must be in place before any setting is
    // read or written, because the headless platform reports it as the application data folder.
    // The CPU signature cache outlives a fixture, so it is reset to let the signature set below
    // take effect.
    LoadClientInfoTest() {
        static std::atomic<unsigned> counter{0};
        const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
        root_ = fs::temp_directory_path() /
                ("quentessal-telemetry-" + std::to_string(ticks) + "-" + std::to_string(counter++));
        fs::create_directories(root_);
        p.system.appDataFolder = root_.wstring();
        telemetry::ResetCpuSignatureCache();

        // A machine whose text is "00000001-00000002-00000003-00000004" "SER1" "010203040506".
        p.system.cpuSignature = {1, 2, 3, 4};
        DiskIdentity disk;
        // Each 16-bit word holds two characters of the serial, the first in the high byte, so
        // 0x5345 reads as "SE".
        disk.identify[10] = 0x5345;  // "SE"
        disk.identify[11] = 0x5231;  // "R1"
        p.system.disks.push_back({DiskQuery::Smart, 0, 0, disk});
        platform::NetAdapter adapter;
        adapter.address = {1, 2, 3, 4, 5, 6};
        adapter.type = 6;
        adapter.pnpInstanceId = L"PCI\\VEN_8086";
        p.system.adapters = {adapter};
    }
    // The error_code overload keeps a failed cleanup from throwing out of the destructor.
    ~LoadClientInfoTest() override {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    // Reads back what is really in the settings file; the fallback text makes a key that was never
    // written differ from one stored empty.
    static std::wstring Setting(const wchar_t* key) {
        return common::ReadIniString(L"Install", key, L"<absent>");
    }

    headless::HeadlessPlatform p;
    fs::path root_;
};

// Starts with an empty settings folder, so both values have to be generated. Comparing the record
// with the file afterwards shows that they were also saved, which is what lets a later run find
// the same ones.
TEST_F(LoadClientInfoTest, AFirstRunMakesAndStoresTheGuidAndTheInstallTime) {
    ClientInfo info;
    LoadClientInfo(info);
    EXPECT_TRUE(info.loaded);
    EXPECT_EQ(info.guid.size(), 32u);
    EXPECT_TRUE(IsHex(info.guid, /*upper=*/true)) << info.guid;
    EXPECT_EQ(info.guid, L"1234ABCE00EF4A0B8C0DE1F203142501");  // the headless GUID, no dashes
    EXPECT_EQ(info.installTime, L"2025-12-17 19:33:20");        // the headless clock
    EXPECT_EQ(Setting(L"GUID"), info.guid);
    EXPECT_EQ(Setting(L"InstallTime"), info.installTime);
    EXPECT_EQ(info.installType, 0);
    EXPECT_FALSE(info.autoStarted);
    EXPECT_FALSE(info.inInternetCafe);
    EXPECT_FALSE(info.activeSent);
}

// All three settings exist before loading. The zero count of GUIDs made shows that none was
// generated and then dropped, and the last check shows that the stored one was not overwritten.
TEST_F(LoadClientInfoTest, StoredValuesAreUsedAsTheyAre) {
    common::WriteIniString(L"Install", L"GUID", L"0123456789ABCDEF0123456789ABCDEF");
    common::WriteIniString(L"Install", L"InstallTime", L"2024-02-29 23:59:59");
    common::WriteIniString(L"Install", L"InstallType", L"1");
    ClientInfo info;
    LoadClientInfo(info);
    EXPECT_EQ(info.guid, L"0123456789ABCDEF0123456789ABCDEF");
    EXPECT_EQ(info.installTime, L"2024-02-29 23:59:59");
    EXPECT_EQ(info.installType, 1);
    EXPECT_EQ(p.system.guidsMade, 0);
    EXPECT_EQ(Setting(L"GUID"), L"0123456789ABCDEF0123456789ABCDEF");
}

// The hash input joins the CPU text, disk serial and adapter address with no separator between the
// three; the only dashes are those inside the CPU text. A change to the order, the joining or the
// digit case would give the same machine a different id.
TEST_F(LoadClientInfoTest, MachineIdIsTheMd5OfTheMachineText) {
    ClientInfo info;
    LoadClientInfo(info);
    // md5("00000001-00000002-00000003-00000004SER1010203040506")
    EXPECT_EQ(info.machineId, L"8c52479658737ebcc9b0168f2c3ebe81");
    EXPECT_TRUE(IsHex(info.machineId, /*upper=*/false));
}

TEST_F(LoadClientInfoTest, AutoStartIsTheCaseSensitiveSwitch) {
    // The first element is spelled as std::pair so that the type of the whole list can be deduced.
    // The second case has no space before the switch, so the match cannot depend on splitting the
    // line into arguments.
    for (auto [line, expected] : {std::pair{L"quentessal /autorun", true},
                                  {L"quentessal.exe/autorun", true},
                                  {L"quentessal /AUTORUN", false},
                                  {L"quentessal", false}}) {
        p.system.commandLine = line;
        // A fresh record for each case is essential, since one already loaded would keep the
        // answer from the previous command line.
        ClientInfo info;
        LoadClientInfo(info);
        EXPECT_EQ(info.autoStarted, expected) << line;
    }
}

// This registry key yields code 0, the lowest that counts as a café, so a check that treated zero
// as "none found" would fail here.
TEST_F(LoadClientInfoTest, AnyCafeCodeFromZeroUpIsACafe) {
    p.system.registryKeys.insert(
        {platform::RegistryRoot::LocalMachine, L"SOFTWARE\\Hintsoft\\PubwinClient"});  // 0
    ClientInfo info;
    LoadClientInfo(info);
    EXPECT_TRUE(info.inInternetCafe);
}

// After the first load both the stored GUID and the command line change, yet the second call must
// leave the record as it was. The unchanged counters show that it also skips the process snapshot
// and the disk queries instead of repeating them and discarding the results.
TEST_F(LoadClientInfoTest, LoadsOncePerRecord) {
    ClientInfo info;
    LoadClientInfo(info);
    const int snapshots = p.system.processSnapshots;
    const int diskQueries = p.system.diskQueries;
    common::WriteIniString(L"Install", L"GUID", L"CHANGED");
    p.system.commandLine = L"quentessal /autorun";
    LoadClientInfo(info);
    EXPECT_EQ(info.guid, L"1234ABCE00EF4A0B8C0DE1F203142501");
    EXPECT_FALSE(info.autoStarted);
    EXPECT_EQ(p.system.processSnapshots, snapshots);
    EXPECT_EQ(p.system.diskQueries, diskQueries);
}

// The record is not marked as loaded, but its machine id is already filled in. Loading must keep
// that id and, as the zero count shows, never query a disk for it.
TEST_F(LoadClientInfoTest, AKnownMachineIdIsNotComputedAgain) {
    ClientInfo info;
    info.machineId = L"ffffffffffffffffffffffffffffffff";
    LoadClientInfo(info);
    EXPECT_EQ(info.machineId, L"ffffffffffffffffffffffffffffffff");
    EXPECT_EQ(p.system.diskQueries, 0);
}

}  // namespace
