// The transform tool: one per scene, on its own UI object with a CanvasGroup.
//
// A frame (BoxImage) drawn around the active decoration with three handles:
// ButtonScale scales and rotates the decoration at once, ButtonDelete removes
// it, ButtonCheck hides the tool. A press on a decoration selects it and
// brings the tool to it; a press elsewhere hides the tool (the selection is
// kept). Handles carry colliders on the physics layer "DecorationTransform",
// decorations on "Decoration". Presses and drags on ButtonScale reach the
// tool's own pointer handlers (events bubble up from the handle), which call
// ButtonScale_PointerDown / ButtonScale_PointerDrag.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"

namespace engine {
class Collider2D;
}

class DecorationTransform : public engine::Behaviour,
                            public engine::IPointerDownHandler,
                            public engine::IDragHandler {
    ENGINE_CLASS(DecorationTransform, engine::Behaviour)
public:
    engine::Ref<engine::Image> BoxImage;
    engine::Vec2 startSizeDelta;
    engine::Vec2 offsetSizeDelta{20, 20};
    float WorldToCanvasPercent = 1;
    engine::Ref<engine::GameObject> ButtonScale;
    engine::Ref<engine::GameObject> ButtonDelete;
    engine::Ref<engine::GameObject> ButtonCheck;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::GameObject> ActiveDecoration;
    engine::Vec3 posOffset{0, 0, -5};
    bool bMoveDecoratins = false;
    bool bDecorationTransformButtonDown = false;
    bool bDecorationJustCreated = false;

    // Radius of a press, in world units (0.1), as canvas units.
    static constexpr float kPressRadius = 10;
    static constexpr float kMinFrameSize = 180;
    static constexpr float kMaxFrameSize = 300;

    void Awake() override;
    void Start() override;
    // Selection by press: runs only on the frame the pointer went down.
    void Update() override;

    void HideDecorationTransformTool();
    void ShowDecorationTransformTool();
    void ButtonCheckClicked();
    void ButtonDeleteClicked();
    void ButtonScale_PointerDown(engine::PointerEventData& e);
    void ButtonScale_PointerDrag(engine::PointerEventData& e);
    void ResetDecorationTransform();

    // Registered as "_ShowDecorationTransformTool" / "_HideDecorationTransformTool".
    engine::Routine ShowRoutine();
    engine::Routine HideRoutine();

    // Pointer events bubbling up from the handles; only ButtonScale's are used.
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;

private:
    bool IsOnScaleHandle(const engine::PointerEventData& e) const;
    std::vector<engine::Collider2D*> m_hits;  // reused by every press query
    int m_handleMask = 0;
    int m_decorationMask = 0;
};
