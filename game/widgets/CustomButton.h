// A control that reports the press and the release as two events (onDown,
// onUp) instead of a click: a release anywhere after a press raises onUp.
//
// Pointer down selects the control (EventSystem::selectedObject) whatever the
// button; only the primary button (left mouse button or a touch) raises the
// events, and only while the control is active and interactable. The base
// control's own press handling (its pressed tint) is not run on a pointer
// press. Submit, the keyboard or controller press on the selected control,
// raises onDown then onUp and shows the pressed tint for fadeDuration of
// unscaled time before fading back to the control's current state.
//
// Scene files bind listeners under "onDown" and "onUp".
#pragma once
#include "engine/core/PersistentCall.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

class CustomButton : public engine::Selectable, public engine::PersistentCallHolder {
    ENGINE_CLASS(CustomButton, engine::Selectable)
public:
    engine::UiEvent onDown;
    engine::UiEvent onUp;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    // The submit action on this control. The engine has no submit input yet:
    // whatever delivers one calls this.
    void OnSubmit();
    std::vector<engine::PersistentCall>* PersistentCalls(const std::string& eventName) override;

    // Waits fadeDuration of unscaled time after a submit, then fades back.
    engine::Routine OnFinishSubmit();

private:
    bool RaisesEvents() const;
    // The tint of the control's current state (what the base control shows).
    engine::Color StateTint() const;
    void FadeTintTo(engine::Color to);

    // While a submit's pressed tint shows, this control drives the tint.
    enum class SubmitTint { None, Pressed, Returning };
    SubmitTint m_submitTint = SubmitTint::None;
    engine::Color m_tintFrom, m_tintTo;
    float m_tintFade = 0;
};
