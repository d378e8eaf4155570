// A movable decoration (a sticker or a scene decoration) on the cup.
//
// The object also carries a Rigidbody2D, a collider on the physics layer
// "Decoration" and a RectTransform whose size is the decoration's size.
// A drag steers the body towards the finger (speed capped, so a fast finger
// leaves it trailing); at rest the body is kinematic and the collider a
// trigger. A drag starts only while the transform tool is linked to this
// decoration (the tool links the one it is brought to) and allows moving.
// The finger steers the centre only within the tool's TouchArea.
#pragma once
#include "engine/core/Component.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/EventHandlers.h"
#include "game/decoration/DecorationTransform.h"

class Decoration : public engine::Behaviour,
                   public engine::IBeginDragHandler,
                   public engine::IDragHandler,
                   public engine::IEndDragHandler {
    ENGINE_CLASS(Decoration, engine::Behaviour)
public:
    engine::Vec3 dragOffset;
    static inline bool bEnableDrag = true;
    engine::Ref<DecorationTransform> decorationTransform;
    engine::Vec3 destintaion;
    float sens = 10;
    engine::Ref<engine::Rigidbody2D> rigdbody;
    engine::Ref<engine::Collider2D> collider;
    bool bMove = false;

    // The steering speed cap: 10 world units a second, in canvas units.
    static constexpr float kMaxSpeed = 1000;

    void Start() override;
    void Update() override;
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
    // Ends a drag: the decoration rests where it is.
    void DeactivateDecoration();
};
