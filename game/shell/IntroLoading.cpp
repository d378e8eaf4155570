/*
 * Waits three seconds after the scene starts, then loads "Splash"; a single routine does it all.
 */
#include "game/shell/IntroLoading.h"

#include "engine/core/Engine.h"

ENGINE_REGISTER(IntroLoading)
void IntroLoading::Bind(engine::ClassBuilder<IntroLoading>& b) { ENGINE_METHOD(b, LoadSplash); }

void IntroLoading::Start() { ENGINE_START_ROUTINE(LoadSplash); }

engine::Routine IntroLoading::LoadSplash() {
    co_await engine::WaitForSeconds(3);
    engine::SceneManager::LoadScene("Splash");
}
