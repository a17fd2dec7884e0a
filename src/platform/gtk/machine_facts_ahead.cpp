#include "platform/gtk/machine_facts_ahead.h"

#include <system_error>

#include "platform/gtk/linux_machine_facts.h"

namespace gtkbackend {
namespace {

MachineFactsRead ReadMachineFacts() {
    MachineFactsRead facts;
    facts.processNames = ListProcessNames("/proc");
    // This thread is pinned for the signature, not the UI thread, which then never waits
    // for a turn on CPU 0.
    facts.hasCpuSignature = ReadCpuSignature(facts.cpuSignature);
    for (const std::string& disk : ListPhysicalDisks("/sys/block")) {
        MachineFactsRead::Disk read;
        read.identified = ReadAtaIdentify("/dev/" + disk, read.identify);
        read.plainSerial = PlainDiskSerial("/sys/block", "/run/udev/data", disk);
        facts.disks.push_back(std::move(read));
    }
    facts.adapters = ListNetAdapters("/sys/class/net");
    return facts;
}

}  // namespace

MachineFactsAhead::~MachineFactsAhead() {
    if (thread_.joinable())
        thread_.join();
}

void MachineFactsAhead::Start() {
    if (started_)
        return;
    try {
        thread_ = std::thread([this] { facts_ = ReadMachineFacts(); });
        started_ = true;
    } catch (const std::system_error&) {
    }
}

const MachineFactsRead* MachineFactsAhead::Facts() {
    if (!started_)
        return nullptr;
    if (thread_.joinable())
        thread_.join();
    return &facts_;
}

}  // namespace gtkbackend
