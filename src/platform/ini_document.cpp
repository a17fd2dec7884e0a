/*
 * Edits an INI text in place: Parse cuts the bytes into lines that keep their original bytes and
 * line break beside the decoded text, and Serialize joins them again, so a line that no write
 * touched comes out byte for byte. Reads go through FindValue, which finds the section's line
 * first and then the key below it. WriteString takes the same two steps, then rebuilds one line or
 * inserts new ones through MakeLine and Encode. The byte order mark, the encoding and the line
 * break for added lines are settled in Parse, and later edits depend on them.
 */
#include "platform/ini_document.h"

#include <cstdint>

#include "platform/text_encoding.h"

namespace platform {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";

bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\v' || c == L'\f' || c == L'\r' || c == L'\n' ||
           c == 0x1A;
}

// The result is a view into the argument, not a copy; MakeLine relies on this when it subtracts
// data pointers to get offsets.
std::wstring_view Trim(std::wstring_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::wstring_view TrimEnd(std::wstring_view text) {
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Simple case folding of the letters whose case the profile functions ignore.
char32_t FoldCase(wchar_t c) {
    const auto u = static_cast<char32_t>(c);
    if (u >= U'A' && u <= U'Z')
        return u + 0x20;
    if (u < 0x80)
        return u;
    // U+00D7, the multiplication sign, sits among the capitals but has no lower case, so it is
    // left out.
    if (u >= 0xC0 && u <= 0xDE && u != 0xD7)
        return u + 0x20;  // Latin-1
    if (u >= 0x391 && u <= 0x3AB && u != 0x3A2)
        return u + 0x20;  // Greek
    if (u >= 0x410 && u <= 0x42F)
        return u + 0x20;  // Cyrillic
    // These Cyrillic capitals lie 0x50 below their small letters, not 0x20: U+0401 folds to
    // U+0451.
    if (u >= 0x400 && u <= 0x40F)
        return u + 0x50;
    if (u >= 0xFF21 && u <= 0xFF3A)
        return u + 0x20;  // full-width Latin
    return u;
}

// Folding maps one unit to one unit, so names of different length can never match.
bool NamesEqual(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i]))
            return false;
    }
    return true;
}

std::wstring_view CutAtNul(std::wstring_view text) {
    return text.substr(0, text.find(L'\0'));
}

// Takes off one matching pair only. The size check keeps a lone quote, which is both front and
// back, from counting as a pair.
std::wstring_view StripQuotes(std::wstring_view text) {
    if (text.size() >= 2 && (text.front() == L'"' || text.front() == L'\'') &&
        text.back() == text.front()) {
        return text.substr(1, text.size() - 2);
    }
    return text;
}

// A line break inside a name or value would become two lines at the next Parse, and reads cut a
// value at NUL. The explicit length 3 is needed because the literal itself contains a NUL.
bool CannotBeStored(std::wstring_view text) {
    return text.find_first_of(std::wstring_view(L"\r\n\0", 3)) != std::wstring_view::npos;
}

// RtlUnicodeStringToInteger with base 0, as GetPrivateProfileIntW applies it.
int ParseProfileInt(std::wstring_view text) {
    std::size_t i = 0;
    while (i < text.size() && static_cast<std::uint32_t>(text[i]) <= 0x20)
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-'))
        negative = text[i++] == L'-';
    std::uint32_t base = 10;
    if (i + 1 < text.size() && text[i] == L'0') {
        const wchar_t prefix = text[i + 1];
        // Only lower-case prefixes count: "0x1F" gives 1 * 16 + 15 = 31, while "0X1F" stops at the
        // X and gives 0.
        base = prefix == L'x' ? 16 : prefix == L'o' ? 8 : prefix == L'b' ? 2 : 10;
        if (base != 10)
            i += 2;
    }
    std::uint32_t total = 0;
    for (; i < text.size(); ++i) {
        const auto c = static_cast<std::uint32_t>(text[i]);
        // 36 is above every base, so a character that is no digit ends the number: "12abc" gives
        // 12, and "abc" gives 0.
        std::uint32_t digit = 36;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        if (c >= 'A' && c <= 'Z')
            digit = c - 'A' + 10;
        if (c >= 'a' && c <= 'z')
            digit = c - 'a' + 10;
        if (digit >= base)
            break;
        // Unsigned arithmetic wraps on overflow instead of being undefined: "4294967295" comes
        // back as -1.
        total = total * base + digit;
    }
    return static_cast<int>(negative ? 0u - total : total);
}

std::wstring Decode(std::string_view raw, bool utf16) {
    if (!utf16)
        return platform::Utf8ToWide(raw);
    std::u16string units;
    units.reserve(raw.size() / 2);
    for (std::size_t i = 0; i + 1 < raw.size(); i += 2) {
        // The casts to an unsigned byte matter: a negative char would extend its sign over the
        // other half of the unit.
        units.push_back(static_cast<char16_t>(static_cast<std::uint8_t>(raw[i]) |
                                              static_cast<std::uint8_t>(raw[i + 1]) << 8));
    }
    return platform::Utf16ToWide(units);
}

}  // namespace

IniDocument IniDocument::Parse(std::string_view bytes) {
    IniDocument doc;
    if (bytes.starts_with(kUtf8Mark)) {
        doc.mark_ = kUtf8Mark;
    } else if (bytes.starts_with(kUtf16LeMark)) {
        doc.mark_ = kUtf16LeMark;
        doc.encoding_ = Encoding::Utf16Le;
    }
    bytes.remove_prefix(doc.mark_.size());

    const bool utf16 = doc.encoding_ == Encoding::Utf16Le;
    if (utf16 && bytes.size() % 2 != 0) {  // half a unit: kept at the very end
        // Left inside the last line, this byte would shift the units of every line appended after
        // it; Serialize puts it back at the end.
        doc.oddByte_.assign(1, bytes.back());
        bytes.remove_suffix(1);
    }
    const std::size_t unit = utf16 ? 2 : 1;
    // Compares a whole unit, so in UTF-16 the bytes 0A 01 (U+010A) are not taken for a line break.
    // It reads at + 1, so callers must pass the start of a complete unit.
    const auto isUnit = [&](std::size_t at, char c) {
        return bytes[at] == c && (!utf16 || bytes[at + 1] == '\0');
    };
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = pos;
        while (end + unit <= bytes.size() && !isUnit(end, '\n'))
            end += unit;
        Line line;
        if (end + unit > bytes.size()) {  // the last line, without a break
            line.raw = bytes.substr(pos);
            pos = bytes.size();
        } else {
            std::size_t breakStart = end;
            // The lower bound keeps the look back within this line. For "a=1\r\n" from 0, end is 4
            // and breakStart 3: raw is "a=1", the break "\r\n", and pos moves to 5.
            if (breakStart >= pos + unit && isUnit(breakStart - unit, '\r'))
                breakStart -= unit;
            line.raw = bytes.substr(pos, breakStart - pos);
            line.lineBreak = bytes.substr(breakStart, end + unit - breakStart);
            pos = end + unit;
            // The first break found becomes the one for added lines, so they follow the file's own
            // style.
            if (doc.newLineBreak_.empty())
                doc.newLineBreak_ = line.lineBreak;
        }
        Line parsed = doc.MakeLine(Decode(line.raw, utf16));
        // The original bytes are kept rather than encoded anew from the text, so bytes that do not
        // survive decoding are still written back.
        parsed.raw = std::move(line.raw);
        parsed.lineBreak = std::move(line.lineBreak);
        doc.lines_.push_back(std::move(parsed));
    }
    // With no break to copy, CR LF is used, in the document's encoding: four bytes in UTF-16.
    if (doc.newLineBreak_.empty())
        doc.newLineBreak_ = doc.Encode(L"\r\n");
    return doc;
}

// Classifies one line; raw and lineBreak are left for the caller to fill. The order of the tests
// decides: a leading ";" wins over everything, and a "[" line without "]" falls through to an
// entry or a bare key.
IniDocument::Line IniDocument::MakeLine(std::wstring text) const {
    Line line;
    line.text = std::move(text);
    const std::wstring_view whole = line.text;
    const std::wstring_view trimmed = Trim(whole);
    const std::size_t start =
        trimmed.empty() ? 0 : static_cast<std::size_t>(trimmed.data() - whole.data());
    if (trimmed.empty()) {
        line.kind = LineKind::Blank;
    } else if (trimmed.front() == L';') {
        line.kind = LineKind::Comment;
    } else if (const std::size_t close = trimmed.rfind(L']');
               trimmed.front() == L'[' && close != std::wstring_view::npos) {
        line.kind = LineKind::Section;
        // The name runs to the last "]", so "[a]b]" names "a]b", and text after that bracket is
        // ignored.
        line.name = Trim(trimmed.substr(1, close - 1));
    } else if (const std::size_t equals = trimmed.find(L'='); equals != std::wstring_view::npos) {
        line.kind = LineKind::Entry;
        line.name = Trim(trimmed.substr(0, equals));
        const std::wstring_view rest = trimmed.substr(equals + 1);
        const std::wstring_view value = Trim(rest);
        line.value = value;
        // The offset counts in the untrimmed text, so that a write can keep everything before the
        // value. For "  a = 5", start is 2, equals 2 and the value lies 1 into rest: 2 + 2 + 1 + 1
        // = 6. An empty value starts right after the "=".
        line.valueStart =
            start + equals + 1 +
            (value.empty() ? 0 : static_cast<std::size_t>(value.data() - rest.data()));
    } else {
        line.kind = LineKind::KeyOnly;
        line.name = trimmed;
    }
    return line;
}

// The first section of that name wins; keys under a later duplicate are not seen. A blank name
// finds nothing, not even "[]".
std::optional<std::size_t> IniDocument::FindSection(std::wstring_view name) const {
    name = Trim(name);
    if (name.empty())
        return std::nullopt;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind == LineKind::Section && NamesEqual(lines_[i].name, name))
            return i;
    }
    return std::nullopt;
}

// Searches up to the next section header. When the key is missing, insertAfter is the section's
// last entry or bare key, or the header if it has none, so a new key goes above trailing blank
// lines and comments.
std::optional<std::size_t> IniDocument::FindKey(std::size_t sectionLine, std::wstring_view key,
                                                std::size_t& insertAfter) const {
    key = Trim(key);
    insertAfter = sectionLine;
    for (std::size_t i = sectionLine + 1; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        if (line.kind == LineKind::Section)
            break;
        if (line.kind != LineKind::Entry && line.kind != LineKind::KeyOnly)
            continue;
        if (!key.empty() && NamesEqual(line.name, key))
            return i;
        insertAfter = i;
    }
    return std::nullopt;
}

std::optional<std::wstring> IniDocument::FindValue(std::wstring_view section,
                                                   std::wstring_view key) const {
    const auto sectionLine = FindSection(section);
    if (!sectionLine)
        return std::nullopt;
    std::size_t insertAfter = 0;
    const auto keyLine = FindKey(*sectionLine, key, insertAfter);
    // A bare key without "=" counts as having no value, and since FindKey stops at the first
    // match, it hides a later entry of the same name.
    if (!keyLine || lines_[*keyLine].kind != LineKind::Entry)
        return std::nullopt;
    return lines_[*keyLine].value;
}

std::wstring IniDocument::ReadString(std::wstring_view section, std::wstring_view key,
                                     std::wstring_view defaultValue, std::size_t capacity) const {
    // capacity includes room for a terminator, so at most capacity - 1 UTF-16 units come back; at
    // zero that subtraction would wrap.
    if (capacity == 0)
        return {};
    const auto found = FindValue(section, key);
    std::wstring_view value;
    if (found) {
        value = CutAtNul(*found);
    } else {
        value = CutAtNul(defaultValue);
        while (!value.empty() && value.back() == L' ')
            value.remove_suffix(1);
    }
    return std::wstring(platform::CutToUtf16Units(StripQuotes(value), capacity - 1));
}

int IniDocument::ReadInt(std::wstring_view section, std::wstring_view key, int defaultValue) const {
    const auto found = FindValue(section, key);
    if (!found)
        return defaultValue;
    const std::wstring_view value = StripQuotes(CutAtNul(*found));
    // An empty value gives the default, but text without a number gives 0.
    return value.empty() ? defaultValue : ParseProfileInt(value);
}

bool IniDocument::WriteString(std::wstring_view section, std::wstring_view key,
                              std::wstring_view value) {
    section = Trim(section);
    key = Trim(key);
    value = Trim(value);
    if (section.empty() || key.empty())
        return false;
    if (CannotBeStored(section) || CannotBeStored(key) || CannotBeStored(value))
        return false;
    // Such a key would not read back as itself: "a=b" would be parsed as key "a", and a leading
    // ";" would make the line a comment.
    if (key.find(L'=') != std::wstring_view::npos || key.front() == L';' || key.front() == L'[') {
        return false;
    }

    const auto sectionLine = FindSection(section);
    if (!sectionLine) {
        InsertLine(lines_.size(), L"[" + std::wstring(section) + L"]");
        InsertLine(lines_.size(), std::wstring(key) + L"=" + std::wstring(value));
        return true;
    }
    std::size_t insertAfter = 0;
    const auto keyLine = FindKey(*sectionLine, key, insertAfter);
    if (!keyLine) {
        InsertLine(insertAfter + 1, std::wstring(key) + L"=" + std::wstring(value));
        return true;
    }
    Line& line = lines_[*keyLine];
    // Writing the value already there leaves the line's original bytes alone.
    if (line.kind == LineKind::Entry && line.value == value)
        return true;
    // An entry keeps its indent and the spacing around "=": "  a = 5" set to 7 becomes "  a = 7".
    // Blanks after the old value are dropped. A bare key gains "=" and the value.
    std::wstring text = line.kind == LineKind::Entry
                            ? line.text.substr(0, line.valueStart) + std::wstring(value)
                            : std::wstring(TrimEnd(line.text)) + L"=" + std::wstring(value);
    if (text == line.text)
        return true;
    // Parsing the new text again refreshes value and valueStart for the next read or write. The
    // old break must be moved over before line is overwritten.
    Line changed = MakeLine(std::move(text));
    changed.raw = Encode(changed.text);
    changed.lineBreak = std::move(line.lineBreak);
    line = std::move(changed);
    return true;
}

void IniDocument::InsertLine(std::size_t position, std::wstring text) {
    // A last line without a break gets one first; otherwise the new text would run on from it.
    if (position > 0 && lines_[position - 1].lineBreak.empty()) {
        lines_[position - 1].lineBreak = newLineBreak_;
    }
    Line line = MakeLine(std::move(text));
    line.raw = Encode(line.text);
    line.lineBreak = newLineBreak_;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(position), std::move(line));
}

// Counterpart of Decode, low byte first: "A" becomes 41 00. It adds no byte order mark, since
// Serialize writes that once at the front.
std::string IniDocument::Encode(std::wstring_view text) const {
    if (encoding_ == Encoding::Utf8)
        return platform::WideToUtf8(text);
    std::string bytes;
    for (char16_t unit : platform::WideToUtf16(text)) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

std::string IniDocument::Serialize() const {
    std::string bytes = mark_;
    for (const Line& line : lines_) {
        bytes += line.raw;
        bytes += line.lineBreak;
    }
    return bytes + oddByte_;
}

}  // namespace platform
