/*
 * Follows a press on a button and mirrors it in the animator's bPointerIn flag. With
 * changeInteractable set, sliding off the button also disables it, and the next press enables it
 * again.
 */
#include "game/widgets/ButtonControll.h"

#include "engine/core/GameObject.h"

ENGINE_REGISTER(ButtonControll)
void ButtonControll::Bind(engine::ClassBuilder<ButtonControll>& b) {
    ENGINE_FIELD(b, changeInteractable);
    ENGINE_FIELD(b, bPointerIn);
    ENGINE_FIELD(b, bPointerUp);
    ENGINE_FIELD(b, anim);
    ENGINE_FIELD(b, btn);
}

void ButtonControll::FindParts() {
    // Set even if a part is missing, so the search runs once; the handlers also call it because an
    // event may come before Start.
    m_found = true;
    anim = gameObject()->GetComponent<engine::Animator>();
    btn = gameObject()->GetComponent<engine::Selectable>();
}

void ButtonControll::Start() {
    if (!m_found) FindParts();
}

void ButtonControll::SetAnimPointerIn(bool value) {
    if (engine::Animator* a = anim.Get()) a->SetBool("bPointerIn", value);
}

void ButtonControll::OnDisable() {
    // A button disabled while held may get no release, and a stale press would make OnPointerDown
    // refuse the next one.
    if (bPointerUp) return;
    bPointerIn = false;
    bPointerUp = true;
    SetAnimPointerIn(false);
}

void ButtonControll::OnPointerDown(engine::PointerEventData&) {
    if (!m_found) FindParts();
    engine::Selectable* b = btn.Get();
    if (!changeInteractable && b && !b->interactable) return;
    // Ignores a second press until the first is released; leaving the button does not count as
    // release.
    if (!bPointerUp) return;
    if (b) b->interactable = true;
    bPointerIn = true;
    bPointerUp = false;
    SetAnimPointerIn(true);
}

void ButtonControll::OnPointerUp(engine::PointerEventData&) {
    if (!m_found) FindParts();
    bPointerIn = false;
    bPointerUp = true;
    SetAnimPointerIn(false);
}

void ButtonControll::OnPointerExit(engine::PointerEventData&) {
    if (!m_found) FindParts();
    bPointerIn = false;
    SetAnimPointerIn(false);
    if (!changeInteractable) return;
    if (engine::Selectable* b = btn.Get()) b->interactable = false;
    if (engine::Animator* a = anim.Get()) a->SetTrigger("Highlighted");
}
