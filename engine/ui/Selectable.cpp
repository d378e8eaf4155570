/*
 * Fades the tint of a graphic to match the pointer and whether interaction is allowed. The pointer
 * handlers only set flags; Update turns them into a wanted colour with TargetTint and starts a
 * fade when it changes.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

ENGINE_REGISTER(Selectable)
void Selectable::Bind(ClassBuilder<Selectable>& b) {
    ENGINE_FIELD(b, interactable);
    ENGINE_FIELD(b, transition);
    ENGINE_FIELD(b, normalColor);
    ENGINE_FIELD(b, highlightedColor);
    ENGINE_FIELD(b, pressedColor);
    ENGINE_FIELD(b, disabledColor);
    ENGINE_FIELD(b, fadeDuration);
    ENGINE_FIELD(b, targetGraphic);
}

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::AllowsInteraction(gameObject()); }

void Selectable::Awake() {
    // A target set beforehand is kept.
    if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
}

Color Selectable::TargetTint() const {
    if (!IsInteractable()) return disabledColor;
    // A press dragged off the object shows normalColor, and pressedColor again on return.
    if (m_down && m_inside) return pressedColor;
    if (m_inside) return highlightedColor;
    return normalColor;
}

void Selectable::OnEnable() {
    // Starts in the right colour at once, with no fade.
    m_to = m_from = TargetTint();
    m_fade = fadeDuration;
    if (Graphic* g = targetGraphic.Get(); g && transition == TransitionColorTint) g->tint = m_to;
}

void Selectable::OnDisable() {
    // Clears the flags so that enabling again does not show an old press.
    m_inside = m_down = false;
    if (Graphic* g = targetGraphic.Get(); g && transition == TransitionColorTint) g->tint = Color::White();
}

void Selectable::Update() {
    Graphic* g = targetGraphic.Get();
    if (!g || transition != TransitionColorTint) return;
    Color want = TargetTint();
    if (want != m_to) {
        // Starts from the tint on screen, so a fade cut short does not jump.
        m_from = g->tint;
        m_to = want;
        m_fade = 0;
    }
    if (g->tint == m_to) return;
    m_fade += Time::unscaledDeltaTime;
    // Without a duration the new colour applies at once.
    float t = fadeDuration > 0 ? Clamp01(m_fade / fadeDuration) : 1.0f;
    g->tint = Color::Lerp(m_from, m_to, t);
}

void Selectable::OnPointerDown(PointerEventData&) { m_down = true; }
void Selectable::OnPointerUp(PointerEventData&) { m_down = false; }
void Selectable::OnPointerEnter(PointerEventData&) { m_inside = true; }
void Selectable::OnPointerExit(PointerEventData&) { m_inside = false; }

}  // namespace engine
