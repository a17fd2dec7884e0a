// Small operations on text that several parts of the client share.
#pragma once

#include <string>
#include <vector>

namespace common {

// The value of key in text: everything after the first occurrence of key followed by "="
// (case-sensitive, anywhere in the text, so "uid" also matches in "xuid=9") up to the next
// "&" or the end; empty when key= does not occur.
std::wstring GetQueryValue(const std::wstring& key, const std::wstring& text);

// The integer at the start of text as a wide input string stream reads it (leading blanks,
// optional sign, decimal digits; what follows is ignored); 0 when none can be read or it is
// out of range.
int ParseInt(const std::wstring& text);

// Appends the pieces of text between separators to list, in order. Consecutive separators
// give empty pieces; a separator at the end gives no empty last piece. The scan goes on one
// character after each separator found, so the separator is meant to be one character long.
// An empty separator appends the whole text (when not empty) as one piece.
void SplitString(const std::wstring& separator, const std::wstring& text,
                 std::vector<std::wstring>& list);

// text with every occurrence of piece removed, each search starting where the last removal
// was; an empty piece removes nothing.
std::wstring RemoveAll(std::wstring text, const std::wstring& piece);

}  // namespace common
