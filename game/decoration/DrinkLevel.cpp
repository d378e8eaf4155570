/*
 * Turns the height of the drink's surface into a level from 0 to 1 once a frame and derives fill,
 * colour and width from it.
 */
#include "game/decoration/DrinkLevel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

ENGINE_REGISTER(DrinkLevel)
void DrinkLevel::Bind(engine::ClassBuilder<DrinkLevel>& b) {
    ENGINE_FIELD(b, surface);
    ENGINE_FIELD(b, fullLevel);
    ENGINE_FIELD(b, emptyLevel);
    ENGINE_FIELD(b, emptyWidth);
    ENGINE_FIELD(b, fillEmpty);
    ENGINE_FIELD(b, fillFull);
}

void DrinkLevel::LateUpdate() {
    auto* body = gameObject()->GetComponent<engine::Image>();
    auto* rt = surface ? dynamic_cast<engine::RectTransform*>(surface->transform()) : nullptr;
    if (!body || !rt) return;
    // With the default levels y = -265 gives 255 / 510 = 0.5, so the liquid is half filled and the
    // surface 0.85 wide; the clamp holds overshoot at empty or full.
    float t = std::clamp((rt->anchoredPosition.y - emptyLevel) / (fullLevel - emptyLevel), 0.0f, 1.0f);
    body->color = surface->color;
    body->fillAmount = fillEmpty + (fillFull - fillEmpty) * t;
    surface->SetEnabled(t > 0.01f);
    float w = emptyWidth + (1 - emptyWidth) * t;
    rt->localScale = {w, w, 1};
}
