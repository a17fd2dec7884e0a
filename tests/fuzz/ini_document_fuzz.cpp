// libFuzzer target for the settings-file parser and writer (platform/ini_document.h).
// The input is a file's bytes, optionally followed by a "\x1F"-separated tail of texts
// (section, key, value) for one write. Checked properties:
// - parsing never fails and gives back exactly the bytes it parsed;
// - a write that succeeds is read back as the value alone in a file would read, from the
//   document and after a reparse of its bytes, and the reparse gives the same bytes;
// - a refused write changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/ini_document.h"
#include "platform/text_encoding.h"

namespace {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

std::wstring_view TrimBlanks(std::wstring_view text) {
    const auto blank = [](wchar_t c) {
        return c == L' ' || c == L'\t' || c == L'\v' || c == L'\f' || c == L'\r' || c == L'\n' ||
               c == 0x1A;
    };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::wstring NextText(std::string_view& tail) {
    const std::size_t end = tail.find('\x1F');
    const std::string_view piece = tail.substr(0, end);
    tail.remove_prefix(end == std::string_view::npos ? tail.size() : end + 1);
    return platform::Utf8ToWide(piece);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find("\x1F\x1F");
    const std::string_view file = input.substr(0, split);

    platform::IniDocument doc = platform::IniDocument::Parse(file);
    const std::string original = doc.Serialize();
    Check(original == file);

    std::string_view tail =
        split == std::string_view::npos ? std::string_view() : input.substr(split + 2);
    const std::wstring section = NextText(tail);
    const std::wstring key = NextText(tail);
    const std::wstring value = NextText(tail);

    const std::wstring before = doc.ReadString(section, key, L"\x01", 260);
    const int beforeInt = doc.ReadInt(section, key, 7);
    if (!doc.WriteString(section, key, value)) {
        Check(doc.Serialize() == original);
        Check(doc.ReadString(section, key, L"\x01", 260) == before);
        Check(doc.ReadInt(section, key, 7) == beforeInt);
        return 0;
    }

    // A read gives what it gives for the value alone on a line of its own section (blanks
    // around it trimmed first, since a line break at its ends would end that line).
    const std::wstring read = doc.ReadString(section, key, L"\x01", 260);
    const std::string alone = "[s]\r\nk=" + platform::WideToUtf8(TrimBlanks(value));
    Check(read == platform::IniDocument::Parse(alone).ReadString(L"s", L"k", L"\x01", 260));
    const std::string written = doc.Serialize();
    const platform::IniDocument reparsed = platform::IniDocument::Parse(written);
    Check(reparsed.ReadString(section, key, L"\x01", 260) == read);
    Check(reparsed.ReadInt(section, key, 7) == doc.ReadInt(section, key, 7));
    Check(reparsed.Serialize() == written);
    Check(platform::Utf16Length(read) <= 259);
    return 0;
}
