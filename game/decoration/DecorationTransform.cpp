#include "game/decoration/DecorationTransform.h"

#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/RenderSystem.h"
#include "game/audio/SoundManager.h"
#include "game/decoration/Decoration.h"
#include "game/shell/MenuManager.h"

ENGINE_REGISTER(DecorationTransform)
void DecorationTransform::Bind(engine::ClassBuilder<DecorationTransform>& b) {
    ENGINE_FIELD(b, BoxImage);
    ENGINE_FIELD(b, startSizeDelta);
    ENGINE_FIELD(b, offsetSizeDelta);
    ENGINE_FIELD(b, WorldToCanvasPercent);
    ENGINE_FIELD(b, ButtonScale);
    ENGINE_FIELD(b, ButtonDelete);
    ENGINE_FIELD(b, ButtonCheck);
    ENGINE_FIELD(b, canvasGroup);
    ENGINE_FIELD(b, ActiveDecoration);
    ENGINE_FIELD(b, posOffset);
    ENGINE_FIELD(b, bMoveDecoratins);
    ENGINE_FIELD(b, bDecorationTransformButtonDown);
    ENGINE_FIELD(b, bDecorationJustCreated);
    ENGINE_METHOD(b, HideDecorationTransformTool);
    ENGINE_METHOD(b, ShowDecorationTransformTool);
    ENGINE_METHOD(b, ButtonCheckClicked);
    ENGINE_METHOD(b, ButtonDeleteClicked);
    ENGINE_METHOD(b, ResetDecorationTransform);
    b.Method("_ShowDecorationTransformTool", &DecorationTransform::ShowRoutine);
    b.Method("_HideDecorationTransformTool", &DecorationTransform::HideRoutine);
}

namespace {
engine::Vec2 PointerCanvasPoint(engine::Vec2 screen) {
    engine::RenderSystem* rs = engine::RenderSystem::Current();
    return rs ? rs->ScreenToCanvas(screen) : screen;
}
engine::RectTransform* RectOf(engine::Component* c) {
    return c ? dynamic_cast<engine::RectTransform*>(c->transform()) : nullptr;
}
engine::RectTransform* RectOf(engine::GameObject* go) {
    return go ? dynamic_cast<engine::RectTransform*>(go->transform()) : nullptr;
}
// The decoration a collider belongs to: its own object, or the body's object for a child collider.
engine::GameObject* OwnerOf(engine::Collider2D* c) {
    if (c->gameObject()->GetComponent<Decoration>()) return c->gameObject();
    if (engine::Rigidbody2D* rb = c->attachedRigidbody()) return rb->gameObject();
    return c->gameObject();
}
void Unlink(engine::GameObject* decoration) {
    if (!decoration) return;
    if (auto* d = decoration->GetComponent<Decoration>()) d->decorationTransform = nullptr;
}
void PlayClick() {
    if (SoundManager* sm = SoundManager::Instance()) sm->Play_ButtonClick();
}
}  // namespace

void DecorationTransform::Awake() {
    canvasGroup = gameObject()->GetComponent<engine::CanvasGroup>();
    if (canvasGroup) {
        canvasGroup->alpha = 0;
        canvasGroup->interactable = false;
    }
    if (engine::RectTransform* box = RectOf(BoxImage.Get())) startSizeDelta = box->sizeDelta;
    m_handleMask = engine::Physics2D::GetMask({"DecorationTransform"});
    m_decorationMask = engine::Physics2D::GetMask({"Decoration"});
    m_hits.reserve(16);
}

void DecorationTransform::Start() {
    bDecorationTransformButtonDown = false;
    bMoveDecoratins = true;
    engine::RectTransform* box = RectOf(BoxImage.Get());
    if (!box || !ButtonScale) return;
    float dx = ButtonScale->transform()->position().x - box->position().x;
    if (std::fabs(dx) > 1e-4f) WorldToCanvasPercent = (box->size().x * 0.5f * 1.41f) / dx;
}

void DecorationTransform::Update() {
    if (bDecorationJustCreated || !engine::Input::GetPointerDown() || !bMoveDecoratins) return;
    if (!MenuManager::activeMenu.empty()) {
        HideDecorationTransformTool();
        return;
    }
    engine::Vec2 p = PointerCanvasPoint(engine::Input::pointerPosition());
    if (engine::Physics2D::OverlapCircle(p, kPressRadius, m_handleMask, engine::PhysicsUnits::Canvas)) {
        bDecorationTransformButtonDown = true;
        return;
    }
    bDecorationTransformButtonDown = false;

    if (engine::Physics2D::OverlapCircleAll(p, kPressRadius, m_hits, m_decorationMask, engine::PhysicsUnits::Canvas) ==
        0) {
        HideDecorationTransformTool();
        return;
    }
    engine::GameObject* active = ActiveDecoration.Get();
    bool keep = false;
    for (engine::Collider2D* c : m_hits)
        if (active && OwnerOf(c) == active) keep = true;

    if (!keep) {
        if (active) {
            active->transform()->localPosition.z = 0;
            Unlink(active);
        }
        engine::GameObject* next = OwnerOf(m_hits.front());
        ActiveDecoration = next;
        engine::Transform* nt = next->transform();
        nt->localPosition.z = -1;
        nt->SetAsLastSibling();
        if (engine::RectTransform* box = RectOf(BoxImage.Get())) {
            if (engine::RectTransform* rt = RectOf(next)) box->sizeDelta = rt->size() + offsetSizeDelta;
            box->SetRotationZ(nt->rotationZ());
        }
        if (ButtonDelete) ButtonDelete->transform()->SetRotationZ(0);
    }
    if (auto* d = ActiveDecoration->GetComponent<Decoration>()) d->decorationTransform = this;
    ShowDecorationTransformTool();
}

void DecorationTransform::ShowDecorationTransformTool() {
    if (engine::GameObject* active = ActiveDecoration.Get()) {
        engine::Vec3 at = active->transform()->position() + posOffset;
        transform()->SetPosition(at);
        transform()->localPosition.z = at.z;
    }
    StopAllRoutines();
    StartRoutine("_ShowDecorationTransformTool", ShowRoutine());
}

void DecorationTransform::HideDecorationTransformTool() {
    StopAllRoutines();
    StartRoutine("_HideDecorationTransformTool", HideRoutine());
}

engine::Routine DecorationTransform::ShowRoutine() {
    co_await engine::WaitForEndOfFrame();
    if (engine::CanvasGroup* cg = canvasGroup.Get()) {
        while (cg->alpha < 1) {
            cg->alpha += 4 * engine::Time::deltaTime;
            co_await engine::WaitForEndOfFrame();
        }
        cg->alpha = 1;
        cg->interactable = true;
    }
    bDecorationJustCreated = false;
}

engine::Routine DecorationTransform::HideRoutine() {
    engine::CanvasGroup* cg = canvasGroup.Get();
    if (!cg) co_return;
    cg->interactable = false;
    co_await engine::WaitForEndOfFrame();
    while (cg->alpha > 0) {
        cg->alpha -= 3 * engine::Time::deltaTime;
        co_await engine::WaitForEndOfFrame();
    }
    cg->alpha = 0;
}

void DecorationTransform::ButtonCheckClicked() { HideDecorationTransformTool(); }

void DecorationTransform::ButtonDeleteClicked() {
    engine::Log("X");
    PlayClick();
    HideDecorationTransformTool();
    if (engine::GameObject* active = ActiveDecoration.Get()) {
        Unlink(active);
        engine::Destroy(active);
    }
    ActiveDecoration = nullptr;
}

void DecorationTransform::ButtonScale_PointerDown(engine::PointerEventData&) { PlayClick(); }

void DecorationTransform::ButtonScale_PointerDrag(engine::PointerEventData& e) {
    if (!canvasGroup || !canvasGroup->interactable || e.delta == engine::Vec2{}) return;
    engine::RectTransform* box = RectOf(BoxImage.Get());
    if (!box) return;
    engine::Vec2 m = PointerCanvasPoint(e.position);
    engine::Vec2 c = transform()->position().XY();
    float angle = std::atan2(c.y - m.y, c.x - m.x) * 57.29578f;
    box->SetRotationZ(angle - 135);
    float s = WorldToCanvasPercent * (m - c).Length();
    box->sizeDelta = {s, s};
    if (box->sizeDelta.x > kMaxFrameSize) box->sizeDelta = {kMaxFrameSize, kMaxFrameSize};
    if (box->sizeDelta.x < kMinFrameSize) box->sizeDelta = {kMinFrameSize, kMinFrameSize};
    if (ButtonDelete) ButtonDelete->transform()->SetRotationZ(0);
    if (engine::RectTransform* rt = RectOf(ActiveDecoration.Get())) {
        rt->sizeDelta = box->sizeDelta - offsetSizeDelta;
        rt->SetRotationZ(box->rotationZ());
    }
}

void DecorationTransform::ResetDecorationTransform() {
    if (engine::RectTransform* box = RectOf(BoxImage.Get())) {
        box->localEulerAngles.z = 0;
        box->sizeDelta = startSizeDelta;
    }
}

bool DecorationTransform::IsOnScaleHandle(const engine::PointerEventData& e) const {
    engine::GameObject* handle = ButtonScale.Get();
    for (engine::GameObject* g = e.rawPointerPress; g && handle; g = g->parent())
        if (g == handle) return true;
    return false;
}

void DecorationTransform::OnPointerDown(engine::PointerEventData& e) {
    if (IsOnScaleHandle(e)) ButtonScale_PointerDown(e);
}

void DecorationTransform::OnDrag(engine::PointerEventData& e) {
    if (IsOnScaleHandle(e)) ButtonScale_PointerDrag(e);
}
