// Decorations, the transform tool and stickers in a small headless scene
// (written to a temporary content folder linking the real art): two
// decorations under a holder, a sticker template, the tool with its frame and
// three handles, and the area a finger reaches (above a 220 menu bar, under a
// 112 top bar). Presses and drags are real pointer events, frames are stepped.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "game/decoration/Decoration.h"
#include "game/decoration/DecorationTransform.h"
#include "game/decoration/Stickers.h"
#include "game/shell/MenuManager.h"
#include "game/shell/SmoothieIdentity.h"
#include "tests/game/GameWorld.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A 100 square decoration at height 0. The collider has the size of the drawn rect, so a press
// anywhere on the picture finds it. It begins as a trigger without gravity; a drag changes the
// body and the trigger flag, and the release changes them back.
std::string Deco(const std::string& name, int x) {
    return R"({"name": ")" + name + R"(", "rect": {"pos": [)" + std::to_string(x) + R"(, 0], "size": [100, 100]},
        "components": [{"type": "Image"},
                       {"type": "Rigidbody2D", "bodyType": 1, "gravityScale": 0},
                       {"type": "BoxCollider2D", "size": [100, 100], "isTrigger": true, "layer": "Decoration"},
                       {"type": "Decoration"}]})";
}
// A handle 40 across with a circle collider of the matching radius 20. Its layer differs from the
// decorations' layer, which lets a press on a handle be told from a press on a decoration.
std::string Handle(const std::string& name, int x, int y) {
    return R"({"name": ")" + name + R"(", "rect": {"pos": [)" + std::to_string(x) + ", " + std::to_string(y) +
           R"(], "size": [40, 40]},
        "components": [{"type": "Image"},
                       {"type": "CircleCollider2D", "radius": 20, "isTrigger": true, "layer": "DecorationTransform"}]})";
}

// The frame is 120 square around a 100 square decoration, the scale handle on its lower-right corner.
std::string SceneJson() {
    // Templates is inactive, so the sticker in it is there to be copied and not to be pressed. The
    // handles are children of Box and therefore turn with it. Area is the canvas less 220 at the
    // bottom and 112 at the top, and the tool gets it as TouchArea.
    return R"({"objects": [
  {"name": "MainCamera", "components": [{"type": "Camera"},
     {"type": "Stickers", "StickerPrefabs": ["Canvas/Templates/Sticker"], "StickersHolder": "Canvas/Holder",
      "decorationTransform": "Canvas/Tool"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Templates", "active": false, "children": [)" +
           Deco("Sticker", 0) + R"(]},
    {"name": "Holder", "rect": {"size": [600, 600]}, "children": [)" +
           Deco("DecoA", -200) + "," + Deco("DecoB", 200) + R"(]},
    {"name": "Area", "rect": {"anchor": "stretch", "inset": [0, 220, 0, 112]}},
    {"name": "Tool", "rect": {"size": [120, 120]},
     "components": [{"type": "CanvasGroup"},
       {"type": "DecorationTransform", "BoxImage": "Canvas/Tool/Box", "ButtonScale": "Canvas/Tool/Box/Scale",
        "ButtonDelete": "Canvas/Tool/Box/Delete", "ButtonCheck": "Canvas/Tool/Box/Check",
        "TouchArea": "Canvas/Area"}],
     "children": [{"name": "Box", "rect": {"size": [120, 120]},
       "components": [{"type": "Image", "raycastTarget": false}],
       "children": [)" +
           Handle("Scale", 60, -60) + "," + Handle("Delete", -60, 60) + "," + Handle("Check", 60, 60) + R"(]}]}
  ]}]})";
}

// Each test starts its own Runtime on a freshly written scene. The pointers below belong to that
// scene, so a test that deletes a decoration must not use its pointer afterwards. The helpers take
// canvas points, queue input and step frames, so effects can be checked as soon as they return.
class DecorationScene : public ::testing::Test {
protected:
    Runtime runtime;
    DecorationTransform* tool = nullptr;
    Stickers* stickers = nullptr;
    GameObject *a = nullptr, *b = nullptr;

    void SetUp() override {
        gametest::ResetGameStatics();
        // A name left here would count as an open pop-up, and a press would then hide the tool
        // instead of selecting.
        MenuManager::activeMenu.clear();
        // Drops earlier lines, so a search of the log finds only what this test wrote.
        LogSink::ClearHistory();
        fs::path root = gametest::FreshDataDir("decoration");
        fs::path content = fs::path(SMOOTHIE_SOURCE_DIR) / "content";
        fs::create_directories(root / "content" / "scenes");
        for (const char* dir : {"templates", "anim", "art", "fonts", "sounds"})
            fs::create_directory_symlink(content / dir, root / "content" / dir);
        // Linked as a single file because scenes is a real folder here. If the whole folder were a
        // link, Deco.json would be written into the source tree.
        fs::create_symlink(content / "scenes" / "Intro.json", root / "content" / "scenes" / "Intro.json");
        std::ofstream(root / "content" / "scenes" / "Deco.json") << SceneJson();
        RuntimeOptions o;
        o.game = SmoothieIdentity();
        o.headless = true;
        o.quiet = true;
        o.scene = "Deco";
        o.content = (root / "content").string();
        o.dataDir = (root / "data").string();
        std::string error;
        // A failed ASSERT in SetUp skips the test body, so no test runs with null pointers;
        // TearDown still runs.
        ASSERT_TRUE(runtime.Start(o, error)) << error;
        GameObject* canvas = runtime.engine().FindRootByName("Canvas");
        ASSERT_NE(canvas, nullptr);
        tool = canvas->FindChild("Tool")->GetComponent<DecorationTransform>();
        stickers = runtime.engine().FindRootByName("MainCamera")->GetComponent<Stickers>();
        a = canvas->FindChild("Holder/DecoA");
        b = canvas->FindChild("Holder/DecoB");
        ASSERT_TRUE(tool && stickers && a && b);
        Frames(2);
    }
    void TearDown() override {
        // The menu name is static and outlives the runtime, and one test leaves a name in it.
        MenuManager::activeMenu.clear();
        runtime.Shutdown();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.StepFrame();
    }
    static Vec2 Screen(Vec2 canvasPoint) { return RenderSystem::Current()->CanvasToScreen(canvasPoint); }
    // World positions serve directly as canvas points, since the world origin is the canvas
    // centre.
    static Vec2 At(const GameObject* go) { return go->transform()->position().XY(); }
    void Press(Vec2 canvasPoint) {
        // The event is only queued here; the frame that follows handles it. A Tap therefore takes
        // two frames, one for each event.
        Input::Queue(Input::EventType::PointerDown, Screen(canvasPoint));
        Frames(1);
    }
    void Move(Vec2 canvasPoint) {
        Input::Queue(Input::EventType::PointerMove, Screen(canvasPoint));
        Frames(1);
    }
    void Release(Vec2 canvasPoint) {
        Input::Queue(Input::EventType::PointerUp, Screen(canvasPoint));
        Frames(1);
    }
    void Tap(Vec2 canvasPoint) {
        Press(canvasPoint);
        Release(canvasPoint);
    }
    RectTransform* Box() const { return static_cast<RectTransform*>(tool->BoxImage->transform()); }
    float Alpha() const { return tool->canvasGroup->alpha; }
    // Selects a decoration and waits for the tool to be fully shown.
    void Select(GameObject* go) {
        // The tap hits the centre, which is clear of the handles. The fade runs at 4 per second,
        // so it needs a quarter of a second, or 15 frames at 60 a second; 30 leaves a margin.
        Tap(At(go));
        Frames(30);
        ASSERT_EQ(tool->ActiveDecoration.Get(), go);
        ASSERT_TRUE(tool->canvasGroup->interactable);
    }
};

TEST_F(DecorationScene, StartsHiddenAndMeasuresTheScaleHandle) {
    EXPECT_EQ(Alpha(), 0);
    EXPECT_FALSE(tool->canvasGroup->interactable);
    EXPECT_TRUE(tool->bMoveDecoratins);
    EXPECT_EQ(tool->startSizeDelta, (Vec2{120, 120}));
    // A pointer held on the corner handle gives the frame's own size back.
    Vec2 handle = At(tool->ButtonScale.Get()), centre = At(tool->gameObject());
    // The handle is at (60, -60) from the centre, a distance of about 84.85. A factor of about
    // 1.414 turns that into the frame's side of 120, so the frame does not jump when the handle is
    // first pressed.
    EXPECT_NEAR(tool->WorldToCanvasPercent * (handle - centre).Length(), 120, 120 * 0.003);
}

TEST_F(DecorationScene, PressSelectsFadesInAndPressElsewhereHides) {
    Tap(At(a));
    EXPECT_EQ(tool->ActiveDecoration.Get(), a);
    EXPECT_EQ(a->GetComponent<Decoration>()->decorationTransform.Get(), tool);
    // The selected decoration is moved to depth -1; it returns to 0 when another takes the tool.
    EXPECT_EQ(a->transform()->localPosition.z, -1);
    EXPECT_EQ(Box()->sizeDelta, (Vec2{120, 120}));  // decoration 100 + offset 20
    EXPECT_NEAR(tool->transform()->position().x, At(a).x, 1e-3);
    Frames(30);  // fade-in: 4 per second
    EXPECT_EQ(Alpha(), 1);
    EXPECT_TRUE(tool->canvasGroup->interactable);

    // The decoration reaches 50 above its centre, so this point is 200 clear of it.
    Tap(At(a) + Vec2{0, 250});  // nothing there
    // Input is cut off at once, while the picture still needs frames to fade.
    EXPECT_FALSE(tool->canvasGroup->interactable);
    Frames(30);
    EXPECT_EQ(Alpha(), 0);
    EXPECT_EQ(tool->ActiveDecoration.Get(), a);  // the selection is kept

    // Pressing it again brings the tool back without touching the frame.
    Box()->sizeDelta = {200, 200};
    Tap(At(a));
    Frames(30);
    EXPECT_EQ(Alpha(), 1);
    EXPECT_EQ(Box()->sizeDelta, (Vec2{200, 200}));
}

TEST_F(DecorationScene, SecondDecorationTakesTheToolAndFirstGoesBackToDepthZero) {
    Select(a);
    Tap(At(b));
    EXPECT_EQ(tool->ActiveDecoration.Get(), b);
    EXPECT_EQ(a->transform()->localPosition.z, 0);
    EXPECT_EQ(b->transform()->localPosition.z, -1);
    // The link to the tool goes with the selection. It is also what permits dragging, so a
    // decoration that kept it could still be moved.
    EXPECT_FALSE(a->GetComponent<Decoration>()->decorationTransform);
    EXPECT_EQ(b->GetComponent<Decoration>()->decorationTransform.Get(), tool);
    EXPECT_EQ(b->transform()->GetSiblingIndex(), b->transform()->parent()->childCount() - 1);
}

TEST_F(DecorationScene, ActiveDecorationWinsOverAnotherUnderThePointer) {
    // b overlaps a's right part; whichever is active keeps the tool on a press over both,
    // whatever order the physics query finds them in.
    Vec2 base = At(a);
    // Measured from a's centre, a covers x -50 to 50 and b now covers 10 to 110, so they overlap
    // from 10 to 50. The shared point at 30 lies in both, -40 only in a and 100 only in b. All are
    // at height 0, away from the handles, which start 40 above and below.
    b->transform()->SetPosition(Vec3(base + Vec2{60, 0}));
    Frames(2);
    Vec2 shared = base + Vec2{30, 0};
    struct Case {
        GameObject* active;
        Vec2 ownPart;
    } cases[] = {{a, base + Vec2{-40, 0}}, {b, base + Vec2{100, 0}}};
    for (const Case& c : cases) {
        Tap(c.ownPart);
        Frames(30);
        ASSERT_EQ(tool->ActiveDecoration.Get(), c.active);
        Tap(shared);
        EXPECT_EQ(tool->ActiveDecoration.Get(), c.active) << c.active->name();
        EXPECT_EQ(c.active->transform()->localPosition.z, -1);
        // Lets the tool settle before the next row presses somewhere else.
        Frames(30);
    }
}

TEST_F(DecorationScene, PressOnAHandleKeepsTheSelectionAndDoesNotMoveTheDecoration) {
    Select(a);
    Vec2 start = At(a);
    Vec2 handle = At(tool->ButtonCheck.Get());
    // The handle's centre is 60 out each way while the decoration ends at 50, so this point is on
    // the handle alone.
    Press(handle);
    EXPECT_TRUE(tool->bDecorationTransformButtonDown);
    EXPECT_EQ(tool->ActiveDecoration.Get(), a);
    // Moves 50 in steps of 5, enough to shift the decoration visibly if the press had started a
    // drag.
    for (int i = 1; i <= 10; ++i) Move(handle + Vec2{5.0f * i, 0});
    Release(handle + Vec2{50, 0});
    Frames(10);
    EXPECT_EQ(Alpha(), 1);
    EXPECT_NEAR(At(a).x, start.x, 1e-3);
    EXPECT_NEAR(At(a).y, start.y, 1e-3);
}

TEST_F(DecorationScene, ScaleHandleClampsTheFrameAndSizesTheDecoration) {
    Select(a);
    Vec2 centre = At(tool->gameObject());
    Vec2 handle = At(tool->ButtonScale.Get());
    struct Case {
        Vec2 to;
        // The expected side of the frame, with 0 meaning that no limit applies and the formula is
        // used. With the factor of about 1.414, (400, -400) gives about 800 and is cut to 300, (2,
        // -2) gives about 4 and is raised to 120, and (100, -100) gives about 200.
        float frame;
    } cases[] = {{centre + Vec2{400, -400}, 300}, {centre + Vec2{2, -2}, 120}, {centre + Vec2{100, -100}, 0}};
    for (const Case& c : cases) {
        Press(handle);
        for (int i = 1; i <= 8; ++i) Move(handle + (c.to - handle) * (i / 8.0f));
        Release(c.to);
        float expect = c.frame ? c.frame : tool->WorldToCanvasPercent * (c.to - centre).Length();
        EXPECT_NEAR(Box()->sizeDelta.x, expect, 1e-2);
        EXPECT_EQ(Box()->sizeDelta.x, Box()->sizeDelta.y);
        auto* rt = static_cast<RectTransform*>(a->transform());
        // The frame is the decoration plus a margin of 20, so a frame of 300 means a decoration of
        // 280.
        EXPECT_NEAR(rt->sizeDelta.x, expect - 20, 1e-2);
        // Down and to the right on the diagonal: no rotation.
        EXPECT_NEAR(std::remainder(Box()->rotationZ(), 360.0f), 0, 0.5);
        // The remainder maps an angle into -180 to 180, so 359.8 counts as 0.2 away from zero and
        // not as a full turn.
        EXPECT_NEAR(std::remainder(a->transform()->rotationZ(), 360.0f), 0, 0.5);
        // The handle moved with the frame's corner, so the next press has to start from its new
        // place.
        handle = At(tool->ButtonScale.Get());
    }
    // Up and to the right: a quarter turn; the delete button stays upright.
    Press(handle);
    // The handle rests at 45 degrees below the horizontal; this point is 45 degrees above it,
    // which makes the turn 90.
    Vec2 up = centre + Vec2{150, 150};
    for (int i = 1; i <= 8; ++i) Move(handle + (up - handle) * (i / 8.0f));
    Release(up);
    EXPECT_NEAR(std::remainder(Box()->rotationZ(), 360.0f), 90, 0.5);
    // These two are children of the turned frame, so they stay upright only if the tool turns them
    // back by the same angle.
    for (GameObject* upright : {tool->ButtonDelete.Get(), tool->ButtonCheck.Get()})
        EXPECT_NEAR(std::remainder(upright->transform()->rotationZ(), 360.0f), 0, 1e-3) << upright->name();

    tool->ResetDecorationTransform();
    EXPECT_EQ(Box()->sizeDelta, (Vec2{120, 120}));
    EXPECT_EQ(Box()->localEulerAngles.z, 0);
}

TEST_F(DecorationScene, AHiddenOrFadingToolLetsPressesThroughToTheDecorationUnderIt) {
    struct Case {
        const char* when;
        // After 2 frames the tool is still partly visible, after 30 it is gone. Presses must pass
        // through in both states.
        int framesAfterHide;
    } cases[] = {{"fading out", 2}, {"hidden", 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        Select(a);
        for (GameObject* handle : {tool->ButtonDelete.Get(), tool->ButtonCheck.Get(), tool->ButtonScale.Get()}) {
            // Read while the tool is still shown around a, before b is placed on exactly this
            // point.
            Vec2 spot = At(handle);
            tool->ButtonCheckClicked();
            Frames(c.framesAfterHide);
            b->transform()->SetPosition(Vec3(spot));
            Frames(2);
            Press(spot);
            EXPECT_FALSE(tool->bDecorationTransformButtonDown) << handle->name();
            EXPECT_EQ(tool->ActiveDecoration.Get(), b) << handle->name() << ": the decoration under it is taken";
            // A direction of length 1 from a through the handle. The moves below follow it for 80
            // units in steps of 4.
            Vec2 away = (spot - At(a)) * (1 / (spot - At(a)).Length());  // off a, so a stays free to select
            for (int i = 1; i <= 20; ++i) Move(spot + away * (4.0f * i));
            Release(spot + away * 80);
            Frames(30);
            // The pointer went 80, but the decoration trails behind it, so more than 20 is enough
            // to prove a drag.
            EXPECT_GT((At(b) - spot).Length(), 20) << handle->name() << ": and dragged";
            EXPECT_EQ(stickers->StickersHolder->FindChild("DecoA"), a) << "the hidden delete button did nothing";
            // Brings the tool back around a, so the next handle can be measured.
            Select(a);
        }
    }
}

// The area's world rectangle (origin at the canvas centre, y up) less an inset.
Rect AreaLess(const DecorationTransform* tool, float inset) {
    // A centre inside this smaller rectangle keeps at least `inset` from every edge of the area.
    // With an inset of 20, a handle of radius 20 fits in whole.
    Rect r = tool->TouchArea->WorldRect();
    return {r.x + inset, r.y + inset, r.w - 2 * inset, r.h - 2 * inset};
}

TEST_F(DecorationScene, DraggedToTheEdgeTheCentreStaysReachableAndSoDoTheHandles) {
    Rect canvas = static_cast<RectTransform*>(tool->TouchArea->parent())->WorldRect();
    // The targets stay 5 inside the canvas, so the pointer remains on it. That is still 215 below
    // the area's lower edge, and the top target is 107 above its upper edge.
    Vec2 corner{canvas.x + canvas.w - 5, canvas.y + 5};
    struct Case {
        const char* where;
        Vec2 to;
    } cases[] = {{"onto the menu bar", {0, canvas.y + 5}},
                 {"off the right edge", {canvas.x + canvas.w - 5, 0}},
                 {"the bottom-right corner", corner},
                 {"under the top bar", {-200, canvas.y + canvas.h - 5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        Select(a);
        Vec2 from = At(a);
        Press(from);
        for (int i = 1; i <= 20; ++i) Move(Vec2::Lerp(from, c.to, i / 20.0f));
        // The finger is held still while the decoration, limited in speed, catches up and settles.
        Frames(90);
        Release(c.to);
        Frames(30);
        // The hundredth taken off allows for float rounding when a centre rests exactly on the
        // limit.
        Rect centres = AreaLess(tool, DecorationTransform::kAreaMargin - 0.01f);
        EXPECT_TRUE(centres.Contains(At(a))) << At(a).x << "," << At(a).y;
        // A large decoration there: its frame reaches past the area, its handles do not.
        static_cast<RectTransform*>(a->transform())->sizeDelta = {250, 250};
        // The size was set directly, so the frame still has its old one. Fitting makes it 270, the
        // 250 plus the margin.
        tool->FitFrameTo(a);
        Frames(2);
        Rect reach = AreaLess(tool, 20 - 0.01f);  // the test handles are 40 across
        for (GameObject* handle : {tool->ButtonScale.Get(), tool->ButtonDelete.Get(), tool->ButtonCheck.Get()})
            EXPECT_TRUE(reach.Contains(At(handle))) << handle->name() << " at " << At(handle).x << "," << At(handle).y;
        // Pulled straight out along its own diagonal, wherever it went, the scale handle grows
        // the frame without turning it.
        Vec2 centre = At(tool->gameObject()), handle = At(tool->ButtonScale.Get());
        // A point 1.3 times as far out on the same line. Only the distance changes, so any
        // rotation would mean that the angle was measured from the wrong rest direction.
        Vec2 out = centre + (handle - centre) * 1.3f;
        Press(handle);
        EXPECT_TRUE(tool->bDecorationTransformButtonDown);
        for (int i = 1; i <= 6; ++i) Move(Vec2::Lerp(handle, out, i / 6.0f));
        Release(out);
        EXPECT_NEAR(std::remainder(Box()->rotationZ(), 360.0f), 0, 0.5);
        // The cap matters here: a handle still on the corner of the 270 frame would ask for 351
        // and get 300, while one held nearer the centre asks for less.
        EXPECT_NEAR(Box()->sizeDelta.x, std::min(tool->WorldToCanvasPercent * (out - centre).Length(), 300.0f), 1);
        // The rows share one scene, so size, place, selection state and tool are put back before
        // the next one.
        static_cast<RectTransform*>(a->transform())->sizeDelta = {100, 100};
        a->transform()->SetPosition(Vec3(from));
        a->GetComponent<Decoration>()->DeactivateDecoration();
        tool->ButtonCheckClicked();
        Frames(30);
    }
}

TEST_F(DecorationScene, DragSteersWithTheSpeedCapAndRestsOnRelease) {
    Select(a);
    auto* d = a->GetComponent<Decoration>();
    Vec2 start = At(a);
    Vec2 far = start + Vec2{0, 500};  // a fast finger: there in a few frames
    Press(start);
    // Five moves of 100 each, faster than the decoration may follow.
    for (int i = 1; i <= 5; ++i) Move(start + (far - start) * (i / 5.0f));
    EXPECT_TRUE(d->bMove);
    // While dragged the body is dynamic and its collider solid; the release makes it a kinematic
    // trigger again.
    EXPECT_EQ(d->rigdbody->bodyType, RigidbodyType2D::Dynamic);
    EXPECT_FALSE(d->collider->isTrigger);
    float maxSpeed = 0;
    // Takes the peak over several frames, because the velocity need not be at the cap in any
    // particular one.
    for (int i = 0; i < 6; ++i) {
        Frames(1);
        maxSpeed = std::max(maxSpeed, d->rigdbody->velocity().Length());
    }
    EXPECT_NEAR(maxSpeed, Decoration::kMaxSpeed, 1);  // capped, not the raw gain × distance
    EXPECT_LT(At(a).y - start.y, 500);                // trailing behind
    EXPECT_GT(At(a).y - start.y, 50);
    EXPECT_NEAR(tool->transform()->position().y, At(a).y, 20);  // the tool follows
    Frames(60);
    // Caught up with the finger, held where it grabbed the decoration (the drag began a move past the press).
    EXPECT_NEAR(At(a).y, far.y - d->dragOffset.y, 1);
    Release(far);
    EXPECT_FALSE(d->bMove);
    EXPECT_EQ(d->rigdbody->bodyType, RigidbodyType2D::Kinematic);
    EXPECT_TRUE(d->collider->isTrigger);
    // Measured after the release, so the frames that follow show whether any speed was left over.
    Vec2 rest = At(a);
    Frames(30);
    EXPECT_NEAR(At(a).y, rest.y, 1);
}

TEST_F(DecorationScene, NoDragWithoutLinkOrWhileMovingIsOff) {
    // While a new sticker fades in, a press does not select b, so b has no tool link.
    stickers->CreateSticker(0);
    Vec2 bStart = At(b);
    Press(bStart);
    for (int i = 1; i <= 10; ++i) Move(bStart + Vec2{0, 10.0f * i});
    Release(bStart + Vec2{0, 100});
    // Gives a drag that had wrongly begun the time to show.
    Frames(20);
    EXPECT_NEAR(At(b).y, bStart.y, 1e-3);
    EXPECT_FALSE(b->GetComponent<Decoration>()->bMove);

    Select(a);
    // With this off a decoration can still be selected, but the same press and moves no longer
    // drag it.
    tool->bMoveDecoratins = false;
    Vec2 aStart = At(a);
    Press(aStart);
    for (int i = 1; i <= 10; ++i) Move(aStart + Vec2{0, 10.0f * i});
    Release(aStart + Vec2{0, 100});
    Frames(20);
    EXPECT_NEAR(At(a).y, aStart.y, 1e-3);
    EXPECT_EQ(Alpha(), 1);  // a shown tool stays shown
    // Hiding still works while moving is off.
    tool->ButtonCheckClicked();
    Frames(30);
    EXPECT_EQ(Alpha(), 0);
}

TEST_F(DecorationScene, PressWhilePopUpIsOpenOnlyHides) {
    Select(a);
    // The name alone stands for an open pop-up; no menu is shown in this scene.
    MenuManager::activeMenu = "PopUpStickers";
    Tap(At(b));
    Frames(30);
    EXPECT_EQ(tool->ActiveDecoration.Get(), a);
    EXPECT_EQ(Alpha(), 0);
}

TEST_F(DecorationScene, NewStickerIsSelectedAndPressesWaitForTheFadeIn) {
    Select(a);
    // Size and angle as an earlier edit might leave them. The new sticker must get a frame of its
    // own, without either.
    Box()->sizeDelta = {250, 250};
    Box()->localEulerAngles.z = 30;
    stickers->CreateSticker(0);
    GameObject* s = tool->ActiveDecoration.Get();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->parent(), stickers->StickersHolder.Get());
    EXPECT_EQ(s->transform()->localScale, (Vec3{0.7f, 0.7f, 0.7f}));
    // A new sticker lands within 100 of the holder's centre; the extra thousandth allows for float
    // rounding.
    EXPECT_LE(static_cast<RectTransform*>(s->transform())->anchoredPosition.Length(), 100.001f);
    EXPECT_EQ(s->GetComponent<Decoration>()->decorationTransform.Get(), tool);
    EXPECT_EQ(Box()->sizeDelta, (Vec2{90, 90})) << "the sticker as drawn (100 at 0.7) and the margin";
    EXPECT_EQ(Box()->localEulerAngles.z, 0);
    EXPECT_TRUE(tool->bDecorationJustCreated);

    Tap(At(b));  // ignored while fading in
    EXPECT_EQ(tool->ActiveDecoration.Get(), s);
    Frames(30);
    EXPECT_FALSE(tool->bDecorationJustCreated);
    EXPECT_EQ(Alpha(), 1);
    Tap(At(b));
    EXPECT_EQ(tool->ActiveDecoration.Get(), b);
}

TEST_F(DecorationScene, DeleteRemovesTheActiveDecoration) {
    Select(a);
    tool->ButtonDeleteClicked();
    Frames(30);
    EXPECT_TRUE(LogSink::Contains("X"));
    EXPECT_FALSE(tool->ActiveDecoration);
    // Looked up by name and not through `a`, which may point to a destroyed object by now.
    EXPECT_EQ(stickers->StickersHolder->FindChild("DecoA"), nullptr);
    EXPECT_EQ(Alpha(), 0);
}

TEST_F(DecorationScene, DeleteAllStickersEmptiesTheHolderAndHidesTheTool) {
    stickers->CreateSticker(0);
    // Waits for the first sticker's fade-in to end before the next is made.
    Frames(30);
    stickers->CreateSticker(0);
    Frames(30);
    stickers->CreateSticker(7);  // out of range: ignored
    // The two decorations of the scene and the two stickers; index 7 added nothing, as the list
    // holds one prefab.
    ASSERT_EQ(stickers->StickersHolder->childCount(), 4);
    stickers->DeleteAllStickers();
    Frames(30);
    // Zero and not two: whatever is in the holder goes, including the decorations that came with
    // the scene.
    EXPECT_EQ(stickers->StickersHolder->childCount(), 0);
    EXPECT_FALSE(tool->ActiveDecoration);
    EXPECT_EQ(Alpha(), 0);
}

}  // namespace
