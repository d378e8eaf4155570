#include "game/shell/SplashScene.h"

#include "engine/core/Engine.h"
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

void SplashScene::Start() {
    step = 0.016666668f / timeout;
    sceneToLoad = "HomeScene";
    if (engine::GameObject* bar = engine::GameObject::Find("ProgressBar")) progressBar = bar->GetComponent<engine::Image>();
    appStartedNumber = engine::Prefs::HasKey("appStartedNumber") ? engine::Prefs::GetInt("appStartedNumber", 0) + 1 : 1;
    engine::Prefs::SetInt("appStartedNumber", appStartedNumber);
    StartRoutine("LoadScene", LoadScene());
    if (AdsManager* ads = AdsManager::Instance()) ads->Initialize();
}

engine::Routine SplashScene::LoadScene() {
    co_await engine::WaitForSeconds(0.2f);
    for (;;) {
        if (time > timeout) {
            if (progressBar) progressBar->fillAmount = 1;
            engine::SceneManager::LoadScene(sceneToLoad);
            co_return;
        }
        if (progressBar) progressBar->fillAmount += step;
        co_await engine::NextFrame();
        time += engine::Time::deltaTime;
    }
}
