// What a drawable component gets from the RenderSystem while the frame is drawn.
#pragma once
#include "engine/core/Transform.h"

namespace engine {

class RenderSystem;
class TextureCache;

struct DrawContext {
    RenderSystem* renderer = nullptr;
    TextureCache* textures = nullptr;
    Affine toScreen;    // the component's local space → screen pixels (y down)
    float alpha = 1;    // product of the CanvasGroup alphas above (1 in the world)
    bool inCanvas = false;
    // A first frame's prewarm (RenderSystem::DeferHiddenPrewarm): warm what is
    // shown now; what may be shown later (a text's spare letters) waits for a
    // later prewarm of the same object.
    bool shownOnly = false;

    // Pixels per local unit along the local x and y axes.
    float PixelsPerUnitX() const { return std::sqrt(toScreen.a * toScreen.a + toScreen.b * toScreen.b); }
    float PixelsPerUnitY() const {
        float sx = PixelsPerUnitX();
        return sx > 0 ? std::fabs(toScreen.a * toScreen.d - toScreen.b * toScreen.c) / sx : 0.0f;
    }
};

}  // namespace engine
