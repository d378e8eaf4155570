// Rect layout under a canvas: anchors, pivots, offsets, the canvas size on
// other screens, and the grid layout.
#include "engine/ui/GridLayoutGroup.h"
#include "tests/ui/UiFixture.h"

namespace uitest {
namespace {

// Loads small scenes through the fixture, sets layout fields directly and compares the resulting
// rects with hand-worked numbers in canvas units. The tests of plain rects read WorldRect() right
// after a field changes, with no frame between, so it has to answer from the current fields. The
// tests of the canvas size and the grid call Step() first, because those results are refreshed by
// a frame.
class LayoutTest : public UiFixture {};

// Rects are given by their lower-left corner and size, since y points up. EXPECT rather than
// ASSERT lets one failure report the four numbers together, and `what` tells which loop case
// failed.
void ExpectRect(const Rect& r, const Rect& want, const std::string& what) {
    EXPECT_NEAR(r.x, want.x, 1e-3) << what;
    EXPECT_NEAR(r.y, want.y, 1e-3) << what;
    EXPECT_NEAR(r.w, want.w, 1e-3) << what;
    EXPECT_NEAR(r.h, want.h, 1e-3) << what;
}

TEST_F(LayoutTest, AnchorsPivotsAndOffsetsPlaceRectsOnTheCanvas) {
    // The rect's size is the anchor span plus sizeDelta, and its pivot lands on the anchor point
    // plus anchoredPosition. For "stretched across", the width is 720 - 100 = 620, so x is -310.
    // For the top edge, the pivot is at 640 - 20 = 620 and the rect hangs 100 below it, down to
    // 520. In the last case the top-left corner stays at (-360, 640), and a height of 1280 - 40 =
    // 1240 puts the bottom at -600.
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, pos, size;
        Rect want;  // canvas units, y up, origin at the centre of the 720 × 1280 canvas
    } cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {-50, -25, 100, 50}},
        {"top edge, pivot at top", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -20}, {200, 100}, {-100, 520, 200, 100}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {50, 50}, {-355, -635, 50, 50}},
        {"stretched across, shorter", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-100, 80}, {-310, -40, 620, 80}},
        {"stretched, shrunk towards a top-left pivot", {0, 0}, {1, 1}, {0, 1}, {0, 0}, {-20, -40}, {-360, -600, 700, 1240}},
    };
    for (const Case& c : cases) {
        GameObject* item = nullptr;
        // A fresh scene for each case, so no field carries over from the one before.
        Load([&](Scene& s) { item = Ui(MakeCanvas(s), "Item"); });
        RectTransform* rt = RT(item);
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.pos;
        rt->sizeDelta = c.size;
        ExpectRect(rt->WorldRect(), c.want, c.name);
    }
}

TEST_F(LayoutTest, OffsetsOfAStretchedRectAndNestedCorners) {
    GameObject *panel = nullptr, *inset = nullptr, *badge = nullptr;
    Load([&](Scene& s) {
        GameObject* canvas = MakeCanvas(s);
        inset = Ui(canvas, "Inset");
        panel = Ui(canvas, "Panel", {100, 100}, {200, 200});
        badge = Ui(panel, "Badge", {0, 0}, {50, 50});
    });
    RectTransform* rt = RT(inset);
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    // The minimum offset counts from the lower-left anchor corner and the maximum from the
    // upper-right one, so negative maximum values pull the edge inwards. The left edge is -360 +
    // 10 = -350, and the width is 720 - 10 - 30 = 680.
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    ExpectRect(rt->WorldRect(), {-350, -620, 680, 1220}, "inset");
    // Both offsets are read back after both were set, which shows that setting the maximum left
    // the minimum alone.
    EXPECT_NEAR(rt->offsetMin().x, 10, 1e-3);
    EXPECT_NEAR(rt->offsetMax().y, -40, 1e-3);

    RectTransform* b = RT(badge);
    // The panel spans 0 to 200 on both axes, so a badge hung by its own top-right corner starts at
    // 200 - 50 = 150.
    b->anchorMin = b->anchorMax = b->pivot = {1, 1};
    ExpectRect(b->WorldRect(), {150, 150, 50, 50}, "badge in the panel's top-right corner");
    // Doubling about the panel's pivot at (100, 100) moves its top-right corner from 200 to 300.
    // The badge doubles to 100 and so starts at 200.
    RT(panel)->localScale = {2, 2, 1};
    ExpectRect(b->WorldRect(), {200, 200, 100, 100}, "scaled with its parent about the parent's pivot");
}

TEST_F(LayoutTest, CanvasFitsTheReferenceInsideOtherScreens) {
    GameObject *canvas = nullptr, *full = nullptr;
    Load([&](Scene& s) {
        canvas = MakeCanvas(s);
        full = Ui(canvas, "Full");
    });
    RectTransform* rt = RT(full);
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    // With full anchors and no size delta the rect is as large as the canvas, so its size stands
    // for the canvas size below.
    rt->sizeDelta = {};
    // The scale is the smaller of screen width / 720 and screen height / 1280, and the canvas size
    // is the screen divided by it. For 1080 × 960 that is min(1.5, 0.75) = 0.75, which gives 1440
    // × 1280.
    struct Case {
        Vec2 screen;
        float scale;
        Vec2 canvasSize;
    } cases[] = {
        {{540, 960}, 0.75f, {720, 1280}},
        {{1080, 960}, 0.75f, {1440, 1280}},  // wider: more canvas across
        {{720, 2560}, 1.0f, {720, 2560}},    // taller: more canvas up and down
    };
    for (const Case& c : cases) {
        Input::screenSize = c.screen;
        // The canvas takes up the new screen size during a frame.
        Step();
        Canvas* cv = canvas->GetComponent<Canvas>();
        EXPECT_NEAR(cv->scaleFactor(), c.scale, 1e-4);
        EXPECT_NEAR(rt->size().x, c.canvasSize.x, 1e-2);
        EXPECT_NEAR(rt->size().y, c.canvasSize.y, 1e-2);
        // Canvas y runs up from the centre while screen y runs down from the top, hence the minus
        // below. On 540 × 960, (100, 100) becomes (345, 405).
        Vec2 p = cv->CanvasToScreen({100, 100});
        EXPECT_NEAR(p.x, c.screen.x / 2 + 100 * c.scale, 1e-3);
        EXPECT_NEAR(p.y, c.screen.y / 2 - 100 * c.scale, 1e-3);
        Vec2 back = cv->ScreenToCanvas(p);
        EXPECT_NEAR(back.x, 100, 1e-3);
        EXPECT_NEAR(back.y, 100, 1e-3);
    }
}

TEST_F(LayoutTest, GridPlacesActiveChildrenRowByRowAndFollowsChanges) {
    GameObject* grid = nullptr;
    GameObject* cells[4] = {};
    Load([&](Scene& s) {
        grid = Ui(MakeCanvas(s), "Grid", {0, 0}, {300, 200});
        auto* g = grid->AddComponent<GridLayoutGroup>();
        g->cellSize = {100, 50};
        g->spacing = {10, 10};
        g->constraintCount = 2;
        g->padding = {5, 0, 5, 0};
        for (int i = 0; i < 4; ++i) cells[i] = Ui(grid, "Cell" + std::to_string(i));
        // An inactive child takes no slot, so cells 2 and 3 move up by one.
        cells[1]->SetActive(false);
    });
    Step();
    // The grid's top-left corner is (-150, 100); cells are 100 × 50, 10 apart, 5 in from the corner.
    ExpectRect(RT(cells[0])->WorldRect(), {-145, 45, 100, 50}, "first");
    // One column on is 100 + 10 further right, -145 + 110 = -35. One row down is 50 + 10 lower, 45
    // - 60 = -15.
    ExpectRect(RT(cells[2])->WorldRect(), {-35, 45, 100, 50}, "second active, next column");
    ExpectRect(RT(cells[3])->WorldRect(), {-145, -15, 100, 50}, "third active, next row");

    cells[1]->SetActive(true);
    Step();
    ExpectRect(RT(cells[1])->WorldRect(), {-35, 45, 100, 50}, "shown again");
    ExpectRect(RT(cells[2])->WorldRect(), {-145, -15, 100, 50}, "moved down");
    ExpectRect(RT(cells[3])->WorldRect(), {-35, -15, 100, 50}, "moved along");

    // A hand-moved cell stays where it was put while nothing of the grid's changes.
    RT(cells[0])->anchoredPosition = {0, 0};
    Step();
    // Compared exactly: a grid that placed its cells again on this frame would have overwritten
    // the zero position.
    EXPECT_EQ(RT(cells[0])->anchoredPosition, Vec2(0, 0));
}

}  // namespace
}  // namespace uitest
