#include "telemetry/disk_serial.h"

namespace telemetry {
namespace {

constexpr char kBlank = 0x20;

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

// The character at position i, or the zero that ends the text beyond it. Windows read the
// bytes after the terminator here, which is whatever the output buffer held; zeros keep the
// result a function of the serial alone and never read outside it.
char CharAt(std::string_view text, std::size_t i) {
    return i < text.size() ? text[i] : '\0';
}

void AppendPair(std::string& out, std::string_view text, std::size_t at) {
    const int value = HexDigit(CharAt(text, at)) * 16 + HexDigit(CharAt(text, at + 1));
    if (value != 0 && value != kBlank)
        out.push_back(static_cast<char>(value));
}

}  // namespace

std::string IdentifySerialText(const std::array<std::uint16_t, 256>& identify) {
    std::string serial;
    for (std::size_t word = 10; word < 20; ++word) {
        const char bytes[2] = {static_cast<char>(identify[word] >> 8),
                               static_cast<char>(identify[word] & 0xFF)};
        for (char c : bytes) {
            if (c == '\0')
                return serial;
            if (c != kBlank)
                serial.push_back(c);
        }
    }
    return serial;
}

std::string DecodeSwappedHexSerial(std::string_view text) {
    std::string serial;
    const std::size_t groups = (text.size() + 3) / 4;
    for (std::size_t g = 0; g < groups; ++g) {
        AppendPair(serial, text, 4 * g + 2);
        AppendPair(serial, text, 4 * g);
    }
    return serial;
}

std::string MediaSerialText(std::string_view text) {
    std::string serial;
    for (std::size_t i = 0; i < text.size(); i += 4) {
        if (text[i] != kBlank)
            serial.push_back(text[i]);
    }
    return serial;
}

}  // namespace telemetry
