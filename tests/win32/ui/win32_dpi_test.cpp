// The Windows backend's DPI rules: which scale each DPI gets, and the conversions between
// physical and logical pixels, row by row, negative coordinates included.
#include <gtest/gtest.h>

#include "platform/win32/win32_dpi.h"

namespace {
using platform::Rect;
using win32backend::CoveringLogical;
using win32backend::ScaleOfDpi;
using win32backend::ToLogical;
using win32backend::ToPhysical;

TEST(Win32Dpi, TheScaleChangesAtOneHundredAndFiftyPercentOnly) {
    const struct {
        unsigned dpi;
        int scale;
    } rows[] = {
        {0, 1},   {96, 1},  {120, 1},  // 100 %, 125 %
        {143, 1}, {144, 2},            // just below and at 150 %
        {191, 2}, {192, 2},            // just below and at 200 %
        {288, 2},                      // 300 %: there is no 3x picture set
    };
    for (const auto& row : rows)
        EXPECT_EQ(ScaleOfDpi(row.dpi), row.scale) << row.dpi << " DPI";
}

TEST(Win32Dpi, APhysicalCoordinateRoundsDownOnBothSidesOfZero) {
    const struct {
        int physical, scale, logical;
    } rows[] = {
        {0, 2, 0},         {1, 2, 0},   {2, 2, 1},   {3, 2, 1},   {4, 2, 2},
        {-1, 2, -1},       {-2, 2, -1}, {-3, 2, -2}, {-4, 2, -2}, {-5, 2, -3},
        {-2000, 2, -1000}, {-3, 1, -3}, {7, 1, 7},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ToLogical(row.physical, row.scale), row.logical)
            << row.physical << " at scale " << row.scale;
    }
}

TEST(Win32Dpi, APhysicalRectangleBecomesTheLogicalOneThatCoversIt) {
    const struct {
        RECT physical;
        int scale;
        Rect logical;
    } rows[] = {
        {RECT{0, 0, 4, 6}, 2, Rect{0, 0, 2, 3}},
        {RECT{1, 1, 2, 2}, 2, Rect{0, 0, 1, 1}},  // odd edges grow outwards
        {RECT{1, 3, 5, 7}, 2, Rect{0, 1, 3, 4}},
        {RECT{-3, -1, 3, 5}, 2, Rect{-2, -1, 2, 3}},  // left and top down, right and bottom up
        {RECT{-4, -4, -2, -2}, 2, Rect{-2, -2, -1, -1}},
        {RECT{-3, -3, -1, -1}, 2, Rect{-2, -2, 0, 0}},
        {RECT{-2001, -1999, -1, 1}, 2, Rect{-1001, -1000, 0, 1}},
        {RECT{-3, -1, 3, 5}, 1, Rect{-3, -1, 3, 5}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message()
                     << row.physical.left << "," << row.physical.top << "," << row.physical.right
                     << "," << row.physical.bottom << " at scale " << row.scale);
        EXPECT_EQ(CoveringLogical(row.physical, row.scale), row.logical);
        // Back to physical pixels, the logical rectangle covers the physical one.
        const RECT back = ToPhysical(row.logical, row.scale);
        EXPECT_LE(back.left, row.physical.left);
        EXPECT_LE(back.top, row.physical.top);
        EXPECT_GE(back.right, row.physical.right);
        EXPECT_GE(back.bottom, row.physical.bottom);
        EXPECT_LT(row.physical.left - back.left, row.scale);
        EXPECT_LT(back.right - row.physical.right, row.scale);
    }
    const RECT physical = ToPhysical(Rect{-2, -1, 3, 4}, 2);
    EXPECT_EQ(physical.left, -4);
    EXPECT_EQ(physical.top, -2);
    EXPECT_EQ(physical.right, 6);
    EXPECT_EQ(physical.bottom, 8);
}

}  // namespace
