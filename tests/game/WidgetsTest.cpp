// The small widgets: ButtonControll on a button with the game's button
// animator, GraphicIgnoreRaycast, DynamicContentSize, FPS_Counter (in a small
// scene and behind --fps-counter in the real game), and the rich-text helpers
// with the game's colours for the log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameWorld.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/ads/HouseAdNetwork.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shell/GameLog.h"
#include "game/shell/SmoothieIdentity.h"
#include "game/widgets/ButtonControll.h"
#include "game/widgets/DynamicContentSize.h"
#include "game/widgets/FPS_Counter.h"
#include "game/widgets/GraphicIgnoreRaycast.h"
#include "game/widgets/StringLoggingExtensions.h"
#include "tests/ui/UiFixture.h"

namespace {

using namespace engine;

const std::string kContent = std::string(SMOOTHIE_SOURCE_DIR) + "/content";

// The tolerance applies to each axis separately and includes the limit itself.
bool Near(Vec2 a, Vec2 b, float tolerance = 1e-3f) {
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}

// The centre of where two screen rects overlap; false when they do not.
bool OverlapCentre(const Rect& a, const Rect& b, Vec2& centre) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // The centre is written even when the rects are apart, so it means something only if the
    // function returns true. Spans of 0 to 10 and 6 to 20, for example, overlap from 6 to 10 and
    // give 8.
    centre = {(x0 + x1) / 2, (y0 + y1) / 2};
    // Strictly greater, so rects that merely share an edge do not count as overlapping.
    return x1 > x0 && y1 > y0;
}

// ---- ButtonControll ---------------------------------------------------------------------

// A 200 × 200 button at the canvas centre built as the scenes build theirs: a
// bare touch area carrying ButtonControll, the Button and the button animator
// (not pulsing), its picture the child "Art". Clicks are counted.
class ButtonControllTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The content root and the animation system are set up before the scene is built, so that
        // the Animator added below can find its controller file.
        AnimationLibrary::SetContentRoot(kContent);
        AnimationSystem::Install(*engine);
        Load([&](Scene& s) {
            GameObject* canvas = MakeCanvas(s);
            go = Ui(canvas, "Play", {0, 0}, {200, 200});
            // This plain Graphic gives the button its touch area. It belongs to the parent, so
            // scaling the child picture leaves the area that takes the finger unchanged.
            go->AddComponent<Graphic>();
            control = go->AddComponent<ButtonControll>();
            button = go->AddComponent<Button>();
            anim = go->AddComponent<Animator>();
            anim->controller = "anim/button.controller.json";
            anim->defaultState = "Def";
            art = RT(Ui(go, "Art", {0, 0}, {200, 200}));
            // With raycastTarget off the picture takes no touches itself, and they land on the
            // parent's Graphic.
            art->gameObject()->AddComponent<Image>()->raycastTarget = false;
        });
        button->onClick.AddListener([this] { ++clicks; });
        Step();
    }
    // The press states (Down, Release, Up, Highlighted) are read from animator layer 1, so the
    // layer index is needed here.
    std::string PressState() const { return anim->GetCurrentStateName(1); }
    Vec2 ArtScale() const { return art->localScale.XY(); }

    GameObject* go = nullptr;
    ButtonControll* control = nullptr;
    Button* button = nullptr;
    Animator* anim = nullptr;
    RectTransform* art = nullptr;
    int clicks = 0;
};

TEST_F(ButtonControllTest, APressSquashesThePictureNotTheTouchAreaSoATapNearTheEdgeStillClicks) {
    EXPECT_EQ(control->anim.Get(), anim);
    EXPECT_EQ(control->btn.Get(), button);
    // The button reaches 100 from its centre, so this point is 5 inside the edge. The picture
    // shrinks below 0.9 of its height, to less than 90 from the centre, and a touch area that
    // shrank with it would miss the release.
    Vec2 nearEdge{0, -95};
    Press(nearEdge);
    EXPECT_TRUE(control->bPointerIn);
    EXPECT_FALSE(control->bPointerUp);
    EXPECT_TRUE(anim->GetBool("bPointerIn"));
    Step(10);
    EXPECT_EQ(PressState(), "Down");
    EXPECT_GT(ArtScale().x, 1.05f);
    EXPECT_LT(ArtScale().y, 0.9f);
    EXPECT_TRUE(Near(RT(go)->localScale.XY(), {1, 1})) << "the touch area keeps its size";
    Release(nearEdge);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(control->bPointerIn);
    EXPECT_TRUE(control->bPointerUp);
    EXPECT_FALSE(anim->GetBool("bPointerIn"));
    // The release sets the flags at once, but the animator needs a frame to enter Release, and the
    // following 40 frames bring it back to Up at full size.
    Step();
    EXPECT_EQ(PressState(), "Release");
    Step(40);
    EXPECT_EQ(PressState(), "Up");
    EXPECT_TRUE(Near(ArtScale(), {1, 1}));
}

TEST_F(ButtonControllTest, ASecondPressBeforeTheReleaseIsIgnored) {
    PointerEventData e;
    // The handlers are called directly to produce an order that ordinary taps do not give: a
    // press, an exit, and a second press with no release between them.
    control->OnPointerDown(e);
    control->OnPointerExit(e);
    // The exit has switched the button off while bPointerUp is still false. An accepted second
    // press would switch it on again, so this flag shows whether the press was ignored.
    ASSERT_FALSE(button->interactable);
    control->OnPointerDown(e);
    EXPECT_FALSE(button->interactable) << "the second press did nothing";
    EXPECT_FALSE(control->bPointerIn);
    EXPECT_FALSE(anim->GetBool("bPointerIn"));
    // The release sets bPointerUp, which is what allows the next press to be taken. That press
    // then makes the button interactable again.
    control->OnPointerUp(e);
    EXPECT_TRUE(control->bPointerUp);
    control->OnPointerDown(e);
    EXPECT_TRUE(button->interactable) << "the next press after the release counts";
    EXPECT_TRUE(control->bPointerIn);
}

TEST_F(ButtonControllTest, SlidingOffCancelsThePressAndTheNextTapClicksAgain) {
    struct Case {
        const char* name;
        bool changeInteractable;
        bool backOnBeforeRelease;
        int clicksOnRelease;
        const char* stateAfterExit;
    } cases[] = {
        {"off and released outside", true, false, 0, "Highlighted"},
        {"off, back on and released over it", true, true, 0, "Highlighted"},
        {"changeInteractable off: released outside", false, false, 0, "Release"},
        {"changeInteractable off: back on and released over it", false, true, 1, "Release"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = 0;
        control->changeInteractable = c.changeInteractable;
        // The cases share one button, so its state is put back and 40 frames let the animator
        // settle before the next press.
        button->interactable = true;
        Step(40);
        Press({0, 0});
        Step(5);
        // The button's right edge is at 100, so 300 is clearly outside it while the finger stays
        // down.
        MoveTo({300, 0});
        EXPECT_FALSE(control->bPointerIn);
        EXPECT_FALSE(control->bPointerUp) << "the press is still in progress";
        // With changeInteractable on, sliding off makes the button non-interactable. That is why
        // coming back and letting go gives no click in the second case but one in the fourth,
        // where the button stayed on.
        EXPECT_EQ(button->interactable, !c.changeInteractable);
        EXPECT_EQ(PressState(), c.stateAfterExit);
        Vec2 at = c.backOnBeforeRelease ? Vec2{0, 0} : Vec2{300, 0};
        if (c.backOnBeforeRelease) MoveTo(at);
        Release(at);
        EXPECT_EQ(clicks, c.clicksOnRelease);
        EXPECT_EQ(button->interactable, !c.changeInteractable) << "until the next press";
        Step(40);
        EXPECT_TRUE(Near(ArtScale(), {1, 1})) << "sprung back";
        Tap({0, 0});
        // The tap adds exactly one click to whatever the release gave: 0 + 1 in the first three
        // cases and 1 + 1 in the last.
        EXPECT_EQ(clicks, c.clicksOnRelease + 1) << "a tap after the exit clicks";
        EXPECT_TRUE(button->interactable);
    }
}

TEST_F(ButtonControllTest, ANonInteractableButtonTakesAPressOnlyWithChangeInteractable) {
    for (bool change : {false, true}) {
        SCOPED_TRACE(change ? "changeInteractable" : "not changeInteractable");
        clicks = 0;
        control->changeInteractable = change;
        button->interactable = false;
        Press({0, 0});
        // With changeInteractable on, the press itself makes the button interactable, so the
        // release can click. With it off the press is not taken at all, and the button stays as it
        // was.
        EXPECT_EQ(control->bPointerIn, change);
        EXPECT_EQ(anim->GetBool("bPointerIn"), change);
        Release({0, 0});
        EXPECT_EQ(clicks, change ? 1 : 0);
        EXPECT_EQ(button->interactable, change);
    }
}

// A release that never arrives (the button was switched off under the finger)
// must not leave a button that slid off and is non-interactable ignoring
// every later press.
TEST_F(ButtonControllTest, SwitchingTheButtonOffDuringAPressEndsIt) {
    Press({0, 0});
    MoveTo({300, 0});
    // The case matters only in this state: slid off, non-interactable, and with the press not yet
    // ended.
    ASSERT_FALSE(button->interactable);
    // The object is inactive when the release comes, so the press must be ended by the switching
    // off, not by the release. bPointerUp is then true again and the tap below is accepted.
    go->SetActive(false);
    Release({300, 0});
    go->SetActive(true);
    Step();
    EXPECT_TRUE(control->bPointerUp);
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(button->interactable);
}

// The big buttons of the scenes: a finger that slides off and lets go does
// nothing (the drink button: drinks until it lets go), and the next tap works.
TEST(ButtonControllInScenes, AFingerSlidingOffTheBigButtonsNeverLeavesThemStuck) {
    // Each row holds script lines for its own button. The shared steps join them in the order
    // before, press and slide, whileOff, release, afterSlide, and finally tap.
    struct Case {
        std::string button;
        std::string scene;
        gametest::DailyRewardToday reward;
        std::string before;      // script lines to where the button shows
        std::string whileOff;    // checks while the finger is off the button, still down
        std::string afterSlide;  // checks once it has let go
        std::string tap;         // the next tap, and what it does
    } cases[] = {
        {"Canvas/Menus/ButtonPlay", "HomeScene", gametest::DailyRewardToday::Collected, "wait 2",
         "expect field Canvas/Menus/ButtonPlay Button.interactable false",
         "expect scene HomeScene", "tap @btnPlayClick\nwait-until scene MixSmoothie within 4"},
        {"#ButtonCollect", "Intro", gametest::DailyRewardToday::Due, "wait-until scene HomeScene within 10\nwait 2.5",
         "expect field #ButtonCollect Button.interactable false",
         "expect field Canvas/PopUps/DailyReward DailyRewards.bCollected false",
         "tap @Collect\nexpect field Canvas/PopUps/DailyReward DailyRewards.bCollected true"},
        {"Canvas/ButtonNextScene", "MixSmoothie", gametest::DailyRewardToday::Collected, "wait 3.2",
         "expect field Canvas/ButtonNextScene Button.interactable false", "expect scene MixSmoothie",
         "tap @ButtonNextSceneClicked\nwait-until scene CupDecoration within 4"},
        {"Canvas/DrinkButton", "CupDecoration", gametest::DailyRewardToday::Collected,
         "wait 3\ntap @ButtonNextMenu\nwait 1.5\ntap @ButtonNextMenu\nwait 1.5\nexpect active Canvas/DrinkButton",
         "expect field MainCamera CupDecorationScene.bDrink true\n"
         "expect field Canvas/DrinkButton CustomButton.interactable true",
         "expect field MainCamera CupDecorationScene.bDrink false",
         "hold Canvas/DrinkButton 7.5\nwait 1\nexpect log \"KRAJ\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Each case runs in a new world. The reward is due only where its Collect button is under
        // test; elsewhere it counts as collected, so its pop-up does not come into the test.
        gametest::GameWorld w(c.scene, 60, {}, c.reward);
        ASSERT_TRUE(w.Script(c.before));
        if (c.scene == "MixSmoothie") {
            // Calls MixingOver by name instead of playing the mixing through, then allows half a
            // second before the next-scene button is pressed.
            GameObject::Find("MainCamera")->SendMessage("MixingOver");
            w.Seconds(0.5f);
        }
        // Ends in a dot so that a field name can be added to it, as in "Canvas/DrinkButton
        // ButtonControll.bPointerIn".
        const std::string control = c.button + " ButtonControll.";
        // whileOff has to stand between the move and the release, since its checks hold only while
        // the finger is down. afterSlide follows half a second after the release, time for an
        // unwanted click to show its effect.
        EXPECT_TRUE(w.Script("press " + c.button + "\nwait 0.3\nexpect field " + control + "bPointerIn true\n" +
                             "move-to 700,700 over 0.2\nwait 0.3\nexpect field " + control + "bPointerIn false\n" +
                             "expect field " + control + "bPointerUp false\n" + c.whileOff +
                             "\nrelease\nwait 0.5\n" + c.afterSlide));
        EXPECT_TRUE(w.Script(c.tap));
    }
}

// ---- GraphicIgnoreRaycast ---------------------------------------------------------------

// A button and, drawn over it, a bigger picture with GraphicIgnoreRaycast and
// a child picture of its own (hidden unless a case shows it).
class GraphicIgnoreRaycastTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Load([&](Scene& s) {
            GameObject* canvas = MakeCanvas(s);
            under = Ui(canvas, "Under", {0, 0}, {200, 200});
            under->AddComponent<Image>();
            under->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
            // Added to the canvas after Under and twice its size, so it is drawn on top and covers
            // the button completely.
            cover = Ui(canvas, "Cover", {0, 0}, {400, 400});
            cover->AddComponent<Image>();
            filter = cover->AddComponent<GraphicIgnoreRaycast>();
            child = Ui(cover, "Badge", {0, 0}, {60, 60});
            child->AddComponent<Image>();
            // Hidden at first because it would take the centre tap itself: the filter lets touches
            // through its own picture, not through a child's.
            child->SetActive(false);
        });
        Step();
    }
    GameObject *under = nullptr, *cover = nullptr, *child = nullptr;
    GraphicIgnoreRaycast* filter = nullptr;
    int clicks = 0;
};

TEST_F(GraphicIgnoreRaycastTest, ATapGoesThroughThePictureToTheButtonBehindIt) {
    struct Case {
        const char* name;
        bool filterOn, childShown;
        const char* reached;
    } cases[] = {
        {"through the picture", true, false, "Under"},
        {"a disabled filter lets the picture take it", false, false, "Cover"},
        {"a child's own picture still takes it", true, true, "Badge"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = 0;
        // Both switches are set in every case, since the objects keep their state from the case
        // before.
        filter->SetEnabled(c.filterOn);
        child->SetActive(c.childShown);
        // All three objects share this centre, so the target depends on the filter and the child's
        // visibility, not on where the tap falls.
        Tap({0, 0});
        ASSERT_NE(events->LastPressTarget(), nullptr);
        EXPECT_EQ(events->LastPressTarget()->name(), c.reached);
        EXPECT_EQ(clicks, std::string(c.reached) == "Under" ? 1 : 0);
    }
}

// The real tutorial hand over the kitchen's juice button, while it shows a tap.
TEST(GraphicIgnoreRaycastInScene, ATapThroughTheTutorialHandReachesTheButtonUnderIt) {
    gametest::GameWorld w("MixSmoothie");
    w.Seconds(3.4f);
    GameObject* pointer = GameObject::Find("Canvas/TutorialHolder/Hand/Pointer");
    ASSERT_NE(pointer, nullptr);
    ASSERT_NE(pointer->GetComponent<GraphicIgnoreRaycast>(), nullptr);
    Rect hand;
    // ScreenRectOf gives both rects in window pixels, so they can be compared directly although
    // the objects sit under different parents.
    ASSERT_TRUE(w.runtime.ScreenRectOf(pointer, hand));
    GameObject* juice = GameObject::Find("Canvas/BottomMenu/Buttons/ButtonJuice");
    Rect button;
    ASSERT_TRUE(w.runtime.ScreenRectOf(juice, button));
    Vec2 both;
    ASSERT_TRUE(OverlapCentre(hand, button, both)) << "the hand lies over the button";
    // The script's tap takes canvas coordinates, so the window point has to be converted before it
    // is written into the script.
    Vec2 p = w.runtime.ScreenToCanvas(both);
    EXPECT_TRUE(w.Script("tap " + std::to_string(p.x) + "," + std::to_string(p.y) +
                         "\nwait 0.6\nexpect active Canvas/PopUps/PopUpJuice"));
    // The pop-up proves that the tap worked; this also proves that the juice button itself
    // received it.
    EXPECT_EQ(w.runtime.LastPressTarget(), juice);
}

// ---- DynamicContentSize -----------------------------------------------------------------

class DynamicContentSizeTest : public uitest::UiFixture {
protected:
    // A 300 × 200 container at the canvas centre with children of the given sizes.
    DynamicContentSize* Build(bool vertical, float spacing, const std::vector<Vec2>& sizes) {
        DynamicContentSize* layout = nullptr;
        Load([&](Scene& s) {
            container = RT(Ui(MakeCanvas(s), "Rows", {0, 0}, {300, 200}));
            layout = container->gameObject()->AddComponent<DynamicContentSize>();
            layout->isVertical = vertical;
            layout->itemSpacing = spacing;
            int i = 0;
            for (Vec2 size : sizes) {
                // Every child starts off-centre at {7, 9} and at half scale. The layout has to
                // replace both, so a child it skipped would fail the position and scale checks.
                RectTransform* rt = RT(Ui(container->gameObject(), "Item" + std::to_string(i++), {7, 9}, size));
                rt->localScale = {0.5f, 0.5f, 1};
            }
        });
        return layout;
    }
    Vec2 LocalPosition(int i) const {
        auto* rt = static_cast<RectTransform*>(container->GetChild(i));
        // Maps the child's own origin into the container's space, which gives a position that does
        // not depend on how its anchors are set.
        return rt->LocalMatrix().Apply({0, 0});
    }
    RectTransform* container = nullptr;
};

TEST_F(DynamicContentSizeTest, ChildrenLineUpAtTheSpacingAndTheContainerFitsThemAfterTheFrame) {
    struct Case {
        const char* name;
        bool vertical;
        float spacing;
        std::vector<Vec2> sizes;
        // Along the axis the size is count × (first child's size + spacing) + spacing: 3 × (50 +
        // 10) + 10 = 190 for the column and 4 × (40 + 5) + 5 = 185 for the row. The other axis
        // keeps the container's size.
        Vec2 container;           // its size afterwards
        Vec2 item;                // every child's size afterwards
        // Neighbours are one item plus one spacing apart, centred on 0. With 50 + 10 = 60 the
        // column gives 60, 0, -60; with 40 + 5 = 45 the row runs from 67.5 down to -67.5.
        std::vector<float> along;  // child positions along the axis
    } cases[] = {
        {"one child in a column", true, 10, {{80, 40}}, {300, 60}, {300, 40}, {0}},
        {"one child in a row", false, 10, {{80, 40}}, {100, 200}, {80, 200}, {0}},
        {"a column takes the first child's height", true, 10, {{80, 50}, {80, 30}, {90, 70}}, {300, 190},
         {300, 50}, {60, 0, -60}},
        {"a row: child 0 at the right-hand end", false, 5, {{40, 10}, {60, 10}, {20, 10}, {20, 10}}, {185, 200},
         {40, 200}, {67.5f, 22.5f, -22.5f, -67.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DynamicContentSize* layout = Build(c.vertical, c.spacing, c.sizes);
        layout->SetSizeAndChildern();
        // A second call in the same frame must change nothing in the result. The work waits for
        // the end of the frame, so the container still has its old size on the next line.
        layout->SetSizeAndChildern();
        EXPECT_TRUE(Near(container->size(), {300, 200})) << "nothing before the end of the frame";
        Step();
        EXPECT_TRUE(Near(container->size(), c.container)) << container->size().x << " x " << container->size().y;
        // The first child alone sets the item size, its height in a column and its width in a row,
        // even when later children are larger.
        EXPECT_FLOAT_EQ(layout->itemSize, c.vertical ? c.sizes[0].y : c.sizes[0].x);
        for (int i = 0; i < static_cast<int>(c.sizes.size()); ++i) {
            SCOPED_TRACE(i);
            auto* rt = static_cast<RectTransform*>(container->GetChild(i));
            EXPECT_TRUE(Near(rt->size(), c.item));
            EXPECT_TRUE(Near(rt->localScale.XY(), {1, 1}));
            Vec2 want = c.vertical ? Vec2{0, c.along[i]} : Vec2{c.along[i], 0};
            EXPECT_TRUE(Near(LocalPosition(i), want)) << LocalPosition(i).x << ", " << LocalPosition(i).y;
        }
    }
}

TEST_F(DynamicContentSizeTest, AContainerWithoutChildrenIsLeftAsItIs) {
    DynamicContentSize* layout = Build(true, 10, {});
    // An arbitrary value that no child could have produced. If it is still there after two frames,
    // the layout did not touch itemSize for an empty container.
    layout->itemSize = 33;
    layout->SetSizeAndChildern();
    Step(2);
    EXPECT_TRUE(Near(container->size(), {300, 200}));
    EXPECT_FLOAT_EQ(layout->itemSize, 33);
}

// ---- FPS_Counter ------------------------------------------------------------------------

class FpsCounterTest : public uitest::UiFixture {
protected:
    void TearDown() override {
        // The time scale is global and some cases leave it at 0 or 0.5. It is restored here so
        // that a failed check cannot slow or stop the tests that follow.
        Time::timeScale = 1;
        UiFixture::TearDown();
    }
};

TEST_F(FpsCounterTest, ShowsTheMeanRateEveryHalfSecondColouredByHowLowItIs) {
    const Color red{1, 0, 0, 1}, yellow{1, 1, 0, 1}, green{0, 1, 0, 1};
    struct Case {
        const char* name;
        int fps;
        float timeScale;
        const char* text;
        // The rows place the change from red to yellow between 10 and 20, and from yellow to green
        // between 20 and 25. The rate is multiplied by the time scale, so 60 frames at 0.5 show
        // 30.00 and are green.
        Color color;
    } cases[] = {
        {"60 a second", 60, 1, "60.00 FPS", green},
        {"25 a second", 25, 1, "25.00 FPS", green},
        {"20 a second", 20, 1, "20.00 FPS", yellow},
        {"10 a second", 10, 1, "10.00 FPS", red},
        {"time scale 0", 60, 0, "0.00 FPS", red},
        {"time scale 0.5", 60, 0.5f, "30.00 FPS", green},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Text* text = nullptr;
        FPS_Counter* counter = nullptr;
        Load([&](Scene& s) {
            GameObject* go = Ui(MakeCanvas(s), "Fps", {0, 0}, {240, 40});
            text = go->AddComponent<Text>();
            counter = go->AddComponent<FPS_Counter>();
        });
        Time::timeScale = c.timeScale;
        float dt = 1.0f / static_cast<float>(c.fps);
        // Integer division keeps this short of half a second: 29 frames at 60 a second (0.483 s)
        // and 11 at 25 (0.44 s).
        for (int i = 0; i < c.fps / 2 - 1; ++i) engine->Frame(dt);
        EXPECT_EQ(text->text, "") << "not before half a second";
        // The test sets no reference, so the counter must have found the Text beside it by itself.
        EXPECT_EQ(counter->FPS_Text.Get(), text);
        engine->Frame(dt);
        // The second frame is needed at 25 a second, where 12 frames make 0.48 s and 13 make 0.52
        // s. At 60 it is the one frame that may already belong to the next window, hence the limit
        // of 1 below.
        engine->Frame(dt);
        EXPECT_EQ(text->text, c.text);
        EXPECT_EQ(text->color, c.color);
        EXPECT_LE(counter->frames, 1) << "a new window has begun";
    }
}

// --fps-counter: the counter over every scene, following the frame rate of
// the run, under the banner when one shows, letting taps through.
TEST(FpsCounterFlag, EverySceneShowsTheRateInTheTopLeftCorner) {
    RuntimeOptions parsed;
    std::string error;
    // As in main, the first argument is the program's name and the flag comes second.
    const char* argv[] = {"smoothie", "--fps-counter"};
    ASSERT_TRUE(ParseRuntimeOptions(2, argv, parsed, error)) << error;
    EXPECT_TRUE(parsed.fpsCounter);
    EXPECT_NE(RuntimeHelpText(SmoothieIdentity()).find("--fps-counter"), std::string::npos);

    // This test starts the Runtime itself, without GameWorld, so it has to reset the game's static
    // state before the start.
    gametest::ResetGameStatics();
    RuntimeOptions o;
    o.game = SmoothieIdentity();
    o.headless = o.quiet = o.fpsCounter = true;
    // A rate of 20 falls in the yellow range, so both the text and the colour show that the
    // counter follows the run's rate.
    o.fps = 20;
    o.dataDir = gametest::FreshDataDir("fps").string();
    Runtime runtime;
    ASSERT_TRUE(runtime.Start(o, error)) << error;
    // Parses and runs a script, returning an assertion result that carries the parse error or the
    // driver's output, so a failed ASSERT_TRUE prints the reason.
    auto script = [&](const std::string& text) {
        ScriptDriver d;
        std::string why;
        if (!d.Parse(text, why)) return ::testing::AssertionFailure() << why;
        std::ostringstream out;
        if (d.Run(runtime, out) != 0) return ::testing::AssertionFailure() << out.str();
        return ::testing::AssertionSuccess();
    };
    ASSERT_TRUE(script("wait-until scene HomeScene within 10\nwait 2.5\ntap @Collect\nwait 2"));
    GameObject* fps = GameObject::Find("FPSCounter/FPS_Text");
    ASSERT_NE(fps, nullptr);
    EXPECT_EQ(fps->GetComponent<Text>()->text, "20.00 FPS");
    EXPECT_EQ(fps->GetComponent<Text>()->color, (Color{1, 1, 0, 1}));
    Rect r, sound;
    ASSERT_TRUE(runtime.ScreenRectOf(fps, r));
    EXPECT_LT(r.x, 20);
    EXPECT_LT(r.y, 20);
    GameObject* button = GameObject::Find("Canvas/Menus/TopButtonsHolder/ButtonSound");
    ASSERT_TRUE(runtime.ScreenRectOf(button, sound));
    Vec2 both;
    // The two must really overlap, otherwise reaching the button would not show that the text lets
    // taps through.
    ASSERT_TRUE(OverlapCentre(r, sound, both)) << "the text lies over the sound button's corner";
    GameObject* hit = EventSystem::Current()->Raycast(both);
    EXPECT_EQ(hit, button) << "a tap there reaches " << (hit ? hit->Path() : "nothing");

    ASSERT_TRUE(script("ads banner ready 84\nwait 2"));
    Rect strip;
    ASSERT_TRUE(runtime.ads()->BannerRect(strip)) << "the banner shows";
    ASSERT_TRUE(runtime.ScreenRectOf(fps, r));
    // Window coordinates grow downwards, so the text's top edge has to be at or past the banner's
    // top plus its height.
    EXPECT_GE(r.y, strip.y + strip.h) << "below the banner";

    ASSERT_TRUE(script("tap @btnPlayClick\nwait-until scene MixSmoothie within 4\nwait 1"));
    // Comparing pointers shows that the object itself outlived the scene change and was not built
    // anew.
    EXPECT_EQ(GameObject::Find("FPSCounter/FPS_Text"), fps) << "the same counter in the next scene";
    EXPECT_EQ(fps->GetComponent<Text>()->text, "20.00 FPS");
}

// ---- StringLoggingExtensions and the log's colours --------------------------------------

TEST(StringLoggingExtensions, WrapTheMessageInItsTag) {
    using S = StringLoggingExtensions;
    struct Case {
        // The cast values pin what the enum's numbers print: 16 comes out as red, while 21 is
        // written as the number itself. An empty message still gets both of its tags.
        std::string got, want;
    } cases[] = {
        {S::Colored("Not found", Colors::red), "<color=red>Not found</color>"},
        {S::Colored("x", Colors::aqua), "<color=aqua>x</color>"},
        {S::Colored("x", Colors::yellow), "<color=yellow>x</color>"},
        {S::Colored("x", static_cast<Colors>(16)), "<color=red>x</color>"},
        {S::Colored("x", static_cast<Colors>(21)), "<color=21>x</color>"},
        {S::Colored("x", "#FF8800"), "<color=#FF8800>x</color>"},
        {S::Sized("big", 30), "<size=30>big</size>"},
        {S::Bold(""), "<b></b>"},
        {S::Italics("slanted"), "<i>slanted</i>"},
        {S::Bold(S::Colored("both", Colors::lime)), "<b><color=lime>both</color></b>"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(GameLog, WarningsAreYellowErrorsRedAndInfoPlain) {
    LogSink::SetQuiet(true);
    // The whole history is compared below, so it must hold nothing from earlier tests.
    LogSink::ClearHistory();
    GameLog::Install();
    Log("info");
    LogWarning("careful");
    LogError("broken");
    // The decorator is global and is removed before the checks, so later tests log plain text. The
    // lines already in the history keep their colour tags.
    LogSink::SetDecorator({});
    EXPECT_EQ(LogSink::History(), (std::vector<std::string>{"info", "warning: <color=yellow>careful</color>",
                                                            "error: <color=red>broken</color>"}));
    // The stored line has a colour tag between "error: " and "broken", so this match shows that
    // Contains looks past the tags and callers can search for the plain message.
    EXPECT_TRUE(LogSink::Contains("error: broken"));
}

}  // namespace
