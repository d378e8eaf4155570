/*
 * Lets the player pick a decoration by touch and resize, turn or delete it through a frame with
 * three handles. Update tests each new press against the handles first and the decorations second,
 * links the chosen decoration to this tool and fits the frame around it. Dragging the scale handle
 * sizes the frame and passes the result on to the decoration. Showing and hiding are fades that
 * cancel each other, while m_shown switches at once. As long as it is set, the handle spots are
 * rechecked against TouchArea.
 */
#include "game/decoration/DecorationTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/RenderSystem.h"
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
    ENGINE_FIELD(b, TouchArea);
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
// Without the link, Decoration::OnBeginDrag and Decoration::Update return early, so a decoration
// that is no longer selected cannot be dragged.
void Unlink(engine::GameObject* decoration) {
    if (!decoration) return;
    if (auto* d = decoration->GetComponent<Decoration>()) d->decorationTransform = nullptr;
}
void PlayClick() {
    if (SoundManager* sm = SoundManager::Instance()) sm->Play_ButtonClick();
}
// Where a handle goes on the frame, in the frame's own unit square: x and y are -1, 0 or +1
// (corners, or the middles of the sides).
using Spot = engine::Vec2;
// The order in these lists is the order of preference. With every corner in reach, scale takes the
// lower right, delete the upper left and check the upper right.
constexpr Spot kScaleSpots[] = {{1, -1}, {1, 1}, {-1, -1}, {-1, 1}};  // corners only: the sizing expects one
constexpr Spot kDeleteSpots[] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}, {0, 1}, {-1, 0}, {1, 0}, {0, -1}};
constexpr Spot kCheckSpots[] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}, {0, 1}, {1, 0}, {-1, 0}, {0, -1}};
// A spot's world position from the frame's world corners (bottom-left first, counter-clockwise).
engine::Vec2 WorldSpot(const engine::Vec2 corners[4], Spot s) {
    // Interpolating between corners works for a turned frame too. Spot (1, 0) takes the right ends
    // of the bottom and top sides, then the point halfway between them.
    engine::Vec2 bottom = engine::Vec2::Lerp(corners[0], corners[1], (s.x + 1) * 0.5f);
    engine::Vec2 top = engine::Vec2::Lerp(corners[3], corners[2], (s.x + 1) * 0.5f);
    return engine::Vec2::Lerp(bottom, top, (s.y + 1) * 0.5f);
}
// How far a point lies outside a rectangle, along x plus along y.
float Outside(const engine::Rect& r, engine::Vec2 p) {
    float dx = std::max({r.x - p.x, p.x - (r.x + r.w), 0.0f});
    float dy = std::max({r.y - p.y, p.y - (r.y + r.h), 0.0f});
    return dx + dy;
}
// The inset is limited to half the shorter side, so the size cannot go negative and KeepInArea
// gets ordered clamp bounds. A 100 by 40 rectangle inset by 30 uses 20 and becomes 60 by 0.
engine::Rect Inset(engine::Rect r, float by) {
    by = std::min({by, r.w * 0.5f, r.h * 0.5f});
    return {r.x + by, r.y + by, r.w - 2 * by, r.h - 2 * by};
}
// The first spot of the list that is free and reachable, else the free one least out of reach.
template <size_t N>
Spot Choose(const Spot (&spots)[N], const engine::Vec2 corners[4], const engine::Rect& reach,
            std::initializer_list<Spot> taken) {
    Spot best = spots[0];
    // Negative means that no free spot has been measured yet. A later spot has to be strictly
    // nearer to replace the best, so a tie keeps the preferred one.
    float bestOut = -1;
    for (Spot s : spots) {
        if (std::find(taken.begin(), taken.end(), s) != taken.end()) continue;
        float out = Outside(reach, WorldSpot(corners, s));
        if (out <= 0) return s;
        if (bestOut < 0 || out < bestOut) {
            best = s;
            bestOut = out;
        }
    }
    return best;
}
void Anchor(engine::GameObject* handle, Spot s) {
    if (engine::RectTransform* rt = RectOf(handle)) {
        // Equal anchors pin the handle to a single point of its parent (-1, 0 and 1 become 0, 0.5
        // and 1), so it follows when the parent is resized.
        rt->anchorMin = rt->anchorMax = {(s.x + 1) * 0.5f, (s.y + 1) * 0.5f};
        rt->anchoredPosition = {};
    }
}
}  // namespace

void DecorationTransform::Awake() {
    canvasGroup = gameObject()->GetComponent<engine::CanvasGroup>();
    if (canvasGroup) {
        canvasGroup->alpha = 0;
        canvasGroup->interactable = false;
    }
    SetTakesTouches(false);
    // Read before FitFrameTo or a scale drag changes the frame, since ResetDecorationTransform
    // restores this size.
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
    // Turns the finger's distance from the centre into a frame width. For a frame 200 wide with
    // its handle 100 to the right, the factor is 100 * 1.41 / 100 = 1.41; a finger on the corner
    // is about 141 away, which gives about 200 again. A handle level with the centre would divide
    // by zero, so the field then keeps its value.
    if (std::fabs(dx) > 1e-4f) WorldToCanvasPercent = (box->size().x * 0.5f * 1.41f) / std::fabs(dx);
}

void DecorationTransform::Update() {
    // After a decoration is created, presses are ignored until ShowRoutine has run to its end and
    // cleared the flag.
    if (bDecorationJustCreated || !engine::Input::GetPointerDown() || !bMoveDecoratins) return;
    if (!MenuManager::activeMenu.empty()) {
        HideDecorationTransformTool();
        return;
    }
    engine::Vec2 p = PointerCanvasPoint(engine::Input::pointerPosition());
    // Handles come before decorations, so a press where both overlap goes to the handle. The flag
    // stays set after release, until a later press gets past this test, and makes
    // Decoration::OnDrag ignore the finger.
    if (m_shown && engine::Physics2D::OverlapCircle(p, kPressRadius, m_handleMask, engine::PhysicsUnits::Canvas)) {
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
    // In a pile of overlapping decorations the selected one keeps the selection if it is among the
    // hits; otherwise the first hit takes over.
    for (engine::Collider2D* c : m_hits)
        if (active && OwnerOf(c) == active) keep = true;

    if (!keep) {
        if (active) {
            // The selected decoration sits at z -1 and goes back to 0 when another replaces it.
            active->transform()->localPosition.z = 0;
            Unlink(active);
        }
        engine::GameObject* next = OwnerOf(m_hits.front());
        ActiveDecoration = next;
        engine::Transform* nt = next->transform();
        nt->localPosition.z = -1;
        nt->SetAsLastSibling();
        FitFrameTo(next);
    }
    // Done for a kept decoration too, as Decoration::OnBeginDrag refuses to start without the
    // link.
    if (auto* d = ActiveDecoration->GetComponent<Decoration>()) d->decorationTransform = this;
    ShowDecorationTransformTool();
}

void DecorationTransform::ShowDecorationTransformTool() {
    if (engine::GameObject* active = ActiveDecoration.Get()) {
        engine::Vec3 at = active->transform()->position() + posOffset;
        transform()->SetPosition(at);
        transform()->localPosition.z = at.z;
    }
    SetTakesTouches(true);
    PlaceHandles();
    // A hide fade still running would pull alpha down while the new one raises it.
    StopAllRoutines();
    StartRoutine("_ShowDecorationTransformTool", ShowRoutine());
}

// The active decoration stays selected and linked, so pressing it again brings the frame back
// without refitting it.
void DecorationTransform::HideDecorationTransformTool() {
    SetTakesTouches(false);
    StopAllRoutines();
    StartRoutine("_HideDecorationTransformTool", HideRoutine());
}

engine::Routine DecorationTransform::ShowRoutine() {
    co_await engine::WaitForEndOfFrame();
    if (engine::CanvasGroup* cg = canvasGroup.Get()) {
        while (cg->alpha < 1) {
            // A full fade in takes a quarter of a second, and a full fade out, at 3 per second, a
            // third. Both start from the current alpha, so an interrupted fade turns round without
            // a jump.
            cg->alpha += 4 * engine::Time::deltaTime;
            co_await engine::WaitForEndOfFrame();
        }
        cg->alpha = 1;
        // Set only at full alpha; until then ButtonScale_PointerDrag ignores the finger.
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
    // -135 puts a handle on the lower-right corner (at -45 degrees) under the finger;
    // a mirrored handle sits that much further round.
    float corner = std::atan2(m_scaleSpot.y, m_scaleSpot.x) * 57.29578f;
    float angle = std::atan2(c.y - m.y, c.x - m.x) * 57.29578f;
    // With the handle on the upper-right corner (45 degrees) and the finger in that direction,
    // angle is -135 and the sum is -135 - 135 - 90 = -360, so the frame is upright.
    box->SetRotationZ(angle - 135 - (corner + 45));
    // The drawn size leaves out the frame's margin, which the next line adds back. Past either
    // limit the size stops changing, but the frame still turns with the finger.
    float drawn = std::clamp(WorldToCanvasPercent * (m - c).Length() - offsetSizeDelta.x, kMinDrawnSize, kMaxDrawnSize);
    box->sizeDelta = engine::Vec2{drawn, drawn} + offsetSizeDelta;
    KeepButtonsUpright();
    engine::GameObject* active = ActiveDecoration.Get();
    if (engine::RectTransform* rt = RectOf(active)) {
        // The reverse of the conversion in FitFrameTo: at a relative scale of 0.5, a drawn size of
        // 100 needs a side of 200.
        float side = drawn / DrawnScaleOf(active);
        rt->sizeDelta = {side, side};
        rt->SetRotationZ(box->rotationZ());
    }
}

void DecorationTransform::ResetDecorationTransform() {
    if (engine::RectTransform* box = RectOf(BoxImage.Get())) {
        box->localEulerAngles.z = 0;
        box->sizeDelta = startSizeDelta;
    }
    KeepButtonsUpright();
}

// The decoration's world scale relative to the tool's, for converting between their sizes. A scale
// near zero on either side gives 1, which keeps the division in the scale drag valid.
float DecorationTransform::DrawnScaleOf(engine::GameObject* decoration) const {
    float own = transform()->lossyScale().x;
    float s = decoration ? decoration->transform()->lossyScale().x : 1;
    return own > 1e-4f && s > 1e-4f ? s / own : 1;
}

void DecorationTransform::FitFrameTo(engine::GameObject* decoration) {
    engine::RectTransform* box = RectOf(BoxImage.Get());
    engine::RectTransform* rt = RectOf(decoration);
    if (!box || !rt) return;
    engine::Vec2 size = rt->size();
    // The frame is square, so the longer side decides: 200 by 120 at a relative scale of 0.5 gives
    // a drawn size of 100.
    float drawn = std::max(size.x, size.y) * DrawnScaleOf(decoration);
    box->sizeDelta = engine::Vec2{drawn, drawn} + offsetSizeDelta;
    box->SetRotationZ(decoration->transform()->rotationZ());
    KeepButtonsUpright();
    PlaceHandles();
}

// Cancels the frame's turn for delete and check; the scale handle is left to turn with the frame.
void DecorationTransform::KeepButtonsUpright() {
    for (engine::GameObject* b : {ButtonDelete.Get(), ButtonCheck.Get()})
        if (b) b->transform()->SetRotationZ(0);
}

// Decoration::OnDrag passes its target through here. Only x and y are limited, and without a
// TouchArea the point comes back unchanged.
engine::Vec3 DecorationTransform::KeepInArea(engine::Vec3 p) const {
    if (!TouchArea) return p;
    engine::Rect r = Inset(TouchArea->WorldRect(), kAreaMargin);
    p.x = std::clamp(p.x, r.x, r.x + r.w);
    p.y = std::clamp(p.y, r.y, r.y + r.h);
    return p;
}

void DecorationTransform::SetTakesTouches(bool on) {
    // Follows the request, not the fade: once hiding starts, handle presses no longer count and
    // LateUpdate stops placing handles.
    m_shown = on;
    if (canvasGroup) canvasGroup->blocksRaycasts = on;
}

void DecorationTransform::LateUpdate() {
    if (m_shown) PlaceHandles();
}

void DecorationTransform::PlaceHandles() {
    engine::RectTransform* box = RectOf(BoxImage.Get());
    if (!TouchArea || !box || !ButtonScale || !ButtonDelete || !ButtonCheck) return;
    // A held scale handle stays under the finger.
    if (bDecorationTransformButtonDown && engine::Input::GetPointer()) return;
    engine::RectTransform* handle = RectOf(ButtonScale.Get());
    float radius = handle ? handle->size().x * 0.5f * handle->lossyScale().x : 0;
    // Shrinking the area by the handle's radius keeps the whole handle inside, not just its
    // centre.
    engine::Rect reach = Inset(TouchArea->WorldRect(), radius);
    engine::Vec2 corners[4];
    box->GetWorldCorners(corners);
    // Scale chooses first because it can use only the four corners. If the left side is out of
    // reach, scale stays lower right, delete moves to the upper right, and check falls to the
    // middle of the top when that is in reach.
    Spot scale = Choose(kScaleSpots, corners, reach, {});
    Spot del = Choose(kDeleteSpots, corners, reach, {scale});
    Spot check = Choose(kCheckSpots, corners, reach, {scale, del});
    if (scale == m_scaleSpot && del == m_deleteSpot && check == m_checkSpot) return;
    // ButtonScale_PointerDrag reads this spot to work out the rotation, so it has to change
    // together with the anchor.
    m_scaleSpot = scale;
    m_deleteSpot = del;
    m_checkSpot = check;
    Anchor(ButtonScale.Get(), scale);
    Anchor(ButtonDelete.Get(), del);
    Anchor(ButtonCheck.Get(), check);
    // The scale arrows keep pointing along the frame's diagonal through their corner.
    ButtonScale->transform()->localEulerAngles.z = scale.x * scale.y > 0 ? 90.0f : 0.0f;
}

bool DecorationTransform::IsOnScaleHandle(const engine::PointerEventData& e) const {
    engine::GameObject* handle = ButtonScale.Get();
    // The press may have landed on a child of the handle, hence the walk up the parents. Testing
    // the pressed object, not the one now under the finger, keeps a drag going after the finger
    // leaves the handle.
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
