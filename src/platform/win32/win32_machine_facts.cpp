// The machine facts of the machine id: CPUID under the affinity rule, the disk queries with
// DeviceIoControl, the adapter list with each adapter's Connection key, the OS version, and
// the ANSI code page its text is hashed in.
#include <windows.h>

#include <cpuid.h>
#include <iphlpapi.h>
#include <ntddscsi.h>
#include <winioctl.h>

#include <cstring>
#include <vector>

#include "platform/win32/win32_system_facts.h"

namespace win32backend {
namespace {

// ntdddisk.h's miniport control code for ATA IDENTIFY through a SCSI port.
constexpr DWORD kScsiMiniportIdentify = 0x1B0501;
constexpr DWORD kIdentifyBytes = 512;
constexpr DWORD kStorageOutputBytes = 8192;
constexpr BYTE kIdentifyDevice = 0xEC;
constexpr BYTE kIdentifyPacketDevice = 0xA1;
// The send-command input without its one-byte buffer: 32 bytes; the output header without
// its buffer: 16 bytes.
constexpr DWORD kSendCommandInBytes = sizeof(SENDCMDINPARAMS) - 1;
constexpr DWORD kSendCommandOutHeaderBytes = sizeof(SENDCMDOUTPARAMS) - 1;
// These sizes are part of the driver interface: the buffers below are laid out by them, so a
// packing change has to stop the build.
static_assert(sizeof(GETVERSIONINPARAMS) == 24);
static_assert(kSendCommandInBytes == 32);
static_assert(kSendCommandOutHeaderBytes == 16);
static_assert(sizeof(SRB_IO_CONTROL) == 28);

// The %ls takes the adapter's name, which GetAdaptersInfo gives as a GUID in braces.
constexpr const wchar_t* kAdapterKey =
    L"System\\CurrentControlSet\\Control\\Network\\{4D36E972-E325-11CE-BFC1-08002BE10318}\\%ls"
    L"\\Connection";

// An open device, closed when it goes.
class Device {
  public:
    // The format holds one %d for the number. A failed open leaves INVALID_HANDLE_VALUE, so
    // callers test Open before Control.
    Device(const wchar_t* format, int number, DWORD access) {
        wchar_t name[64] = {};
        swprintf(name, 64, format, number);
        m_handle = CreateFileW(name, access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
    }
    ~Device() {
        if (Open())
            CloseHandle(m_handle);
    }
    // A copy would close the same handle twice.
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    bool Open() const { return m_handle != INVALID_HANDLE_VALUE; }
    bool Control(DWORD code, void* in, DWORD inBytes, void* out, DWORD outBytes,
                 DWORD& returned) const {
        returned = 0;
        // No OVERLAPPED is passed and the device is opened without the overlapped flag, so the
        // call blocks until the driver answers.
        return DeviceIoControl(m_handle, code, in, inBytes, out, outBytes, &returned, nullptr) !=
               FALSE;
    }

  private:
    HANDLE m_handle = INVALID_HANDLE_VALUE;
};

// The 256 IDENTIFY words as the drive sends them (little-endian) from a byte buffer.
void CopyIdentify(const std::uint8_t* bytes, platform::DiskIdentity& out) {
    // Reads two bytes for each word, low byte first: 0x5A, 0x04 becomes 0x045A. The caller must
    // supply that many bytes.
    for (std::size_t i = 0; i < out.identify.size(); ++i)
        out.identify[i] = static_cast<std::uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
}

// The narrow text at offset of the returned bytes, up to its terminator or their end.
std::string TextAt(const std::vector<std::uint8_t>& output, DWORD returned, DWORD offset) {
    // The end is the smaller of what the driver returned and the buffer size, so an offset at or
    // past it gives empty text.
    const std::size_t end = std::min<std::size_t>(returned, output.size());
    std::string text;
    for (std::size_t i = offset; i < end && output[i] != 0; ++i)
        text.push_back(static_cast<char>(output[i]));
    return text;
}

// Fills the ATA registers for an IDENTIFY of one 512-byte sector; QuerySmart and QueryMiniport
// share it.
void FillSendCommand(SENDCMDINPARAMS& command, int drive, BYTE identify) {
    command.cBufferSize = kIdentifyBytes;
    command.irDriveRegs.bFeaturesReg = 0;
    command.irDriveRegs.bSectorCountReg = 1;
    command.irDriveRegs.bSectorNumberReg = 0;
    command.irDriveRegs.bCylLowReg = 0;
    command.irDriveRegs.bCylHighReg = 0;
    // Bit 4 of this register selects the second drive of a channel: drives 0 and 2 get 0xA0,
    // drives 1 and 3 get 0xB0.
    command.irDriveRegs.bDriveHeadReg = (drive & 1) != 0 ? 0xB0 : 0xA0;
    command.irDriveRegs.bCommandReg = identify;
    command.bDriveNumber = static_cast<BYTE>(drive);
}

// SMART_RCV_DRIVE_DATA needs a handle with read and write access, which Windows normally grants
// only to administrators, so this query can fail where QueryStorageProperty works.
bool QuerySmart(int drive, platform::DiskIdentity& out) {
    Device device(L"\\\\.\\PhysicalDrive%d", drive, GENERIC_READ | GENERIC_WRITE);
    if (!device.Open())
        return false;
    GETVERSIONINPARAMS version{};
    DWORD returned = 0;
    if (!device.Control(SMART_GET_VERSION, nullptr, 0, &version, sizeof(version), returned) ||
        version.bIDEDeviceMap == 0)
        return false;
    // The map's low four bits mark ATA drives and its high four ATAPI ones. With map 0x21, drive 1
    // gives 0x21 >> 1 = 0x10, so it is ATAPI; drive 0 is not.
    const bool atapi = ((version.bIDEDeviceMap >> drive) & 0x10) != 0;
    std::uint8_t in[kSendCommandInBytes] = {};
    SENDCMDINPARAMS command{};
    FillSendCommand(command, drive, atapi ? kIdentifyPacketDevice : kIdentifyDevice);
    // Copies 32 of the structure's 33 bytes, leaving out its one-byte buffer.
    std::memcpy(in, &command, sizeof(in));
    std::uint8_t output[kSendCommandOutHeaderBytes + kIdentifyBytes] = {};
    if (!device.Control(SMART_RCV_DRIVE_DATA, in, sizeof(in), output, sizeof(output), returned))
        return false;
    CopyIdentify(output + kSendCommandOutHeaderBytes, out);
    return true;
}

// Sends the same IDENTIFY through a SCSI port's miniport driver. One buffer serves as input and
// output: the SRB_IO_CONTROL header, then the command, which the answer overwrites.
bool QueryMiniport(int port, int drive, platform::DiskIdentity& out) {
    Device device(L"\\\\.\\Scsi%d:", port, GENERIC_READ | GENERIC_WRITE);
    if (!device.Open())
        return false;
    constexpr DWORD kHeader = sizeof(SRB_IO_CONTROL);
    constexpr DWORD kBufferBytes = kHeader + sizeof(SENDCMDOUTPARAMS) + kIdentifyBytes;  // 557
    std::uint8_t buffer[kBufferBytes] = {};
    SRB_IO_CONTROL control{};
    control.HeaderLength = kHeader;
    // Signature is a fixed eight-byte field with no terminator.
    std::memcpy(control.Signature, "SCSIDISK", 8);
    control.Timeout = 10000;
    control.ControlCode = kScsiMiniportIdentify;
    control.Length = sizeof(SENDCMDOUTPARAMS) + kIdentifyBytes;  // 529
    std::memcpy(buffer, &control, kHeader);
    SENDCMDINPARAMS command{};
    FillSendCommand(command, drive, kIdentifyDevice);
    std::memcpy(buffer + kHeader, &command, kSendCommandInBytes);
    DWORD returned = 0;
    // Only the header and command go in, 28 + 32 = 60 bytes, while the whole 557 bytes are open
    // for the answer.
    if (!device.Control(IOCTL_SCSI_MINIPORT, buffer, kHeader + kSendCommandInBytes, buffer,
                        kBufferBytes, returned))
        return false;
    // The words start after both headers, at 28 + 16 = 44, and end at 556, inside the buffer.
    CopyIdentify(buffer + kHeader + kSendCommandOutHeaderBytes, out);
    return true;
}

bool QueryStorageProperty(int drive, platform::DiskIdentity& out) {
    // Access 0 is enough for this property query, so it needs no administrator rights.
    Device device(L"\\\\.\\PhysicalDrive%d", drive, 0);
    if (!device.Open())
        return false;
    STORAGE_PROPERTY_QUERY query{};
    query.PropertyId = StorageDeviceProperty;
    query.QueryType = PropertyStandardQuery;
    std::vector<std::uint8_t> output(kStorageOutputBytes, 0);
    DWORD returned = 0;
    // The 12 is the query structure's padded size: two four-byte enums and one byte. An answer
    // shorter than the descriptor is refused before its fields are read.
    if (!device.Control(IOCTL_STORAGE_QUERY_PROPERTY, &query, 12, output.data(),
                        kStorageOutputBytes, returned) ||
        returned < sizeof(STORAGE_DEVICE_DESCRIPTOR))
        return false;
    const auto* descriptor = reinterpret_cast<const STORAGE_DEVICE_DESCRIPTOR*>(output.data());
    const DWORD offset = descriptor->SerialNumberOffset;
    // Offset 0 means the device reports no serial number; an offset past the returned bytes points
    // at nothing the driver wrote.
    if (offset == 0 || offset >= returned)
        return false;
    out.serialText = TextAt(output, returned, offset);
    out.serialIsPlain = false;
    return true;
}

bool QueryMediaSerial(int drive, platform::DiskIdentity& out) {
    Device device(L"\\\\.\\PhysicalDrive%d", drive, 0);
    if (!device.Open())
        return false;
    std::vector<std::uint8_t> output(kStorageOutputBytes, 0);
    DWORD returned = 0;
    if (!device.Control(IOCTL_STORAGE_GET_MEDIA_SERIAL_NUMBER, nullptr, 0, output.data(),
                        kStorageOutputBytes, returned))
        return false;
    // The serial characters follow four 32-bit fields, hence 16. A shorter answer gives empty
    // text.
    out.serialText = TextAt(output, returned, 16);
    return true;
}

std::wstring FromAnsi(const char* text) {
    // Length -1 makes the count include the terminator: "abc" gives 4 units, trimmed to 3 below. 0
    // is a failure and 1 an empty string; both return empty text.
    const int units = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (units <= 1)
        return std::wstring();
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), units);
    wide.resize(static_cast<std::size_t>(units) - 1);
    return wide;
}

// "PnpInstanceID" and "MediaSubType" of the adapter's Connection key.
void ReadConnectionKey(platform::NetAdapter& adapter) {
    // The adapter's name must be filled in before this call, since it completes the key path. A
    // key or value that cannot be read leaves its field unchanged.
    wchar_t path[512] = {};
    swprintf(path, 512, kAdapterKey, adapter.name.c_str());
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    wchar_t pnp[512] = {};  // 1024 bytes
    // One unit is held back because registry text may lack a terminator; the zeroed array then
    // supplies it.
    DWORD bytes = sizeof(pnp) - sizeof(wchar_t);
    DWORD type = 0;
    if (RegQueryValueExW(key, L"PnpInstanceID", nullptr, &type, reinterpret_cast<BYTE*>(pnp),
                         &bytes) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ))
        adapter.pnpInstanceId.assign(pnp, wcsnlen(pnp, bytes / sizeof(wchar_t)));
    DWORD subType = 0;
    // The previous query overwrote bytes with its own result, so the size is set again.
    bytes = sizeof(subType);
    if (RegQueryValueExW(key, L"MediaSubType", nullptr, &type, reinterpret_cast<BYTE*>(&subType),
                         &bytes) == ERROR_SUCCESS &&
        type == REG_DWORD)
        adapter.mediaSubType = subType;
    RegCloseKey(key);
}

}  // namespace

bool Win32MachineFacts::CpuSignature(platform::CpuidRegisters& out) {
    HANDLE process = GetCurrentProcess();
    DWORD_PTR processMask = 0;
    DWORD_PTR systemMask = 0;
    if (GetProcessAffinityMask(process, &processMask, &systemMask) == FALSE ||
        processMask != systemMask)
        return false;
    // On processor 0 for the one instruction, so the signature (its APIC id) is stable.
    if ((processMask & 1) != 0 && SetProcessAffinityMask(process, 1) != FALSE)
        Sleep(0);
    unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
    __cpuid(1, eax, ebx, ecx, edx);
    SetProcessAffinityMask(process, processMask);
    out = {eax, ebx, ecx, edx};
    return true;
}

bool Win32MachineFacts::QueryDisk(platform::DiskQuery query, int device, int target,
                                  platform::DiskIdentity& out) {
    switch (query) {
        case platform::DiskQuery::Smart:
            return QuerySmart(device, out);
        case platform::DiskQuery::Miniport:
            return QueryMiniport(device, target, out);
        case platform::DiskQuery::StorageProperty:
            return QueryStorageProperty(device, out);
        case platform::DiskQuery::MediaSerial:
            return QueryMediaSerial(device, out);
    }
    return false;
}

std::vector<platform::NetAdapter> Win32MachineFacts::NetworkAdapters() {
    std::vector<platform::NetAdapter> adapters;
    ULONG size = sizeof(IP_ADAPTER_INFO);
    std::vector<std::uint8_t> buffer(size);
    DWORD result = GetAdaptersInfo(reinterpret_cast<IP_ADAPTER_INFO*>(buffer.data()), &size);
    if (result == ERROR_BUFFER_OVERFLOW) {
        buffer.assign(size, 0);
        result = GetAdaptersInfo(reinterpret_cast<IP_ADAPTER_INFO*>(buffer.data()), &size);
    }
    if (result != ERROR_SUCCESS)
        return adapters;
    for (auto* info = reinterpret_cast<IP_ADAPTER_INFO*>(buffer.data()); info != nullptr;
         info = info->Next) {
        platform::NetAdapter adapter;
        adapter.name = FromAnsi(info->AdapterName);
        adapter.description = FromAnsi(info->Description);
        const UINT length = std::min<UINT>(info->AddressLength, MAX_ADAPTER_ADDRESS_LENGTH);
        adapter.address.assign(info->Address, info->Address + length);
        adapter.type = info->Type;
        ReadConnectionKey(adapter);
        adapters.push_back(std::move(adapter));
    }
    return adapters;
}

void Win32MachineFacts::OsVersion(std::uint32_t& major, std::uint32_t& minor) {
    major = 0;
    minor = 0;
    // RtlGetVersion tells the true version; GetVersionExW answers what the manifest claims.
    using RtlGetVersionCall = LONG(WINAPI*)(OSVERSIONINFOW*);
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    auto rtlGetVersion = reinterpret_cast<RtlGetVersionCall>(
        ntdll != nullptr ? reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion"))
                         : nullptr);
    if ((rtlGetVersion != nullptr && rtlGetVersion(&info) == 0) || GetVersionExW(&info) != FALSE) {
        if (info.dwPlatformId == VER_PLATFORM_WIN32_NT) {
            major = info.dwMajorVersion;
            minor = info.dwMinorVersion;
        }
    }
}

bool Win32MachineFacts::ToAnsiCodePage(const std::wstring& text, std::string& out) {
    // The whole string with its terminator, into a buffer of the reported size plus one.
    const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.c_str(), -1, nullptr, 0,
                                         nullptr, nullptr);
    if (size <= 0)
        return false;
    std::vector<char> buffer(static_cast<std::size_t>(size) + 1, '\0');
    if (WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.c_str(), -1, buffer.data(), size,
                            nullptr, nullptr) <= 0)
        return false;
    out = buffer.data();
    return true;
}

}  // namespace win32backend
