/*
 * Moves content inside a view by dragging, inertia and a spring at the edges. The drag handlers
 * place the content relative to where the drag began, while LateUpdate measures its speed; after
 * release LateUpdate carries the content on at that speed. OutOfBounds gives the correction that
 * brings the content back to the view, and both paths use it. They move the content through
 * SetContentPosition, which keeps a locked axis still.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"

namespace engine {

ENGINE_REGISTER(ScrollRect)
void ScrollRect::Bind(ClassBuilder<ScrollRect>& b) {
    ENGINE_FIELD(b, content);
    ENGINE_FIELD(b, viewport);
    ENGINE_FIELD(b, horizontal);
    ENGINE_FIELD(b, vertical);
    ENGINE_FIELD(b, movementType);
    ENGINE_FIELD(b, elasticity);
    ENGINE_FIELD(b, inertia);
    ENGINE_FIELD(b, decelerationRate);
    ENGINE_FIELD(b, velocity);
    ENGINE_METHOD(b, StopMovement);
}

namespace {
// How far a pull past the edge moves the content: less and less the further it goes.
float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    // Keeps the sign of over and stays below viewSize however long the pull: 1000 units past the
    // edge of a 550-unit view give (1 - 1/2) * 550 = 275.
    return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

// Critically damped spring towards target (reaches it in about smoothTime).
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * exp;
    float out = target + (change + temp) * exp;
    // A step that passes the target stops on it, and the speed becomes 0. dt must be above zero
    // here, which LateUpdate ensures.
    if ((target - current > 0) == (out > target)) {
        out = target;
        speed = (out - target) / dt;
    }
    return out;
}

Rect BoundsIn(const Affine& toParent, const RectTransform& rt) { return toParent.Bounds(rt.rect()); }
}  // namespace

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return dynamic_cast<RectTransform*>(transform());
}

bool ScrollRect::Bounds(Rect& view, Rect& contentBounds) const {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v) return false;
    Transform* parent = c->parent();
    // Both rects are brought into the content's parent space, so differences between them can be
    // added straight to anchoredPosition.
    Affine parentInv = parent ? parent->WorldMatrix().Inverse() : Affine{};
    view = BoundsIn(parentInv * v->WorldMatrix(), *v);
    contentBounds = BoundsIn(c->LocalMatrix(), *c);
    // A content smaller than the view is treated as view-sized around its pivot.
    for (int axis = 0; axis < 2; ++axis) {
        float& pos = axis == 0 ? contentBounds.x : contentBounds.y;
        float& size = axis == 0 ? contentBounds.w : contentBounds.h;
        float viewSize = axis == 0 ? view.w : view.h;
        float pivot = axis == 0 ? c->pivot.x : c->pivot.y;
        // The pivot decides which end stays put: content at 200..300 with pivot 1 in a view 300
        // high becomes 0..300, so its top does not move.
        if (size < viewSize) {
            pos -= (viewSize - size) * pivot;
            size = viewSize;
        }
    }
    return true;
}

Vec2 ScrollRect::OutOfBounds(Vec2 delta) const {
    Rect view, cb;
    if (!Bounds(view, cb)) return {};
    Vec2 offset;
    if (horizontal) {
        // The result is the correction to add, not the overshoot: a left edge at 20 in a view
        // starting at 0 gives -20. Bounds makes the content at least as large as the view, so a
        // gap can open at only one end.
        float min = cb.x + delta.x, max = cb.x + cb.w + delta.x;
        if (min > view.x)
            offset.x = view.x - min;
        else if (max < view.x + view.w)
            offset.x = view.x + view.w - max;
    }
    if (vertical) {
        float min = cb.y + delta.y, max = cb.y + cb.h + delta.y;
        if (max < view.y + view.h)
            offset.y = view.y + view.h - max;
        else if (min > view.y)
            offset.y = view.y - min;
    }
    return offset;
}

Vec2 ScrollRect::normalizedPosition() const {
    Rect view, cb;
    if (!Bounds(view, cb)) return {};
    auto axis = [](float viewMin, float viewSize, float contentMin, float contentSize) {
        // Nothing to scroll counts as 0, which also avoids dividing by zero.
        if (contentSize <= viewSize) return 0.0f;
        // A view at 0..300 over content at -150..450 gives 150 / 300 = 0.5.
        return Clamp01((viewMin - contentMin) / (contentSize - viewSize));
    };
    return {axis(view.x, view.w, cb.x, cb.w), axis(view.y, view.h, cb.y, cb.h)};
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    Rect view, cb;
    RectTransform* c = content.Get();
    if (!c || !Bounds(view, cb)) return;
    Vec2 pos = c->anchoredPosition;
    // The wanted edge minus the present one is the shift. For a view of 300 at 0 and content of
    // 900, p = 1 puts the lower edge at -600 and the far edge at 300, level with the view's.
    if (horizontal && cb.w > view.w) pos.x += (view.x - (cb.w - view.w) * Clamp01(p.x)) - cb.x;
    if (vertical && cb.h > view.h) pos.y += (view.y - (cb.h - view.h) * Clamp01(p.y)) - cb.y;
    SetContentPosition(pos);
    // Leftover speed would carry the content away from the position just set.
    velocity = {};
}

void ScrollRect::SetContentPosition(Vec2 p) {
    RectTransform* c = content.Get();
    if (!c) return;
    if (!horizontal) p.x = c->anchoredPosition.x;
    if (!vertical) p.y = c->anchoredPosition.y;
    c->anchoredPosition = p;
}

bool ScrollRect::PointerInParent(Vec2 screenPoint, Vec2& out) const {
    RectTransform* c = content.Get();
    if (!c) return false;
    Canvas* canvas = Canvas::RootCanvasOf(gameObject());
    if (!canvas) return false;
    Vec2 p = canvas->ScreenToCanvas(screenPoint);
    Transform* parent = c->parent();
    // Measured in the parent's space because the content itself moves during the drag, which would
    // shift the reading.
    out = parent ? parent->InverseTransformPoint(p) : p;
    return true;
}

void ScrollRect::OnDisable() {
    m_dragging = false;
    velocity = {};
}

// Stops a glide before a drag has begun.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* c = content.Get();
    // From the press, so the content stays under the finger from the first move.
    if (!c || !PointerInParent(e.pressPosition, m_pointerStart)) return;
    m_contentStart = c->anchoredPosition;
    m_dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* c = content.Get();
    Vec2 local;
    if (!m_dragging || !c || !PointerInParent(e.position, local)) return;
    // Worked out from the start of the drag rather than step by step, so softened or clamped moves
    // do not add up to a drift.
    Vec2 pos = m_contentStart + (local - m_pointerStart);
    Vec2 offset = OutOfBounds(pos - c->anchoredPosition);
    // First clamps fully, then the mode decides: Elastic gives back a softened part of the pull,
    // Unrestricted all of it, Clamped nothing. Pulled 1000 past the edge of a 550-unit view,
    // elastic content ends 275 past it.
    pos += offset;
    if (movementType == Elastic) {
        Rect view, cb;
        Bounds(view, cb);
        // A nonzero offset means Bounds succeeded inside OutOfBounds, so view is filled in here.
        if (offset.x != 0) pos.x -= RubberDelta(offset.x, view.w);
        if (offset.y != 0) pos.y -= RubberDelta(offset.y, view.h);
    } else if (movementType == Unrestricted) {
        pos -= offset;
    }
    SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData&) { m_dragging = false; }

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    float dt = Time::unscaledDeltaTime;
    // dt is a divisor below and in SmoothDamp.
    if (dt <= 0) return;
    Vec2 offset = OutOfBounds({});
    if (!m_dragging && (offset != Vec2{} || velocity != Vec2{})) {
        Vec2 pos = c->anchoredPosition;
        for (int axis = 0; axis < 2; ++axis) {
            float& p = axis == 0 ? pos.x : pos.y;
            float& v = axis == 0 ? velocity.x : velocity.y;
            float off = axis == 0 ? offset.x : offset.y;
            if (movementType == Elastic && off != 0) {
                // Takes v by reference, so the speed of a glide carries over into the spring.
                p = SmoothDamp(p, p + off, v, elasticity, dt);
                if (std::fabs(v) < 1) v = 0;
            } else if (inertia) {
                // The power of dt makes the slowing independent of the frame rate: at 0.135, a
                // speed of 1000 is 135 after one second. Speeds under 1 are cut to zero to end the
                // long tail.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                p += v * dt;
            } else {
                v = 0;
            }
        }
        if (!horizontal) velocity.x = 0;
        if (!vertical) velocity.y = 0;
        // Checked against the position about to be set, before it reaches the content.
        if (movementType == Clamped) pos += OutOfBounds(pos - c->anchoredPosition);
        SetContentPosition(pos);
    }
    if (m_dragging && inertia) {
        Vec2 now = (c->anchoredPosition - m_prevPosition) / dt;
        // Blends over several frames, so one jerky frame does not decide the release speed, and
        // holding still lets it fade out.
        velocity = Vec2::Lerp(velocity, now, std::min(1.0f, dt * 10));
    }
    // Kept up to date outside drags too, so the first frame of a drag does not measure older
    // movement.
    m_prevPosition = c->anchoredPosition;
}

}  // namespace engine
