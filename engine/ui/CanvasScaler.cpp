/*
 * Registers CanvasScaler with the engine and binds its referenceResolution field.
 */
#include "engine/ui/CanvasScaler.h"

namespace engine {

ENGINE_REGISTER(CanvasScaler)
void CanvasScaler::Bind(ClassBuilder<CanvasScaler>& b) { ENGINE_FIELD(b, referenceResolution); }

}  // namespace engine
