// The OS facts on the real Win32 calls, and the core's machine id and internet-cafe test on
// top of them. Under wine the disks have no serial, so the machine text is the processor
// signature and the address of a network adapter, when the host has one.
#include <gtest/gtest.h>

#include <windows.h>
#include <wininet.h>

#include <cwctype>
#include <string>
#include <vector>

#include "common/data_folder.h"
#include "common/guid_text.h"
#include "common/hash_text.h"
#include "common/process_caches.h"
#include "common/url_cache.h"
#include "platform/win32/win32_system_facts.h"
#include "telemetry/client_info.h"
#include "telemetry/internet_cafe.h"
#include "telemetry/machine_identity.h"
#include "win32/win32_test_platform.h"

namespace {

using platform::RegistryRoot;

constexpr const wchar_t* kTestExe = L"win32_system_tests.exe";

std::wstring Lower(std::wstring text) {
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

bool EndsWith(const std::wstring& text, const std::wstring& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Every character is a hexadecimal digit of the given case.
bool IsHex(const std::wstring& text, bool upper) {
    for (wchar_t c : text) {
        const bool digit = c >= L'0' && c <= L'9';
        const bool letter = upper ? (c >= L'A' && c <= L'F') : (c >= L'a' && c <= L'f');
        if (!digit && !letter)
            return false;
    }
    return true;
}

// A name no other run uses at the same time.
std::wstring UniqueName(const wchar_t* base) {
    return base + std::to_wstring(GetCurrentProcessId());
}

class Win32SystemFactsTest : public ::testing::Test {
  protected:
    Win32SystemFactsTest() { common::ForgetProcessCaches(); }
    ~Win32SystemFactsTest() override { common::ForgetProcessCaches(); }

    wintest::Win32TestPlatform os;
};

TEST_F(Win32SystemFactsTest, FoldersAndTheProcess) {
    const std::wstring appData = os.process.AppDataFolder();
    EXPECT_FALSE(appData.empty());
    EXPECT_NE(GetFileAttributesW(appData.c_str()), INVALID_FILE_ATTRIBUTES);
    // The data folder is built on it and created.
    const std::wstring data = common::GetDataFolder();
    EXPECT_EQ(data, appData + L"\\KestoMarwen游戏\\vlmr\\");
    EXPECT_NE(GetFileAttributesW(data.c_str()), INVALID_FILE_ATTRIBUTES);

    const std::wstring temp = os.process.TempFolder();
    ASSERT_FALSE(temp.empty());
    EXPECT_EQ(temp.back(), L'\\');
    EXPECT_NE(GetFileAttributesW(temp.c_str()), INVALID_FILE_ATTRIBUTES);

    EXPECT_TRUE(EndsWith(Lower(os.process.ExecutablePath()), kTestExe))
        << os.process.ExecutablePath();
    EXPECT_NE(Lower(os.process.CommandLine()).find(L"win32_system_tests"), std::wstring::npos);
}

TEST_F(Win32SystemFactsTest, TimeAndGuids) {
    std::tm local{};
    ASSERT_TRUE(os.clock.ToLocalTime(1766000000, local));  // 2025-12-17 19:33:20 UTC
    EXPECT_EQ(local.tm_year, 125);
    EXPECT_EQ(local.tm_mon, 11);
    EXPECT_FALSE(os.clock.ToLocalTime(-1, local));
    EXPECT_GT(os.clock.Now(), 1766000000);

    platform::Guid a, b;
    ASSERT_TRUE(os.guids.NewGuid(a));
    ASSERT_TRUE(os.guids.NewGuid(b));
    EXPECT_FALSE(a.data1 == b.data1 && a.data2 == b.data2 && a.data3 == b.data3 &&
                 a.data4 == b.data4);
    const std::wstring text = common::NewGuidText();
    ASSERT_EQ(text.size(), 36u);
    for (std::size_t dash : {8u, 13u, 18u, 23u})
        EXPECT_EQ(text[dash], L'-');
    std::wstring digits = text;
    std::erase(digits, L'-');
    EXPECT_TRUE(IsHex(digits, true)) << digits;
}

TEST_F(Win32SystemFactsTest, NarrowTextForHashingIsInTheAnsiCodePage) {
    std::string out;
    EXPECT_TRUE(common::WideToAnsi(L"000906EA-05100800|WD-123|001A2B3C4D5E", out));
    EXPECT_EQ(out, "000906EA-05100800|WD-123|001A2B3C4D5E");
    EXPECT_TRUE(common::WideToAnsi(L"", out));
    EXPECT_EQ(out, "");
    switch (GetACP()) {
        case 1252:
            EXPECT_TRUE(common::WideToAnsi(L"café", out));
            EXPECT_EQ(out, "caf\xE9");
            // No best fit: a character the code page lacks becomes the default character.
            EXPECT_TRUE(common::WideToAnsi(L"游戏", out));
            EXPECT_EQ(out, "??");
            break;
        case 936:
            EXPECT_TRUE(common::WideToAnsi(L"游戏", out));
            EXPECT_EQ(out, "\xD3\xCE\xCF\xB7");
            break;
        default:
            GTEST_SKIP() << "no known bytes for the ANSI code page " << GetACP();
    }
}

TEST_F(Win32SystemFactsTest, TheRunValueRoundTripsInTheCurrentUsersRunKey) {
    const std::wstring name = UniqueName(L"VelmoraTest");
    const std::wstring command = L"\"C:\\Program Files\\Velmora\\QuenTessal.exe\" /autorun";
    EXPECT_FALSE(os.startup.AutoRunValueExists(name));
    ASSERT_TRUE(os.startup.SetAutoRunValue(name, command));
    EXPECT_TRUE(os.startup.AutoRunValueExists(name));

    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run",
                            0, KEY_QUERY_VALUE, &key),
              ERROR_SUCCESS);
    wchar_t stored[512] = {};
    DWORD bytes = sizeof(stored);
    DWORD type = 0;
    EXPECT_EQ(RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(stored),
                               &bytes),
              ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(bytes, (command.size() + 1) * sizeof(wchar_t));
    EXPECT_EQ(std::wstring(stored), command);

    EXPECT_TRUE(os.startup.DeleteAutoRunValue(name));
    EXPECT_FALSE(os.startup.AutoRunValueExists(name));
    EXPECT_FALSE(os.startup.DeleteAutoRunValue(name));
}

// The Run value's bytes exactly: the command in UTF-16LE, one two-byte terminator, nothing
// after it, whatever the command holds.
TEST_F(Win32SystemFactsTest, TheRunValueHoldsTheCommandAndOneTerminatorExactly) {
    const std::wstring commands[] = {
        L"\"C:\\Program Files\\Velmora\\QuenTessal.exe\" /autorun",
        L"\"C:\\游戏\\维尔莫拉\\QuenTessal.exe\" /autorun",
        L"C:\\Q.exe",
        L"",
    };
    const std::wstring name = UniqueName(L"VelmoraBytes");
    for (const std::wstring& command : commands) {
        SCOPED_TRACE(std::to_string(command.size()) + " units");
        ASSERT_TRUE(os.startup.SetAutoRunValue(name, command));
        HKEY key = nullptr;
        ASSERT_EQ(
            RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run",
                          0, KEY_QUERY_VALUE, &key),
            ERROR_SUCCESS);
        std::vector<BYTE> stored(1024, 0xCC);
        DWORD bytes = static_cast<DWORD>(stored.size());
        DWORD type = 0;
        const LONG read =
            RegQueryValueExW(key, name.c_str(), nullptr, &type, stored.data(), &bytes);
        RegCloseKey(key);
        ASSERT_EQ(read, ERROR_SUCCESS);
        EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
        std::vector<BYTE> expected;
        for (const wchar_t unit : command) {
            expected.push_back(static_cast<BYTE>(unit & 0xFF));
            expected.push_back(static_cast<BYTE>(unit >> 8));
        }
        expected.push_back(0);
        expected.push_back(0);
        stored.resize(bytes);
        EXPECT_EQ(stored, expected);
    }
    EXPECT_TRUE(os.startup.DeleteAutoRunValue(name));
}

// A key in the 32-bit view of HKEY_LOCAL_MACHINE\SOFTWARE, removed again with the test.
class Wow32Key {
  public:
    explicit Wow32Key(std::wstring path) : m_path(std::move(path)) {
        HKEY key = nullptr;
        m_made =
            RegCreateKeyExW(HKEY_LOCAL_MACHINE, m_path.c_str(), 0, nullptr, 0,
                            KEY_WRITE | KEY_WOW64_32KEY, nullptr, &key, nullptr) == ERROR_SUCCESS;
        if (m_made)
            RegCloseKey(key);
    }
    ~Wow32Key() {
        if (m_made)
            RegDeleteKeyExW(HKEY_LOCAL_MACHINE, m_path.c_str(), KEY_WOW64_32KEY, 0);
    }
    Wow32Key(const Wow32Key&) = delete;
    Wow32Key& operator=(const Wow32Key&) = delete;
    bool Made() const { return m_made; }

  private:
    std::wstring m_path;
    bool m_made = false;
};

TEST_F(Win32SystemFactsTest, RegistryKeysAreLookedUpInTheAskedView) {
    const std::wstring path = L"SOFTWARE\\" + UniqueName(L"QuenTessalTest");
    EXPECT_FALSE(os.machine.RegistryKeyExists(RegistryRoot::LocalMachine, path, true));
    Wow32Key key(path);
    ASSERT_TRUE(key.Made());
    EXPECT_TRUE(os.machine.RegistryKeyExists(RegistryRoot::LocalMachine, path, true));
    EXPECT_FALSE(os.machine.RegistryKeyExists(RegistryRoot::LocalMachine, path, false));
    EXPECT_TRUE(os.machine.RegistryKeyExists(RegistryRoot::CurrentUser, L"Software", false));
}

TEST_F(Win32SystemFactsTest, CafeDetectionRunsOnTheRealRegistryAndSnapshot) {
    const std::vector<std::wstring> processes = os.machine.ProcessNames();
    bool self = false;
    for (const std::wstring& name : processes)
        self = self || Lower(name) == kTestExe;
    EXPECT_TRUE(self) << "the snapshot does not list the test itself";
    EXPECT_TRUE(telemetry::ProcessRunning(processes, kTestExe));
    EXPECT_FALSE(telemetry::ProcessRunning(processes, L"WIN32_SYSTEM_TESTS.EXE"));

    ASSERT_EQ(telemetry::DetectInternetCafe(), -1) << "this prefix carries a cafe trace";
    {
        Wow32Key cafe(L"SOFTWARE\\iCafe8");
        ASSERT_TRUE(cafe.Made());
        EXPECT_EQ(telemetry::DetectInternetCafe(), 6);
    }
    EXPECT_EQ(telemetry::DetectInternetCafe(), -1);
}

TEST_F(Win32SystemFactsTest, TheMachineIdHasItsShapeOnTheRealCalls) {
    platform::CpuidRegisters registers;
    ASSERT_TRUE(os.machine.CpuSignature(registers));  // wine: the process may use every processor
    EXPECT_NE(registers.eax, 0u);
    const std::wstring cpu = telemetry::GetCpuSignatureText();
    ASSERT_EQ(cpu.size(), 35u);
    EXPECT_EQ(cpu.substr(0, 8), [&] {
        wchar_t text[9];
        swprintf(text, 9, L"%08X", registers.eax);
        return std::wstring(text);
    }());

    const std::wstring mac = telemetry::GetMacAddressText();
    EXPECT_TRUE(mac.empty() || (mac.size() == 12 && IsHex(mac, true))) << mac;
    for (const platform::NetAdapter& adapter : os.machine.NetworkAdapters()) {
        EXPECT_FALSE(adapter.name.empty());
        EXPECT_LE(adapter.address.size(), 8u);
    }
    std::uint32_t major = 0, minor = 0;
    os.machine.OsVersion(major, minor);
    EXPECT_GE(major, 6u);

    const std::wstring text = telemetry::BuildMachineText();
    EXPECT_EQ(text.rfind(cpu, 0), 0u);
    EXPECT_TRUE(EndsWith(text, mac));
    const std::wstring id = telemetry::ComputeMachineId();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_TRUE(IsHex(id, false)) << id;
    EXPECT_EQ(telemetry::ComputeMachineId(), id);
}

TEST_F(Win32SystemFactsTest, TheClientRecordIsFilledFromTheRealFacts) {
    const std::wstring settings = common::GetSettingsIniPath();
    const bool hadSettings = GetFileAttributesW(settings.c_str()) != INVALID_FILE_ATTRIBUTES;
    telemetry::ClientInfo record;
    telemetry::LoadClientInfo(record);
    EXPECT_TRUE(record.loaded);
    EXPECT_EQ(record.guid.size(), 32u);  // the e4 field of the reports
    EXPECT_TRUE(IsHex(record.guid, true)) << record.guid;
    EXPECT_EQ(record.machineId.size(), 32u);
    EXPECT_TRUE(IsHex(record.machineId, false)) << record.machineId;
    EXPECT_FALSE(record.inInternetCafe);
    EXPECT_EQ(record.installTime.size(), 19u);
    if (!hadSettings)
        DeleteFileW(settings.c_str());
}

TEST_F(Win32SystemFactsTest, CacheCleaningDeletesWhatThePredicatePicks) {
    const std::wstring deleted = L"http://127.0.0.1/" + UniqueName(L"img") + L".png";
    const std::wstring kept = L"http://127.0.0.1/Visited/" + UniqueName(L"page") + L".html";
    for (const std::wstring& url : {deleted, kept}) {
        wchar_t file[MAX_PATH] = {};
        ASSERT_TRUE(CreateUrlCacheEntryW(url.c_str(), 4, L"png", file, 0));
        HANDLE h = CreateFileW(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(h, "data", 4, &written, nullptr);
        CloseHandle(h);
        FILETIME never{};
        ASSERT_TRUE(CommitUrlCacheEntryW(url.c_str(), file, never, never, NORMAL_CACHE_ENTRY,
                                         nullptr, 0, nullptr, nullptr));
    }
    const auto cached = [](const std::wstring& url) {
        DWORD size = 0;
        GetUrlCacheEntryInfoW(url.c_str(), nullptr, &size);
        return GetLastError() == ERROR_INSUFFICIENT_BUFFER;
    };
    ASSERT_TRUE(cached(deleted));
    ASSERT_TRUE(cached(kept));
    common::CleanUrlCache();
    EXPECT_FALSE(cached(deleted));
    EXPECT_TRUE(cached(kept));
    DeleteUrlCacheEntryW(kept.c_str());
}

}  // namespace
