// The machine id of the statistics reports: the MD5 of a text made of the processor
// signature, the first disk serial and the address of the first physical wired network
// adapter, as 32 lower-case hexadecimal digits. Computed on the user-interface thread.
#pragma once

#include <string>

#include "platform/machine_facts.h"

namespace telemetry {

// DigestToHex(MD5(WideToAnsi(BuildMachineText()))).
std::wstring ComputeMachineId();

// The CPU signature, disk serial and MAC texts in that order, each only when it was read.
std::wstring BuildMachineText();

// "%08X-%08X-%08X-%08X" of EAX, EBX, ECX, EDX of CPUID leaf 1, or empty when the process runs
// with a restricted affinity mask. Cached for the process after the first successful read.
std::wstring GetCpuSignatureText();
// Forgets the cached signature, so that a test can read it again.
void ResetCpuSignatureCache();

// The first serial that the disk queries find, at most 63 characters, or empty. The SMART
// query on drives 0 to 15 first; only when it found none, the miniport query on ports 0 to
// 15, drives 0 and 1; only when that found none either, the storage queries on drives 0 to 15.
std::wstring GetFirstDiskSerial();

// The first six bytes of the first physical Ethernet adapter's address (of the first adapter
// when none is), "%02X" each without separators; empty when there is no adapter.
std::wstring GetMacAddressText();

// An adapter on PCI ("PnpInstanceID" starting with "pci" in any case) that is Ethernet by
// its type (NT 6 and later) or by its "MediaSubType" of 1 (earlier systems).
bool IsPhysicalEthernetAdapter(const platform::NetAdapter& adapter);

// The OS reports a major version above 5 (Vista and later).
bool IsNt6OrLater();

}  // namespace telemetry
