// Taps, clicks, drags and listeners through the real event system.
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "tests/ui/UiFixture.h"

namespace uitest {

// A scene-side receiver of button calls.
class ClickReceiver : public Behaviour {
    ENGINE_CLASS(ClickReceiver, Behaviour)
public:
    int hits = 0;
    // No listener in these tests passes -1, so this value means that Hit has not been called.
    int lastArg = -1;
    void Hit(int arg) {
        hits++;
        lastArg = arg;
    }
};
ENGINE_REGISTER(ClickReceiver)
void ClickReceiver::Bind(ClassBuilder<ClickReceiver>& b) {
    // Hit has to be bound under its name because the persistent calls below refer to it by the
    // string "Hit".
    ENGINE_FIELD(b, hits);
    ENGINE_METHOD(b, Hit);
}

namespace {

// Counts the three callbacks apart, so a test can tell a press that never became a drag from one
// that began, moved and ended.
struct DragRecorder : Behaviour, IBeginDragHandler, IDragHandler, IEndDragHandler {
    int begins = 0, drags = 0, ends = 0;
    Vec2 beginAt;
    void OnBeginDrag(PointerEventData& e) override {
        begins++;
        beginAt = e.position;
    }
    void OnDrag(PointerEventData&) override { drags++; }
    void OnEndDrag(PointerEventData&) override { ends++; }
};

class ButtonTest : public UiFixture {
protected:
    // A 200 × 100 button at the canvas centre calling receiver.Hit(7); an
    // image-only area to its right.
    void LoadButtonScene() {
        Load([&](Scene& s) {
            GameObject* canvas = MakeCanvas(s);
            receiver = Root(s, "Receiver")->AddComponent<ClickReceiver>();
            group = canvas->AddComponent<CanvasGroup>();
            GameObject* go = Ui(canvas, "Button", {0, 0}, {200, 100});
            go->AddComponent<Image>();
            button = go->AddComponent<Button>();
            // With no fade the tint reaches its target within one Step, so the tests can compare
            // colours exactly instead of waiting.
            button->fadeDuration = 0;
            button->onClick.persistentCalls().push_back({receiver, "Hit", Value(7)});
            Ui(canvas, "Elsewhere", {250, 0})->AddComponent<Image>();
        });
        Step();
    }

public:
    // These are public because a case table reaches them through a ButtonTest&. A TEST_F body
    // belongs to a derived class, and C++ does not let it use protected members through a
    // reference to the base.
    ClickReceiver* receiver = nullptr;
    Button* button = nullptr;
    CanvasGroup* group = nullptr;
};

TEST_F(ButtonTest, ClicksOnlyWhenReleasedOverThePressedButton) {
    struct Case {
        const char* name;
        // The button covers x -100 to 100 and y -50 to 50, so the second case moves 100 units and
        // stays on it, while x 250 is on the other image.
        Vec2 press, release;
        int clicks;
    } cases[] = {
        {"tap", {0, 0}, {0, 0}, 1},
        {"moved a little, still over it", {-50, 10}, {50, -10}, 1},
        {"released elsewhere", {0, 0}, {250, 0}, 0},
        {"pressed elsewhere, released on it", {250, 0}, {0, 0}, 0},
    };
    for (const Case& c : cases) {
        // A new scene for each case brings a new receiver, so hits starts at 0 and the counts do
        // not add up across cases.
        LoadButtonScene();
        Press(c.press);
        EXPECT_EQ(receiver->hits, 0) << c.name << ": nothing on the press";
        Release(c.release);
        EXPECT_EQ(receiver->hits, c.clicks) << c.name;
    }
    // The receiver is the last case's, which ended without a click, so its argument must still be
    // the initial one.
    EXPECT_EQ(receiver->lastArg, -1);
    LoadButtonScene();
    Tap({0, 0});
    EXPECT_EQ(receiver->lastArg, 7);
    // The press target is still readable after the release, which the tests use to see what a
    // finished tap landed on.
    EXPECT_EQ(events->LastPressTarget(), button->gameObject());
}

TEST_F(ButtonTest, NothingHappensWhileNotInteractable) {
    struct Case {
        const char* name;
        std::function<void(ButtonTest&)> change;
    } cases[] = {
        {"own flag", [](ButtonTest& t) { t.button->interactable = false; }},
        {"a canvas group above", [](ButtonTest& t) { t.group->interactable = false; }},
    };
    for (const Case& c : cases) {
        LoadButtonScene();
        c.change(*this);
        // The tint changes in a frame and not when the flag is set; without this Step the colour
        // check below could see the old tint.
        Step();
        EXPECT_FALSE(button->IsInteractable()) << c.name;
        Tap({0, 0});
        EXPECT_EQ(receiver->hits, 0) << c.name;
        EXPECT_EQ(button->gameObject()->GetComponent<Image>()->tint, button->disabledColor) << c.name;
    }
}

TEST_F(ButtonTest, AFullScreenGuardSwallowsTapsUnlessItsGroupLetsThemThrough) {
    LoadButtonScene();
    // The guard becomes a later sibling of the button and so lies above it, which is why it gets
    // the press first.
    GameObject* guard = Ui(button->gameObject()->parent(), "Guard");
    // Anchors in opposite corners with a zero sizeDelta make the guard exactly as large as its
    // parent canvas.
    RT(guard)->anchorMin = {0, 0};
    RT(guard)->anchorMax = {1, 1};
    RT(guard)->sizeDelta = {};
    // Fully transparent, yet it must still stop the tap: alpha plays no part in what a press hits.
    guard->AddComponent<Image>()->color = Color::Clear();
    Tap({0, 0});
    EXPECT_EQ(receiver->hits, 0);
    EXPECT_EQ(events->LastPressTarget(), guard);

    // The guard stays active and in front; only its group stops it from being hit, so the same tap
    // now falls through to the button.
    guard->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Tap({0, 0});
    EXPECT_EQ(receiver->hits, 1);
    EXPECT_EQ(events->LastPressTarget(), button->gameObject());
}

TEST_F(ButtonTest, TintFollowsPressAndRelease) {
    LoadButtonScene();
    Image* img = button->gameObject()->GetComponent<Image>();
    Press({0, 0});
    Step();
    EXPECT_EQ(img->tint, button->pressedColor);
    Release({0, 0});
    Step();
    EXPECT_EQ(img->tint, button->highlightedColor);  // the pointer is still over it
    // This point is outside the button's 200 x 100, so the highlight has to go.
    MoveTo({300, 300});
    Step();
    EXPECT_EQ(img->tint, button->normalColor);
}

TEST_F(ButtonTest, RemoveAllListenersKeepsTheScenesListeners) {
    LoadButtonScene();
    int codeCalls = 0;
    // onClick holds two separate lists: persistentCalls, filled by the scene, and the listeners
    // added in code. A tap runs both.
    button->onClick.AddListener([&] { codeCalls++; });
    Tap({0, 0});
    EXPECT_EQ(receiver->hits, 1);
    EXPECT_EQ(codeCalls, 1);

    // The second tap must raise hits from 1 to 2 and leave codeCalls at 1, so only the list filled
    // in code was emptied.
    button->onClick.RemoveAllListeners();
    Tap({0, 0});
    EXPECT_EQ(receiver->hits, 2);
    EXPECT_EQ(codeCalls, 1);
    ASSERT_EQ(button->onClick.persistentCalls().size(), 1u);
    EXPECT_EQ(button->onClick.persistentCalls()[0].method, "Hit");
}

TEST_F(ButtonTest, DragBeginsOnlyPastTheThresholdAndCancelsTheClick) {
    DragRecorder* drag = nullptr;
    Load([&](Scene& s) {
        GameObject* canvas = MakeCanvas(s);
        receiver = Root(s, "Receiver")->AddComponent<ClickReceiver>();
        // The drag handlers sit on the parent while the press lands on the button's image. The
        // drag has to climb to the nearest ancestor that handles it, although the button keeps the
        // press.
        GameObject* area = Ui(canvas, "DragArea", {0, 0}, {600, 600});
        drag = area->AddComponent<DragRecorder>();
        GameObject* go = Ui(area, "Button", {0, 0}, {200, 100});
        go->AddComponent<Image>();
        button = go->AddComponent<Button>();
        button->onClick.persistentCalls().push_back({receiver, "Hit", Value(1)});
    });
    Step();
    // The threshold is in screen pixels but Press and MoveTo take canvas units. At a scale of 0.75
    // one pixel is 1 / 0.75 = 1.33 units.
    float unitsPerPixel = 1 / render->CanvasScale();
    Press({0, 0});
    MoveTo({(Input::dragThreshold - 1) * unitsPerPixel, 0});
    EXPECT_EQ(drag->begins, 0);
    Release({(Input::dragThreshold - 1) * unitsPerPixel, 0});
    EXPECT_EQ(receiver->hits, 1) << "under the threshold it is still a tap";
    EXPECT_EQ(drag->ends, 0);

    Press({0, 0});
    MoveTo({(Input::dragThreshold + 1) * unitsPerPixel, 0});
    // The move that crosses the threshold delivers both the begin and the first drag, so no
    // movement is lost.
    EXPECT_EQ(drag->begins, 1);
    EXPECT_EQ(drag->drags, 1);
    MoveTo({20, 0});
    EXPECT_EQ(drag->drags, 2);
    // x 20 is well inside the button, whose half width is 100, so the missing click is due to the
    // drag and not to where it was released.
    Release({20, 0});
    EXPECT_EQ(drag->ends, 1);
    EXPECT_EQ(receiver->hits, 1) << "no click after a drag, even released over the button";
}

TEST_F(ButtonTest, DraggingAScrollViewDoesNotClickItsButtons) {
    RectTransform* content = nullptr;
    Load([&](Scene& s) {
        GameObject* canvas = MakeCanvas(s);
        receiver = Root(s, "Receiver")->AddComponent<ClickReceiver>();
        GameObject* view = Ui(canvas, "Scroll", {0, 0}, {300, 300});
        view->AddComponent<Image>();
        auto* scroll = view->AddComponent<ScrollRect>();
        GameObject* c = Ui(view, "Content", {0, 0}, {300, 900});
        content = RT(c);
        // Anchored and pivoted at the top centre, the content starts with its top on the view's
        // top, and anchoredPosition.y is the distance scrolled.
        content->anchorMin = content->anchorMax = content->pivot = {0.5f, 1};
        scroll->content = content;
        // Clamped without inertia, the content stops where the pointer leaves it. It may scroll
        // from 0 to 900 - 300 = 600, so the 100 of this drag is not cut off.
        scroll->movementType = ScrollRect::Clamped;
        scroll->inertia = false;
        GameObject* go = Ui(c, "Item", {0, -100}, {200, 100});
        RT(go)->anchorMin = RT(go)->anchorMax = {0.5f, 1};  // 100 below the content's top: at y 50
        go->AddComponent<Image>();
        button = go->AddComponent<Button>();
        button->onClick.persistentCalls().push_back({receiver, "Hit", Value(1)});
    });
    Step();
    // The pointer goes up 100 units, so the content's y goes from 0 to 100 and the item's centre
    // from 50 to 150, where the tap below finds it.
    Drag({0, 50}, {0, 150});  // starts on the item
    EXPECT_EQ(events->LastPressTarget(), button->gameObject());
    EXPECT_EQ(receiver->hits, 0);
    EXPECT_NEAR(content->anchoredPosition.y, 100, 1e-3);
    Tap({0, 150});  // the item moved up with the content
    EXPECT_EQ(receiver->hits, 1);
}

TEST_F(ButtonTest, InstantiateCopiesSceneListenersIntoTheCopy) {
    GameObject* templ = nullptr;
    Load([&](Scene& s) {
        GameObject* canvas = MakeCanvas(s);
        templ = Ui(canvas, "Row", {0, 200}, {200, 100});
        templ->AddComponent<ClickReceiver>();
        templ->AddComponent<Image>();
        auto* b = templ->AddComponent<Button>();
        // The target is a component on the template itself, so a copy that kept the pointer
        // unchanged would call the template's receiver.
        b->onClick.persistentCalls().push_back({templ->GetComponent<ClickReceiver>(), "Hit", Value(3)});
    });
    GameObject* copy = Instantiate(templ, templ->parent());
    // The copy would otherwise lie on the template at y 200, and the tap could not tell the two
    // apart.
    RT(copy)->anchoredPosition = {0, -200};
    Step();
    Tap({0, -200});
    // Both counts matter: the copied listener must be pointed at the copy's own receiver, with its
    // argument 3 kept, and the template's must not run.
    EXPECT_EQ(copy->GetComponent<ClickReceiver>()->hits, 1);
    EXPECT_EQ(templ->GetComponent<ClickReceiver>()->hits, 0);
    EXPECT_EQ(copy->GetComponent<ClickReceiver>()->lastArg, 3);
}

TEST_F(ButtonTest, FindsTheActiveButtonByTheCallItMakes) {
    Button* buttons[3] = {};
    Load([&](Scene& s) {
        GameObject* canvas = MakeCanvas(s);
        auto* r = Root(s, "Receiver")->AddComponent<ClickReceiver>();
        for (int i = 0; i < 3; ++i) {
            GameObject* go = Ui(canvas, "B" + std::to_string(i));
            buttons[i] = go->AddComponent<Button>();
            // The arguments are 0, 1 and 1. Buttons 1 and 2 make the same call, so switching off
            // the first of them shows that the search passes over it.
            buttons[i]->onClick.persistentCalls().push_back({r, "Hit", Value(i == 2 ? 1 : i)});
        }
        buttons[1]->gameObject()->SetActive(false);
    });
    Value one(1), zero(0), oneF(1.0f);
    EXPECT_EQ(Button::FindByCall("Hit", &zero), buttons[0]);
    EXPECT_EQ(Button::FindByCall("Hit", &one), buttons[2]) << "the inactive one is skipped";
    // The stored argument is an integer and this one a float, so arguments are matched by numeric
    // value and not by type.
    EXPECT_EQ(Button::FindByCall("Hit", &oneF), buttons[2]);
    // A null argument matches whatever the call passes, so the first active button with that
    // method is the answer.
    EXPECT_EQ(Button::FindByCall("Hit", nullptr), buttons[0]);
    EXPECT_EQ(Button::FindByCall("Miss", nullptr), nullptr);
}

}  // namespace
}  // namespace uitest
