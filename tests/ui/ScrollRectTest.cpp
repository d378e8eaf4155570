// Scroll views: following the finger, edges (elastic, clamped) and inertia.
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "tests/ui/UiFixture.h"

namespace uitest {
namespace {

// Drives a scroll view with a simulated finger and reads the result from the content's anchored
// position. LoadScroll() must come first in a test, since it builds the scene and sets the
// pointers the checks use. Press, MoveTo and Release then make the drag, and Step lets springs and
// inertia run on afterwards.
class ScrollRectTest : public UiFixture {
protected:
    // A 300 × 300 view at the centre; its content is 900 tall, top-aligned.
    void LoadScroll(int movementType, bool inertia) {
        Load([&](Scene& s) {
            GameObject* view = Ui(MakeCanvas(s), "Scroll", {}, {300, 300});
            // Gives the view a graphic for the press to hit.
            view->AddComponent<Image>();
            scroll = view->AddComponent<ScrollRect>();
            content = RT(Ui(view, "Content", {}, {300, 900}));
            // With anchor and pivot at the top, y is the distance scrolled: 0 at the top end and
            // 900 - 300 = 600 at the bottom.
            content->anchorMin = content->anchorMax = content->pivot = {0.5f, 1};
            scroll->content = content;
            scroll->movementType = movementType;
            scroll->inertia = inertia;
        });
        Step();
    }
    float Y() const { return content->anchoredPosition.y; }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollRectTest, ContentFollowsTheFingerVerticallyOnly) {
    LoadScroll(ScrollRect::Clamped, false);
    Press({0, -100});
    // The finger goes 100 up and 40 right; only the vertical part may move the content.
    MoveTo({40, 0});
    EXPECT_NEAR(Y(), 100, 1e-3);
    EXPECT_NEAR(content->anchoredPosition.x, 0, 1e-3);
    Release({40, 0});
    Step(30);
    EXPECT_NEAR(Y(), 100, 1e-3) << "no inertia: it stays";
}

TEST_F(ScrollRectTest, EdgesHoldOrSpringBack) {
    struct Case {
        const char* name;
        int movementType;
        Vec2 to;
        bool stretchesPastTheEdge;
    } cases[] = {
        {"elastic, pulled down past the top", ScrollRect::Elastic, {0, -100}, true},
        {"elastic, pushed up past the bottom", ScrollRect::Elastic, {0, 700}, true},
        {"clamped, pulled down", ScrollRect::Clamped, {0, -100}, false},
        {"clamped, pushed up", ScrollRect::Clamped, {0, 700}, false},
    };
    for (const Case& c : cases) {
        LoadScroll(c.movementType, false);
        float rest = c.to.y < 0 ? 0 : 600;  // top end, bottom end (content 900 in a 300 view)
        Press({0, 0});
        // Ten equal moves. Starting from 0, both targets take the finger 100 past an end, at -100
        // or at 700 against 600, so the same limits on the stretch suit both.
        for (int i = 1; i <= 10; ++i) MoveTo(c.to * (i / 10.0f));
        if (c.stretchesPastTheEdge) {
            float past = std::fabs(Y() - rest);
            EXPECT_GT(past, 10) << c.name;
            EXPECT_LT(past, 100) << c.name << ": less than the finger moved";
        } else {
            EXPECT_NEAR(Y(), rest, 1e-3) << c.name;
        }
        Release(c.to);
        Step(60);
        EXPECT_NEAR(Y(), rest, 0.5) << c.name << ": back at the end after a second";
    }
}

TEST_F(ScrollRectTest, InertiaCarriesOnAndDies) {
    LoadScroll(ScrollRect::Clamped, true);
    Press({0, -100});
    for (int i = 1; i <= 5; ++i) MoveTo({0, -100 + 30.0f * i});  // 30 units a frame
    Release({0, 50});
    float atRelease = Y();
    // At 60 frames a second, 30 units a frame is 1800 a second; the lower bound leaves room for
    // smoothing.
    EXPECT_GT(scroll->velocity.y, 600);
    Step(10);
    EXPECT_GT(Y(), atRelease + 50);
    Step(600);
    // Exactly zero, so the speed has to be cut off in the end and not just shrink.
    EXPECT_EQ(scroll->velocity.y, 0);
    EXPECT_LE(Y(), 600 + 1e-3) << "never past the end when clamped";
    float stopped = Y();
    Step(10);
    EXPECT_EQ(Y(), stopped);

    Press({0, 0});  // a press stops the motion
    EXPECT_EQ(scroll->velocity.y, 0);
}

}  // namespace
}  // namespace uitest
