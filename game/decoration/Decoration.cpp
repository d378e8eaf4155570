/*
 * Steers one decoration towards the finger through its physics body and carries the transform tool
 * along. The drag handlers set a target and a flag; Update turns the remaining gap into a
 * velocity. OnBeginDrag has to come before OnDrag, because it records the grab offset and makes
 * the body dynamic. DeactivateDecoration puts the body back to rest.
 */
#include "game/decoration/Decoration.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

ENGINE_REGISTER(Decoration)
void Decoration::Bind(engine::ClassBuilder<Decoration>& b) {
    ENGINE_FIELD(b, dragOffset);
    ENGINE_STATIC(b, bEnableDrag);
    ENGINE_FIELD(b, decorationTransform);
    ENGINE_FIELD(b, destintaion);
    ENGINE_FIELD(b, sens);
    ENGINE_FIELD(b, rigdbody);
    ENGINE_FIELD(b, collider);
    ENGINE_FIELD(b, bMove);
    ENGINE_METHOD(b, DeactivateDecoration);
}

namespace {
engine::Vec2 PointerCanvasPoint(engine::Vec2 screen) {
    engine::RenderSystem* rs = engine::RenderSystem::Current();
    return rs ? rs->ScreenToCanvas(screen) : screen;
}
}  // namespace

void Decoration::Start() {
    rigdbody = gameObject()->GetComponent<engine::Rigidbody2D>();
    collider = gameObject()->GetComponent<engine::Collider2D>();
    destintaion = transform()->position();
}

void Decoration::OnBeginDrag(engine::PointerEventData& e) {
    DecorationTransform* tool = decorationTransform.Get();
    if (!bEnableDrag || !tool || !tool->bMoveDecoratins) return;
    engine::Vec3 p = PointerCanvasPoint(e.position);
    // Keeps the grabbed point under the finger: a press 30 units right of the centre stores 30,
    // which OnDrag subtracts again.
    dragOffset = p - transform()->position();
    dragOffset.z = 0;
    if (rigdbody) {
        rigdbody->WakeUp();
        rigdbody->bodyType = engine::RigidbodyType2D::Dynamic;
    }
    if (collider) collider->isTrigger = false;
}

void Decoration::OnDrag(engine::PointerEventData& e) {
    DecorationTransform* tool = decorationTransform.Get();
    // While a handle of the tool is held, the drag belongs to the tool and must not move the
    // decoration as well.
    if (e.delta == engine::Vec2{} || !tool || tool->bDecorationTransformButtonDown) return;
    bMove = true;
    // The centre stays where a finger can take the decoration back.
    destintaion = tool->KeepInArea(engine::Vec3(PointerCanvasPoint(e.position)) - dragOffset);
    destintaion.z = 0;
}

void Decoration::OnEndDrag(engine::PointerEventData&) { DeactivateDecoration(); }

void Decoration::Update() {
    DecorationTransform* tool = decorationTransform.Get();
    if (!bMove || !tool || !tool->bMoveDecoratins) return;
    engine::Vec3 here = transform()->position();
    // Speed is proportional to the gap, so the body slows as it arrives. With sens at 10, a gap of
    // 20 gives 200 units a second; a gap of 250 would give 2500 and is scaled by 0.4 to the cap.
    engine::Vec2 v = (destintaion - here).XY() * sens;
    float speed = v.Length();
    if (speed > kMaxSpeed) v = v * (kMaxSpeed / speed);
    if (rigdbody) rigdbody->SetVelocity(v);
    engine::Transform* t = tool->transform();
    t->SetPosition(here);
    t->localPosition.z = here.z;
}

void Decoration::DeactivateDecoration() {
    if (rigdbody) {
        rigdbody->Sleep();
        rigdbody->bodyType = engine::RigidbodyType2D::Kinematic;
    }
    bMove = false;
    if (collider) collider->isTrigger = true;
    destintaion = transform()->position();
}
