/*
 * Checks how a machine text is put together from a CPU signature, a disk serial and a MAC address,
 * with the hardware answers planted in a headless platform. The fixture's helpers add disk answers
 * by query kind and drive, and the tests then look at which answer wins and how many queries it
 * took. Serials are sought by SMART, then miniport, then storage property with the media serial as
 * its fallback. The CPU signature is cached beyond a single test, so it is reset before each one.
 */
#include "telemetry/machine_identity.h"

#include <gtest/gtest.h>

#include <string>

#include "support/headless_platform.h"

namespace {

using platform::DiskIdentity;
using platform::DiskQuery;
using platform::NetAdapter;

// Packs two characters into a word, the first in the high byte, and fills the rest with blanks:
// "SER1" gives 0x5345, 0x5231 and then 0x2020 eight times. Characters after the twentieth are
// dropped.
std::array<std::uint16_t, 256> IdentifyWithSerial(const std::string& field, bool model = true) {
    std::array<std::uint16_t, 256> words{};
    for (std::size_t i = 0; i < 10; ++i) {
        const auto hi = static_cast<unsigned char>(2 * i < field.size() ? field[2 * i] : ' ');
        const auto lo =
            static_cast<unsigned char>(2 * i + 1 < field.size() ? field[2 * i + 1] : ' ');
        words[10 + i] = static_cast<std::uint16_t>((hi << 8) | lo);
    }
    if (model)
        words[27] = 0x5344;  // "SD": byte 54 (the low byte) is nonzero
    return words;
}

class MachineIdentityTest : public ::testing::Test {
  protected:
    // The cache belongs to the process and not to the fixture, so without this a test could see
    // the registers of an earlier one.
    void SetUp() override { telemetry::ResetCpuSignatureCache(); }

    // For a miniport query device is the port and target one of its two drives; the other helpers
    // pass a drive number and target 0. A query without a planted answer fails.
    void Answer(DiskQuery query, int device, int target, DiskIdentity identity) {
        p.system.disks.push_back({query, device, target, std::move(identity)});
    }
    void Smart(int drive, const std::string& serial) {
        DiskIdentity id;
        id.identify = IdentifyWithSerial(serial);
        Answer(DiskQuery::Smart, drive, 0, id);
    }
    // With plain false the text is taken as hexadecimal with swapped pairs and gets decoded; with
    // plain true it is used as it stands.
    void Property(int drive, const std::string& text, bool plain = false) {
        DiskIdentity id;
        id.serialText = text;
        id.serialIsPlain = plain;
        Answer(DiskQuery::StorageProperty, drive, 0, id);
    }

    static NetAdapter Adapter(std::vector<std::uint8_t> address, std::uint32_t type,
                              std::wstring pnp, std::uint32_t mediaSubType = 0) {
        NetAdapter a;
        a.address = std::move(address);
        a.type = type;
        a.pnpInstanceId = std::move(pnp);
        a.mediaSubType = mediaSubType;
        return a;
    }

    headless::HeadlessPlatform p;
};

TEST_F(MachineIdentityTest, CpuSignatureIsTheFourRegistersInUpperCaseHex) {
    p.system.cpuSignature = {0x00A20F12, 0x00100800, 0x7ED8320B, 0x178BFBFF};
    // Each register is padded to eight digits, so the leading zeros of 0x00A20F12 stay.
    EXPECT_EQ(telemetry::GetCpuSignatureText(), L"00A20F12-00100800-7ED8320B-178BFBFF");
}

TEST_F(MachineIdentityTest, CpuSignatureIsReadOnceAndCached) {
    p.system.cpuSignature = {1, 2, 3, 4};
    const std::wstring first = telemetry::GetCpuSignatureText();
    EXPECT_EQ(first, L"00000001-00000002-00000003-00000004");
    p.system.cpuSignature = {5, 6, 7, 8};
    // A second reading would now give an empty text, so getting the first text again proves that
    // the cache answered.
    p.system.hasCpuSignature = false;
    EXPECT_EQ(telemetry::GetCpuSignatureText(), first);
}

TEST_F(MachineIdentityTest, RestrictedAffinityGivesNoSignatureAndCachesNothing) {
    p.system.hasCpuSignature = false;
    EXPECT_EQ(telemetry::GetCpuSignatureText(), L"");
    // A failed reading must not be remembered: once the signature is available, the next call has
    // to return it.
    p.system.hasCpuSignature = true;
    p.system.cpuSignature = {1, 2, 3, 4};
    EXPECT_EQ(telemetry::GetCpuSignatureText(), L"00000001-00000002-00000003-00000004");
}

TEST_F(MachineIdentityTest, MachineTextIsCpuThenDiskThenMac) {
    p.system.cpuSignature = {1, 2, 3, 4};
    Smart(0, "  DISK 42  ");
    p.system.adapters = {Adapter({0x00, 0x1f, 0xa0, 0x0b, 0xcd, 0xef}, 6, L"PCI\\VEN_8086")};
    EXPECT_EQ(telemetry::BuildMachineText(),
              L"00000001-00000002-00000003-00000004"
              L"DISK42"
              L"001FA00BCDEF");
}

TEST_F(MachineIdentityTest, MissingPartsAreLeftOut) {
    p.system.hasCpuSignature = false;
    Smart(0, "SER1");
    p.system.adapters = {Adapter({1, 2, 3, 4, 5, 6}, 6, L"PCI\\X")};
    // The parts are joined without a separator or placeholder: "SER1" is followed directly by the
    // twelve MAC digits.
    EXPECT_EQ(telemetry::BuildMachineText(), L"SER1010203040506");  // begins with the serial

    p.system.disks.clear();
    p.system.adapters.clear();
    EXPECT_EQ(telemetry::BuildMachineText(), L"");
}

TEST_F(MachineIdentityTest, SmartSerialsComeFirstAndStopTheOtherQueries) {
    Property(0, "plain0", true);
    Smart(3, "SMART3");
    Smart(5, "SMART5");
    EXPECT_EQ(telemetry::GetFirstDiskSerial(), L"SMART3");
    // The first serial is on drive 3, yet all 16 drives are asked before it is returned.
    EXPECT_EQ(p.system.diskQueries, 16);  // drives 0 to 15, nothing else
}

TEST_F(MachineIdentityTest, WithoutAdminRightsTheStorageQuerySuppliesTheSerial) {
    // Each group of four digits holds two characters in reverse: "4457" gives 0x57 'W' and then
    // 0x44 'D'.
    Property(1, "4457572d43434534323134333635203720202020");
    EXPECT_EQ(telemetry::GetFirstDiskSerial(), L"WD-WCC4E1234567");
    // SMART on 16 drives, the miniport on 16 ports with 2 drives, then the storage queries.
    EXPECT_GE(p.system.diskQueries, 16 + 32 + 2);
}

TEST_F(MachineIdentityTest, MiniportNeedsAModelNumber) {
    DiskIdentity blank;
    blank.identify = IdentifyWithSerial("NOMODEL", /*model=*/false);
    Answer(DiskQuery::Miniport, 0, 0, blank);
    DiskIdentity present;
    present.identify = IdentifyWithSerial("PORT2DRIVE1");
    Answer(DiskQuery::Miniport, 2, 1, present);
    Property(0, "plain", true);
    // Port 0 has a serial but a zero model word, so it is passed over. The answer from port 2 also
    // stops the search before the storage property of drive 0.
    EXPECT_EQ(telemetry::GetFirstDiskSerial(), L"PORT2DRIVE1");
}

TEST_F(MachineIdentityTest, ABlankSmartSerialIsNoSerial) {
    Smart(0, "");
    Property(0, "PLAIN-7", true);
    // SMART did answer for drive 0, but its blanks reduce to an empty text, so the search goes on
    // to the later queries.
    EXPECT_EQ(telemetry::GetFirstDiskSerial(), L"PLAIN-7");
}

TEST_F(MachineIdentityTest, StorageSerialsMustStartWithALetterOrDigit) {
    Property(0, "-dash", true);
    Property(1, "2020", false);  // decodes to nothing
    DiskIdentity media;
    media.serialText = "M...E...D...";
    Answer(DiskQuery::MediaSerial, 1, 0, media);  // the fallback of drive 1
    Property(2, "third", true);
    // Drive 0 fails on its dash and drive 1 decodes to nothing, so the media serial of drive 1 is
    // read at every fourth character: M, E, D. It beats drive 2 because the fallback is tried
    // drive by drive, not after all the property queries.
    EXPECT_EQ(telemetry::GetFirstDiskSerial(), L"MED");
}

TEST_F(MachineIdentityTest, MediaSerialIsAskedOnlyWhenThePropertyKeptNothing) {
    Property(0, "kept", true);
    DiskIdentity media;
    media.serialText = "IGNORED";
    Answer(DiskQuery::MediaSerial, 0, 0, media);
    // Had the media answer been used, every fourth character of "IGNORED" would have given "IR".
    EXPECT_EQ(telemetry::GetFirstDiskSerial(), L"kept");
}

TEST_F(MachineIdentityTest, SerialsAreCutTo63Characters) {
    Property(0, std::string(80, 'Z'), true);
    EXPECT_EQ(telemetry::GetFirstDiskSerial(), std::wstring(63, L'Z'));
}

TEST_F(MachineIdentityTest, NoDiskAnswersGivesNothingAfterBoundedQueries) {
    EXPECT_EQ(telemetry::GetFirstDiskSerial(), L"");
    // 16 SMART drives, 16 ports x 2 miniport drives, 16 property and 16 media queries.
    EXPECT_EQ(p.system.diskQueries, 16 + 32 + 16 + 16);
}

TEST_F(MachineIdentityTest, WiredPciAdapterWinsOverAnEarlierWirelessUsbOne) {
    p.system.adapters = {
        Adapter({0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0x01}, 71, L"USB\\VID_0BDA&PID_8179\\00E04C"),
        Adapter({0xBB, 0xBB, 0xBB, 0xBB, 0xBB, 0x02}, 6, L"PCI\\VEN_10EC&DEV_8168\\4&1"),
    };
    // The wired PCI adapter wins from second place, so the list order matters only when no adapter
    // qualifies.
    EXPECT_EQ(telemetry::GetMacAddressText(), L"BBBBBBBBBB02");
}

TEST_F(MachineIdentityTest, WithoutAPciAdapterTheFirstAdapterIsUsed) {
    p.system.adapters = {
        Adapter({0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x99, 0x98}, 71, L"USB\\A"),
        Adapter({1, 2, 3, 4, 5, 6}, 6, L"ROOT\\B"),
    };
    EXPECT_EQ(telemetry::GetMacAddressText(), L"0A0B0C0D0E0F");  // six bytes only

    // A short address is filled with zeros to six bytes, so 12 34 becomes 123400000000. Having no
    // adapter at all gives an empty text instead.
    p.system.adapters = {Adapter({0x12, 0x34}, 1, L"")};
    EXPECT_EQ(telemetry::GetMacAddressText(), L"123400000000");

    p.system.adapters.clear();
    EXPECT_EQ(telemetry::GetMacAddressText(), L"");
}

TEST_F(MachineIdentityTest, AdapterClassification) {
    struct Case {
        std::uint32_t osMajor;
        NetAdapter adapter;
        bool physical;
    };
    // Only the first three characters of the instance id count, in any case: "PcI" alone is
    // enough, while "PC" is too short.
    const Case cases[] = {
        {10, Adapter({}, 6, L"PCI\\VEN_8086&DEV_100E"), true},
        {10, Adapter({}, 6, L"pci\\ven_8086"), true},  // any case
        {10, Adapter({}, 6, L"PcI"), true},
        {10, Adapter({}, 71, L"PCI\\VEN_8086&DEV_24FD"), false},  // wireless on PCI
        {10, Adapter({}, 6, L"USB\\VID_0B95"), false},
        {10, Adapter({}, 6, L"PC"), false},
        {10, Adapter({}, 6, L""), false},            // no Connection key or value
        {10, Adapter({}, 23, L"PCI\\X", 1), false},  // NT 6: the type decides
        {5, Adapter({}, 71, L"PCI\\X", 1), true},    // NT 5: MediaSubType decides
        {5, Adapter({}, 6, L"PCI\\X", 2), false},
        {5, Adapter({}, 6, L"PCI\\X", 0), false},  // MediaSubType not readable
        {5, Adapter({}, 6, L"USB\\X", 1), false},
    };
    for (const Case& c : cases) {
        // The version is asked of the platform on each call, so changing it here switches the rule
        // between type and mediaSubType.
        p.system.osMajor = c.osMajor;
        EXPECT_EQ(telemetry::IsPhysicalEthernetAdapter(c.adapter), c.physical)
            << "os " << c.osMajor << " type " << c.adapter.type << " media "
            << c.adapter.mediaSubType;
    }
}

TEST_F(MachineIdentityTest, Nt6MeansAMajorVersionAboveFive) {
    for (auto [major, expected] : {std::pair{5u, false}, {6u, true}, {10u, true}, {4u, false}}) {
        p.system.osMajor = major;
        EXPECT_EQ(telemetry::IsNt6OrLater(), expected) << major;
    }
}

}  // namespace
