#include "telemetry/disk_serial.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using telemetry::DecodeSwappedHexSerial;
using telemetry::IdentifySerialText;
using telemetry::MediaSerialText;

// IDENTIFY data whose serial field (words 10 to 19) holds the 20 bytes of field, in the
// drive's order: the first character of each pair in the word's high byte.
std::array<std::uint16_t, 256> IdentifyWithSerial(const std::string& field) {
    std::array<std::uint16_t, 256> words{};
    words[9] = 0x4142;  // neighbours that must not leak in
    words[20] = 0x4344;
    for (std::size_t i = 0; i < 10; ++i) {
        const auto hi = static_cast<unsigned char>(2 * i < field.size() ? field[2 * i] : 0);
        const auto lo = static_cast<unsigned char>(2 * i + 1 < field.size() ? field[2 * i + 1] : 0);
        words[10 + i] = static_cast<std::uint16_t>((hi << 8) | lo);
    }
    return words;
}

TEST(IdentifySerialText, TakesHighByteFirstAndDropsEveryBlank) {
    const struct {
        std::string field;
        std::string serial;
    } cases[] = {
        {"WD-WCC4E1234567     ", "WD-WCC4E1234567"},       // padded at the end
        {"      S3Z9NB0K123456", "S3Z9NB0K123456"},        // padded in front
        {"  AB CD  EF   GH  12", "ABCDEFGH12"},            // blanks inside are dropped too
        {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST"},  // all 20 bytes, nothing after
        {"XY\0Z", "XY"},                                   // a zero byte ends the text
        {"", ""},
        {"                    ", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IdentifySerialText(IdentifyWithSerial(c.field)), c.serial) << c.field;
    }
}

TEST(IdentifySerialText, ReadsTheWordsAsNumbersNotAsMemory) {
    std::array<std::uint16_t, 256> words{};
    words[10] = 0x3132;  // "12": high byte 0x31 first
    words[11] = 0x3334;
    EXPECT_EQ(IdentifySerialText(words), "1234");
}

TEST(DecodeSwappedHexSerial, DecodesGroupsOfFourWithTheirPairsSwapped) {
    const struct {
        std::string text;
        std::string serial;
    } cases[] = {
        {"", ""},
        {"5958", "XY"},        // X = 0x58 in the first pair, Y = 0x59 in the second
        {"32314334", "124C"},  // two groups
        {"2020", ""},          // both pairs a blank
        {"20412042", "AB"},    // a blank pair next to a letter adds nothing
        {"00410000", "A"},     // zero pairs add nothing
        {"6364", "dc"},        // lower-case letters decoded as they are
        {"4b4a", "JK"},        // hexadecimal digits of either case
        {"4B4A", "JK"},
        {"zz41", "A"},        // a non-hexadecimal pair counts as 0
        {"4g41", "A@"},       // one bad digit counts as 0 in its place
        {"41", "\x41"},       // short group: pair 2-3 reads the zeros past the end
        {"414", "\x40\x41"},  // "4" and the terminator: 0x40
        {"57202020", "W"},    // only the second pair (0x57) counts
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeSwappedHexSerial(c.text), c.serial) << '"' << c.text << '"';
    }
}

TEST(DecodeSwappedHexSerial, DecodesAWholeDriveSerial) {
    // "WD-WCC4E1234567" as the storage property query of Windows XP reports it.
    EXPECT_EQ(DecodeSwappedHexSerial("4457572d43434534323134333635203720202020"),
              "WD-WCC4E1234567");
}

TEST(MediaSerialText, TakesEveryFourthCharacterWithoutBlanks) {
    EXPECT_EQ(MediaSerialText(""), "");
    EXPECT_EQ(MediaSerialText("A"), "A");
    EXPECT_EQ(MediaSerialText("A...B...C..."), "ABC");
    EXPECT_EQ(MediaSerialText("A... ...C"), "AC");
    EXPECT_EQ(MediaSerialText("1234"), "1");
}

}  // namespace
