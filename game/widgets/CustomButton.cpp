/*
 * Raises press and release events from pointer input and runs a short tint animation of its own
 * after a submit. The pointer handlers raise events without touching the tint; OnSubmit also
 * starts a fade to the pressed colour and a routine that later starts the fade back. They share
 * m_submitTint: the routine moves it from Pressed to Returning, Update advances the fade and
 * clears it once the way back is done, and enabling or disabling resets it.
 */
#include "game/widgets/CustomButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"

ENGINE_REGISTER(CustomButton)
void CustomButton::Bind(engine::ClassBuilder<CustomButton>& b) { ENGINE_METHOD(b, OnSubmit); }

bool CustomButton::RaisesEvents() const { return isActiveAndEnabled() && IsInteractable(); }

void CustomButton::OnEnable() {
    Selectable::OnEnable();
    m_submitTint = SubmitTint::None;
}

void CustomButton::OnDisable() {
    StopRoutine("OnFinishSubmit");
    m_submitTint = SubmitTint::None;
    Selectable::OnDisable();
}

void CustomButton::OnPointerDown(engine::PointerEventData& e) {
    if (engine::EventSystem* es = engine::EventSystem::Current()) es->selectedObject = gameObject();
    if (e.button != engine::PointerEventData::InputButton::Left) return;
    if (RaisesEvents()) onDown.Invoke();
}

void CustomButton::OnPointerUp(engine::PointerEventData& e) {
    if (e.button != engine::PointerEventData::InputButton::Left) return;
    if (RaisesEvents()) onUp.Invoke();
}

void CustomButton::OnSubmit() {
    if (RaisesEvents()) onDown.Invoke();
    // Asked again before each step, because a listener may have disabled the control or made it
    // non-interactable.
    if (RaisesEvents()) onUp.Invoke();
    if (!RaisesEvents()) return;
    m_submitTint = SubmitTint::Pressed;
    FadeTintTo(pressedColor);
    // A second submit during the wait restarts it; otherwise the first routine would end the new
    // pressed tint early.
    StopRoutine("OnFinishSubmit");
    ENGINE_START_ROUTINE(OnFinishSubmit);
}

engine::Routine CustomButton::OnFinishSubmit() {
    float elapsed = 0;
    while (elapsed < fadeDuration) {
        co_await engine::NextFrame();
        elapsed += engine::Time::unscaledDeltaTime;
    }
    m_submitTint = SubmitTint::Returning;
    FadeTintTo(StateTint());
}

engine::Color CustomButton::StateTint() const {
    if (!IsInteractable()) return disabledColor;
    return isPointerInside() ? highlightedColor : normalColor;
}

void CustomButton::FadeTintTo(engine::Color to) {
    engine::Graphic* g = targetGraphic.Get();
    // Starting from the tint on screen lets a fade begin halfway through another without a jump.
    m_tintFrom = g ? g->tint : to;
    m_tintTo = to;
    m_tintFade = 0;
}

// The base control fades to its state's tint; after a submit this control
// fades to the pressed tint and back first, then hands the tint back.
void CustomButton::Update() {
    engine::Graphic* g = targetGraphic.Get();
    if (m_submitTint == SubmitTint::None || !g || transition != TransitionColorTint) {
        m_submitTint = SubmitTint::None;
        Selectable::Update();
        return;
    }
    m_tintFade += engine::Time::unscaledDeltaTime;
    float t = fadeDuration > 0 ? engine::Clamp01(m_tintFade / fadeDuration) : 1.0f;
    g->tint = engine::Color::Lerp(m_tintFrom, m_tintTo, t);
    // A finished fade in Pressed holds the full pressed tint until the routine switches to
    // Returning.
    if (t >= 1 && m_submitTint == SubmitTint::Returning) m_submitTint = SubmitTint::None;
}

std::vector<engine::PersistentCall>* CustomButton::PersistentCalls(const std::string& eventName) {
    if (eventName == "onDown") return &onDown.persistentCalls();
    if (eventName == "onUp") return &onUp.persistentCalls();
    return nullptr;
}
