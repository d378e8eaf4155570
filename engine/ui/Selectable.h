// Base of touchable controls: the interactable switch and the colour-tint
// transition of a target graphic (normal, highlighted while the pointer is
// over it, pressed while held on it, disabled), faded over fadeDuration
// seconds of unscaled time. A control is interactable when its own flag is on
// and no CanvasGroup above it says otherwise.
#pragma once
#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
    ENGINE_CLASS(Selectable, Behaviour)
public:
    enum Transition { TransitionNone = 0, TransitionColorTint = 1 };

    bool interactable = true;
    int transition = TransitionColorTint;
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float fadeDuration = 0.1f;
    Ref<Graphic> targetGraphic;  // default: the Graphic on the same object

    bool IsInteractable() const;
    bool isPointerInside() const { return m_inside; }
    bool isPointerDown() const { return m_down; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

private:
    Color TargetTint() const;
    bool m_inside = false, m_down = false;
    Color m_from, m_to;
    float m_fade = 0;  // seconds into the current fade
};

}  // namespace engine
