/*
 * Switches the panels of the promotion layer on and off, remembering in currentMenu the one shown
 * last so that the next ShowMenu can put it away first.
 */
#include "game/promotion/CrosspromotionMenuManager.h"

#include "engine/core/GameObject.h"
#include "game/promotion/CrosspromotionMenu.h"

ENGINE_REGISTER(CrosspromotionMenuManager)
void CrosspromotionMenuManager::Bind(engine::ClassBuilder<CrosspromotionMenuManager>& b) {
    ENGINE_FIELD(b, currentMenu);
    ENGINE_FIELD(b, disabledObjects);
    ENGINE_FIELD(b, exitOfferwall);
    ENGINE_FIELD(b, exitInterstitial);
    ENGINE_METHOD(b, ShowMenu);
    ENGINE_METHOD(b, CloseMenu);
    ENGINE_METHOD(b, EnableObject);
    ENGINE_METHOD(b, DisableObject);
}

void CrosspromotionMenuManager::Awake() {
    for (auto& o : disabledObjects)
        if (o) o->SetActive(false);
}

void CrosspromotionMenuManager::ShowMenu(engine::GameObject* menu) {
    if (!menu) return;
    if (currentMenu) {
        currentMenu->SetIsOpen(false);
        currentMenu->gameObject()->SetActive(false);
    }
    currentMenu = menu->GetComponent<CrosspromotionMenu>();
    // The panel goes on before its flag is raised: CrosspromotionMenu may find its animator only
    // in Awake, and SetIsOpen does nothing without one.
    menu->SetActive(true);
    if (currentMenu) currentMenu->SetIsOpen(true);
}

// currentMenu keeps pointing at the closed panel; the next ShowMenu merely switches it off once
// more.
void CrosspromotionMenuManager::CloseMenu(engine::GameObject* menu) {
    if (!menu) return;
    if (auto* m = menu->GetComponent<CrosspromotionMenu>()) m->SetIsOpen(false);
    menu->SetActive(false);
}

void CrosspromotionMenuManager::EnableObject(engine::GameObject* obj) {
    if (obj && !obj->activeSelf()) obj->SetActive(true);
}

void CrosspromotionMenuManager::DisableObject(engine::GameObject* obj) {
    if (obj && obj->activeSelf()) obj->SetActive(false);
}
