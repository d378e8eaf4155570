/*
 * Exposes color and raycastTarget to the registry and combines color, tint and group alpha for
 * drawing.
 */
#include "engine/ui/Graphic.h"

namespace engine {

ENGINE_REGISTER(Graphic)
void Graphic::Bind(ClassBuilder<Graphic>& b) {
    ENGINE_FIELD(b, color);
    ENGINE_FIELD(b, raycastTarget);
}

Color Graphic::DrawColor(float groupAlpha) const {
    Color c = color * tint;
    c.a *= groupAlpha;
    return c;
}

}  // namespace engine
