// Makes a world picture touchable.
//
// Put it next to a SpriteRenderer: a point inside the picture's drawn
// rectangle (turned and scaled with its object, grown by `padding` world units
// on every side) hits this object, and the event system then sends pointer and
// drag events to it and up through its parents, as it does for UI graphics.
// A SpriteRenderer without a picture but with a size draws nothing and still
// gives a touch box of that size.
//
// Touching is opt-in so that pictures which only decorate (backgrounds,
// shadows) never take a press meant for something else in the world.
// SpriteRaycaster answers for the enabled hit areas.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class SpriteRenderer;
class TextureCache;

class SpriteHitArea : public Behaviour {
    ENGINE_CLASS(SpriteHitArea, Behaviour)
public:
    float padding = 0;  // world units added on each side of the picture

    ~SpriteHitArea() override;
    void OnEnable() override;
    void OnDisable() override;

    // The SpriteRenderer on the same object, or nullptr.
    SpriteRenderer* sprite() const;
    // Whether the world point falls on the area. `textures` gives the natural
    // size of a picture drawn at its own size (nullptr: such pictures miss).
    bool Contains(Vec2 world, TextureCache* textures) const;

    // The enabled hit areas, in the order they were enabled.
    static const std::vector<SpriteHitArea*>& All() { return s_enabled; }

private:
    static inline std::vector<SpriteHitArea*> s_enabled;
};

}  // namespace engine
