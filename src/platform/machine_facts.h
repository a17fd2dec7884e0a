// Facts about the machine that the usage reports read: its processor, disks and network
// adapters, the OS version, the software installed (the registry) and running, and the
// ANSI code page the machine id hashes its text in.
// Threads: any thread. Nothing here touches a window.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class RegistryRoot { LocalMachine, CurrentUser };

// One network adapter as GetAdaptersInfo lists it, with the two registry values of its
// "...\Network\{4D36E972-...}\<name>\Connection" key that decide "physical Ethernet".
struct NetAdapter {
    std::wstring name;  // AdapterName (a GUID text on Windows, the interface on Linux)
    std::wstring description;
    std::vector<std::uint8_t> address;  // the hardware address bytes (AddressLength of them)
    std::uint32_t type = 0;             // MIB_IF_TYPE_* (6 = Ethernet, 71 = IEEE 802.11)
    // "PnpInstanceID": the adapter's device instance path, "PCI\..." when it sits on PCI;
    // empty when the Connection key or the value cannot be read.
    std::wstring pnpInstanceId;
    std::uint32_t mediaSubType = 0;  // "MediaSubType" (1 = wired), 0 when it cannot be read
};

// The four registers that CPUID leaf 1 returns.
struct CpuidRegisters {
    std::uint32_t eax = 0;
    std::uint32_t ebx = 0;
    std::uint32_t ecx = 0;
    std::uint32_t edx = 0;
};

// The device queries through which the machine id asks the disks for a serial number.
enum class DiskQuery {
    // "\\.\PhysicalDrive<device>": SMART_GET_VERSION, then SMART_RCV_DRIVE_DATA with ATA
    // IDENTIFY (IDENTIFY PACKET DEVICE for ATAPI drives). Needs administrator rights.
    // Linux: ATA IDENTIFY through HDIO_GET_IDENTITY or SG_IO ATA PASS-THROUGH (root).
    Smart,
    // "\\.\Scsi<device>:": IOCTL_SCSI_MINIPORT_IDENTIFY for drive <target> (0 or 1).
    // Linux: no such device; every query fails.
    Miniport,
    // "\\.\PhysicalDrive<device>" opened without access rights: IOCTL_STORAGE_QUERY_PROPERTY,
    // the narrow text at the descriptor's serial-number offset. Linux: the serial that sysfs
    // or udev knows, as plain text.
    StorageProperty,
    // The same device: IOCTL_STORAGE_GET_MEDIA_SERIAL_NUMBER, the narrow text at byte 16 of
    // the output. Linux: every query fails.
    MediaSerial,
};

// What one disk query returned.
struct DiskIdentity {
    // Smart and Miniport: the 256 words of ATA IDENTIFY (DEVICE or PACKET DEVICE).
    std::array<std::uint16_t, 256> identify{};
    // StorageProperty and MediaSerial: the narrow text, up to its terminator.
    std::string serialText;
    // StorageProperty only: serialText is the serial itself (Linux), not the hex-encoded,
    // byte-swapped form that the core decodes (Windows).
    bool serialIsPlain = false;
};

class MachineFacts {
  public:
    virtual ~MachineFacts() = default;

    // One process snapshot (CreateToolhelp32Snapshot): the executable file name of every
    // running process. Empty when the snapshot fails.
    virtual std::vector<std::wstring> ProcessNames() = 0;
    // RegOpenKeyExW(KEY_READ, 32-bit view when view32) succeeds.
    virtual bool RegistryKeyExists(RegistryRoot root, const std::wstring& path, bool view32) = 0;
    // CPUID leaf 1. False, without running it, when the process affinity mask differs from
    // the system mask; otherwise the process is pinned to processor 0 (when its mask holds
    // it) for the instruction and its mask restored afterwards.
    virtual bool CpuSignature(CpuidRegisters& out) = 0;
    // One disk query (see DiskQuery) on device number device (0, 1, ...); target is the
    // drive on a miniport and 0 otherwise. False when the device cannot be opened or the
    // query fails.
    virtual bool QueryDisk(DiskQuery query, int device, int target, DiskIdentity& out) = 0;
    virtual std::vector<NetAdapter> NetworkAdapters() = 0;  // GetAdaptersInfo order
    // GetVersionExW: major and minor version of the OS (6.x is Vista and later).
    virtual void OsVersion(std::uint32_t& major, std::uint32_t& minor) = 0;
    // The narrow text that the machine id hashes, in the ANSI code page:
    // WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS). A backend without an ANSI code page
    // (Linux, the headless platform) answers false, and the core hashes UTF-8 instead.
    virtual bool ToAnsiCodePage(const std::wstring& text, std::string& out) {
        static_cast<void>(text);
        static_cast<void>(out);
        return false;
    }
};

}  // namespace platform
