// Which object a touch reaches: the topmost graphic that accepts touches.
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "tests/ui/UiFixture.h"

namespace uitest {
namespace {

// Builds overlapping pictures, lets a frame pass and asks the event system which object lies under
// a point. Points are written in canvas units and converted to screen units just before the query.
// Several tests change the scene after that frame and query again at once, so a raycast has to
// read the current state of the objects, not what the last frame saw.
class RaycastTest : public UiFixture {
protected:
    // A miss becomes an empty string, so hits and misses are compared alike and a failure prints
    // the name that was found.
    std::string HitName(Vec2 canvasPoint) {
        GameObject* g = events->Raycast(Screen(canvasPoint));
        return g ? g->name() : "";
    }
    // The Image is what a touch can hit; an object made by Ui() alone, such as a holder, is not a
    // target. The default size reaches 100 units each way from the centre.
    static GameObject* Picture(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size = {200, 200}) {
        GameObject* go = Ui(parent, name, pos, size);
        go->AddComponent<Image>();
        return go;
    }
};

TEST_F(RaycastTest, TopmostGraphicWins) {
    Load([&](Scene& s) {
        GameObject* top = MakeCanvas(s, "Popups", 5);  // earlier in the hierarchy, higher order
        GameObject* main = MakeCanvas(s, "Main", 0);
        MakeCanvas(s, "Under", -1);
        Picture(top, "Popup", {200, 300});
        GameObject* back = Picture(main, "Back", {-200, 0});
        // Positions are relative to the parent, so Child is centred at x = -200 - 50 = -250 and
        // reaches only 25 units each way. The query at (-250, 80) therefore passes it and finds
        // Back.
        Picture(back, "Child", {-50, 0}, {50, 50});
        Picture(main, "Front", {-100, 0});  // a later sibling, over Back
        Picture(main, "UnderPopup", {200, 300});
        Picture(s.FindRoot("Under"), "Lowest", {-200, -400});
    });
    Step();
    EXPECT_EQ(HitName({-250, 0}), "Child");  // a child is over its parent
    EXPECT_EQ(HitName({-250, 80}), "Back");
    // Back covers x from -300 to -100 and Front from -200 to 0, so both contain this point and
    // sibling order decides.
    EXPECT_EQ(HitName({-150, 0}), "Front");
    EXPECT_EQ(HitName({200, 300}), "Popup");  // the higher canvas first
    // Nothing on the higher canvases covers this point, so the search goes on down to the canvas
    // of order -1.
    EXPECT_EQ(HitName({-200, -400}), "Lowest");
    EXPECT_EQ(HitName({300, -500}), "");
}

TEST_F(RaycastTest, AnOverlayThatCannotTakeTouchesLetsThemThrough) {
    // The probe at (-50, 0) lies inside both pictures, so "Back" means the touch went through and
    // "Overlay" means it was stopped. The filter case accepts only x > 0 and so refuses this
    // point.
    struct Case {
        const char* name;
        std::function<void(GameObject* overlay)> change;
        const char* want;
    } cases[] = {
        {"as it is", [](GameObject*) {}, "Overlay"},
        {"inactive", [](GameObject* o) { o->SetActive(false); }, "Back"},
        {"image disabled", [](GameObject* o) { o->GetComponent<Image>()->SetEnabled(false); }, "Back"},
        {"not a raycast target", [](GameObject* o) { o->GetComponent<Image>()->raycastTarget = false; }, "Back"},
        {"parent inactive", [](GameObject* o) { o->parent()->SetActive(false); }, "Back"},
        {"group above lets touches through",
         [](GameObject* o) { o->parent()->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, "Back"},
        {"a group on it that ignores its parents still blocks",
         [](GameObject* o) {
             // The parent's group alone would let the touch through; the overlay's own group cuts
             // that off and blocks with its default setting.
             o->parent()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
             o->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
         },
         "Overlay"},
        {"fully transparent still takes touches",
         [](GameObject* o) { o->GetComponent<Image>()->color = Color::Clear(); }, "Overlay"},
        {"filter refuses this point",
         [](GameObject* o) { o->GetComponent<Image>()->raycastFilter = [](Vec2 p) { return p.x > 0; }; }, "Back"},
    };
    for (const Case& c : cases) {
        GameObject* overlay = nullptr;
        Load([&](Scene& s) {
            GameObject* canvas = MakeCanvas(s);
            Picture(canvas, "Back", {0, 0}, {400, 400});
            GameObject* holder = Ui(canvas, "Holder");
            overlay = Picture(holder, "Overlay", {0, 0});
        });
        Step();
        // Changed after the frame and queried without another one, so the change must count at
        // once.
        c.change(overlay);
        EXPECT_EQ(HitName({-50, 0}), c.want) << c.name;
    }
}

TEST_F(RaycastTest, RotatedRectsHitByTheirShape) {
    GameObject* bar = nullptr;
    Load([&](Scene& s) { bar = Picture(MakeCanvas(s), "Bar", {0, 0}, {300, 20}); });
    Step();
    EXPECT_EQ(HitName({100, 0}), "Bar");
    EXPECT_EQ(HitName({0, 100}), "");
    RT(bar)->localEulerAngles.z = 90;  // counter-clockwise: now upright
    EXPECT_EQ(HitName({100, 0}), "");
    EXPECT_EQ(HitName({0, 100}), "Bar");
    RT(bar)->localEulerAngles.z = 45;
    // The bar is 300 × 20. Both points at 45 degrees lie about 99 units from the centre, one along
    // the bar and one across it, where it reaches only 10. An upright box around the turned bar
    // would contain both, so the second check tells the shape from its bounds.
    EXPECT_EQ(HitName({70, 70}), "Bar");
    EXPECT_EQ(HitName({70, -70}), "");
}

TEST_F(RaycastTest, MaskClipsTouchesOfItsContent) {
    Load([&](Scene& s) {
        GameObject* canvas = MakeCanvas(s);
        // The viewport reaches 50 units up and the content 200, so y = 30 is inside both and y =
        // 150 inside the content alone. With no Image of its own, the viewport cannot be the hit.
        GameObject* viewport = Ui(canvas, "Viewport", {0, 0}, {200, 100});
        viewport->AddComponent<RectMask2D>();
        Picture(viewport, "Content", {0, 0}, {200, 400});
    });
    Step();
    EXPECT_EQ(HitName({0, 30}), "Content");
    EXPECT_EQ(HitName({0, 150}), "");  // content, but outside the viewport
}

TEST_F(RaycastTest, WorldRaycastersAnswerWhenNoGraphicIsHit) {
    GameObject* ball = nullptr;
    Load([&](Scene& s) {
        Picture(MakeCanvas(s), "Panel", {0, 0});
        ball = Root(s, "Ball");
    });
    Vec2 asked;
    // Captures locals by reference, so it must not be called once this test has returned.
    events->AddWorldRaycaster([&](Vec2 world) {
        asked = world;
        return ball;
    });
    Step();
    EXPECT_EQ(HitName({0, 0}), "Panel");
    // The panel ends at x = -100, so this point misses it and the world callback is asked. It
    // receives -300 / 100 = -3.
    EXPECT_EQ(HitName({-300, 0}), "Ball");
    // 100 canvas units per world unit, camera at the origin by default.
    EXPECT_NEAR(asked.x, -3, 1e-3);
    EXPECT_NEAR(asked.y, 0, 1e-3);
}

}  // namespace
}  // namespace uitest
