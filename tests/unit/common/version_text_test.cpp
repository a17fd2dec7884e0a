/*
 * Checks the three steps from a version text to a decision: reading it into numbers, ordering two
 * lists of numbers, and judging a text against the client's own version. The first two are driven
 * by tables, so a new case is a new row. A text that is no version gives no value when read and
 * counts as not above the client.
 */
#include "common/version_text.h"

#include <gtest/gtest.h>

namespace {

using common::CompareVersions;
using common::IsAboveClientVersion;
using common::ParseVersionText;

TEST(VersionText, OnlyDottedGroupsOfDigitsAreVersions) {
    struct Case {
        const wchar_t* text;
        std::vector<std::uint32_t> numbers;  // empty: no version
    };
    const Case cases[] = {
        {L"3.0.0.1", {3, 0, 0, 1}},
        {L"2.9.9.12", {2, 9, 9, 12}},
        {L"4000", {4000}},
        {L"007.1", {7, 1}},
        {L"999999999", {999999999}},
        {L"", {}},
        {L"3..1", {}},
        {L".3", {}},
        {L"3.", {}},
        {L" 3.1", {}},
        {L"3.1 ", {}},
        {L"-3", {}},
        {L"3.0.0.1x", {}},
        {L"1234567890", {}},  // above what 32 bits hold
    };
    for (const Case& c : cases) {
        // The trace names the failing row by the length of its text.
        SCOPED_TRACE(std::wstring(c.text).size());
        const auto parsed = ParseVersionText(c.text);
        // An empty list in the table stands for a refusal. For the other rows, value_or turns an
        // unexpected refusal into a readable mismatch instead of an exception.
        if (c.numbers.empty())
            EXPECT_FALSE(parsed.has_value());
        else
            EXPECT_EQ(parsed.value_or(std::vector<std::uint32_t>{}), c.numbers);
    }
}

TEST(VersionText, ComparesNumberByNumberWithMissingNumbersAsZero) {
    struct Case {
        std::vector<std::uint32_t> a, b;
        int order;
    };
    // The first differing number decides: {3, 1} beats {3, 0, 9, 9} by 1 over 0. Numbers compare
    // by value, so 10 is above 9.
    const Case cases[] = {
        {{2, 9, 9, 12}, {3, 0, 0, 0}, -1},
        {{3, 0, 0, 10}, {3, 0, 0, 9}, 1},
        {{3}, {3, 0, 0, 0}, 0},
        {{3, 0, 0, 1}, {3}, 1},
        {{3, 1}, {3, 0, 9, 9}, 1},
        {{4000}, {3, 0, 0, 0}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareVersions(c.a, c.b), c.order);
}

TEST(VersionText, OnlyAVersionAboveTheClientsOwnIsAbove) {
    EXPECT_TRUE(IsAboveClientVersion(L"3.0.0.1"));
    EXPECT_TRUE(IsAboveClientVersion(L"3.1"));
    EXPECT_FALSE(IsAboveClientVersion(L"3.0.0.0"));
    EXPECT_FALSE(IsAboveClientVersion(L"3"));
    EXPECT_FALSE(IsAboveClientVersion(L"2.9.9.12"));
    EXPECT_FALSE(IsAboveClientVersion(L"garbage"));
}

}  // namespace
