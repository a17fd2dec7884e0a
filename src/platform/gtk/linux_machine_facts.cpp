// LinuxMachineFacts: processes, CPU signature, disks, network adapters,
// registry and OS version. See linux_machine_facts.h for where each one comes from.
#include "platform/gtk/linux_machine_facts.h"

#include <fcntl.h>
#include <linux/hdreg.h>
#include <sched.h>
#include <scsi/sg.h>
#include <sys/ioctl.h>
#include <unistd.h>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

#include "platform/gtk/gtk_text.h"
#include "platform/std_file_system.h"

namespace gtkbackend {
namespace {

namespace fs = std::filesystem;

constexpr int kArphrdEther = 1;
constexpr int kArphrdPpp = 512;
constexpr int kArphrdLoopback = 772;
constexpr std::uint32_t kIfTypeOther = 1;
constexpr std::uint32_t kIfTypeEthernet = 6;
constexpr std::uint32_t kIfTypePpp = 23;
constexpr std::uint32_t kIfTypeIeee80211 = 71;

std::optional<std::string> ReadFileBytes(const fs::path& path) {
    std::string bytes;
    if (!platform::ReadRegularFile(path, bytes))
        return std::nullopt;
    return bytes;
}

// A one-line sysfs attribute without its line end.
std::string ReadAttribute(const fs::path& path) {
    std::string text = ReadFileBytes(path).value_or(std::string());
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

std::optional<long> ReadNumber(const fs::path& path) {
    const std::string text = ReadAttribute(path);
    if (text.empty())
        return std::nullopt;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 0);
    if (end == text.c_str() || *end != '\0')
        return std::nullopt;
    return value;
}

// The name of the bus a sysfs device sits on ("pci", "usb", "virtio"), from its subsystem link.
std::string SubsystemOf(const fs::path& device) {
    std::error_code error;
    const fs::path subsystem = fs::canonical(device / "subsystem", error);
    return error ? std::string() : subsystem.filename().string();
}

// "PCI\VEN_xxxx&DEV_xxxx\<slot>" for an adapter whose device is a PCI function, or a virtio
// device of a PCI function (virtio-pci, which Windows drives as the PCI device itself).
std::wstring PciInstanceId(const fs::path& interfaceDir) {
    std::error_code error;
    fs::path device = fs::canonical(interfaceDir / "device", error);
    if (error)
        return std::wstring();
    std::string bus = SubsystemOf(device);
    if (bus == "virtio") {
        device = device.parent_path();
        bus = SubsystemOf(device);
    }
    if (bus != "pci")
        return std::wstring();
    auto hex4 = [&](const char* attribute) {
        std::string text = ReadAttribute(device / attribute);
        if (text.rfind("0x", 0) == 0)
            text.erase(0, 2);
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        return text;
    };
    return FromUtf8("PCI\\VEN_" + hex4("vendor") + "&DEV_" + hex4("device") + "\\" +
                    device.filename().string());
}

std::vector<std::uint8_t> ParseHardwareAddress(const std::string& text) {
    std::vector<std::uint8_t> bytes;
    std::size_t at = 0;
    while (at + 2 <= text.size()) {
        const unsigned long value = std::strtoul(text.substr(at, 2).c_str(), nullptr, 16);
        bytes.push_back(static_cast<std::uint8_t>(value));
        at += 3;  // two digits and the colon
    }
    return bytes;
}

// Keeps the serial up to a zero byte, without blanks and line ends, as the IDENTIFY serial
// of the same disk reads.
std::string CleanSerial(const std::string& raw) {
    std::string serial;
    for (char c : raw) {
        if (c == '\0')
            break;
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t')
            serial.push_back(c);
    }
    return serial;
}

// The unit serial number VPD page (0x80): a 4-byte header with the length, then the text.
std::string VpdSerial(const std::string& page) {
    if (page.size() < 4 || static_cast<unsigned char>(page[1]) != 0x80)
        return std::string();
    const std::size_t length =
        (static_cast<std::size_t>(static_cast<unsigned char>(page[2])) << 8) |
        static_cast<unsigned char>(page[3]);
    return page.substr(4, length);
}

std::string UdevSerial(const fs::path& udevData, const std::string& devNumber) {
    if (devNumber.empty())
        return std::string();
    std::ifstream in(udevData / ("b" + devNumber));
    const std::string key = "E:ID_SERIAL_SHORT=";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(key, 0) == 0)
            return line.substr(key.size());
    }
    return std::string();
}

bool IsDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](unsigned char c) { return c >= '0' && c <= '9'; });
}

bool IdentifyAnswered(const std::array<std::uint16_t, 256>& words) {
    return std::any_of(words.begin(), words.end(), [](std::uint16_t w) { return w != 0; });
}

bool AtaPassThroughIdentify(int fd, std::array<std::uint16_t, 256>& words) {
    unsigned char data[512] = {};
    unsigned char sense[32] = {};
    // ATA PASS-THROUGH (16): PIO data-in, length in sectors from the sector count, to host.
    unsigned char cdb[16] = {};
    cdb[0] = 0x85;
    cdb[1] = 4 << 1;  // protocol 4: PIO data-in
    cdb[2] = 0x0E;    // T_DIR from device, BYT_BLOK blocks, T_LENGTH in the sector count
    cdb[6] = 1;       // one sector
    cdb[14] = 0xEC;   // IDENTIFY DEVICE
    sg_io_hdr_t io{};
    io.interface_id = 'S';
    io.dxfer_direction = SG_DXFER_FROM_DEV;
    io.cmd_len = sizeof cdb;
    io.cmdp = cdb;
    io.dxfer_len = sizeof data;
    io.dxferp = data;
    io.mx_sb_len = sizeof sense;
    io.sbp = sense;
    io.timeout = 5000;
    if (ioctl(fd, SG_IO, &io) != 0 || (io.info & SG_INFO_OK_MASK) != SG_INFO_OK)
        return false;
    words = IdentifyWordsFromDevice(data);
    return IdentifyAnswered(words);
}

}  // namespace

// --- processes ----------------------------------------------------------------------------

std::wstring ExecutableNameFrom(const std::string& cmdline, const std::string& comm) {
    std::string argv0 = cmdline.substr(0, cmdline.find('\0'));
    const std::size_t slash = argv0.find_last_of("/\\");
    if (slash != std::string::npos)
        argv0.erase(0, slash + 1);
    if (!argv0.empty())
        return FromUtf8(argv0);
    std::string name = comm;
    while (!name.empty() && name.back() == '\n')
        name.pop_back();
    return FromUtf8(name);
}

std::vector<std::wstring> ListProcessNames(const std::string& procRoot) {
    std::vector<std::wstring> names;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(procRoot, error)) {
        if (!IsDigits(entry.path().filename().string()))
            continue;
        // A process that ended meanwhile leaves both reads empty and is left out. The
        // short name is read only for a process without a command line (a kernel thread):
        // the scan runs while a report start waits for it, and most processes have one.
        std::wstring name = ExecutableNameFrom(
            ReadFileBytes(entry.path() / "cmdline").value_or(std::string()), std::string());
        if (name.empty()) {
            name = ExecutableNameFrom(std::string(),
                                      ReadFileBytes(entry.path() / "comm").value_or(std::string()));
        }
        if (!name.empty())
            names.push_back(name);
    }
    return names;
}

// --- the processor -------------------------------------------------------------------------

std::vector<int> ParseCpuList(const std::string& text) {
    std::vector<int> cpus;
    std::size_t at = 0;
    std::string list = text;
    while (!list.empty() && (list.back() == '\n' || list.back() == ' '))
        list.pop_back();
    while (at < list.size()) {
        std::size_t end = list.find(',', at);
        if (end == std::string::npos)
            end = list.size();
        const std::string range = list.substr(at, end - at);
        const std::size_t dash = range.find('-');
        const std::string firstText = range.substr(0, dash);
        const std::string lastText = dash == std::string::npos ? firstText : range.substr(dash + 1);
        if (!IsDigits(firstText) || !IsDigits(lastText) || firstText.size() > 6 ||
            lastText.size() > 6)
            return {};
        const int first = std::stoi(firstText);
        const int last = std::stoi(lastText);
        if (last < first)
            return {};
        for (int cpu = first; cpu <= last; ++cpu)
            cpus.push_back(cpu);
        at = end + 1;
    }
    return cpus;
}

bool ReadCpuSignature(platform::CpuidRegisters& out) {
#if defined(__i386__) || defined(__x86_64__)
    // Affinity is per thread on Linux: the calling thread stands for the process here, and
    // pinning it leaves the other threads where they run.
    cpu_set_t original;
    CPU_ZERO(&original);
    if (sched_getaffinity(0, sizeof original, &original) != 0)
        return false;
    const std::vector<int> online = ParseCpuList(ReadAttribute("/sys/devices/system/cpu/online"));
    if (online.empty())
        return false;
    cpu_set_t system;
    CPU_ZERO(&system);
    for (int cpu : online) {
        if (cpu >= CPU_SETSIZE)
            return false;
        CPU_SET(cpu, &system);
    }
    if (!CPU_EQUAL(&original, &system))
        return false;

    // CPUID's EBX holds the APIC id of the CPU that runs it: pin to CPU 0 so it is stable.
    bool pinned = false;
    if (CPU_ISSET(0, &original)) {
        cpu_set_t first;
        CPU_ZERO(&first);
        CPU_SET(0, &first);
        // The kernel moves the thread before the call returns; no yield is needed.
        pinned = sched_setaffinity(0, sizeof first, &first) == 0;
    }
    unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
    const bool ran = __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0;
    if (pinned)
        sched_setaffinity(0, sizeof original, &original);
    if (!ran)
        return false;
    out = platform::CpuidRegisters{eax, ebx, ecx, edx};
    return true;
#else
    (void)out;
    return false;
#endif
}

// --- disks ----------------------------------------------------------------------------------

std::vector<std::string> ListPhysicalDisks(const std::string& sysBlock) {
    std::vector<std::string> disks;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(sysBlock, error)) {
        const fs::path dir = entry.path();
        std::error_code ignored;
        // Loop, zram, device-mapper and RAID devices have no device of their own.
        if (!fs::exists(dir / "device", ignored))
            continue;
        if (ReadNumber(dir / "hidden").value_or(0) != 0)
            continue;
        // SCSI devices say what they are; 0 is a disk (5, for instance, an optical drive).
        if (fs::exists(dir / "device" / "type", ignored) &&
            ReadNumber(dir / "device" / "type").value_or(-1) != 0)
            continue;
        disks.push_back(dir.filename().string());
    }
    // Shorter names first, so that sdb comes before sdaa as the kernel named them.
    std::sort(disks.begin(), disks.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return disks;
}

std::string PlainDiskSerial(const std::string& sysBlock, const std::string& udevData,
                            const std::string& disk) {
    const fs::path dir = fs::path(sysBlock) / disk;
    const std::string candidates[] = {
        ReadFileBytes(dir / "device" / "serial").value_or(std::string()),
        ReadFileBytes(dir / "serial").value_or(std::string()),
        VpdSerial(ReadFileBytes(dir / "device" / "vpd_pg80").value_or(std::string())),
        UdevSerial(udevData, ReadAttribute(dir / "dev")),
    };
    for (const std::string& candidate : candidates) {
        std::string serial = CleanSerial(candidate);
        if (!serial.empty())
            return serial;
    }
    return std::string();
}

bool ReadAtaIdentify(const std::string& devicePath, std::array<std::uint16_t, 256>& words) {
    const int fd = open(devicePath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    // HDIO_GET_IDENTITY hands back what the kernel read at probe time (struct hd_driveid).
    std::uint8_t id[512] = {};
    bool ok = ioctl(fd, HDIO_GET_IDENTITY, id) == 0;
    if (ok) {
        words = IdentifyWordsFromHdio(id);
        ok = IdentifyAnswered(words);
    }
    if (!ok)
        ok = AtaPassThroughIdentify(fd, words);
    close(fd);
    return ok;
}

std::array<std::uint16_t, 256> IdentifyWordsFromDevice(const std::uint8_t (&data)[512]) {
    std::array<std::uint16_t, 256> words{};
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<std::uint16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    return words;
}

std::array<std::uint16_t, 256> IdentifyWordsFromHdio(const std::uint8_t (&id)[512]) {
    std::array<std::uint16_t, 256> words{};
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::uint16_t host = 0;
        std::memcpy(&host, id + 2 * i, sizeof host);
        words[i] = host;
    }
    // The serial (words 10-19), firmware (23-26) and model (27-46) come back as plain byte
    // strings in reading order; IDENTIFY keeps each pair's first character in the high byte.
    auto restore = [&](std::size_t first, std::size_t last) {
        for (std::size_t i = first; i <= last; ++i)
            words[i] = static_cast<std::uint16_t>((id[2 * i] << 8) | id[2 * i + 1]);
    };
    restore(10, 19);
    restore(23, 26);
    restore(27, 46);
    return words;
}

// --- network adapters --------------------------------------------------------------------

std::vector<platform::NetAdapter> ListNetAdapters(const std::string& sysClassNet) {
    std::vector<std::pair<long, platform::NetAdapter>> found;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(sysClassNet, error)) {
        const fs::path dir = entry.path();
        const long arpType = ReadNumber(dir / "type").value_or(-1);
        if (arpType == kArphrdLoopback || arpType < 0)
            continue;
        platform::NetAdapter adapter;
        adapter.name = FromUtf8(dir.filename().string());
        std::error_code ignored;
        const fs::path driver = fs::canonical(dir / "device" / "driver", ignored);
        adapter.description = ignored ? adapter.name : FromUtf8(driver.filename().string());
        adapter.address = ParseHardwareAddress(ReadAttribute(dir / "address"));
        const bool wireless =
            fs::exists(dir / "wireless", ignored) || fs::exists(dir / "phy80211", ignored);
        if (wireless)
            adapter.type = kIfTypeIeee80211;
        else if (arpType == kArphrdEther)
            adapter.type = kIfTypeEthernet;
        else if (arpType == kArphrdPpp)
            adapter.type = kIfTypePpp;
        else
            adapter.type = kIfTypeOther;
        adapter.pnpInstanceId = PciInstanceId(dir);
        found.emplace_back(ReadNumber(dir / "ifindex").value_or(0), std::move(adapter));
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<platform::NetAdapter> adapters;
    for (auto& [index, adapter] : found)
        adapters.push_back(std::move(adapter));
    return adapters;
}

// --- LinuxMachineFacts ------------------------------------------------------------------------

std::vector<std::wstring> LinuxMachineFacts::ProcessNames() {
    if (const MachineFactsRead* ahead = Ahead())
        return ahead->processNames;
    return ListProcessNames("/proc");
}

bool LinuxMachineFacts::CpuSignature(platform::CpuidRegisters& out) {
    if (const MachineFactsRead* ahead = Ahead()) {
        out = ahead->cpuSignature;
        return ahead->hasCpuSignature;
    }
    return ReadCpuSignature(out);
}

bool LinuxMachineFacts::QueryDisk(platform::DiskQuery query, int device, int,
                                  platform::DiskIdentity& out) {
    using platform::DiskQuery;
    // The miniport and media-serial queries have no Linux counterpart: SG_IO reaches every
    // ATA disk through its block device, and removable media report no serial of their own.
    if (query == DiskQuery::Miniport || query == DiskQuery::MediaSerial)
        return false;
    if (const MachineFactsRead* ahead = Ahead()) {
        if (device < 0 || static_cast<std::size_t>(device) >= ahead->disks.size())
            return false;
        const MachineFactsRead::Disk& disk = ahead->disks[static_cast<std::size_t>(device)];
        if (query == DiskQuery::Smart) {
            out.identify = disk.identify;
            return disk.identified;
        }
        out.serialText = disk.plainSerial;
        out.serialIsPlain = true;
        return !out.serialText.empty();
    }
    const std::vector<std::string> disks = ListPhysicalDisks("/sys/block");
    if (device < 0 || static_cast<std::size_t>(device) >= disks.size())
        return false;
    const std::string& disk = disks[static_cast<std::size_t>(device)];
    if (query == DiskQuery::Smart)
        return ReadAtaIdentify("/dev/" + disk, out.identify);
    out.serialText = PlainDiskSerial("/sys/block", "/run/udev/data", disk);
    out.serialIsPlain = true;
    return !out.serialText.empty();
}

std::vector<platform::NetAdapter> LinuxMachineFacts::NetworkAdapters() {
    if (const MachineFactsRead* ahead = Ahead())
        return ahead->adapters;
    return ListNetAdapters("/sys/class/net");
}

bool LinuxMachineFacts::RegistryKeyExists(platform::RegistryRoot, const std::wstring&, bool) {
    return false;  // Linux has no registry: every key is missing.
}

void LinuxMachineFacts::OsVersion(std::uint32_t& major, std::uint32_t& minor) {
    // This backend answers as the Windows NT 6 family does: it reports adapter types, which
    // is what NT 6 and later classify adapters by, while the registry values that older
    // systems are asked for do not exist here.
    major = 10;
    minor = 0;
}

}  // namespace gtkbackend
