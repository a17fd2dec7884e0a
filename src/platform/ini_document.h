// A private-profile (INI) file in memory, read and written with the rules of the Windows
// functions GetPrivateProfileStringW, GetPrivateProfileIntW and WritePrivateProfileStringW.
// Windows calls the real functions; Linux and the headless platform use this class (through
// IniProfileStore), so a settings file means the same on both. The rules below were measured
// against wine 8's implementation of those functions; where this class differs, it says so.
//
// Lines
// - The file is split into lines at "\n"; a "\r" just before it belongs to the line break, so
//   "\n" and "\r\n" files read alike. The last line may lack a break.
// - Blanks are space, tab, "\v", "\f", "\r", "\n" and ^Z (0x1A). Other white space (U+00A0,
//   U+3000) is text.
// - With its blanks trimmed from both ends, a line is
//     empty: a blank line;
//     starting with ";": a comment (never a key; wine would also match a key named ";x");
//     "[" ... "]": a section header whose name lies between the "[" and the last "]" on the
//       line, blanks trimmed; text after that "]" is ignored ("[W]]" names "W]");
//     containing "=": an entry whose key is the text before the first "=" and whose value is
//       the text after it, each blanks trimmed; "=" may appear in the value;
//     anything else, "[" without "]" included: a key without value. It stays in the current
//       section, reads as absent and gets "=value" when written. So a header without its
//       closing bracket starts no section.
// - Lines before the first header belong to no section and cannot be read or written.
//
// Reading
// - Section and key names match case-insensitively (ASCII, Latin-1, Greek, Cyrillic and
//   full-width Latin letters), after the blanks around the requested names are trimmed. An
//   empty section or key name matches nothing.
// - Only the first section of a name is searched; in it, the first line with the key
//   decides. A later section or key of the same name is never read.
// - One pair of matching quotes around the value ("..." or '...', at least two characters)
//   is removed, and blanks inside the quotes are kept: `  " a b "  ` reads " a b ".
// - An absent key gives the default, with its trailing spaces removed and its quotes removed
//   in the same way.
// - A value is cut at its first NUL, as a C buffer shows it, then to capacity - 1 UTF-16
//   units (the caller's buffer holds the terminator), never between the two halves of a
//   surrogate pair. (Wine cuts a quoted value one unit short of the limit and may split a
//   pair; this class does neither.)
//
// Integers (ReadInt), as GetPrivateProfileIntW, which reads the text and converts it with
// RtlUnicodeStringToInteger in base 0:
// - an absent key, a key without "=", or an empty value ("" in quotes included) gives the
//   default;
// - otherwise: characters up to U+0020 are skipped, then one optional "+" or "-", then a base
//   prefix "0x" (16), "0o" (8) or "0b" (2), in lower case only, else base 10; then digits up
//   to the first character that is not a digit of the base. No digits gives 0 ("abc", "0x",
//   "- 5", "0X1f" all give 0; "12abc" gives 12; "010" gives 10; "0x10" gives 16);
// - the value wraps modulo 2^32 and is returned as a signed 32-bit integer ("4294967297" gives
//   1, "2147483648" gives -2147483648, "-1" gives -1). The whole value is read (wine reads
//   only its first 29 units, which changes nothing but the wrap of longer digit strings).
//
// Writing
// - The first entry of the key in the first section of the name is changed: its line keeps
//   its text up to the value and gets the new value. A key without value gets "=value".
// - A new key goes after the last key line of that section (right after its header when it
//   has none), so comments and blank lines that follow stay after it. A missing section is
//   added at the end of the file as "[section]" followed by "key=value". New names are
//   written with their blanks trimmed.
// - The value is written with its blanks trimmed (a read trims them anyway); quotes keep them.
// - Nothing else changes: every other line stays byte for byte, with its own line break, be
//   it a comment, a blank line, another section or undecodable junk. Nothing is deleted.
// - New lines end with the file's first line break ("\r\n" or "\n"), and with "\r\n" when the
//   file has none, as Windows writes them; a new file reads "[Common]\r\nRunCount=1\r\n".
//   A last line without break gets one before anything is added after it.
// - Writing the value an entry already has changes nothing, not even the blanks of its line.
// - Refused (false, and nothing changes): an empty section or key name, a line break or NUL
//   inside a name or the value (at their ends line breaks are blanks, trimmed), a key with
//   "=" or starting with ";" or "[". (Wine writes such texts as given, so a value could add
//   lines of its own.)
//
// Bytes
// - UTF-8, with or without the byte-order mark EF BB BF; a file starting with FF FE is
//   UTF-16LE. Windows reads a file without a mark in the ANSI code page; the core reads it as
//   UTF-8, the code page of Linux. Bytes that do not decode read as U+FFFD (so they match no
//   name) and are written back unchanged; so is the odd last byte of a UTF-16 file, which
//   stays last.
// - A write keeps the file's form, mark included; a new file is UTF-8 without mark.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class IniDocument {
  public:
    // Any bytes parse; an empty text is an empty file.
    static IniDocument Parse(std::string_view bytes);

    std::wstring ReadString(std::wstring_view section, std::wstring_view key,
                            std::wstring_view defaultValue, std::size_t capacity) const;
    int ReadInt(std::wstring_view section, std::wstring_view key, int defaultValue) const;
    // False when the texts cannot be stored (see above); then nothing changes.
    bool WriteString(std::wstring_view section, std::wstring_view key, std::wstring_view value);

    // The file's bytes: exactly the parsed bytes until a write changes something.
    std::string Serialize() const;

  private:
    enum class Encoding { Utf8, Utf16Le };
    enum class LineKind { Blank, Comment, Section, Entry, KeyOnly };

    struct Line {
        std::string raw;        // the line's bytes without its break, as in the file
        std::string lineBreak;  // the break's bytes; empty for a last line without one
        std::wstring text;      // raw decoded
        LineKind kind = LineKind::Blank;
        std::wstring name;           // of a section or key, blanks trimmed
        std::wstring value;          // of an entry, blanks trimmed
        std::size_t valueStart = 0;  // of an entry: where its value begins in text
    };

    Line MakeLine(std::wstring text) const;
    std::optional<std::size_t> FindSection(std::wstring_view name) const;
    // The line of key in the section whose header is at sectionLine: the first line naming
    // it, or the last key line of the section (the section's header when it has none) as
    // insertAfter.
    std::optional<std::size_t> FindKey(std::size_t sectionLine, std::wstring_view key,
                                       std::size_t& insertAfter) const;
    std::optional<std::wstring> FindValue(std::wstring_view section, std::wstring_view key) const;
    void InsertLine(std::size_t position, std::wstring text);
    std::string Encode(std::wstring_view text) const;

    Encoding encoding_ = Encoding::Utf8;
    std::string mark_;          // the byte-order mark the file starts with, if any
    std::string oddByte_;       // a UTF-16 file's last byte when it has an odd number of them
    std::string newLineBreak_;  // the break of lines this class adds
    std::vector<Line> lines_;
};

}  // namespace platform
