// Draggable items in the kitchen toy scene "DragTest": a pitcher (item 1)
// that pours into three moulds, moulds (items 0) that go into freezer slots.
// Input goes through the real event system and the sprite raycaster.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "GameWorld.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteHitArea.h"
#include "engine/ui/SpriteRaycaster.h"
#include "game/smoothie/DragItem.h"

using namespace engine;
using gametest::GameWorld;

// Records the "NextPhase" messages the items send to the main camera's object.
class PhaseProbe : public Behaviour {
    ENGINE_CLASS(PhaseProbe, Behaviour)
public:
    std::vector<int> phases;
    // Keeps the numbers in order of arrival, so a test can tell one message from a repeated one:
    // Phases{4} fails both when nothing was sent and when 4 came twice.
    void NextPhase(int phase) { phases.push_back(phase); }
};
ENGINE_REGISTER(PhaseProbe)
void PhaseProbe::Bind(ClassBuilder<PhaseProbe>& b) { ENGINE_METHOD(b, NextPhase); }

namespace {

using Phases = std::vector<int>;

// Each test gets its own fixture object and so its own world. The item pointers are plain pointers
// into the scene of that world, so they are good only while w lives.
struct DragToy : ::testing::Test {
    std::unique_ptr<GameWorld> w;
    DragItem *pitcher = nullptr, *mold1 = nullptr, *mold2 = nullptr, *mold3 = nullptr;
    PhaseProbe* probe = nullptr;
    // Last finger position in screen pixels, shared by Press, Move and Release. Press sets it,
    // Move carries it along and Release lifts there, so several moves in a row continue one touch.
    Vec2 pressAt;

    // The order matters: the scene must have settled before the items are looked up, and the probe
    // must sit on MainCamera before a drag can send a phase. A failed ASSERT here keeps the test
    // body from running.
    void SetUp() override {
        w = std::make_unique<GameWorld>("DragTest");
        ASSERT_EQ(SceneManager::ActiveSceneName(), "DragTest");
        w->Seconds(0.2f);  // the items' first run (0.1 s) is over
        pitcher = Item("Pitcher");
        mold1 = Item("Mold1");
        mold2 = Item("Mold2");
        mold3 = Item("Mold3");
        probe = GameObject::Find("MainCamera")->AddComponent<PhaseProbe>();
        ASSERT_EQ(DragItem::OneItemEnabledNo, 1) << "the scene lets the pitcher go first";
    }
    // Gives null both when the object is absent and when it carries no DragItem.
    static DragItem* Item(const char* name) {
        GameObject* go = GameObject::Find(name);
        return go ? go->GetComponent<DragItem>() : nullptr;
    }
    static Vec2 Pos(const Component* c) { return c->transform()->position().XY(); }
    static Vec2 Pos(const GameObject* g) { return g->transform()->position().XY(); }
    // Turns a world point into the canvas coordinates the script's drag command takes: 100 units
    // per world unit, the world origin at 360,640 and y pointing down. World (1, 2) becomes
    // "460,440".
    static std::string Canvas(Vec2 world) {
        std::ostringstream s;
        s << 360 + world.x * 100 << "," << 640 - world.y * 100;
        return s.str();
    }
    // Drags the pitcher by its art so that its test point (where the water
    // lands) ends over the point.
    ::testing::AssertionResult DragPitcherOver(Vec2 world) {
        // The finger holds the art, but the hit is judged at the test point. Adding the distance
        // between the two makes up for that: if the art sits 1 unit to the right of the test
        // point, the finger has to stop 1 unit to the right of the target.
        Vec2 grab = Pos(pitcher->transform()->Find("PitcherArt")) - Pos(pitcher->TestPoint.Get());
        return w->Script("drag #PitcherArt to " + Canvas(world + grab) + " over 1");
    }
    ::testing::AssertionResult DragItemTo(const char* target, Vec2 world) {
        return w->Script(std::string("drag ") + target + " to " + Canvas(world) + " over 1");
    }
    // A finger that stays down: press on an object, move it, lift it later.
    void Press(GameObject* go) {
        // A failed ASSERT leaves only this helper, before any event is queued, and the calling
        // test runs on. The one frame at the end lets the game take the press in before the first
        // move.
        Rect r;
        ASSERT_TRUE(w->runtime.ScreenRectOf(go, r));
        pressAt = r.Center();
        Input::Queue(Input::EventType::PointerDown, pressAt);
        w->Frames(1);
    }
    // Spreads the way evenly over the frames, one event per frame, measured from the position at
    // the start, so the last event lands on from + screenDelta. With the default 10 frames, {200,
    // -200} goes 20 pixels right and 20 up each frame; screen y grows downwards.
    void Move(Vec2 screenDelta, int frames = 10) {
        Vec2 from = pressAt;
        for (int k = 1; k <= frames; ++k) {
            pressAt = from + screenDelta * (static_cast<float>(k) / frames);
            Input::Queue(Input::EventType::PointerMove, pressAt);
            w->Frames(1);
        }
    }
    // Lifts at the last position reached, so the release adds no movement of its own.
    void Release() {
        Input::Queue(Input::EventType::PointerUp, pressAt);
        w->Frames(1);
    }
    // Compares x and y only, to within 0.001 units; depth plays no part. A mismatch is recorded
    // and the test goes on.
    static void ExpectAt(const Component* c, Vec2 p, const char* what) {
        Vec2 q = Pos(c);
        EXPECT_NEAR(q.x, p.x, 1e-3) << what;
        EXPECT_NEAR(q.y, p.y, 1e-3) << what;
    }
};

// Calls TestTarget directly instead of dragging, so the mould stays put and every distance is
// exactly the offset in the table.
TEST_F(DragToy, TheNearestTargetStrictlyInsideTestDistanceWinsAndTiesGoToTheEarlier) {
    mold1->animationType = "";  // a plain item: a hit changes nothing but the index
    GameObject* table = GameObject::Find("Table");
    // Read once for all cases. That holds because the mould is never dragged here and has come to
    // rest again before the next case places its targets.
    const Vec3 p = mold1->TestPoint->position();
    struct Case {
        const char* what;
        std::vector<Vec3> offsets;  // from the test point; z 99 marks an empty entry
        float testDistance;
        // Index into offsets, or -1 for a miss. Empty entries count too, which is why the case
        // with the empty first entry expects 1.
        int expected;
    } cases[] = {
        {"one target inside", {{1.0f, 0}}, 1.5f, 0},
        {"the nearest of two", {{1.2f, 0}, {0, 0.8f}}, 1.5f, 1},
        {"equal distances: the earlier", {{1.0f, 0}, {-1.0f, 0}}, 1.5f, 0},
        {"exactly testDistance misses", {{1.5f, 0}}, 1.5f, -1},
        {"just inside hits", {{0, -1.499f}}, 1.5f, 0},
        {"empty entries are skipped", {{0, 0, 99}, {0.5f, 0}}, 1.5f, 1},
        {"depth does not count", {{0.9f, 0}, {0.5f, 0, 8}}, 1.5f, 1},
        {"a smaller testDistance", {{0.6f, 0}}, 0.5f, -1},
        {"nothing near", {{2.0f, 0}, {0, -3.0f}}, 1.5f, -1},
    };
    for (const Case& c : cases) {
        mold1->TargetPoint.clear();
        for (Vec3 o : c.offsets) {
            if (o.z == 99) {
                // Adds an empty reference rather than leaving the entry out, so the targets behind
                // it keep their index.
                mold1->TargetPoint.emplace_back();
                continue;
            }
            // The copy hangs on the table, not on the mould, so it would not travel with the item
            // it is a target for. Copies of earlier cases stay in the scene but are out of the
            // list after the clear.
            GameObject* t = Instantiate(mold1->TestPoint->gameObject(), table);
            // Placed in world space after it got its parent. In the depth case the second target
            // lies 8 units deeper, about 8.02 away in three dimensions, yet it wins with 0.5 in
            // the plane against 0.9.
            t->transform()->SetPosition(p + o);
            mold1->TargetPoint.emplace_back(t->transform());
        }
        mold1->testDistance = c.testDistance;
        // Neither -1 nor an index of any case, so the check below can pass only if TestTarget
        // wrote a result.
        mold1->targetPointIndex = 7;
        mold1->TestTarget();
        EXPECT_EQ(mold1->targetPointIndex, c.expected) << c.what;
        EXPECT_EQ(mold1->IsRoutineRunning("MoveBack"), c.expected < 0) << c.what << ": a miss returns the item";
        // Lets the return of a missed case run out. Otherwise MoveBack would still be running when
        // a following hit, such as the one at 1.499, expects that it is not.
        w->Seconds(0.6f);
    }
    // The targets of the last case, all too far away, are still in the list, so a real test would
    // write -1. The 7 survives only if the item turns back before testing.
    mold1->bIskoriscen = true;
    mold1->targetPointIndex = 7;
    mold1->TestTarget();
    EXPECT_EQ(mold1->targetPointIndex, 7) << "a used-up item is not tested";
}

// Follows one pitcher through its whole life: a pour, a miss over the mould already filled, then
// the two other moulds. The waits are cut to land between the steps of the pour.
TEST_F(DragToy, ThePitcherFillsEachMouldGoesBackAndIsUsedUpAfterTheLast) {
    const Vec2 start = Pos(pitcher);
    GameObject* table = GameObject::Find("Table");
    GameObject* filling = mold1->transform()->Find("Filling")->gameObject();
    Animator* anim = pitcher->animator.Get();
    ASSERT_FALSE(anim->enabled());

    ASSERT_TRUE(DragPitcherOver(Pos(mold1)));
    EXPECT_FALSE(pitcher->bDrag);
    EXPECT_EQ(pitcher->targetPointIndex, 0);
    EXPECT_EQ(DragItem::OneItemEnabledNo, 0) << "a snap lets only items numbered 0 move";
    // The glide takes 0.33 s and the water starts 0.5 s after it, so 0.45 s falls between the two:
    // the pitcher has arrived and its animation runs, but nothing flows until 0.83 s.
    w->Seconds(0.45f);
    ExpectAt(pitcher, Pos(mold1), "snapped onto the mould");
    EXPECT_TRUE(anim->enabled());
    EXPECT_EQ(anim->GetCurrentStateName(), "PitcherFillMold");
    EXPECT_FALSE(filling->activeSelf()) << "the water has not started yet";
    // Now 1.45 s after the drop, roughly 0.6 s into the pour. The bounds on the scale are wide
    // because only a half-grown filling is wanted, not an exact value.
    w->Seconds(1.0f);
    ASSERT_TRUE(filling->activeSelf());
    float half = filling->transform()->localScale.x;
    EXPECT_GT(half, 0.2f);
    EXPECT_LT(half, 0.8f);
    EXPECT_EQ(filling->transform()->localScale.y, half) << "it grows evenly";
    // 3.25 s after the drop, enough for the rest of the pour and the way home.
    w->Seconds(1.8f);
    EXPECT_EQ(filling->transform()->localScale, Vec3::One());
    ExpectAt(pitcher, start, "back where it was picked up");
    EXPECT_EQ(pitcher->transform()->parent()->gameObject(), table);
    EXPECT_FALSE(pitcher->bMovingBack);
    EXPECT_EQ(pitcher->Shadow->color.a, 1.0f) << "the shadow faded back in";
    EXPECT_EQ(DragItem::OneItemEnabledNo, 1) << "moulds are left: only the pitcher moves";
    EXPECT_FALSE(pitcher->TargetPoint[0]) << "the filled mould's slot is emptied";
    // The entry is emptied but not removed, so the other moulds keep their indexes.
    EXPECT_TRUE(pitcher->TargetPoint[1] && pitcher->TargetPoint[2]);
    EXPECT_EQ(pitcher->targetPointIndex, -1);
    EXPECT_TRUE(probe->phases.empty());

    ASSERT_TRUE(DragPitcherOver(Pos(mold1)));
    // Looks early, while the pitcher would still be busy had it snapped: a hit would have set the
    // number to 0 by now.
    w->Seconds(0.2f);
    EXPECT_EQ(DragItem::OneItemEnabledNo, 1) << "a filled mould is no target any more";
    w->Seconds(0.6f);
    ExpectAt(pitcher, start, "the miss glided back");

    // The third mould comes before the second to show that the end is reached when no target is
    // left, whatever the order of serving.
    ASSERT_TRUE(DragPitcherOver(Pos(mold3)));
    w->Seconds(3.2f);
    ASSERT_TRUE(DragPitcherOver(Pos(mold2)));
    w->Seconds(3.2f);
    // A single 4 after three pours: the message belongs to the last mould, not to each one.
    EXPECT_EQ(probe->phases, Phases{4});
    EXPECT_TRUE(pitcher->bIskoriscen);
    ExpectAt(pitcher, Pos(mold2), "a used-up pitcher stays at its last mould");
    EXPECT_EQ(DragItem::OneItemEnabledNo, 0);
    for (DragItem* m : {mold1, mold2, mold3})
        EXPECT_EQ(m->transform()->Find("Filling")->localScale, Vec3::One()) << m->name();

    // 600,300 is world (2.4, 3.4), far from the last mould, so a pitcher that still followed the
    // finger would clearly show it.
    ASSERT_TRUE(w->Script("drag #PitcherArt to 600,300 over 0.5"));
    w->Seconds(0.6f);
    ExpectAt(pitcher, Pos(mold2), "a used-up pitcher ignores touches");
    EXPECT_EQ(probe->phases, Phases{4});
}

// A finger that takes hold of the pitcher again while it is busy on a mould:
// gliding onto it (0.33 s), waiting for the water (0.5 s) or pouring.
TEST_F(DragToy, GrabbingThePitcherWhileItServesAMouldChangesNothing) {
    const Vec2 start = Pos(pitcher);
    GameObject* art = pitcher->transform()->Find("PitcherArt")->gameObject();
    Transform* filling = mold1->transform()->Find("Filling");
    // One grab for each stage: 0.1 s falls in the glide, 0.6 s in the wait that ends at 0.83 s,
    // and 1.2 s in the pour.
    for (float grabAfter : {0.1f, 0.6f, 1.2f}) {
        SCOPED_TRACE(grabAfter);
        ASSERT_TRUE(DragPitcherOver(Pos(mold1)));
        w->Seconds(grabAfter);
        Press(art);
        Move({-200, 150});
        EXPECT_FALSE(pitcher->bDrag) << "the grab is refused";
        Release();
        w->Seconds(3.5f);
        EXPECT_EQ(filling->localScale, Vec3::One()) << "the mould is full";
        ExpectAt(pitcher, start, "back where it was picked up");
        EXPECT_EQ(DragItem::OneItemEnabledNo, 1) << "the pitcher may go again";
        EXPECT_FALSE(pitcher->bOnTarget);
        // The next mould takes it as the first did.
        pitcher->TargetPoint[0] = mold1->transform();
        // Along with the refilled target entry, this undoes the last round. Without the zero
        // scale, the full-mould check of the next round would pass with no new pour.
        filling->localScale = Vec3{};
    }
}

TEST_F(DragToy, AMouldShrinksIntoItsFreezerSlotAndReportsPhaseFive) {
    // The scene starts with 1, which lets only the pitcher move; the moulds carry number 0.
    DragItem::OneItemEnabledNo = 0;
    Transform* slot = GameObject::Find("Freezer/MoldHolder2/Slot1")->transform();
    ASSERT_TRUE(DragItemTo("#Mold1", Pos(slot)));
    EXPECT_TRUE(mold1->bIskoriscen);
    w->Seconds(0.38f);  // 17 physics steps (0.34 s) after the drop
    // The mould joins the holder beside the slot rather than becoming a child of the slot itself.
    EXPECT_EQ(mold1->transform()->parent()->gameObject()->name(), "MoldHolder2");
    ExpectAt(mold1, Pos(slot), "in the slot");
    Vec3 s = mold1->transform()->localScale;
    EXPECT_NEAR(s.x, 0.7f, 1e-5);
    EXPECT_NEAR(s.y, 0.35f, 1e-5);
    EXPECT_EQ(s.z, 1.0f);
    EXPECT_TRUE(probe->phases.empty()) << "the message waits 0.1 s";
    // 0.48 s after the drop, just past the 0.44 s at which the message is due: 0.34 s of shrinking
    // plus the wait of 0.1 s.
    w->Seconds(0.1f);
    EXPECT_EQ(probe->phases, Phases{5});

    // The target is world (0, -3.6), well below the freezer, so any movement would be noticed.
    ASSERT_TRUE(w->Script("drag #Mold1 to 360,1000 over 0.5"));
    w->Seconds(0.6f);
    ExpectAt(mold1, Pos(slot), "a mould in the freezer stays there");
    EXPECT_EQ(probe->phases, Phases{5});
}

TEST_F(DragToy, APlainItemThatHitsStaysWhereItWasDropped) {
    // -1 lifts the restriction, so items of any number can be dragged.
    DragItem::OneItemEnabledNo = -1;
    mold1->animationType = "";
    const Vec2 start = Pos(mold1);
    ASSERT_TRUE(DragItemTo("#Mold1", Pos(GameObject::Find("Freezer/MoldHolder2/Slot1"))));
    const Vec2 dropped = Pos(mold1);
    // Makes sure the drag really carried the item away; otherwise staying put would prove nothing.
    EXPECT_GT(Vec2::Distance(dropped, start), 3.0f);
    EXPECT_EQ(mold1->targetPointIndex, 0);
    w->Seconds(1.0f);
    ExpectAt(mold1, dropped, "left where dropped");
    EXPECT_FALSE(mold1->bDrag);
    EXPECT_FALSE(mold1->bIskoriscen);
    EXPECT_EQ(mold1->transform()->parent()->gameObject()->name(), "ActiveItemHolder");
    // A hit sets the number from -1 to 0 even though nothing is played for this item.
    EXPECT_EQ(DragItem::OneItemEnabledNo, 0);
    EXPECT_TRUE(probe->phases.empty());
}

TEST_F(DragToy, AMissGlidesBackToWhereItWasPickedUp) {
    const Vec2 start = Pos(pitcher);
    SpriteRenderer* shadow = pitcher->Shadow.Get();
    Press(pitcher->transform()->Find("PitcherArt")->gameObject());
    Move({250, -450}, 20);
    EXPECT_TRUE(pitcher->bDrag);
    EXPECT_EQ(pitcher->transform()->parent()->gameObject()->name(), "ActiveItemHolder");
    EXPECT_EQ(shadow->color.a, 0.0f) << "a lifted pitcher casts no shadow";
    w->Frames(30);  // the item trails the finger and catches up
    // Read before the release, since the way back begins there. The midway check measures against
    // this spot, not against the finger.
    const Vec2 dropped = Pos(pitcher);
    Release();
    EXPECT_EQ(pitcher->targetPointIndex, -1);
    EXPECT_TRUE(pitcher->bMovingBack);
    w->Seconds(0.25f);
    const Vec2 midway = Pos(pitcher);
    // Halfway through the glide the item must have left the drop point and not yet be home;
    // between a fifth and four fifths of the way leaves room for any easing.
    EXPECT_LT(Vec2::Distance(midway, start), Vec2::Distance(dropped, start) * 0.8f);
    EXPECT_GT(Vec2::Distance(midway, start), Vec2::Distance(dropped, start) * 0.2f);
    EXPECT_EQ(shadow->color.a, 0.0f) << "the shadow returns over the last fifth only";
    w->Seconds(0.35f);
    ExpectAt(pitcher, start, "home again");
    EXPECT_EQ(pitcher->transform()->parent()->gameObject()->name(), "Table");
    EXPECT_FALSE(pitcher->bMovingBack);
    EXPECT_EQ(shadow->color.a, 1.0f);
    EXPECT_EQ(DragItem::OneItemEnabledNo, 1) << "a miss changes no restriction";
}

// An item moves when the enabled number is its own or -1. The pitcher is touched through its art,
// a child, while the mould is touched directly.
TEST_F(DragToy, OnlyTheItemWhoseNumberIsEnabledCanBeDragged) {
    struct Case {
        const char* item;
        const char* touch;
        int enabledNo;
        bool moves;
    } cases[] = {
        {"Mold1", "Mold1", 1, false},       {"Mold1", "Mold1", 0, true},
        {"Mold1", "Mold1", -1, true},       {"Pitcher", "PitcherArt", 0, false},
        {"Pitcher", "PitcherArt", -1, true}, {"Pitcher", "PitcherArt", 1, true},
    };
    for (const Case& c : cases) {
        DragItem::OneItemEnabledNo = c.enabledNo;
        DragItem* item = Item(c.item);
        const Vec2 start = Pos(item);
        Press(GameObject::Find(c.touch));
        Move({150, 0});  // along the table, away from every target
        EXPECT_EQ(item->bDrag, c.moves) << c.item << " with " << c.enabledNo;
        // The finger travels 150 pixels, 2 world units. Half a unit is enough to count as moved,
        // because the item trails behind the finger.
        EXPECT_EQ(Vec2::Distance(Pos(item), start) > 0.5f, c.moves) << c.item << " with " << c.enabledNo;
        Release();
        // The item has to be home before the next case, which reads its start position anew and
        // may use the same item.
        w->Seconds(0.7f);
        ExpectAt(item, start, c.item);
    }
}

TEST_F(DragToy, LosingFocusMidDragSendsTheItemBackWhenFocusReturns) {
    const Vec2 start = Pos(pitcher);
    Press(pitcher->transform()->Find("PitcherArt")->gameObject());
    Move({200, -200});
    ASSERT_TRUE(pitcher->bDrag);
    ASSERT_TRUE(w->Script("app focus off\nframes 20"));
    EXPECT_TRUE(pitcher->bDrag) << "nothing happens until focus returns";
    ASSERT_TRUE(w->Script("app focus on"));
    EXPECT_FALSE(pitcher->bDrag);
    EXPECT_TRUE(pitcher->bMovingBack);
    w->Seconds(0.6f);
    ExpectAt(pitcher, start, "returned");
    // The finger has not been lifted since the press, so these are moves of the same touch. Ending
    // the drag must also cut the item loose from it.
    Move({-300, -100});
    Release();
    w->Seconds(0.6f);
    ExpectAt(pitcher, start, "the rest of the old touch moves nothing");
    EXPECT_EQ(DragItem::OneItemEnabledNo, 1);
}

TEST_F(DragToy, RepeatedTestingSnapsWhileTheFingerIsStillDown) {
    // Makes the item test for a target again and again during the drag, through the repeating
    // TestTarget call, instead of once at the end.
    pitcher->bTestOnlyOnEndDrag = false;
    GameObject* art = pitcher->transform()->Find("PitcherArt")->gameObject();
    const Vec2 start = Pos(pitcher);
    Press(art);
    Move({250, 0});  // along the table, far from every mould
    w->Frames(20);
    EXPECT_TRUE(pitcher->bDrag) << "a miss while testing repeatedly keeps the drag";
    EXPECT_TRUE(pitcher->IsInvoking("TestTarget"));
    // Lifting the finger has to stop the repetition too, or the item would go on testing while it
    // glides home.
    Release();
    EXPECT_FALSE(pitcher->IsInvoking("TestTarget"));
    w->Seconds(0.6f);
    ExpectAt(pitcher, start, "lifting the finger away from the moulds returns it");

    Press(art);
    const float ppu = 75;  // screen pixels per world unit at 540 x 960
    // Way from the test point to the mould in world units. The move below turns it into pixels and
    // flips y, since screen y grows downwards: 2 units up become -150.
    Vec2 d = Pos(mold1) - Pos(pitcher->TestPoint.Get());
    Move({d.x * ppu, -d.y * ppu}, 20);
    w->Seconds(0.5f);
    EXPECT_FALSE(pitcher->bDrag);
    EXPECT_EQ(pitcher->targetPointIndex, 0) << "snapped before the finger lifted";
    EXPECT_EQ(DragItem::OneItemEnabledNo, 0);
    // The snap has already ended the drag, so this lift must neither test again nor send the
    // pitcher back.
    Release();
    w->Seconds(0.3f);
    EXPECT_EQ(pitcher->animator->GetCurrentStateName(), "PitcherFillMold") << "the lift changed nothing";
}

TEST_F(DragToy, TouchesReachTheTopmostTouchablePicture) {
    GameObject* art = pitcher->transform()->Find("PitcherArt")->gameObject();
    // Takes a world point, unlike Press and Move, which work in screen pixels. No hit comes back
    // as null and is named here, so a failure prints readable text.
    auto hit = [](Vec2 p) {
        GameObject* g = SpriteRaycaster::Raycast(p);
        return g ? g->name() : std::string("nothing");
    };
    const Vec2 m = Pos(mold1);
    EXPECT_EQ(hit(Pos(art)), "PitcherArt");
    EXPECT_EQ(hit(m), "Mold1");
    EXPECT_EQ(hit({0, 3.0f}), "nothing") << "the freezer and the wall only decorate";
    EXPECT_EQ(hit(m + Vec2{0.66f + 0.05f, 0}), "Mold1") << "within the padding";
    // With the edge taken at 0.66 from the centre, the padding ends somewhere between 0.05 and
    // 0.15 beyond it.
    EXPECT_EQ(hit(m + Vec2{0.66f + 0.15f, 0}), "nothing");

    // Puts both pictures on the same spot, so that only the drawing order can decide between them.
    mold1->transform()->SetPosition(Vec3(Pos(art)));
    EXPECT_EQ(hit(Pos(art)), "PitcherArt") << "drawn later";
    mold1->gameObject()->GetComponent<SpriteRenderer>()->sortingOrder = 1;
    EXPECT_EQ(hit(Pos(art)), "Mold1") << "a higher sorting order is on top";
    // The mould is still drawn on top, but without its hit area touches pass through to the
    // picture below.
    mold1->gameObject()->GetComponent<SpriteHitArea>()->SetEnabled(false);
    EXPECT_EQ(hit(Pos(art)), "PitcherArt");
}

}  // namespace
