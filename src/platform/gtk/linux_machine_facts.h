// The machine facts of the Linux backend, as functions over the kernel's file systems so
// that tests can point them at a tree of their own. LinuxMachineFacts calls them with the
// real roots ("/proc", "/sys", "/run/udev/data", "/dev").
//
// Where each fact comes from:
//   processes: argv[0]'s file name from /proc/<pid>/cmdline (what both native programs and
//     Wine-run Windows programs show there), /proc/<pid>/comm when cmdline is empty;
//   CPU signature: CPUID leaf 1 (<cpuid.h>), only when the thread's affinity mask holds every
//     online CPU (/sys/devices/system/cpu/online); the thread is pinned to CPU 0 for the
//     instruction, so EBX carries CPU 0's APIC id, and its mask restored afterwards;
//   disks: the entries of /sys/block with a device (no loop, zram, dm, md), SCSI ones only of
//     type 0 (disk), in name order. IDENTIFY words through HDIO_GET_IDENTITY or SG_IO ATA
//     PASS-THROUGH on /dev/<disk> (root and an ATA disk); the plain serial from
//     /sys/block/<disk>/device/serial (NVMe, MMC), /sys/block/<disk>/serial (virtio),
//     /sys/block/<disk>/device/vpd_pg80 (SCSI, SATA) or udev's ID_SERIAL_SHORT;
//   adapters: /sys/class/net/<if> but loopbacks, in ifindex order; "PCI\..." as
//     PnpInstanceID when the device sits on the PCI bus (directly or as virtio-pci); type 71
//     (802.11) with a wireless or phy80211 entry, 6 for other ARPHRD_ETHER ones;
//   registry: there is none, every key is missing; OS version: 10.0 (see OsVersion).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gtk/machine_facts_ahead.h"
#include "platform/machine_facts.h"

namespace gtkbackend {

// The executable name of one process: argv[0] after its last "/" or "\", or comm (without
// its newline) when the command line is empty.
std::wstring ExecutableNameFrom(const std::string& cmdline, const std::string& comm);
// Every process under procRoot ("/proc"): one name per numeric entry, in directory order.
std::vector<std::wstring> ListProcessNames(const std::string& procRoot);

// The CPU numbers of a kernel CPU list ("0-3,5,7-8"); empty when the text is malformed.
std::vector<int> ParseCpuList(const std::string& text);
// CPUID leaf 1 under the affinity rule above; false when the mask is restricted or the
// processor has no CPUID.
bool ReadCpuSignature(platform::CpuidRegisters& out);

// The whole-disk block devices of sysBlock ("/sys/block") that are physical disks.
std::vector<std::string> ListPhysicalDisks(const std::string& sysBlock);
// The serial that sysfs or udev (udevData: "/run/udev/data") knows for disk, with every blank
// left out; empty when none does.
std::string PlainDiskSerial(const std::string& sysBlock, const std::string& udevData,
                            const std::string& disk);
// IDENTIFY data as the device sends it (words little-endian, as SG_IO returns it).
std::array<std::uint16_t, 256> IdentifyWordsFromDevice(const std::uint8_t (&data)[512]);
// IDENTIFY data as HDIO_GET_IDENTITY returns it: words in host order, except the serial,
// firmware and model fields, which the kernel hands back as byte strings in reading order.
std::array<std::uint16_t, 256> IdentifyWordsFromHdio(const std::uint8_t (&id)[512]);
// ATA IDENTIFY DEVICE of the disk at devicePath ("/dev/sda"); needs root and an ATA disk.
bool ReadAtaIdentify(const std::string& devicePath, std::array<std::uint16_t, 256>& words);

// The adapters of sysClassNet ("/sys/class/net"), loopbacks left out, in ifindex order.
std::vector<platform::NetAdapter> ListNetAdapters(const std::string& sysClassNet);

// MachineFacts on this machine's roots; text is hashed as UTF-8 (no ANSI code page).
class LinuxMachineFacts final : public platform::MachineFacts {
  public:
    std::vector<std::wstring> ProcessNames() override;
    bool RegistryKeyExists(platform::RegistryRoot root, const std::wstring& path,
                           bool view32) override;
    bool CpuSignature(platform::CpuidRegisters& out) override;
    bool QueryDisk(platform::DiskQuery query, int device, int target,
                   platform::DiskIdentity& out) override;
    std::vector<platform::NetAdapter> NetworkAdapters() override;
    void OsVersion(std::uint32_t& major, std::uint32_t& minor) override;

    // Processes, CPU signature, disks and adapters answered from facts read ahead
    // (machine_facts_ahead.h) instead of read when asked; null: read when asked.
    void AnswerFrom(MachineFactsAhead* ahead) { ahead_ = ahead; }

  private:
    const MachineFactsRead* Ahead() { return ahead_ != nullptr ? ahead_->Facts() : nullptr; }

    MachineFactsAhead* ahead_ = nullptr;
};

}  // namespace gtkbackend
