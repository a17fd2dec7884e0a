// A report start's machine facts, read on a helper thread at start, answer as the facts
// read when asked do.
#include "platform/gtk/machine_facts_ahead.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "platform/gtk/linux_machine_facts.h"

using gtkbackend::LinuxMachineFacts;
using gtkbackend::MachineFactsAhead;
using platform::DiskIdentity;
using platform::DiskQuery;

TEST(MachineFactsAhead, AnswersAsTheFactsReadWhenAsked) {
    MachineFactsAhead ahead;
    ahead.Start();
    LinuxMachineFacts readAhead;
    readAhead.AnswerFrom(&ahead);
    LinuxMachineFacts whenAsked;

    platform::CpuidRegisters early{};
    platform::CpuidRegisters late{};
    const bool hasEarly = readAhead.CpuSignature(early);
    ASSERT_EQ(hasEarly, whenAsked.CpuSignature(late));
    if (hasEarly) {
        EXPECT_EQ(early.eax, late.eax);
        EXPECT_EQ(early.ebx, late.ebx);  // both pinned to CPU 0: the same APIC id
        EXPECT_EQ(early.ecx, late.ecx);
        EXPECT_EQ(early.edx, late.edx);
    }

    // Every device number the machine id asks for, and one past the disks.
    for (int device = 0; device < 16; ++device) {
        for (DiskQuery query : {DiskQuery::Smart, DiskQuery::StorageProperty}) {
            DiskIdentity fromAhead;
            DiskIdentity fromDisk;
            const bool found = readAhead.QueryDisk(query, device, 0, fromAhead);
            ASSERT_EQ(found, whenAsked.QueryDisk(query, device, 0, fromDisk)) << device;
            EXPECT_EQ(fromAhead.identify, fromDisk.identify) << device;
            EXPECT_EQ(fromAhead.serialText, fromDisk.serialText) << device;
            EXPECT_EQ(fromAhead.serialIsPlain, fromDisk.serialIsPlain) << device;
        }
    }

    const std::vector<platform::NetAdapter> earlyAdapters = readAhead.NetworkAdapters();
    const std::vector<platform::NetAdapter> lateAdapters = whenAsked.NetworkAdapters();
    ASSERT_EQ(earlyAdapters.size(), lateAdapters.size());
    for (std::size_t i = 0; i < earlyAdapters.size(); ++i) {
        EXPECT_EQ(earlyAdapters[i].name, lateAdapters[i].name);
        EXPECT_EQ(earlyAdapters[i].address, lateAdapters[i].address);
        EXPECT_EQ(earlyAdapters[i].type, lateAdapters[i].type);
        EXPECT_EQ(earlyAdapters[i].pnpInstanceId, lateAdapters[i].pnpInstanceId);
    }

    // The snapshot was taken while this test ran: it holds the test itself.
    std::ifstream comm("/proc/self/cmdline");
    std::string argv0;
    std::getline(comm, argv0, '\0');
    const std::wstring self(argv0.begin() + static_cast<long>(argv0.rfind('/') + 1), argv0.end());
    const std::vector<std::wstring> names = readAhead.ProcessNames();
    EXPECT_NE(std::find(names.begin(), names.end(), self), names.end());
}

TEST(MachineFactsAhead, NotStartedMeansReadWhenAsked) {
    MachineFactsAhead ahead;
    EXPECT_EQ(ahead.Facts(), nullptr);
    LinuxMachineFacts facts;
    facts.AnswerFrom(&ahead);
    const std::vector<std::wstring> names = facts.ProcessNames();
    EXPECT_FALSE(names.empty());
}
