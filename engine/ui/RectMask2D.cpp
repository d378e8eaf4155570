/*
 * Registers both mask components; only Mask has a scene field, showMaskGraphic.
 */
#include "engine/ui/RectMask2D.h"

namespace engine {

ENGINE_REGISTER(RectMask2D)
void RectMask2D::Bind(ClassBuilder<RectMask2D>&) {}

ENGINE_REGISTER(Mask)
void Mask::Bind(ClassBuilder<Mask>& b) { ENGINE_FIELD(b, showMaskGraphic); }

}  // namespace engine
