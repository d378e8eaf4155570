/*
 * Records the start in the prefs, then shows a filling bar until the timeout has passed and
 * changes scene. Start must settle timeout, step and sceneToLoad before it starts LoadScene, which
 * reads all three. Elapsed time alone decides when the scene changes; the bar is an estimate
 * counted in frames.
 */
#include "game/shell/SplashScene.h"

#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/Prefs.h"
#include "game/ads/AdsManager.h"

ENGINE_REGISTER(SplashScene)
void SplashScene::Bind(engine::ClassBuilder<SplashScene>& b) {
    ENGINE_FIELD(b, appStartedNumber);
    ENGINE_FIELD(b, progressBar);
    ENGINE_FIELD(b, sceneToLoad);
    ENGINE_FIELD(b, timeout);
    ENGINE_FIELD(b, time);
    ENGINE_FIELD(b, step);
}

int SplashScene::NextStartCount() {
    if (!engine::Prefs::HasKey("appStartedNumber")) return 1;
    int stored = engine::Prefs::GetInt("appStartedNumber", 0);
    if (stored < 0) {
        engine::LogWarning("Stored appStartedNumber " + std::to_string(stored) + " is corrupt: counting from 1 again");
        return 1;
    }
    return stored == std::numeric_limits<int>::max() ? stored : stored + 1;
}

void SplashScene::Start() {
    // Written as a negated range so that NaN, which fails both comparisons, is caught too.
    if (!(timeout >= 0 && timeout <= kLongestTimeout)) {
        engine::LogError("SplashScene on '" + gameObject()->Path() + "' in scene " +
                         engine::SceneManager::ActiveSceneName() + ": timeout " + engine::Value(timeout).ToString() +
                         " s lies outside 0.." + engine::Value(kLongestTimeout).ToString() + " s; the splash waits " +
                         engine::Value(kDefaultTimeout).ToString() + " s");
        timeout = kDefaultTimeout;
    }
    // The bar's share for one frame at 60 frames a second: with 4 s about 0.00417, or 240 frames
    // to fill. A timeout of 0 would divide by zero, so it takes the whole bar at once.
    step = timeout > 0 ? 0.016666668f / timeout : 1;
    sceneToLoad = "HomeScene";
    if (engine::GameObject* bar = engine::GameObject::Find("ProgressBar")) progressBar = bar->GetComponent<engine::Image>();
    appStartedNumber = NextStartCount();
    engine::Prefs::SetInt("appStartedNumber", appStartedNumber);
    ENGINE_START_ROUTINE(LoadScene);
    if (AdsManager* ads = AdsManager::Instance()) ads->Initialize();
}

engine::Routine SplashScene::LoadScene() {
    co_await engine::WaitForSeconds(0.2f);
    for (;;) {
        if (time > timeout) {
            // At 30 frames a second the steps have filled only about half the bar by now, so it is
            // completed here.
            if (progressBar) progressBar->fillAmount = 1;
            engine::SceneManager::LoadScene(sceneToLoad);
            co_return;
        }
        if (progressBar) progressBar->fillAmount += step;
        co_await engine::NextFrame();
        time += engine::Time::deltaTime;
    }
}
