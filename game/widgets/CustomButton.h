// A control that reports the press and the release as two events (onDown,
// onUp) instead of a click: a release anywhere after a press raises onUp.
#pragma once
#include "engine/core/PersistentCall.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

class CustomButton : public engine::Selectable, public engine::PersistentCallHolder {
    ENGINE_CLASS(CustomButton, engine::Selectable)
public:
    engine::UiEvent onDown;
    engine::UiEvent onUp;

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    std::vector<engine::PersistentCall>* PersistentCalls(const std::string& eventName) override;
};
