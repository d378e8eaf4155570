/*
 * Turns a drag around the crank into rotation and mixing progress. OnBeginDrag records the offset
 * between handle and finger, and OnDrag applies it and calls MixingSlush, which adds time, raises
 * the juice's alpha and finally tells the camera and disables this component. Update looks after
 * the blender sound alone.
 */
#include "game/smoothie/BlenderHandle.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Image.h"
#include "game/audio/SoundManager.h"
#include "game/state/GameData.h"

ENGINE_REGISTER(BlenderHandle)
void BlenderHandle::Bind(engine::ClassBuilder<BlenderHandle>& b) {
    ENGINE_FIELD(b, ContentHoder);
    ENGINE_FIELD(b, diffAngle);
    ENGINE_FIELD(b, bDrag);
    ENGINE_FIELD(b, mixingTime);
    ENGINE_FIELD(b, requiredMixingTime);
    ENGINE_FIELD(b, imgJuice2);
    ENGINE_FIELD(b, startAlpha);
    ENGINE_FIELD(b, appFoucs);
    ENGINE_METHOD(b, MixingSlush);
}

void BlenderHandle::Start() {
    if (imgJuice2) startAlpha = imgJuice2->alpha;
}

// The finger's angle around the handle, in degrees: atan2(v.x, -v.y) of the
// vector from the handle to the finger (canvas space, where the handle lives).
float BlenderHandle::FingerAngle(engine::Vec2 screen) const {
    engine::RenderSystem* rs = engine::RenderSystem::Current();
    engine::Vec2 p = rs ? rs->ScreenToCanvas(screen) : screen;
    engine::Vec2 v = p - transform()->position().XY();
    // The factor turns radians into degrees. A vector (0, -1) gives 0, (1, 0) gives 90 and (0, 1)
    // gives 180.
    return std::atan2(v.x, -v.y) * 57.29578f;
}

void BlenderHandle::OnBeginDrag(engine::PointerEventData& e) {
    if (!enabled()) return;
    bDrag = true;
    m_ped = e;
    m_hasPed = true;
    float current = std::fmod(transform()->localEulerAngles.z, 360.0f);
    if (current < 0) current += 360.0f;
    // Keeps the handle from jumping to the finger. A handle at -30 counts as 330; with the finger
    // at 90 the offset is 240, so moving the finger to 100 sets 340, a turn of 10 degrees.
    diffAngle = current - FingerAngle(e.position);
}

void BlenderHandle::OnDrag(engine::PointerEventData& e) {
    if (!enabled() || !bDrag) return;
    m_ped = e;
    transform()->localEulerAngles = {0, 0, FingerAngle(e.position) + diffAngle};
    MixingSlush();
}

void BlenderHandle::OnEndDrag(engine::PointerEventData&) {
    bDrag = false;
    if (SoundManager* sm = SoundManager::Instance()) sm->Stop_Sound(sm->Blender.Get());
}

void BlenderHandle::Update() {
    // bDrag starts out true, so m_hasPed is what keeps this quiet before the first drag.
    if (!m_hasPed || !bDrag) return;
    SoundManager* sm = SoundManager::Instance();
    if (!sm) return;
    if (engine::Input::PointerMoved())
        sm->Play_Sound(sm->Blender.Get());
    else
        sm->Stop_Sound(sm->Blender.Get());
}

void BlenderHandle::OnApplicationFocus(bool focus) {
    // Only a change from unfocused to focused ends the drag; OnDrag then ignores the finger until
    // a new OnBeginDrag.
    if (focus && !appFoucs && bDrag) bDrag = false;
    appFoucs = focus;
}

void BlenderHandle::MixingSlush() {
    if (mixingTime > requiredMixingTime) {
        if (ContentHoder)
            for (auto& child : ContentHoder->children()) child->SetActive(false);
        if (engine::GameObject* camera = engine::GameObject::Find("MainCamera")) camera->SendMessage("MixingOver");
        // OnDrag returns early on a disabled component, so further dragging does not send
        // MixingOver again.
        SetEnabled(false);
        if (SoundManager* sm = SoundManager::Instance()) sm->Stop_Sound(sm->Blender.Get());
        return;
    }
    mixingTime += engine::Time::deltaTime;
    // From a starting alpha of 0.2, 2.5 s out of 5 gives 0.2 + 0.5 * 0.8 = 0.6.
    if (imgJuice2) imgJuice2->alpha = startAlpha + (mixingTime / requiredMixingTime) * (1 - startAlpha);
}

void BlenderHandle::TintMixedDrink(engine::Color c) {
    if (!imgJuice2) return;
    if (auto* img = imgJuice2->gameObject()->GetComponent<engine::Image>()) img->color = GameData::MixedDrinkColor(c);
}
