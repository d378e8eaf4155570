// Draws the drink in the cup from its level: the controller moves the drink's
// surface (an image whose vertical anchored position is the level); this
// component, on the liquid below it, fills the liquid up to the surface, gives
// it the surface's colour, and narrows the surface as the cup narrows.
#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Image.h"

class DrinkLevel : public engine::Behaviour {
    ENGINE_CLASS(DrinkLevel, engine::Behaviour)
public:
    engine::Ref<engine::Image> surface;
    float fullLevel = -10;     // the surface's anchored y in a full cup
    float emptyLevel = -520;   // and in an empty one
    float emptyWidth = 0.7f;   // the surface's width at the bottom, relative to the top
    // The liquid's fill amount in an empty and a full cup (its picture has room above and below the liquid).
    float fillEmpty = 0;
    float fillFull = 1;

    void LateUpdate() override;
};
