#include "game/widgets/CustomButton.h"

#include "engine/core/GameObject.h"

ENGINE_REGISTER(CustomButton)
void CustomButton::Bind(engine::ClassBuilder<CustomButton>&) {}

void CustomButton::OnPointerDown(engine::PointerEventData& e) {
    Selectable::OnPointerDown(e);  // the pressed tint
    if (gameObject()->activeInHierarchy() && IsInteractable()) onDown.Invoke();
}

void CustomButton::OnPointerUp(engine::PointerEventData& e) {
    Selectable::OnPointerUp(e);
    if (gameObject()->activeInHierarchy() && IsInteractable()) onUp.Invoke();
}

std::vector<engine::PersistentCall>* CustomButton::PersistentCalls(const std::string& eventName) {
    if (eventName == "onDown") return &onDown.persistentCalls();
    if (eventName == "onUp") return &onUp.persistentCalls();
    return nullptr;
}
