// The Linux machine facts: the readers against trees made here, then the real machine.
#include "platform/gtk/linux_machine_facts.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <thread>

#include "platform/gtk/gtk_text.h"
#include "support/headless_platform.h"
#include "telemetry/disk_serial.h"
#include "telemetry/machine_identity.h"

namespace {

namespace fs = std::filesystem;
using gtkbackend::FromUtf8;

// A scratch folder removed again at the end of the test.
class Tree {
  public:
    Tree() {
        root_ = fs::temp_directory_path() /
                ("qt-facts-" + std::to_string(getpid()) + "-" + std::to_string(counter_++));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    ~Tree() { fs::remove_all(root_); }

    fs::path Path(const std::string& relative) const { return root_ / relative; }
    void File(const std::string& relative, const std::string& bytes) const {
        fs::create_directories(Path(relative).parent_path());
        std::ofstream(Path(relative), std::ios::binary) << bytes;
    }
    void Dir(const std::string& relative) const { fs::create_directories(Path(relative)); }
    void Link(const std::string& relative, const std::string& target) const {
        fs::create_directories(Path(relative).parent_path());
        fs::create_directory_symlink(Path(target), Path(relative));
    }

  private:
    static inline int counter_ = 0;
    fs::path root_;
};

// --- processes -------------------------------------------------------------------------

TEST(LinuxProcessNames, ExecutableNameIsTheFileNameOfArgv0) {
    const std::string nul(1, '\0');
    const struct {
        std::string cmdline;
        std::string comm;
        std::wstring name;
    } cases[] = {
        {"/usr/bin/python3" + nul + "script.py" + nul, "python3\n", L"python3"},
        // Wine shows the Windows image path; comm would be cut to 15 bytes.
        {"C:\\windows\\system32\\QQmenu.exe" + nul, "QQmenu.exe\n", L"QQmenu.exe"},
        {"Z:\\cafe\\网吧游戏外挂总管管理器.exe" + nul, "网吧游戏\n", L"网吧游戏外挂总管管理器.exe"},
        {"relative" + nul + "--flag" + nul, "other\n", L"relative"},
        {"", "kworker/0:1\n", L"kworker/0:1"},  // kernel threads have no command line
        {"/trailing/" + nul, "comm\n", L"comm"},
        {"", "", L""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gtkbackend::ExecutableNameFrom(c.cmdline, c.comm), c.name) << c.comm;
    }
}

TEST(LinuxProcessNames, ListsEveryNumericEntry) {
    Tree proc;
    proc.File("1/cmdline", std::string("/sbin/init\0splash\0", 18));
    proc.File("1/comm", "systemd\n");
    proc.File("42/cmdline", "");
    proc.File("42/comm", "kthreadd\n");
    proc.File("self/cmdline", std::string("/bin/self\0", 10));  // not a process entry
    proc.Dir("77");                                             // ended meanwhile
    proc.File("sys/comm", "no\n");
    std::vector<std::wstring> names = gtkbackend::ListProcessNames(proc.Path("").string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"init", L"kthreadd"}));
}

TEST(LinuxProcessNames, TheRealSnapshotHoldsThisProgram) {
    const std::vector<std::wstring> names = gtkbackend::ListProcessNames("/proc");
    EXPECT_GT(names.size(), 1u);
    EXPECT_NE(std::find(names.begin(), names.end(), L"linux_machine_facts_test"), names.end());
}

// --- the processor ------------------------------------------------------------------------

TEST(LinuxCpu, ParsesKernelCpuLists) {
    EXPECT_EQ(gtkbackend::ParseCpuList("0-3,5,7-8\n"), (std::vector<int>{0, 1, 2, 3, 5, 7, 8}));
    EXPECT_EQ(gtkbackend::ParseCpuList("0"), (std::vector<int>{0}));
    EXPECT_EQ(gtkbackend::ParseCpuList("0-14"),
              (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    for (const char* bad : {"", "a", "3-1", "1,,2", "-1", "0-", "99999999"}) {
        EXPECT_TRUE(gtkbackend::ParseCpuList(bad).empty()) << bad;
    }
}

// cpuinfo's fields of processor 0.
std::map<std::string, std::string> CpuInfoOfProcessor0() {
    std::ifstream in("/proc/cpuinfo");
    std::map<std::string, std::string> fields;
    for (std::string line; std::getline(in, line) && !line.empty();) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::string key = line.substr(0, colon);
        key.erase(key.find_last_not_of(" \t") + 1);
        fields[key] = colon + 2 <= line.size() ? line.substr(colon + 2) : "";
    }
    return fields;
}

cpu_set_t CurrentMask() {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    sched_getaffinity(0, sizeof mask, &mask);
    return mask;
}

TEST(LinuxCpu, SignatureIsCpu0sAndTheMaskIsRestored) {
    const cpu_set_t before = CurrentMask();
    platform::CpuidRegisters regs;
    ASSERT_TRUE(gtkbackend::ReadCpuSignature(regs));
    const cpu_set_t after = CurrentMask();
    EXPECT_TRUE(CPU_EQUAL(&before, &after));

    // EAX: stepping, model, family with their extended fields, as cpuinfo shows them.
    const unsigned baseFamily = (regs.eax >> 8) & 0xF;
    const unsigned family = baseFamily + (baseFamily == 0xF ? (regs.eax >> 20) & 0xFF : 0);
    unsigned model = (regs.eax >> 4) & 0xF;
    if (baseFamily == 0x6 || baseFamily == 0xF)
        model |= ((regs.eax >> 16) & 0xF) << 4;
    const auto info = CpuInfoOfProcessor0();
    EXPECT_EQ(std::to_string(family), info.at("cpu family"));
    EXPECT_EQ(std::to_string(model), info.at("model"));
    EXPECT_EQ(std::to_string(regs.eax & 0xF), info.at("stepping"));

    // EBX[31:24] is the initial APIC id of the CPU that ran CPUID: always CPU 0's.
    const unsigned apic0 = static_cast<unsigned>(std::stoul(info.at("initial apicid")));
    for (int i = 0; i < 50; ++i) {
        platform::CpuidRegisters again;
        ASSERT_TRUE(gtkbackend::ReadCpuSignature(again));
        EXPECT_EQ(again.ebx >> 24, apic0);
        EXPECT_EQ(again.eax, regs.eax);
    }
    std::cout << "[ machine  ] CPUID 1: " << std::hex << regs.eax << ' ' << regs.ebx << ' '
              << regs.ecx << ' ' << regs.edx << std::dec << '\n';
}

TEST(LinuxCpu, ARestrictedMaskGivesNoSignature) {
    if (sysconf(_SC_NPROCESSORS_ONLN) < 2)
        GTEST_SKIP() << "one CPU: no mask can be narrower than the system's";
    // Affinity is per thread, so a thread of its own keeps the test's mask untouched.
    bool read = true;
    bool maskKept = false;
    std::thread([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(1, &one);
        ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
        platform::CpuidRegisters regs;
        read = gtkbackend::ReadCpuSignature(regs);
        const cpu_set_t after = CurrentMask();
        maskKept = CPU_EQUAL(&one, &after);
    }).join();
    EXPECT_FALSE(read);
    EXPECT_TRUE(maskKept);
}

// --- disks ----------------------------------------------------------------------------------

TEST(LinuxDisks, ListsPhysicalDisksInNameOrder) {
    Tree sys;
    sys.File("block/sdb/device/type", "0\n");
    sys.File("block/sda/device/type", "0\n");
    sys.File("block/sr0/device/type", "5\n");  // optical drive
    sys.Dir("block/loop0");                    // no device of its own
    sys.Dir("block/dm-0");
    sys.Dir("block/nvme0n1/device");
    sys.Dir("block/nvme0c0n1/device");
    sys.File("block/nvme0c0n1/hidden", "1\n");  // a multipath path, not a disk
    sys.Dir("block/vda/device");
    sys.File("block/sdaa/device/type", "0\n");
    EXPECT_EQ(gtkbackend::ListPhysicalDisks(sys.Path("block").string()),
              (std::vector<std::string>{"sda", "sdb", "vda", "sdaa", "nvme0n1"}));
    EXPECT_TRUE(gtkbackend::ListPhysicalDisks(sys.Path("nothing").string()).empty());
}

TEST(LinuxDisks, PlainSerialSources) {
    Tree t;
    t.File("block/nvme0n1/device/serial", "S4EV  NF0M123 \n");  // NVMe controller
    t.File("block/vda/serial", "2416633830156790");             // virtio, no line end
    // The unit serial number page of a SATA disk behind libata, blanks in front.
    const std::string text = "      WD-WCC4E1234567";
    t.File("block/sda/device/vpd_pg80",
           std::string("\x00\x80\x00", 3) + static_cast<char>(text.size()) + text);
    t.File("block/sdb/dev", "8:16\n");
    t.File("udev/b8:16",
           "S:disk/by-id/x\nE:ID_SERIAL=Maker_Model_UDEV_1\nE:ID_SERIAL_SHORT=UDEV_1\n");
    t.File("block/sdc/device/vpd_pg80", std::string("\x00\x83\x00\x02"
                                                    "ab",
                                                    6));  // wrong page
    t.File("block/sdc/device/serial", "\n");
    const std::string block = t.Path("block").string();
    const std::string udev = t.Path("udev").string();
    EXPECT_EQ(gtkbackend::PlainDiskSerial(block, udev, "nvme0n1"), "S4EVNF0M123");
    EXPECT_EQ(gtkbackend::PlainDiskSerial(block, udev, "vda"), "2416633830156790");
    EXPECT_EQ(gtkbackend::PlainDiskSerial(block, udev, "sda"), "WD-WCC4E1234567");
    EXPECT_EQ(gtkbackend::PlainDiskSerial(block, udev, "sdb"), "UDEV_1");
    EXPECT_EQ(gtkbackend::PlainDiskSerial(block, udev, "sdc"), "");
    EXPECT_EQ(gtkbackend::PlainDiskSerial(block, udev, "none"), "");
}

TEST(LinuxDisks, BothIdentifyFormsGiveTheSameWords) {
    const std::string serial = "WD-WCC4E1234567     ";
    const std::string model = "WDC WD10EZEX-08WN4A0                    ";
    std::uint8_t wire[512] = {};  // as the drive sends it: words little-endian
    std::uint8_t hdio[512] = {};  // struct hd_driveid: the strings in reading order
    wire[0] = 0x40;               // word 0, general configuration
    hdio[0] = 0x40;
    for (std::size_t i = 0; i < serial.size(); i += 2) {
        wire[20 + i] = static_cast<std::uint8_t>(serial[i + 1]);
        wire[20 + i + 1] = static_cast<std::uint8_t>(serial[i]);
        hdio[20 + i] = static_cast<std::uint8_t>(serial[i]);
        hdio[20 + i + 1] = static_cast<std::uint8_t>(serial[i + 1]);
    }
    for (std::size_t i = 0; i < model.size(); i += 2) {
        wire[54 + i] = static_cast<std::uint8_t>(model[i + 1]);
        wire[54 + i + 1] = static_cast<std::uint8_t>(model[i]);
        hdio[54 + i] = static_cast<std::uint8_t>(model[i]);
        hdio[54 + i + 1] = static_cast<std::uint8_t>(model[i + 1]);
    }
    const auto fromWire = gtkbackend::IdentifyWordsFromDevice(wire);
    const auto fromHdio = gtkbackend::IdentifyWordsFromHdio(hdio);
    EXPECT_EQ(fromWire, fromHdio);
    EXPECT_EQ(fromWire[0], 0x0040);
    EXPECT_EQ(fromWire[10], 0x5744);  // "WD": the first character in the high byte
    EXPECT_EQ(telemetry::IdentifySerialText(fromHdio), "WD-WCC4E1234567");
}

TEST(LinuxDisks, IdentifyFailsCleanlyWithoutAnAtaDisk) {
    std::array<std::uint16_t, 256> words{};
    EXPECT_FALSE(gtkbackend::ReadAtaIdentify("/dev/null", words));
    EXPECT_FALSE(gtkbackend::ReadAtaIdentify("/dev/does-not-exist", words));
}

// --- network adapters ---------------------------------------------------------------------

TEST(LinuxAdapters, ClassifiesByBusTypeAndWirelessness) {
    Tree t;
    const std::string pci = "devices/pci0000:00/";
    auto pciFunction = [&](const std::string& slot, const std::string& device) {
        t.Link(pci + slot + "/subsystem", "bus/pci");
        t.File(pci + slot + "/vendor", "0x8086\n");
        t.File(pci + slot + "/device", device + "\n");
    };
    t.Dir("bus/pci");
    t.Dir("bus/virtio");
    t.Dir("bus/usb");
    t.Dir("drivers/e1000e");
    pciFunction("0000:00:19.0", "0x15b8");  // wired, directly on PCI
    pciFunction("0000:00:03.0", "0x1041");  // carries a virtio network device
    t.Link(pci + "0000:00:03.0/virtio2/subsystem", "bus/virtio");
    pciFunction("0000:00:14.0", "0xa36d");  // USB controller, with a USB adapter on it
    t.Link(pci + "0000:00:14.0/usb1/1-1/1-1:1.0/subsystem", "bus/usb");
    pciFunction("0000:02:00.0", "0x2723");  // wireless card on PCI
    t.Link(pci + "0000:00:19.0/driver", "drivers/e1000e");

    auto net = [&](const std::string& name, const std::string& type, const std::string& index,
                   const std::string& address, const std::string& device) {
        t.File("net/" + name + "/type", type + "\n");
        t.File("net/" + name + "/ifindex", index + "\n");
        t.File("net/" + name + "/address", address + "\n");
        if (!device.empty())
            t.Link("net/" + name + "/device", device);
    };
    net("lo", "772", "1", "00:00:00:00:00:00", "");
    net("wlp2s0", "1", "2", "aa:bb:cc:dd:ee:01", pci + "0000:02:00.0");
    t.Dir("net/wlp2s0/phy80211");
    net("enx00e04c", "1", "3", "00:e0:4c:00:00:02", pci + "0000:00:14.0/usb1/1-1/1-1:1.0");
    net("ifb0", "1", "4", "6a:e5:37:99:4c:05", "");
    net("eth0", "1", "6", "02:fc:00:00:00:01", pci + "0000:00:03.0/virtio2");
    net("eno1", "1", "5", "3c:ec:ef:00:00:03", pci + "0000:00:19.0");
    net("ppp0", "512", "7", "", "");

    const auto adapters = gtkbackend::ListNetAdapters(t.Path("net").string());
    ASSERT_EQ(adapters.size(), 6u);
    struct Expected {
        std::wstring name;
        std::uint32_t type;
        std::wstring pnp;
        std::vector<std::uint8_t> address;
    };
    const Expected expected[] = {
        {L"wlp2s0", 71, L"PCI\\VEN_8086&DEV_2723\\0000:02:00.0", {0xaa, 0xbb, 0xcc, 0xdd, 0xee, 1}},
        {L"enx00e04c", 6, L"", {0x00, 0xe0, 0x4c, 0, 0, 2}},
        {L"ifb0", 6, L"", {0x6a, 0xe5, 0x37, 0x99, 0x4c, 0x05}},
        {L"eno1", 6, L"PCI\\VEN_8086&DEV_15B8\\0000:00:19.0", {0x3c, 0xec, 0xef, 0, 0, 3}},
        {L"eth0", 6, L"PCI\\VEN_8086&DEV_1041\\0000:00:03.0", {0x02, 0xfc, 0, 0, 0, 1}},
        {L"ppp0", 23, L"", {}},
    };
    for (std::size_t i = 0; i < adapters.size(); ++i) {
        EXPECT_EQ(adapters[i].name, expected[i].name) << i;
        EXPECT_EQ(adapters[i].type, expected[i].type) << expected[i].name;
        EXPECT_EQ(adapters[i].pnpInstanceId, expected[i].pnp) << expected[i].name;
        EXPECT_EQ(adapters[i].address, expected[i].address) << expected[i].name;
    }
    EXPECT_EQ(adapters[3].description, L"e1000e");
    EXPECT_EQ(adapters[0].description, L"wlp2s0");
}

// --- the real machine through LinuxMachineFacts -----------------------------------------------

// The headless platform with this machine's facts in place of its in-memory ones.
class MachinePlatform final : public platform::Platform {
  public:
    MachinePlatform() { platform::Install(this); }
    platform::WindowSystem& Windows() override { return h_.Windows(); }
    platform::TextRenderer& Text() override { return h_.Text(); }
    platform::ShellUi& Ui() override { return h_.Ui(); }
    platform::WebEngine& Web() override { return h_.Web(); }
    platform::HttpTransport& Http() override { return h_.Http(); }
    platform::ProcessFacts& Process() override { return h_.Process(); }
    platform::Clock& Time() override { return h_.Time(); }
    platform::GuidSource& Guids() override { return h_.Guids(); }
    platform::ShellActions& Shell() override { return h_.Shell(); }
    platform::InstallerTrust& Installers() override { return h_.Installers(); }
    platform::AutoStart& Startup() override { return h_.Startup(); }
    platform::MachineFacts& Machine() override { return facts; }
    platform::UrlCache& Cache() override { return h_.Cache(); }
    platform::FileSystem& Files() override { return h_.Files(); }
    platform::ProfileStore& Profiles() override { return h_.Profiles(); }
    platform::Resources& Res() override { return h_.Res(); }
    gtkbackend::LinuxMachineFacts facts;

  private:
    headless::HeadlessPlatform h_;  // uninstalls the platform when it goes
};

TEST(LinuxMachine, WhatThisMachineReports) {
    MachinePlatform p;
    gtkbackend::LinuxMachineFacts& facts = p.facts;

    std::uint32_t major = 0, minor = 0;
    facts.OsVersion(major, minor);
    EXPECT_TRUE(telemetry::IsNt6OrLater());
    EXPECT_FALSE(
        facts.RegistryKeyExists(platform::RegistryRoot::LocalMachine, L"SOFTWARE\\iCafe8", true));
    platform::DiskIdentity unused;
    EXPECT_FALSE(facts.QueryDisk(platform::DiskQuery::Miniport, 0, 0, unused));
    EXPECT_FALSE(facts.QueryDisk(platform::DiskQuery::MediaSerial, 0, 0, unused));
    EXPECT_FALSE(facts.QueryDisk(platform::DiskQuery::Smart, 99, 0, unused));

    std::cout << "[ machine  ] OS version " << major << '.' << minor << ", "
              << facts.ProcessNames().size() << " processes\n";
    const auto disks = gtkbackend::ListPhysicalDisks("/sys/block");
    for (std::size_t i = 0; i < disks.size(); ++i) {
        platform::DiskIdentity smart;
        const bool identify = facts.QueryDisk(platform::DiskQuery::Smart, int(i), 0, smart);
        platform::DiskIdentity storage;
        const bool plain =
            facts.QueryDisk(platform::DiskQuery::StorageProperty, int(i), 0, storage);
        EXPECT_TRUE(!plain || storage.serialIsPlain);
        std::cout << "[ machine  ] disk " << i << " " << disks[i] << ": IDENTIFY "
                  << (identify ? "answered" : "refused") << ", plain serial \""
                  << storage.serialText << "\"\n";
    }
    for (const platform::NetAdapter& a : facts.NetworkAdapters()) {
        EXPECT_NE(a.name, L"lo");
        std::cout << "[ machine  ] adapter " << gtkbackend::ToUtf8(a.name) << " type " << a.type
                  << " pnp \"" << gtkbackend::ToUtf8(a.pnpInstanceId) << "\" physical "
                  << telemetry::IsPhysicalEthernetAdapter(a) << '\n';
    }
    telemetry::ResetCpuSignatureCache();
    const std::wstring text = telemetry::BuildMachineText();
    EXPECT_EQ(text.substr(0, 35), telemetry::GetCpuSignatureText());
    std::cout << "[ machine  ] machine text " << gtkbackend::ToUtf8(text) << '\n';
}

}  // namespace
