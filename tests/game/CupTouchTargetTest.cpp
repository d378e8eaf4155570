// Every control a child must hit in the cup scene, at the window's default
// 540 × 960: both pages of the bottom menu, the transform tool's three handles
// on a sticker, the drink button and every pop-up. Each is drawn at least
// 72 px (13 % of the width) each way and a tap on its centre reaches it.
#include <gtest/gtest.h>

#include "GameWorld.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "game/decoration/CupDecorationScene.h"
#include "game/decoration/DecorationTransform.h"
#include "game/shell/Menu.h"
#include "game/shell/MenuManager.h"

using namespace engine;
using gametest::GameWorld;

namespace {

constexpr float kMinPixels = 72;

struct CupTouchTargets : ::testing::Test {
    std::unique_ptr<GameWorld> w;
    int checked = 0;

    void Expect(GameObject* control) {
        std::string path = control->Path();
        Rect r;
        ASSERT_TRUE(w->runtime.ScreenRectOf(control, r)) << path;
        EXPECT_GE(std::min(r.w, r.h), kMinPixels) << path << " is drawn " << r.w << " x " << r.h << " px";
        GameObject* hit = EventSystem::Current()->Raycast(r.Center());
        bool reached = false;
        for (GameObject* g = hit; g && !reached; g = g->parent()) reached = g == control;
        EXPECT_TRUE(reached) << path << ": a tap on its centre reaches " << (hit ? hit->Path() : "nothing");
        ++checked;
    }
    // Every active, interactable control below `root`.
    void ExpectControlsBelow(const char* root) {
        GameObject* go = GameObject::Find(root);
        ASSERT_NE(go, nullptr) << root;
        std::vector<Selectable*> controls;
        go->GetComponentsInChildren<Selectable>(controls, false);
        for (Selectable* c : controls)
            if (c->isActiveAndEnabled() && c->IsInteractable()) Expect(c->gameObject());
    }
};

TEST_F(CupTouchTargets, BothPagesTheToolTheDrinkButtonAndEveryPopUpAt540By960) {
    w = std::make_unique<GameWorld>("CupDecoration", 60, std::filesystem::path{},
                                    gametest::DailyRewardToday::Collected, Vec2{540, 960});
    w->Seconds(3);
    auto* cup = GameObject::Find("MainCamera")->GetComponent<CupDecorationScene>();
    ASSERT_NE(cup, nullptr);
    {
        SCOPED_TRACE("page 1");
        ExpectControlsBelow("Canvas/Menus");
        ExpectControlsBelow("Canvas/BottomMenu");
    }
    for (const auto& panel : GameObject::Find("Canvas/PopUps")->children()) {
        if (!panel->GetComponent<Menu>()) continue;
        SCOPED_TRACE(panel->name());
        cup->menuManager->ShowPopUpMenu(panel.get());
        w->Seconds(0.6f);
        ExpectControlsBelow(("Canvas/PopUps/" + panel->name()).c_str());
        cup->menuManager->ClosePopUpMenu(panel.get());
        w->Seconds(0.6f);
    }
    {
        SCOPED_TRACE("the tool on a new sticker");
        cup->ButtonSelectStickerClicked(0);
        w->Seconds(1);
        // Delete and check are buttons; the scale handle takes presses and drags.
        ExpectControlsBelow("Canvas/DecorationTransform");
        Expect(cup->decTransform->ButtonScale.Get());
    }
    {
        SCOPED_TRACE("page 2");
        cup->ButtonNextMenu();
        w->Seconds(1.5f);
        ExpectControlsBelow("Canvas/BottomMenu");
    }
    {
        SCOPED_TRACE("drink stage");
        cup->ButtonNextMenu();
        w->Seconds(1.5f);
        Expect(cup->DrinkButon->gameObject());
    }
    EXPECT_GE(checked, 55) << "home, both pages, the three handles, the drink button and the pop-ups' items";
}

}  // namespace
