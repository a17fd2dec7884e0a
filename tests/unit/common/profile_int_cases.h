// How a settings value reads as an integer, as GetPrivateProfileIntW reads it: the core's
// reader is checked against these rows, and on Windows the real function is too. Every value
// is ASCII and at most 29 characters long, where wine's function and the core's agree.
#pragma once

#include <climits>

namespace profile_int {

struct Case {
    const char* value;  // the text after "k=" on the line; nullptr: the key is absent
    int expected;       // with the default 77
};

inline constexpr Case kCases[] = {
    {nullptr, 77},  // absent: the default
    {"", 77},       // empty: the default
    {"\"\"", 77},   // empty in quotes: the default
    {"abc", 0},     // present but not a number
    {"42", 42},
    {"0", 0},
    {"00012", 12},
    // Signs: one, then digits at once.
    {"+7", 7},
    {" -5", -5},
    {"-0", 0},
    {"-", 0},
    {"+", 0},
    {"- 5", 0},
    {"+-5", 0},
    {"--5", 0},
    {"-+5", 0},
    // Blanks and control characters before the number are skipped, also inside quotes.
    {"  12", 12},
    {"\x01"
     "5",
     5},
    {"\x01v", 0},
    {"\" 12\"", 12},
    {"\"\t-3\"", -3},
    {"\"12\"", 12},  // quotes are removed first
    {"'12'", 12},
    {"\"12", 0},  // an unmatched quote is text
    // Bases: lower-case prefixes only, after the sign; digits of either case.
    {"010", 10},  // a leading zero is still decimal
    {"0x10", 16},
    {"-0x10", -16},
    {"+0x10", 16},
    {"0xAbC", 2748},
    {"0xabc", 2748},
    {"0x7fffffff", INT_MAX},
    {"0x80000000", INT_MIN},
    {"0xFFFFFFFF", -1},
    {"0x100000001", 1},
    {"0X1f", 0},  // an upper-case prefix is not one
    {"0x", 0},
    {"0xg", 0},
    {"0x-1", 0},
    {"0o17", 15},
    {"-0o17", -15},
    {"0o8", 0},
    {"0o78", 7},
    {"0O7", 0},
    {"0b101", 5},
    {"-0b11", -3},
    {"0b2", 0},
    {"0b12", 1},
    {"0B1", 0},
    // Junk after the number ends it.
    {"12abc", 12},
    {"1 2", 1},
    {"12\t3", 12},
    {"12.5", 12},
    {"1e3", 1},
    {"7;comment", 7},
    {"0x1fz", 31},
    {"9a", 9},
    // Overflow wraps modulo 2^32.
    {"2147483647", INT_MAX},
    {"2147483648", INT_MIN},
    {"-2147483648", INT_MIN},
    {"-2147483649", INT_MAX},
    {"4294967295", -1},
    {"4294967296", 0},
    {"4294967297", 1},
    {"-4294967297", -1},
    {"99999999999999999999", 1661992959},
    {"-1", -1},
};

}  // namespace profile_int
