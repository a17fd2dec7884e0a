// The arithmetic of the GTK backend's own move and size drag.
#include "platform/gtk/gtk_move_drag.h"

#include <gtest/gtest.h>

namespace gtkbackend {
namespace {
using platform::Point;
using platform::Rect;

TEST(GtkMoveDrag, TheDraggedEdgesFollowThePointerAndKeepAPixel) {
    const Rect start{100, 200, 400, 500};  // 300 x 300
    struct Case {
        int edge;
        Point travel;
        Rect expected;
    };
    const Case cases[] = {
        {0, {0, 0}, start},
        {0, {-150, 30}, {-50, 230, 250, 530}},  // a move keeps the size, off screen too
        {1, {20, 99}, {120, 200, 400, 500}},    // left: x only
        {2, {-20, 99}, {100, 200, 380, 500}},   // right
        {3, {99, -40}, {100, 160, 400, 500}},   // top: y only
        {4, {10, 10}, {110, 210, 400, 500}},    // top left
        {5, {10, 10}, {100, 210, 410, 500}},    // top right
        {6, {10, 10}, {100, 200, 400, 510}},    // bottom
        {7, {10, 10}, {110, 200, 400, 510}},    // bottom left
        {8, {-10, -10}, {100, 200, 390, 490}},  // bottom right
        // Past the opposite edge the window stays one pixel wide or high.
        {1, {1000, 0}, {399, 200, 400, 500}},
        {2, {-1000, 0}, {100, 200, 101, 500}},
        {3, {0, 1000}, {100, 499, 400, 500}},
        {8, {-1000, -1000}, {100, 200, 101, 201}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GtkMoveDrag::DraggedBounds(start, c.edge, c.travel), c.expected)
            << "edge " << c.edge << " by " << c.travel.x << ", " << c.travel.y;
    }
}

TEST(GtkMoveDrag, WithoutADragNothingIsDraggedAndEndingDoesNothing) {
    GtkMoveDrag drag;
    EXPECT_FALSE(drag.Active());
    EXPECT_EQ(drag.Window(), nullptr);
    drag.End();  // no grab to release: must not reach GDK
    drag.Forget();
    EXPECT_FALSE(drag.Active());
}

}  // namespace
}  // namespace gtkbackend
