#include "telemetry/machine_identity.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "common/hash_text.h"
#include "platform/platform.h"
#include "telemetry/disk_serial.h"
#include "telemetry/md5.h"

namespace telemetry {
namespace {

using platform::DiskIdentity;
using platform::DiskQuery;

constexpr int kDevicesPerQuery = 16;
constexpr int kMiniportDrives = 2;
constexpr std::size_t kMaxDiskSerials = 32;
constexpr std::size_t kMaxSerialLength = 63;
constexpr std::uint32_t kIfTypeEthernet = 6;

// Empty means not read yet. Access is not synchronised, which relies on the single-thread use the
// header states.
std::wstring g_cpuSignature;  // the process-wide cache of GetCpuSignatureText

// Writes the lowest digits * 4 bits, highest digit first and zero-padded: 0xAB with 2 digits gives
// "AB", 0xA gives "0A". Higher bits are dropped.
void AppendHex(std::wstring& out, std::uint32_t value, int digits) {
    static constexpr wchar_t kDigits[] = L"0123456789ABCDEF";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
        out.push_back(kDigits[(value >> shift) & 0xF]);
    }
}

bool IsAsciiAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The serials found by the disk queries, in the order found; only the first one is used.
class DiskSerialList {
  public:
    bool Full() const { return entries_.size() >= kMaxDiskSerials; }
    bool Empty() const { return entries_.empty(); }
    // Requires a non-empty list; front() on an empty vector is undefined.
    const std::wstring& First() const { return entries_.front(); }

    // Adds serial, cut to 63 characters, each byte one character. An empty serial is no
    // serial: it neither becomes an entry nor stops the later queries.
    void Add(std::string_view serial) {
        if (serial.empty() || Full())
            return;
        std::wstring entry;
        for (char c : serial.substr(0, kMaxSerialLength)) {
            // The step through unsigned char prevents sign extension where char is signed: byte
            // 0xE9 becomes 0x00E9 and not 0xFFE9.
            entry.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
        }
        entries_.push_back(std::move(entry));
    }

  private:
    std::vector<std::wstring> entries_;
};

void RunSmartQuery(platform::MachineFacts& system, DiskSerialList& list) {
    for (int drive = 0; drive < kDevicesPerQuery && !list.Full(); ++drive) {
        DiskIdentity identity;
        if (system.QueryDisk(DiskQuery::Smart, drive, 0, identity)) {
            list.Add(IdentifySerialText(identity.identify));
        }
    }
}

void RunMiniportQuery(platform::MachineFacts& system, DiskSerialList& list) {
    for (int port = 0; port < kDevicesPerQuery && !list.Full(); ++port) {
        for (int drive = 0; drive < kMiniportDrives && !list.Full(); ++drive) {
            DiskIdentity identity;
            // Byte 54 of the IDENTIFY data, the model number's first byte, tells a present
            // drive from an empty answer.
            if (system.QueryDisk(DiskQuery::Miniport, port, drive, identity) &&
                (identity.identify[27] & 0xFF) != 0) {
                list.Add(IdentifySerialText(identity.identify));
            }
        }
    }
}

// A storage serial is kept only when it starts with a letter or a digit.
bool AddStorageSerial(DiskSerialList& list, const std::string& serial) {
    if (serial.empty() || !IsAsciiAlnum(serial.front()))
        return false;
    list.Add(serial);
    return true;
}

void RunStorageQuery(platform::MachineFacts& system, DiskSerialList& list) {
    for (int drive = 0; drive < kDevicesPerQuery && !list.Full(); ++drive) {
        DiskIdentity identity;
        if (system.QueryDisk(DiskQuery::StorageProperty, drive, 0, identity)) {
            const std::string serial = identity.serialIsPlain
                                           ? identity.serialText
                                           : DecodeSwappedHexSerial(identity.serialText);
            if (AddStorageSerial(list, serial))
                continue;
        }
        DiskIdentity media;
        if (system.QueryDisk(DiskQuery::MediaSerial, drive, 0, media)) {
            AddStorageSerial(list, MediaSerialText(media.serialText));
        }
    }
}

std::wstring MacText(const platform::NetAdapter& adapter) {
    std::wstring text;
    for (std::size_t i = 0; i < 6; ++i) {
        // Always gives 12 digits: missing bytes are written as "00" and bytes beyond the sixth are
        // ignored.
        AppendHex(text, i < adapter.address.size() ? adapter.address[i] : 0, 2);
    }
    return text;
}

bool StartsWithPciIgnoringCase(const std::wstring& text) {
    if (text.size() < 3)
        return false;
    const wchar_t* pci = L"pci";
    for (std::size_t i = 0; i < 3; ++i) {
        wchar_t c = text[i];
        // Folds only A to Z, so the result does not depend on the locale.
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
        if (c != pci[i])
            return false;
    }
    return true;
}

}  // namespace

std::wstring ComputeMachineId() {
    std::string narrow;
    common::WideToAnsi(BuildMachineText().c_str(), narrow);
    const std::string hex = common::DigestToHex(Md5Of(narrow));
    // Hexadecimal digits are ASCII, so widening them one by one is exact.
    return std::wstring(hex.begin(), hex.end());
}

std::wstring BuildMachineText() {
    // The parts are joined without separators, and a missing part leaves no mark in the text.
    std::wstring text = GetCpuSignatureText();
    text += GetFirstDiskSerial();
    text += GetMacAddressText();
    return text;
}

std::wstring GetCpuSignatureText() {
    if (!g_cpuSignature.empty())
        return g_cpuSignature;
    platform::CpuidRegisters registers;
    if (!platform::Current().Machine().CpuSignature(registers))
        return {};
    std::wstring text;
    for (std::uint32_t value : {registers.eax, registers.ebx, registers.ecx, registers.edx}) {
        if (!text.empty())
            text.push_back(L'-');
        AppendHex(text, value, 8);
    }
    g_cpuSignature = text;
    return text;
}

void ResetCpuSignatureCache() {
    g_cpuSignature.clear();
}

std::wstring GetFirstDiskSerial() {
    // The driver query of the Windows 9x family is not built: this client runs on the NT
    // family only.
    platform::MachineFacts& system = platform::Current().Machine();
    DiskSerialList list;
    RunSmartQuery(system, list);
    if (list.Empty())
        RunMiniportQuery(system, list);
    if (list.Empty())
        RunStorageQuery(system, list);
    return list.Empty() ? std::wstring() : list.First();
}

std::wstring GetMacAddressText() {
    const std::vector<platform::NetAdapter> adapters =
        platform::Current().Machine().NetworkAdapters();
    if (adapters.empty())
        return {};
    for (const platform::NetAdapter& adapter : adapters) {
        if (IsPhysicalEthernetAdapter(adapter))
            return MacText(adapter);
    }
    return MacText(adapters.front());
}

bool IsPhysicalEthernetAdapter(const platform::NetAdapter& adapter) {
    if (!StartsWithPciIgnoringCase(adapter.pnpInstanceId))
        return false;
    // The two system generations are told apart by different adapter fields, so only the one that
    // applies is consulted.
    if (IsNt6OrLater())
        return adapter.type == kIfTypeEthernet;
    return adapter.mediaSubType == 1;
}

bool IsNt6OrLater() {
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    platform::Current().Machine().OsVersion(major, minor);
    return major > 5;
}

}  // namespace telemetry
