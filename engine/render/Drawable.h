// What the render system draws and warms without knowing its kind: a
// component that draws itself, and a component that lays out its object's
// tree in screen space.
//
// World drawables come to the frame through the collectors registered with
// RenderSystem::AddWorldDrawables (sprites are the render system's own); the
// screen passes (RenderSystem::AddScreenPass) walk their own trees and call
// the drawables they find there. A scene load's prewarm walks every object and
// asks each drawable it meets to warm itself.
#pragma once
#include <string>

#include "engine/render/DrawContext.h"

namespace engine {

class Drawable {
public:
    // Where a drawable is drawn: in the world only (a sprite), on a canvas
    // only (a graphic, never drawn or warmed outside one), or in either.
    enum class Space { World, Canvas, Either };
    virtual Space drawSpace() const = 0;
    virtual void Draw(DrawContext& ctx) = 0;
    // Called after a scene load: decode what Draw will need at the current size.
    virtual void Prewarm(DrawContext& ctx) = 0;
    // A first frame's prewarm warms it once more with the hidden objects (a
    // text, for the letters it does not show yet).
    virtual bool WarmsAgainLater() const { return false; }
    // The picture it shows by name (an image's sprite), which a prewarm may
    // swap for one that will be shown there later; null when it has none.
    virtual std::string* ShownPicture() { return nullptr; }

protected:
    ~Drawable() = default;
};

// A component under which its object's tree is laid out in screen space (a
// root canvas): the prewarm switches to its matrix there.
class ScreenSpace {
public:
    // Local space → screen pixels; false when it lays out nothing now.
    virtual bool ScreenFromLocal(Affine& toScreen) = 0;

protected:
    ~ScreenSpace() = default;
};

}  // namespace engine
