/*
 * Lets the first instance set the shared store identifier when it awakes.
 */
#include "game/shell/GlobalVariables.h"

#include "engine/core/GameObject.h"

ENGINE_REGISTER(GlobalVariables)
void GlobalVariables::Bind(engine::ClassBuilder<GlobalVariables>& b) { ENGINE_STATIC(b, applicationID); }

void GlobalVariables::Awake() {
    // A later copy stops here and leaves the identifier alone.
    if (!engine::KeepFirstInstance(this, instance, instance.Get())) return;
    applicationID = "com.Quillory.Tundra.Swirl.Kids";
}
