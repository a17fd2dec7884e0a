// The machine facts of a report start (the process list, the CPU signature, the disks and
// the network adapters), read on a helper thread while GTK opens the display, so the
// report's client information waits for them no longer than that takes. Only the report
// starts read ahead: their one report is all they ask the facts for, a moment later; the
// login screen's report comes much later and reads them then.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/machine_facts.h"

namespace gtkbackend {

// What LinuxMachineFacts would answer, read once.
struct MachineFactsRead {
    std::vector<std::wstring> processNames;
    bool hasCpuSignature = false;
    platform::CpuidRegisters cpuSignature{};
    struct Disk {
        bool identified = false;  // ATA IDENTIFY answered (root only)
        std::array<std::uint16_t, 256> identify{};
        std::string plainSerial;  // from sysfs or udev, empty when none
    };
    std::vector<Disk> disks;  // in ListPhysicalDisks order
    std::vector<platform::NetAdapter> adapters;
};

class MachineFactsAhead {
  public:
    MachineFactsAhead() = default;
    ~MachineFactsAhead();
    MachineFactsAhead(const MachineFactsAhead&) = delete;
    MachineFactsAhead& operator=(const MachineFactsAhead&) = delete;

    // Starts the reading; nothing when no thread can be made (the facts are then read when
    // asked, as without reading ahead).
    void Start();
    // The facts once read, waiting for the thread; null when it was never started. UI
    // thread only.
    const MachineFactsRead* Facts();

  private:
    std::thread thread_;
    bool started_ = false;
    MachineFactsRead facts_;
};

}  // namespace gtkbackend
