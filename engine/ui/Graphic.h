// Base of everything drawn on a canvas (Image, Text). A bare Graphic draws
// nothing but still takes touches: an invisible hit area.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/render/Drawable.h"

namespace engine {

class Graphic : public Behaviour, public Drawable {
    ENGINE_CLASS(Graphic, Behaviour)
public:
    Color color = Color::White();
    bool raycastTarget = true;
    // Set by a Selectable's colour transition; multiplies color when drawn.
    Color tint = Color::White();

    RectTransform* rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }
    // color × tint with the CanvasGroup alpha applied.
    Color DrawColor(float groupAlpha) const;

    Space drawSpace() const override { return Space::Canvas; }
    // Called in hierarchy order while a canvas is drawn.
    void Draw(DrawContext&) override {}
    void Prewarm(DrawContext&) override {}
    // Whether a point (in this object's rect coordinates) inside the rect counts as a hit.
    virtual bool AcceptsHit(Vec2 /*localPoint*/) const { return true; }
};

}  // namespace engine
