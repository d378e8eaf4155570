// The blender's crank: turned by dragging a finger around it once the lid has
// closed. Mixing time grows by one frame time per drag event (a still finger
// adds nothing); a little more than five seconds of it mixes the drink.
#pragma once
#include "engine/core/Component.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"

class BlenderHandle : public engine::Behaviour,
                      public engine::IBeginDragHandler,
                      public engine::IDragHandler,
                      public engine::IEndDragHandler {
    ENGINE_CLASS(BlenderHandle, engine::Behaviour)
public:
    engine::Ref<engine::GameObject> ContentHoder;
    float diffAngle = 0;
    bool bDrag = true;
    float mixingTime = 0;
    float requiredMixingTime = 5;
    engine::Ref<engine::CanvasGroup> imgJuice2;
    float startAlpha = 0;
    bool appFoucs = true;

    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool focus) override;
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
    void MixingSlush();

    // Gives the mixed drink the chosen juice's colour (its alpha shows the progress).
    void TintMixedDrink(engine::Color c);

private:
    float FingerAngle(engine::Vec2 screen) const;
    engine::PointerEventData m_ped;
    bool m_hasPed = false;
};
