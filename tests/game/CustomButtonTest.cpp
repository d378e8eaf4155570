// CustomButton: the press and the release as two events, the selected
// control, and the submit action's pressed tint.
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/widgets/CustomButton.h"
#include "tests/ui/UiFixture.h"

namespace {

using namespace engine;
using Button = PointerEventData::InputButton;

// A test drives the button in one of two ways: it calls OnPointerDown, OnPointerUp or OnSubmit
// directly, or it sends pointer input through the fixture's Press, MoveTo and Release. The
// listeners append to one list, so a single comparison checks which events came, how often and in
// what order.
class CustomButtonTest : public uitest::UiFixture {
protected:
    // A 200 × 100 control at the canvas centre under a canvas group, with
    // code listeners that record "down" and "up".
    void SetUp() override {
        UiFixture::SetUp();
        Load([&](Scene& s) {
            GameObject* canvas = MakeCanvas(s);
            group = canvas->AddComponent<CanvasGroup>();
            GameObject* go = Ui(canvas, "Drink", {0, 0}, {200, 100});
            image = go->AddComponent<Image>();
            button = go->AddComponent<CustomButton>();
            // The button spans x -100 to 100, so a pointer at x 250 is well off it.
            Ui(canvas, "Elsewhere", {250, 0})->AddComponent<Image>();
        });
        button->onDown.AddListener([this] { calls.push_back("down"); });
        button->onUp.AddListener([this] { calls.push_back("up"); });
        Step();
    }
    static PointerEventData With(Button b) {
        PointerEventData e;
        e.button = b;
        return e;
    }
    bool Selected() const { return events->selectedObject.Get() == button->gameObject(); }
    // Compares within a tolerance because a fade reaches its end colour through float steps. Alpha
    // counts too.
    static bool Near(Color a, Color b) {
        return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f &&
               std::abs(a.a - b.a) < 1e-3f;
    }
    // Frames until the tint is `want`; -1 if not within `limit`.
    int FramesUntilTint(Color want, int limit = 60) {
        // Steps before it looks, so the smallest result is 1. The -1 for a timeout also fails the
        // callers' lower bounds.
        for (int i = 1; i <= limit; ++i) {
            Step();
            if (Near(image->tint, want)) return i;
        }
        return -1;
    }

    CustomButton* button = nullptr;
    Image* image = nullptr;
    CanvasGroup* group = nullptr;
    std::vector<std::string> calls;
};

TEST_F(CustomButtonTest, APressSelectsTheControlAndOnlyAnInteractablePrimaryPressRaisesEvents) {
    struct Case {
        const char* name;
        Button pointer;
        // Both flags must be true for a press to raise events; two rows turn off one each.
        bool own, fromGroup;  // interactable by its own flag, by the canvas group above
        std::vector<std::string> calls;
    } cases[] = {
        {"primary", Button::Left, true, true, {"down", "up"}},
        {"secondary button", Button::Right, true, true, {}},
        {"middle button", Button::Middle, true, true, {}},
        {"not interactable", Button::Left, false, true, {}},
        {"a canvas group above says no", Button::Left, true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        // Clears what the previous row left. Without this, Selected() could pass on the old
        // selection.
        events->selectedObject.Reset();
        button->interactable = c.own;
        group->interactable = c.fromGroup;
        PointerEventData e = With(c.pointer);
        button->OnPointerDown(e);
        // Expected in every row: the selection depends neither on the pointer button nor on the
        // interactable flags.
        EXPECT_TRUE(Selected());
        button->OnPointerUp(e);
        EXPECT_EQ(calls, c.calls);
    }
}

TEST_F(CustomButtonTest, ARealPressRaisesDownAtOnceAndTheReleaseAnywhereRaisesUpWithoutThePressedTint) {
    Press({0, 0});
    EXPECT_EQ(calls, (std::vector<std::string>{"down"}));
    EXPECT_TRUE(Selected());
    // Holds the pointer down for ten frames, so a tint that fades in has time to run before it is
    // checked.
    Step(10);
    EXPECT_FALSE(button->isPointerDown()) << "the base control's press handling did not run";
    EXPECT_FALSE(Near(image->tint, button->pressedColor));
    MoveTo({250, 0});
    Release({250, 0});
    EXPECT_EQ(calls, (std::vector<std::string>{"down", "up"})) << "released away from it: still up, never a click";
}

TEST_F(CustomButtonTest, SubmitRaisesDownThenUpAndShowsThePressedTintForTheFadeDuration) {
    button->fadeDuration = 0.1f;  // six frames
    button->OnSubmit();
    // Both events are raised inside OnSubmit, before any frame is stepped. Only the tint takes
    // time.
    EXPECT_EQ(calls, (std::vector<std::string>{"down", "up"}));
    // Three of the six frames is about halfway, so the tint should match neither end colour.
    Step(3);
    EXPECT_FALSE(Near(image->tint, button->normalColor)) << "fading";
    EXPECT_FALSE(Near(image->tint, button->pressedColor)) << "not at once";
    // About three frames of the fade remain, hence the range 2 to 4.
    int toPressed = FramesUntilTint(button->pressedColor);
    EXPECT_GE(toPressed, 2);
    EXPECT_LE(toPressed, 4);
    // The way back is a full fade of about six frames; the range 5 to 8 leaves room for the frames
    // around the change of direction.
    int back = FramesUntilTint(button->normalColor);
    EXPECT_GE(back, 5) << "fades back, not at once";
    EXPECT_LE(back, 8);
    Step(10);
    EXPECT_TRUE(Near(image->tint, button->normalColor)) << "the base control has the tint again";
}

TEST_F(CustomButtonTest, SubmitOnADisabledControlRaisesNothingAndKeepsTheDisabledTint) {
    button->interactable = false;
    // Lets the fade to the disabled colour finish, so the later check can tell that the submit did
    // not disturb it.
    Step(20);
    ASSERT_TRUE(Near(image->tint, button->disabledColor));
    button->OnSubmit();
    Step(5);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(Near(image->tint, button->disabledColor));
    EXPECT_FALSE(button->IsRoutineRunning("OnFinishSubmit"));
}

TEST_F(CustomButtonTest, AListenerThatDisablesTheControlOnDownStopsTheUp) {
    // Runs between the two events of one submit, so interactable has to be looked at again after
    // "down" and not just on entry.
    button->onDown.AddListener([this] { button->interactable = false; });
    button->OnSubmit();
    EXPECT_EQ(calls, (std::vector<std::string>{"down"}));
    EXPECT_FALSE(button->IsRoutineRunning("OnFinishSubmit")) << "no pressed tint on a control that is now disabled";
}

}  // namespace
