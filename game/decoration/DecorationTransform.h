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
//
// Only a shown or showing tool takes touches: from the hide on, its handles
// let presses through to the decorations under them (the canvas group stops
// blocking and the handle colliders are not asked).
//
// Sizes. The frame fits the decoration as drawn (its rect size times its
// scale, relative to the tool's) plus offsetSizeDelta; the scale handle sizes
// the drawn decoration between kMinDrawnSize and kMaxDrawnSize.
//
// Reach. TouchArea (optional) is the part of the screen a finger can use for
// decorations: above the bottom menu, under the top bar. A dragged
// decoration's centre stays kAreaMargin inside it, and the three handles move
// to spots of the frame inside it: the scale handle to a corner (lower right
// when there is room, as the rotation formula expects; elsewhere the formula
// takes its corner into account), delete and check to the other corners or
// the middles of the sides. The delete and check buttons stay upright
// whatever the frame's rotation.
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
    engine::Ref<engine::RectTransform> TouchArea;

    // Radius of a press, in world units (0.1), as canvas units.
    static constexpr float kPressRadius = 10;
    static constexpr float kMinDrawnSize = 100;
    static constexpr float kMaxDrawnSize = 280;
    static constexpr float kAreaMargin = 40;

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
    // Sizes and turns the frame to the decoration as drawn (selection, a new sticker).
    void FitFrameTo(engine::GameObject* decoration);
    // A point moved inside TouchArea (less kAreaMargin); unchanged without an area.
    engine::Vec3 KeepInArea(engine::Vec3 p) const;
    // The handles take presses: the tool is shown or fading in, not hiding or hidden.
    bool TakesTouches() const { return m_shown; }
    void LateUpdate() override;

    // Registered as "_ShowDecorationTransformTool" / "_HideDecorationTransformTool".
    engine::Routine ShowRoutine();
    engine::Routine HideRoutine();

    // Pointer events bubbling up from the handles; only ButtonScale's are used.
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;

private:
    bool IsOnScaleHandle(const engine::PointerEventData& e) const;
    void SetTakesTouches(bool on);
    // Scale between the drawn size and the frame's size units.
    float DrawnScaleOf(engine::GameObject* decoration) const;
    // Moves the handles to spots inside TouchArea (not while the scale handle is held).
    void PlaceHandles();
    void KeepButtonsUpright();
    bool m_shown = false;
    // Where the handles sit on the frame's unit square (see PlaceHandles).
    engine::Vec2 m_scaleSpot{1, -1}, m_deleteSpot{-1, 1}, m_checkSpot{1, 1};
    std::vector<engine::Collider2D*> m_hits;  // reused by every press query
    int m_handleMask = 0;
    int m_decorationMask = 0;
};
