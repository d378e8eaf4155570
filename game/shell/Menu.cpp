/*
 * Drives one panel's animator and the shared input guard. OpenMenu and CloseMenu fire a trigger
 * and block touches; MenuOpened and MenuClosed lift the block, and MenuClosed also hides the
 * panel.
 */
#include "game/shell/Menu.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

ENGINE_REGISTER(Menu)
void Menu::Bind(engine::ClassBuilder<Menu>& b) {
    ENGINE_FIELD(b, _animtor);
    ENGINE_FIELD(b, BlockAll);
    ENGINE_FIELD(b, bClosing);
    ENGINE_METHOD(b, OpenMenu);
    ENGINE_METHOD(b, CloseMenu);
    ENGINE_METHOD(b, MenuOpened);
    ENGINE_METHOD(b, MenuClosed);
    ENGINE_METHOD(b, ResetObject);
    ENGINE_METHOD(b, DisableObject);
}

void Menu::Awake() {
    _animtor = gameObject()->GetComponent<engine::Animator>();
    if (auto* rt = dynamic_cast<engine::RectTransform*>(transform())) {
        // Zero offsets put the panel's edges on its anchors, wherever it was laid out.
        rt->SetOffsetMin({0, 0});
        rt->SetOffsetMax({0, 0});
    }
}

void Menu::Start() {
    if (engine::GameObject* g = engine::GameObject::Find("Canvas/BlockAll")) BlockAll = g->GetComponent<engine::CanvasGroup>();
}

// Runs however the panel gets hidden, so a reused panel never starts out marked as closing.
void Menu::OnDisable() { bClosing = false; }

void Menu::Guard(bool block) {
    // OpenMenu can run right after activation, before Start has found the guard.
    if (!BlockAll)
        if (engine::GameObject* g = engine::GameObject::Find("BlockAll")) BlockAll = g->GetComponent<engine::CanvasGroup>();
    if (BlockAll) BlockAll->blocksRaycasts = block;
}

void Menu::OpenMenu() {
    if (_animtor) {
        _animtor->SetTrigger("tOpen");
        // Clears a close request not yet consumed, which would shut the panel again after opening.
        _animtor->ResetTrigger("tClose");
    }
    bClosing = false;
    Guard(true);
}

void Menu::CloseMenu() {
    if (_animtor) {
        _animtor->SetTrigger("tClose");
        _animtor->ResetTrigger("tOpen");
    }
    bClosing = true;
    Guard(true);
}

void Menu::MenuOpened() { Guard(false); }

void Menu::MenuClosed() {
    Guard(false);
    ResetObject();
}

// Deactivating also raises OnDisable, which clears bClosing.
void Menu::ResetObject() { gameObject()->SetActive(false); }

void Menu::DisableObject(std::string objectName) {
    if (engine::GameObject* g = engine::GameObject::Find(objectName)) g->SetActive(false);
}
