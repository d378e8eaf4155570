// A scroll view: dragging moves `content` inside `viewport` (default: this
// object's rect). Put a RectMask2D on the viewport to clip the content's
// drawing and touches to it.
//
// movementType: 0 unrestricted, 1 elastic (the content may be pulled past its
// edges and springs back over about `elasticity` seconds), 2 clamped. With
// inertia the content keeps moving after release at `velocity` (canvas units
// per second), slowing by decelerationRate per second. Runs in LateUpdate on
// unscaled time; drags arrive from the EventSystem.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
    ENGINE_CLASS(ScrollRect, Behaviour)
public:
    enum MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    int movementType = Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    Vec2 velocity;

    bool dragging() const { return m_dragging; }
    // 0 at the bottom/left end, 1 at the top/right end.
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    void StopMovement() { velocity = {}; }

    void OnDisable() override;
    void LateUpdate() override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

private:
    RectTransform* View() const;
    // Bounds of the viewport and the content in the content's parent space.
    bool Bounds(Rect& view, Rect& content) const;
    // How far the content, moved by delta, would be outside the viewport.
    Vec2 OutOfBounds(Vec2 delta) const;
    bool PointerInParent(Vec2 screenPoint, Vec2& out) const;
    void SetContentPosition(Vec2 p);

    bool m_dragging = false;
    Vec2 m_pointerStart, m_contentStart, m_prevPosition;
};

}  // namespace engine
