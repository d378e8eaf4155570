// Drives a button's animator from the finger: "bPointerIn" true while a press
// on the button is in progress and the finger is on it, false on release or
// when the finger slides off; sliding off also fires the trigger
// "Highlighted" and, with changeInteractable, makes the button
// non-interactable (a press cancelled by sliding off clicks nothing) until
// the next press on it, which makes it interactable again.
//
// On an object that also carries the Animator and the button (any Selectable:
// a Button or a CustomButton); both are looked up when the component first
// runs. Only one press at a time: a second pointer down before the release is
// ignored. Disabling the component or its object ends a press in progress,
// so a release that never arrived cannot leave the button ignoring presses.
#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"

class ButtonControll : public engine::Behaviour,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler,
                       public engine::IPointerExitHandler {
    ENGINE_CLASS(ButtonControll, engine::Behaviour)
public:
    bool changeInteractable = true;
    bool bPointerIn = false;  // a press on the button, the finger on it
    bool bPointerUp = true;   // no press in progress
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::Selectable> btn;

    void Start() override;
    void OnDisable() override;

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;

private:
    // The look-up of Start, for events that arrive before it ran.
    void FindParts();
    void SetAnimPointerIn(bool value);
    bool m_found = false;
};
