/*
 * Builds 2D matrices from position, rotation, scale and layout fields, and forwards hierarchy
 * calls to the GameObject. WorldMatrix multiplies the virtual LocalMatrix of each ancestor, which
 * is how a RectTransform's layout enters world positions. Nothing is cached: queries recompute
 * from the current fields up the parent chain, and world-space setters go through the inverse of
 * the parent's matrix.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

namespace engine {

ENGINE_REGISTER(Transform)
void Transform::Bind(ClassBuilder<Transform>& b) {
    ENGINE_FIELD(b, localPosition);
    ENGINE_FIELD(b, localScale);
    ENGINE_FIELD(b, localEulerAngles);
}

ENGINE_REGISTER(RectTransform)
void RectTransform::Bind(ClassBuilder<RectTransform>& b) {
    ENGINE_FIELD(b, anchorMin);
    ENGINE_FIELD(b, anchorMax);
    ENGINE_FIELD(b, pivot);
    ENGINE_FIELD(b, anchoredPosition);
    ENGINE_FIELD(b, sizeDelta);
}

// The product applies o first and this matrix second, so the order of factors matters.
Affine Affine::operator*(const Affine& o) const {
    Affine r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    return r;
}

Affine Affine::Inverse() const {
    float det = a * d - b * c;
    // A zero scale on either axis has no inverse; the identity is returned instead of dividing by
    // zero.
    if (det == 0) return {};
    float inv = 1.0f / det;
    Affine r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // Undoes the offset through the already inverted linear part. With scale 2 and tx 10, r.a is
    // 0.5 and r.tx is -5, so 12 maps back to 1.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

Rect Affine::Bounds(const Rect& r) const {
    // Under rotation any corner can become the extreme one, so all four are mapped.
    Vec2 c[4] = {Apply({r.x, r.y}), Apply({r.x + r.w, r.y}), Apply({r.x, r.y + r.h}), Apply({r.x + r.w, r.y + r.h})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Affine Affine::TRS(Vec2 t, float degrees, Vec2 s) {
    float rad = degrees * kDeg2Rad;
    float cs = std::cos(rad), sn = std::sin(rad);
    // Scales first, then rotates, then moves: the first pair is the turned x axis times s.x, the
    // second the turned y axis times s.y.
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

float Affine::RotationDegrees() const { return std::atan2(b, a) * kRad2Deg; }
Vec2 Affine::Scale() const {
    float sx = std::sqrt(a * a + b * b);
    float det = a * d - b * c;
    // The x scale is never negative, so mirroring shows up in y: a scale of (-1, 1) reads back as
    // (1, -1), with a half turn in RotationDegrees.
    float sy = sx != 0 ? det / sx : std::sqrt(c * c + d * d);
    return {sx, sy};
}

Transform* Transform::parent() const {
    GameObject* p = gameObject()->parent();
    return p ? p->transform() : nullptr;
}
int Transform::childCount() const { return gameObject()->childCount(); }
Transform* Transform::GetChild(int i) const {
    GameObject* c = gameObject()->GetChild(i);
    return c ? c->transform() : nullptr;
}
Transform* Transform::Find(const std::string& path) const {
    GameObject* c = gameObject()->FindChild(path);
    return c ? c->transform() : nullptr;
}
void Transform::SetParent(Transform* p, bool stays) { gameObject()->SetParent(p ? p->gameObject() : nullptr, stays); }
int Transform::GetSiblingIndex() const { return gameObject()->GetSiblingIndex(); }
void Transform::SetSiblingIndex(int i) { gameObject()->SetSiblingIndex(i); }
void Transform::SetAsLastSibling() { gameObject()->SetAsLastSibling(); }
void Transform::SetAsFirstSibling() { gameObject()->SetAsFirstSibling(); }

Affine Transform::LocalMatrix() const {
    return Affine::TRS(localPosition.XY(), localEulerAngles.z, {localScale.x, localScale.y});
}

Affine Transform::WorldMatrix() const {
    Affine m = LocalMatrix();
    // Parents multiply from the left, giving root * ... * parent * this.
    for (Transform* p = parent(); p; p = p->parent()) m = p->LocalMatrix() * m;
    return m;
}

Vec3 Transform::position() const {
    Vec2 p = WorldMatrix().Apply({0, 0});
    return {p.x, p.y, localPosition.z};
}

void Transform::SetPosition(Vec3 world) {
    Affine parentWorld = parent() ? parent()->WorldMatrix() : Affine{};
    Vec2 local = parentWorld.Inverse().Apply(world.XY());
    // A RectTransform's place comes from its layout, so anchoredPosition is changed rather than
    // localPosition, and world.z is not used.
    if (auto* rt = dynamic_cast<RectTransform*>(this)) {
        rt->SetWorldPivotPosition(world.XY());
        return;
    }
    localPosition = {local.x, local.y, world.z};
}

void Transform::SetRotationZ(float worldDegrees) {
    float parentRot = parent() ? parent()->WorldMatrix().RotationDegrees() : 0.0f;
    // Under a parent turned by 30, a world angle of 90 is stored as 60.
    localEulerAngles.z = worldDegrees - parentRot;
}

Vec3 Transform::lossyScale() const {
    Vec2 s = WorldMatrix().Scale();
    return {s.x, s.y, localScale.z};
}

// ---- RectTransform ----------------------------------------------------------------------

Rect RectTransform::ParentRect() const {
    Transform* p = parent();
    // Without a RectTransform parent the rectangle is empty, so anchors add nothing and the size
    // is just sizeDelta.
    if (auto* prt = dynamic_cast<RectTransform*>(p)) return prt->rect();
    return {0, 0, 0, 0};
}

Vec2 RectTransform::size() const {
    if (isCanvasRoot) return canvasSize;
    Rect pr = ParentRect();
    // Anchors 0 to 1 in a parent 720 wide with sizeDelta.x -40 give 680. The parent's size is
    // found the same way, recursing up to a canvas root or a parent that is no RectTransform.
    return {(anchorMax.x - anchorMin.x) * pr.w + sizeDelta.x, (anchorMax.y - anchorMin.y) * pr.h + sizeDelta.y};
}

Rect RectTransform::rect() const {
    Vec2 s = size();
    // The pivot is the origin: 100 wide with pivot 0.5 runs from -50 to 50.
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Affine RectTransform::LocalMatrix() const {
    // A canvas root ignores its own position, rotation and scale fields.
    if (isCanvasRoot) return Affine::TRS({0, 0}, 0, {1, 1});
    Rect pr = ParentRect();
    // The anchor reference starts from the parent's corner, which depends on the parent's pivot.
    // For a parent 720 wide with pivot 0.5, pr.x is -360; anchors 0 to 1 and pivot 0.5 give -360 +
    // 720 * 0.5 = 0.
    Vec2 anchorRef{pr.x + pr.w * (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x),
                   pr.y + pr.h * (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y)};
    Vec2 pos = anchorRef + anchoredPosition;
    return Affine::TRS(pos, localEulerAngles.z, {localScale.x, localScale.y});
}

void RectTransform::GetWorldCorners(Vec2 out[4]) const {
    Affine m = WorldMatrix();
    Rect r = rect();
    out[0] = m.Apply({r.x, r.y});
    out[1] = m.Apply({r.x + r.w, r.y});
    out[2] = m.Apply({r.x + r.w, r.y + r.h});
    out[3] = m.Apply({r.x, r.y + r.h});
}

Rect RectTransform::WorldRect() const { return WorldMatrix().Bounds(rect()); }

void RectTransform::SetWorldPivotPosition(Vec2 world) {
    Affine parentWorld = parent() ? parent()->WorldMatrix() : Affine{};
    Vec2 local = parentWorld.Inverse().Apply(world);
    // The pivot's present place in parent space. anchoredPosition shifts it one for one, so adding
    // the difference is enough.
    Vec2 current = LocalMatrix().Apply({0, 0});
    anchoredPosition += local - current;
}

void RectTransform::SetSizeWithCurrentAnchors(bool horizontal, float s) {
    Rect pr = ParentRect();
    if (horizontal)
        sizeDelta.x = s - (anchorMax.x - anchorMin.x) * pr.w;
    else
        sizeDelta.y = s - (anchorMax.y - anchorMin.y) * pr.h;
}

Vec2 RectTransform::offsetMin() const { return anchoredPosition - Vec2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y}; }
Vec2 RectTransform::offsetMax() const {
    return anchoredPosition + Vec2{sizeDelta.x * (1 - pivot.x), sizeDelta.y * (1 - pivot.y)};
}
void RectTransform::SetOffsetMin(Vec2 v) {
    // Moves the min corner and keeps the max corner. With size 100, pivot 0.5 and anchoredPosition
    // 0, going from -50 to -30 gives off 20, size 80 and position 10, so offsetMax stays 50. The
    // difference must be taken first, as offsetMin reads both fields changed below.
    Vec2 off = v - offsetMin();
    sizeDelta -= off;
    anchoredPosition += Vec2{off.x * (1 - pivot.x), off.y * (1 - pivot.y)};
}
void RectTransform::SetOffsetMax(Vec2 v) {
    // The mirror case: growth is shared out by the pivot so that offsetMin stays put.
    Vec2 off = v - offsetMax();
    sizeDelta += off;
    anchoredPosition += Vec2{off.x * pivot.x, off.y * pivot.y};
}

}  // namespace engine
