// Position, rotation and scale of an object, and the layout rectangle of UI objects.
//
// Plain transforms are in world units (100 canvas units each). A RectTransform
// under a canvas is laid out in canvas units from its parent's rectangle:
//   size           = (anchorMax - anchorMin) * parentSize + sizeDelta
//   localPosition  = parent point at (anchorMin + (anchorMax - anchorMin) * pivot)
//                    + anchoredPosition
// Rotation is about z in degrees; x and y angles are kept as data only.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// 2D affine matrix: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
    Affine operator*(const Affine& o) const;  // this ∘ o
    Affine Inverse() const;
    // Axis-aligned bounds of a rectangle's four mapped corners.
    Rect Bounds(const Rect& r) const;
    static Affine TRS(Vec2 t, float degrees, Vec2 s);
    float RotationDegrees() const;
    Vec2 Scale() const;
};

class Transform : public Component {
    ENGINE_CLASS(Transform, Component)
public:
    Vec3 localPosition;
    Vec3 localScale{1, 1, 1};
    Vec3 localEulerAngles;

    // Hierarchy access (delegates to the GameObject).
    Transform* parent() const;
    int childCount() const;
    Transform* GetChild(int i) const;
    Transform* Find(const std::string& path) const;  // children, active or not
    void SetParent(Transform* p, bool worldPositionStays = false);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int i);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    // Local → parent space; for a RectTransform the layout position is included.
    virtual Affine LocalMatrix() const;
    Affine WorldMatrix() const;
    Vec3 position() const;
    void SetPosition(Vec3 world);
    float rotationZ() const { return WorldMatrix().RotationDegrees(); }
    void SetRotationZ(float worldDegrees);
    Vec3 lossyScale() const;
    // Point conversions between this object's space and world space.
    Vec2 TransformPoint(Vec2 local) const { return WorldMatrix().Apply(local); }
    Vec2 InverseTransformPoint(Vec2 world) const { return WorldMatrix().Inverse().Apply(world); }
};

class RectTransform : public Transform {
    ENGINE_CLASS(RectTransform, Transform)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};

    // The rectangle in this object's own space (origin at the pivot).
    Rect rect() const;
    Vec2 size() const;
    // Set by the canvas on its own RectTransform: the canvas size in canvas units.
    bool isCanvasRoot = false;
    Vec2 canvasSize{720, 1280};

    Affine LocalMatrix() const override;
    // The four corners in world (canvas) space, bottom-left first, counter-clockwise.
    void GetWorldCorners(Vec2 out[4]) const;
    // Axis-aligned bounds of the world corners.
    Rect WorldRect() const;
    // Sets anchoredPosition so that the pivot lands on a world point.
    void SetWorldPivotPosition(Vec2 world);

    void SetSizeWithCurrentAnchors(bool horizontal, float size);
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);

private:
    Rect ParentRect() const;
};

}  // namespace engine
