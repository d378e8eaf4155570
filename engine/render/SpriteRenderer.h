// A picture in the world, centred on its object's position.
//
// `size` is in world units; (0, 0) means the picture's own size / 100 (an
// SVG's width and height). Drawn before the canvases, by sortingOrder, then
// hierarchy order.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Drawable.h"

namespace engine {

class SpriteRenderer : public Behaviour, public Drawable {
    ENGINE_CLASS(SpriteRenderer, Behaviour)
public:
    std::string sprite;
    Color color = Color::White();
    Vec2 size;
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;

    ~SpriteRenderer() override;
    void OnEnable() override;
    void OnDisable() override;

    // The drawn rectangle in local (world-unit) coordinates, centred on the origin.
    Rect LocalRect(TextureCache& textures) const;
    Space drawSpace() const override { return Space::World; }
    void Draw(DrawContext& ctx) override;
    void Prewarm(DrawContext& ctx) override;

    static const std::vector<SpriteRenderer*>& All() { return s_enabled; }

private:
    static inline std::vector<SpriteRenderer*> s_enabled;
};

}  // namespace engine
