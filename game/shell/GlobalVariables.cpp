#include "game/shell/GlobalVariables.h"

#include "engine/core/GameObject.h"

ENGINE_REGISTER(GlobalVariables)
void GlobalVariables::Bind(engine::ClassBuilder<GlobalVariables>& b) { ENGINE_STATIC(b, applicationID); }

void GlobalVariables::Awake() {
    if (instance && instance.Get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    applicationID = "com.Quillory.Tundra.Swirl.Kids";
    engine::DontDestroyOnLoad(gameObject());
}
