// ScrollRectSnapController in a small headless scene written to a temporary
// content folder: a canvas with a scroll view (the viewport) whose content
// carries a grid layout, the controller and N item pictures, and two arrow
// buttons wired to the controller in the scene file. Drags and taps go
// through the automation driver (real pointer events); frames are stepped.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/automation/ScriptDriver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "game/shell/SmoothieIdentity.h"
#include "game/widgets/ScrollRectSnapController.h"
#include "tests/game/GameWorld.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Runs the snapping list in a scene generated for each case and checks its layout, its glides, its
// arrows and the scaling of its items. SceneJson turns a ListSetup into a scene file, Open starts
// a Runtime on it, and Settle lets the list come to rest. After that a test either sends pointer
// events through Script or sets positions and speeds directly, then steps frames and reads the
// controller's fields. Slots in snapPositions run from high to low, and a row and a column assign
// their items to them in opposite order, which SnapOf hides.
constexpr float kF = 1.0f;  // focusedElementScale
constexpr float kU = 0.5f;  // unfocusedElementsScale

// The defaults describe a row of five items, 200 wide with gaps of 20, so neighbouring slots lie
// 220 apart. Tests name just the members they change.
struct ListSetup {
    int items = 5;
    bool horizontal = true;
    Vec2 cell{200, 300};        // the controller's cellSizeX / cellSizeY
    float spacing = 20;
    Vec2 gridCell{0, 0};        // (0, 0): the grid takes the controller's sizes
    Vec2 gridSpacing{0, 0};
    float lerpingSpeed = 0.2f;
};

std::string Num(float v) {
    std::ostringstream o;
    o << v;
    return o.str();
}
std::string Pair(Vec2 v) { return "[" + Num(v.x) + ", " + Num(v.y) + "]"; }

std::string Item(int i) {
    return R"({"name": "Item)" + std::to_string(i) + R"(", "rect": {"size": [100, 100]}, "components": [{"type": "Image"}]})";
}
// The click is wired by object path and method name, as in a real scene file. The disabled tint is
// plain white, so the faded picture that Dimmed looks for comes from the controller and not from
// the button.
std::string Arrow(const std::string& name, int x, const std::string& method) {
    return R"({"name": ")" + name + R"(", "rect": {"pos": [)" + std::to_string(x) + R"(, 0], "size": [80, 80]},
      "components": [{"type": "Image"},
        {"type": "Button", "disabledColor": [1, 1, 1, 1],
         "onClick": [{"target": "Canvas/Scroll/Content", "method": ")" + method + R"("}]}]})";
}

std::string SceneJson(const ListSetup& s) {
    std::string items;
    for (int i = 0; i < s.items; ++i) items += (i ? "," : "") + Item(i);
    // Item99 sits under the inactive Templates object, outside the list, as the model that the
    // rebuild test copies. The 100 by 100 sizes of the scroll view and its content are just a
    // start; the controller replaces both when it builds the list.
    return R"({"objects": [
  {"name": "MainCamera", "components": [{"type": "Camera"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Templates", "active": false, "children": [)" + Item(99) + R"(]},
    {"name": "Scroll", "rect": {"size": [100, 100]},
     "components": [{"type": "Image"}, {"type": "RectMask2D"},
                    {"type": "ScrollRect", "content": "Canvas/Scroll/Content"}],
     "children": [
      {"name": "Content", "rect": {"size": [100, 100]},
       "components": [{"type": "GridLayoutGroup", "cellSize": )" + Pair(s.gridCell) + R"(, "spacing": )" +
           Pair(s.gridSpacing) + R"(},
         {"type": "ScrollRectSnapController", "cellSizeX": )" + Num(s.cell.x) + R"(, "cellSizeY": )" + Num(s.cell.y) +
           R"(, "spacing": )" + Num(s.spacing) + R"(, "lerpingSpeed": )" + Num(s.lerpingSpeed) +
           R"(, "focusedElementScale": )" + Num(kF) + R"(, "unfocusedElementsScale": )" + Num(kU) +
           R"(, "horizontalList": )" + (s.horizontal ? "true" : "false") + R"(,
          "backwardButton": "Canvas/Back", "forwardButton": "Canvas/Forward"}],
       "children": [)" + items + R"(]}]},
    )" + Arrow("Back", -300, "BackwardButtonPressed") + "," + Arrow("Forward", 300, "ForwardButtonPressed") + R"(
  ]}]})";
}

class SnapList : public ::testing::Test {
protected:
    // Owns the whole scene. The plain pointers below point into it and are stale after Close until
    // Open has set them again.
    std::unique_ptr<Runtime> runtime;
    ScrollRectSnapController* ctl = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    GameObject *back = nullptr, *forward = nullptr;
    bool horizontal = true;

    void TearDown() override { Close(); }
    void Close() {
        if (runtime) runtime->Shutdown();
        runtime.reset();
    }

    // May be called repeatedly in one test, since it closes the previous runtime first. A failed
    // ASSERT in here ends Open but not the test that called it.
    void Open(const ListSetup& s) {
        Close();
        // The old runtime is gone by now and the new one not yet made, so neither sees the statics
        // change under it.
        gametest::ResetGameStatics();
        LogSink::ClearHistory();
        fs::path root = gametest::FreshDataDir("snap");
        fs::path real = fs::path(SMOOTHIE_SOURCE_DIR) / "content";
        // The scenes folder is a real one while the others are links to the game's content. Were
        // it a link too, Snap.json would be written into the source tree.
        fs::create_directories(root / "content" / "scenes");
        for (const char* dir : {"templates", "anim", "art", "fonts", "sounds"})
            fs::create_directory_symlink(real / dir, root / "content" / dir);
        fs::create_symlink(real / "scenes" / "Intro.json", root / "content" / "scenes" / "Intro.json");
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // the runtime reads it.
        std::ofstream(root / "content" / "scenes" / "Snap.json") << SceneJson(s);
        RuntimeOptions o;
        o.game = SmoothieIdentity();
        o.headless = true;
        o.quiet = true;
        o.scene = "Snap";
        o.content = (root / "content").string();
        o.dataDir = (root / "data").string();
        runtime = std::make_unique<Runtime>();
        std::string error;
        ASSERT_TRUE(runtime->Start(o, error)) << error;
        GameObject* canvas = runtime->engine().FindRootByName("Canvas");
        ASSERT_NE(canvas, nullptr);
        GameObject* c = canvas->FindChild("Scroll/Content");
        ctl = c->GetComponent<ScrollRectSnapController>();
        scroll = canvas->FindChild("Scroll")->GetComponent<ScrollRect>();
        content = static_cast<RectTransform*>(c->transform());
        back = canvas->FindChild("Back");
        forward = canvas->FindChild("Forward");
        horizontal = s.horizontal;
        ASSERT_TRUE(ctl && scroll && back && forward);
    }
    // Lets the list come to rest on its first item.
    void Settle() {
        // Two seconds at 60 frames a second, far longer than a default glide of one slot takes.
        Frames(120);
        ASSERT_FALSE(ctl->lerping);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime->StepFrame();
    }
    ::testing::AssertionResult Script(const std::string& text) {
        // The driver is new for each call but the runtime is not, so a press in one script can be
        // released in a later one.
        ScriptDriver d;
        std::string err;
        if (!d.Parse(text, err)) return ::testing::AssertionFailure() << err;
        std::ostringstream out;
        if (d.Run(*runtime, out) != 0) return ::testing::AssertionFailure() << out.str();
        return ::testing::AssertionSuccess();
    }

    int N() const { return static_cast<int>(ctl->snapPositions.size()); }
    // The content's position along the list axis (its pivot in the viewport's space).
    float Pos() const {
        // Taken from the matrix and not from anchoredPosition, because the anchors and the
        // parent's size also decide where the content ends up.
        Affine m = content->LocalMatrix();
        return horizontal ? m.tx : m.ty;
    }
    // Shifts the anchored position by the distance still missing, so the fixed offset between it
    // and Pos does not matter.
    void SetPos(float p) {
        (horizontal ? content->anchoredPosition.x : content->anchoredPosition.y) += p - Pos();
    }
    float SnapOf(int item) const {
        // With slots 220, 0, -220, item 0 of a row uses index 0, which is 220. In a column it uses
        // 3 - 1 - 0 = 2, which is -220.
        return ctl->snapPositions[static_cast<size_t>(horizontal ? item : N() - 1 - item)];
    }
    float ScaleOf(int item) const { return ctl->listOfCharacters[static_cast<size_t>(item)]->transform()->localScale.x; }
    // Wants both the faded colour and a button that cannot be pressed. Lit wants the opposite of
    // both, so an arrow caught halfway is neither, and "not Dimmed" does not mean Lit.
    static bool Dimmed(GameObject* arrow) {
        return arrow->GetComponent<Image>()->color == Color(1, 1, 1, 0.3f) && !arrow->GetComponent<Button>()->interactable;
    }
    static bool Lit(GameObject* arrow) {
        return arrow->GetComponent<Image>()->color == Color(1, 1, 1, 1) && arrow->GetComponent<Button>()->interactable;
    }
};

TEST_F(SnapList, BuildsAOneItemViewportWithSymmetricSlotsAndRestsOnTheFirstItem) {
    // The content is items * cell + (items - 1) * gap long: 3 * 200 + 2 * 20 = 640. Slots lie cell
    // + gap = 220 apart around 0. With the grid's own sizes this becomes 3 * 150 + 2 * 10 = 470
    // and a distance of 160.
    struct Case {
        const char* name;
        ListSetup setup;
        Vec2 cell, gridSpacing, viewSize, contentSize;
        float spacing;
        std::vector<float> snaps;
    } cases[] = {
        {"row, sizes from the controller", {.items = 3}, {200, 300}, {20, 0}, {200, 300}, {640, 300}, 20, {220, 0, -220}},
        {"column, sizes from the controller",
         {.items = 3, .horizontal = false, .cell = {300, 200}},
         {300, 200}, {0, 20}, {300, 200}, {300, 640}, 20, {220, 0, -220}},
        {"row, the grid's own sizes win",
         {.items = 3, .gridCell = {150, 100}, .gridSpacing = {10, 40}},
         {150, 100}, {10, 40}, {150, 100}, {470, 100}, 10, {160, 0, -160}},
        {"one item", {.items = 1}, {200, 300}, {20, 0}, {200, 300}, {200, 300}, 20, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.setup);
        Settle();
        auto* grid = content->gameObject()->GetComponent<GridLayoutGroup>();
        EXPECT_EQ(grid->cellSize, c.cell);
        // Where the grid brings its own sizes they are copied back into the controller, so the two
        // agree whichever of them supplied the values. The same holds for the gap along the list's
        // axis.
        EXPECT_EQ(Vec2(ctl->cellSizeX, ctl->cellSizeY), c.cell);
        EXPECT_EQ(grid->spacing, c.gridSpacing);
        EXPECT_EQ(ctl->spacing, c.spacing);
        EXPECT_EQ(static_cast<RectTransform*>(scroll->transform())->size(), c.viewSize);
        EXPECT_EQ(content->size(), c.contentSize);
        EXPECT_EQ(ctl->snapPositions, c.snaps);
        EXPECT_EQ(scroll->horizontal, c.setup.horizontal);
        EXPECT_EQ(scroll->vertical, !c.setup.horizontal);
        ASSERT_EQ(ctl->listOfCharacters.size(), static_cast<size_t>(c.setup.items));

        // At rest on item 0, which sits exactly in the viewport; the next one a pitch along.
        EXPECT_EQ(ctl->currentCharacter, 0);
        EXPECT_FLOAT_EQ(Pos(), SnapOf(0));
        Vec2 view = scroll->transform()->position().XY();
        Vec2 first = ctl->listOfCharacters[0]->transform()->position().XY();
        EXPECT_NEAR(first.x, view.x, 1e-3);
        EXPECT_NEAR(first.y, view.y, 1e-3);
        if (c.setup.items > 1) {
            Vec2 second = ctl->listOfCharacters[1]->transform()->position().XY();
            // currentCharCheckTemp is half the distance between two slots, 110 for the default
            // sizes.
            float pitch = 2 * ctl->currentCharCheckTemp;
            EXPECT_NEAR(second.x - first.x, c.setup.horizontal ? pitch : 0, 1e-3);
            // A column grows downwards, so its second item has the smaller y.
            EXPECT_NEAR(second.y - first.y, c.setup.horizontal ? 0 : -pitch, 1e-3);
        }
        for (int i = 0; i < c.setup.items; ++i) EXPECT_FLOAT_EQ(ScaleOf(i), i == 0 ? kF : kU) << "item " << i;
        EXPECT_TRUE(Dimmed(back));
        EXPECT_EQ(Dimmed(forward), c.setup.items == 1);
    }
}

TEST_F(SnapList, SnapWaitsForTheReleaseAndForTheSpeedToFallBelow100) {
    Open({});
    Settle();

    // A fling: the list coasts on the scroll view's inertia and snaps on the
    // first frame whose speed (as the scroll view left it) is below 100.
    ASSERT_TRUE(Script("drag #Scroll to 210,640 over 0.1"));
    ASSERT_GE(std::fabs(scroll->velocity.x), 100);
    EXPECT_FALSE(ctl->lerping);
    int coasting = 0;
    for (;;) {
        // Read before the frame is stepped, because the controller judges by the speed it finds
        // there. Read afterwards, the value would belong to the next decision.
        float seen = std::fabs(scroll->velocity.x);
        Frames(1);
        if (seen < 100) break;
        ASSERT_FALSE(ctl->lerping) << "speed " << seen << " after " << coasting << " frames";
        // The cap turns a list that never slows down into a failure instead of an endless loop.
        ASSERT_LT(++coasting, 600);
    }
    EXPECT_TRUE(ctl->lerping) << "the first frame below 100";
    EXPECT_GT(coasting, 10);
    Frames(60);
    EXPECT_FALSE(ctl->lerping);
    EXPECT_GE(ctl->currentCharacter, 2) << "carried past the next item";
    EXPECT_FLOAT_EQ(Pos(), SnapOf(ctl->currentCharacter));

    // Held still after a drag: slow, but no snap until the finger comes up.
    float rest = Pos();
    ASSERT_TRUE(Script("press #Scroll\nmove-to 460,640 over 0.1\nframes 30"));
    EXPECT_LT(std::fabs(scroll->velocity.x), 100);
    EXPECT_TRUE(ctl->holdingRect);
    EXPECT_FALSE(ctl->lerping);
    EXPECT_NEAR(Pos(), rest + 100, 1e-3);
    ASSERT_TRUE(Script("release"));
    EXPECT_FALSE(ctl->holdingRect);
    EXPECT_TRUE(ctl->lerping) << "snaps on the release frame";

    // A press anywhere during that glide ends it where the content is.
    float gliding = Pos();
    ASSERT_TRUE(Script("press 100,100"));
    EXPECT_FALSE(ctl->lerping);
    EXPECT_FLOAT_EQ(Pos(), gliding);
    Frames(10);
    EXPECT_FLOAT_EQ(Pos(), gliding) << "and it stays while the finger is down";
    // The drag moved the list by 100, less than half a slot distance of 110, so the nearest slot
    // is still the one it came from.
    ASSERT_TRUE(Script("release\nframes 60"));
    EXPECT_FLOAT_EQ(Pos(), rest);
}

TEST_F(SnapList, SnapSpeedLimitIsStrictAndAlongTheListAxisOnly) {
    struct Case {
        bool horizontal;
        Vec2 velocity;
        bool snaps;
    } cases[] = {
        {true, {100, 0}, false},  {true, {-100, 0}, false}, {true, {99.9f, 0}, true},
        {true, {-99.9f, 0}, true}, {true, {50, 1000}, true},  {false, {0, 100}, false},
        {false, {0, -100}, false}, {false, {1000, 50}, true},
    };
    // Exactly 100 does not snap in either direction while 99.9 does. A speed of 1000 across the
    // axis is ignored as long as the one along it is below the limit.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.horizontal ? "row" : "column") << " at " << c.velocity.x << ","
                                          << c.velocity.y);
        Open({.horizontal = c.horizontal});
        Settle();
        // The offset gives the glide something to cover: 50 shrinks to 40 in the first frame, so
        // lerping is still set when it is checked. On the slot itself the glide would be over at
        // once.
        SetPos(SnapOf(2) + 50);  // off its slot, well inside the list
        scroll->velocity = c.velocity;
        Frames(1);
        EXPECT_EQ(ctl->lerping, c.snaps);
    }
}

TEST_F(SnapList, ArrowsStepAndAreDimmedAndInertAtTheEnds) {
    for (bool row : {true, false}) {
        SCOPED_TRACE(row ? "row" : "column");
        Open({.items = 3, .horizontal = row});
        Settle();
        // A row starts in its highest slot, a column in its lowest.
        EXPECT_FLOAT_EQ(Pos(), row ? ctl->snapPositions.front() : ctl->snapPositions.back());
        EXPECT_LT(ctl->snapPositions.back(), ctl->snapPositions.front());
        EXPECT_TRUE(Dimmed(back));
        EXPECT_TRUE(Lit(forward));
        // Called directly, past the disabled button, so the controller itself has to refuse a step
        // beyond the end.
        ctl->BackwardButtonPressed();
        EXPECT_FALSE(ctl->buttonPressed);
        EXPECT_FALSE(ctl->lerping);
        EXPECT_EQ(ctl->currentCharacter, 0);

        // Each wait is longer than the lock of 0.4 s; a second tap inside it would be lost.
        ASSERT_TRUE(Script("tap @ForwardButtonPressed\nwait 0.5\n"
                           "tap @ForwardButtonPressed\nwait 0.5\n"
                           "expect field #Content ScrollRectSnapController.currentCharacter 2"));
        EXPECT_FLOAT_EQ(Pos(), SnapOf(2));
        // The third item lies in the last slot of a row but in the first slot of a column.
        EXPECT_FLOAT_EQ(Pos(), ctl->snapPositions[row ? 2 : 0]);
        EXPECT_TRUE(Lit(back));
        EXPECT_TRUE(Dimmed(forward));
        ctl->ForwardButtonPressed();
        EXPECT_FALSE(ctl->buttonPressed);
        EXPECT_FALSE(ctl->lerping);
        EXPECT_EQ(ctl->currentCharacter, 2);

        ASSERT_TRUE(Script("tap @BackwardButtonPressed\nwait 0.5"));
        EXPECT_EQ(ctl->currentCharacter, 1);
        EXPECT_FLOAT_EQ(Pos(), SnapOf(1));
        EXPECT_TRUE(Lit(back));
        EXPECT_TRUE(Lit(forward));
    }
}

TEST_F(SnapList, AnArrowStepLocksArrowsAndPressesForFourTenthsOfASecond) {
    Open({});
    Settle();
    ASSERT_TRUE(Script("tap @ForwardButtonPressed\nframes 4\npress 100,100"));  // the click, then 5 frames on
    EXPECT_TRUE(ctl->lerping) << "a press during the locked glide does not end it";
    EXPECT_FALSE(ctl->holdingRect);
    ASSERT_TRUE(Script("release\nframes 8\ntap @ForwardButtonPressed"));  // a second click 16 frames on
    ASSERT_TRUE(Script("frames 5"));                                        // 0.35 s
    // The lock lasts 24 frames. After 16 + 5 = 21 it still holds, after 27 it has gone.
    EXPECT_TRUE(ctl->buttonPressed);
    ASSERT_TRUE(Script("frames 6"));                                        // 0.45 s
    EXPECT_FALSE(ctl->buttonPressed);
    EXPECT_EQ(ctl->currentCharacter, 1) << "the second click was ignored";
    // The glide needs 25 frames to bring 220 below one unit at a fifth per frame, so it too has
    // just ended.
    EXPECT_FLOAT_EQ(Pos(), SnapOf(1));

    ASSERT_TRUE(Script("tap @ForwardButtonPressed\nwait 0.5"));
    EXPECT_EQ(ctl->currentCharacter, 2);
    EXPECT_FLOAT_EQ(Pos(), SnapOf(2));
}

TEST_F(SnapList, HidingTheListDuringTheLockDoesNotLeaveItLocked) {
    Open({});
    Settle();
    ASSERT_TRUE(Script("tap @ForwardButtonPressed\nframes 2"));
    GameObject* view = scroll->gameObject();
    view->SetActive(false);
    // Longer than the lock would have lasted. The flag is then read before another frame runs, so
    // hiding or showing the list must itself have cleared it.
    Frames(30);
    view->SetActive(true);
    EXPECT_FALSE(ctl->buttonPressed);
    ASSERT_TRUE(Script("wait 0.5\ntap @ForwardButtonPressed\nwait 0.5"));
    // One step comes from the click before hiding and one from the click after.
    EXPECT_EQ(ctl->currentCharacter, 2);
}

TEST_F(SnapList, AGlideCoversTheSameFractionEachFrameAndEndsBelowOneUnit) {
    for (float speed : {0.2f, 0.5f}) {
        SCOPED_TRACE(speed);
        Open({.lerpingSpeed = speed});
        Settle();
        ctl->ForwardButtonPressed();
        float target = SnapOf(1);
        float remaining = std::fabs(Pos() - target);
        ASSERT_NEAR(remaining, 220, 1e-3);
        for (int frame = 1; ctl->lerping; ++frame) {
            ASSERT_LT(frame, 100);
            Frames(1);
            // At 0.2 the distance goes 220, 176, 140.8 and so on; at 0.5 it halves to 110, 55 and
            // ends on the eighth frame, when 220 / 256 is below one.
            float expected = remaining * (1 - speed);
            remaining = std::fabs(Pos() - target);
            if (ctl->lerping) {
                EXPECT_NEAR(remaining, expected, 1e-2) << "frame " << frame;
                EXPECT_GE(remaining, 1);
            } else {
                EXPECT_LT(expected, 1) << "ends once less than a unit is left";
                EXPECT_EQ(Pos(), target) << "and lands exactly";
                // Leftover speed would let the scroll view's inertia carry the content off its
                // slot again.
                EXPECT_EQ(scroll->velocity, Vec2{});
            }
        }
    }
}

TEST_F(SnapList, NeighboursShrinkWithTheirDistanceFromTheCentre) {
    struct Case {
        const char* name;
        float offset;  // from item 1's snap point towards item 2, in pitches
        float item0, item1, item2;
    } cases[] = {
        {"centred on item 1", 0, kU, kF, kU},
        {"halfway back to item 0", -0.5f, 0.75f, 0.75f, kU},
        {"a quarter on towards item 2", 0.25f, kU, 0.875f, 0.625f},
    };
    for (bool row : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << (row ? "row, " : "column, ") << c.name);
            Open({.horizontal = row});
            Settle();
            // The scale falls evenly from 1 at the centre to 0.5 a full slot away and stays there.
            // A quarter of the way on, item 1 has 1 - 0.5 * 0.25 = 0.875 and item 2, three
            // quarters away, has 0.625.
            float pitch = 2 * ctl->currentCharCheckTemp;
            // Item 2's snap point lies a pitch from item 1's: lower in a row, higher in a column.
            float towardsNext = SnapOf(2) - SnapOf(1);
            ASSERT_FLOAT_EQ(std::fabs(towardsNext), pitch);
            // towardsNext carries the sign, so one offset means the same thing in a row and in a
            // column.
            SetPos(SnapOf(1) + c.offset * towardsNext);
            Frames(1);  // scaled before this frame's glide step moves it
            EXPECT_NEAR(ScaleOf(0), c.item0, 1e-4);
            EXPECT_NEAR(ScaleOf(1), c.item1, 1e-4);
            EXPECT_NEAR(ScaleOf(2), c.item2, 1e-4);
        }
    }
}

TEST_F(SnapList, WhenAGlideEndsEveryItemButTheCurrentOneIsAtTheUnfocusedScale) {
    Open({});
    Settle();
    // These sizes belong to no resting state. The end of the glide must reset them, including
    // those of items far from the one it lands on.
    for (int i : {2, 3, 4}) ctl->listOfCharacters[static_cast<size_t>(i)]->transform()->localScale = {0.8f, 0.8f, 1};
    ctl->ForwardButtonPressed();
    for (int frame = 0; ctl->lerping; ++frame) {
        ASSERT_LT(frame, 100);
        Frames(1);
    }
    for (int i = 0; i < 5; ++i) {
        if (i == 1) continue;
        EXPECT_EQ(ctl->listOfCharacters[static_cast<size_t>(i)]->transform()->localScale, Vec3(kU, kU, 1)) << i;
    }
    // Scales are set before the content moves within a frame, so this one still reflects the last
    // distance, about one unit in 220. The next frame makes it exact.
    EXPECT_NEAR(ScaleOf(1), kF, 0.01f);
    Frames(1);
    EXPECT_FLOAT_EQ(ScaleOf(1), kF);
}

TEST_F(SnapList, AnEmptyOrZeroLengthListDoesNothingAndKeepsBothArrowsDisabled) {
    struct Case {
        const char* name;
        ListSetup setup;
    } cases[] = {
        {"no items, row", {.items = 0}},
        {"no items, column", {.items = 0, .horizontal = false}},
        {"items of no length and no gap", {.items = 2, .cell = {0, 0}, .spacing = 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.setup);
        Frames(5);
        // Goes through drag and arrow taps first; the direct calls that follow get past the
        // disabled buttons.
        ASSERT_TRUE(Script("press 360,640\nmove-to 200,640 over 0.1\nrelease\ntap #Back\ntap #Forward\nframes 30"));
        ctl->ForwardButtonPressed();
        ctl->BackwardButtonPressed();
        Frames(30);
        EXPECT_EQ(ctl->snapPositions.size(), static_cast<size_t>(c.setup.items));
        EXPECT_EQ(ctl->listOfCharacters.size(), static_cast<size_t>(c.setup.items));
        EXPECT_EQ(ctl->currentCharacter, 0);
        EXPECT_FALSE(ctl->buttonPressed);
        EXPECT_TRUE(Dimmed(back));
        EXPECT_TRUE(Dimmed(forward));
        // For no items the plain length formula would give 0 * 200 - 1 * 20 = -20, which must not
        // reach the content.
        EXPECT_GE(content->size().x, 0);
        EXPECT_GE(content->size().y, 0);
        // Items of no length make the slot distance 0, and dividing by it would give a scale that
        // is no finite number.
        for (int i = 0; i < c.setup.items; ++i) EXPECT_TRUE(std::isfinite(ScaleOf(i))) << i;
    }
}

TEST_F(SnapList, RebuildTakesTheItemsCreatedAtRunTime) {
    Open({.items = 0});
    Settle();
    GameObject* canvas = runtime->engine().FindRootByName("Canvas");
    const GameObject* cup = canvas->FindChild("Templates/Item99");
    // The second round adds one copy to the three already there, so Rebuild meets a list that has
    // been built before.
    for (int count : {3, 4}) {
        SCOPED_TRACE(count);
        while (content->gameObject()->childCount() < count) Instantiate(cup, content->gameObject())->SetActive(true);
        ctl->Rebuild();
        EXPECT_EQ(ctl->listOfCharacters.size(), static_cast<size_t>(count)) << "cleared, not appended to";
        ASSERT_EQ(N(), count);
        // Slots stay centred on 0 for odd and even counts: 220, 0, -220 for three and 330, 110,
        // -110, -330 for four.
        EXPECT_FLOAT_EQ(ctl->snapPositions.front(), -ctl->snapPositions.back());
        Settle();
        // The second round begins with item 1 current, left by the tap at the end of the first, so
        // Rebuild has to go back to the start.
        EXPECT_EQ(ctl->currentCharacter, 0);
        EXPECT_FLOAT_EQ(Pos(), SnapOf(0));
        EXPECT_TRUE(Dimmed(back));
        EXPECT_TRUE(Lit(forward));
        ASSERT_TRUE(Script("tap @ForwardButtonPressed\nwait 0.5"));
        EXPECT_EQ(ctl->currentCharacter, 1);
    }
}

}  // namespace
