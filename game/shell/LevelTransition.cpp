/*
 * Covers a scene change with the curtain. HideSceneAndLoadNext stores the target in the static
 * nextLevelName, closes the curtain and loads "TransitionScene", where a second copy reads that
 * name in Awake and loads the target. The surviving controller hears of each loaded scene, takes
 * hold of that scene's curtain and sets it closed, and ShowScene then opens it.
 */
#include "game/shell/LevelTransition.h"

#include "engine/core/Engine.h"
#include "game/audio/SoundManager.h"
#include "game/shell/BlockClicks.h"
#include "game/shell/MenuManager.h"

ENGINE_REGISTER(LevelTransition)
void LevelTransition::Bind(engine::ClassBuilder<LevelTransition>& b) {
    ENGINE_STATIC(b, nextLevelName);
    ENGINE_FIELD(b, anim);
    ENGINE_FIELD(b, bLoadScene);
    ENGINE_METHOD(b, HideSceneAndLoadNext);
    ENGINE_METHOD(b, ShowScene);
    ENGINE_METHOD(b, HideAndShowSceneWithoutLoading);
    ENGINE_METHOD(b, AnimEventShowSceneAnimFinished);
    ENGINE_METHOD(b, AnimEventHideSceneAnimStarted);
}

static constexpr const char* kCurtainName = "TransitionImageC";

void LevelTransition::Awake() {
    // With no target stored there is nothing to forward to, so the copy is treated as an ordinary
    // controller.
    if (!nextLevelName.empty() && engine::SceneManager::ActiveSceneName() == "TransitionScene") {
        m_forwarder = true;
        engine::SceneManager::LoadScene(nextLevelName);
        return;
    }
    engine::ClaimFirstInstance(this, Instance, Instance.Get());  // it survives loads from Start
}

void LevelTransition::OnEnable() {
    // A forwarder must not listen, or it would handle the curtain beside the live controller.
    if (m_forwarder) return;
    engine::Engine::Current()->AddSceneLoadedListener(this, [this](const std::string& n) { OnSceneLoaded(n); });
}

void LevelTransition::OnDisable() {
    if (engine::Engine* e = engine::Engine::Current()) e->RemoveSceneLoadedListener(this);
}

engine::GameObject* LevelTransition::Curtain() const {
    if (anim) return anim->gameObject();
    return nullptr;
}

void LevelTransition::Start() {
    if (m_forwarder || Instance.Get() != this) return;
    engine::DontDestroyOnLoad(gameObject());
    if (engine::GameObject* curtain = engine::GameObject::Find(kCurtainName)) {
        anim = curtain->GetComponent<engine::Animator>();
        // Hidden until needed; Curtain() still reaches it through anim.
        curtain->SetActive(false);
    }
}

void LevelTransition::HideSceneAndLoadNext(std::string levelName) {
    // The first request wins: a second one during the closing leaves nextLevelName as it is.
    if (bLoadScene) return;
    bLoadScene = true;
    nextLevelName = levelName;
    // Drops a running WaitHideAndShowScene, which would otherwise open the curtain in the middle
    // of this change.
    StopAllRoutines();
    if (BlockClicks::Instance) BlockClicks::Instance->SetBlockAll(true);
    if (engine::GameObject* curtain = Curtain()) curtain->SetActive(true);
    ENGINE_START_ROUTINE(LoadScene, levelName);
    if (anim) anim->SetBool("bClose", true);
}

// The target travels in nextLevelName, because the object that loads it is the copy in
// "TransitionScene", not this one.
engine::Routine LevelTransition::LoadScene(std::string /*levelName*/) {
    if (SoundManager* sm = SoundManager::Instance()) sm->StopActiveSoundsOnExitAndClearList();
    co_await engine::WaitForSeconds(1.2f);
    // This object outlives the load, so the flag must be cleared or every later request would be
    // refused.
    bLoadScene = false;
    engine::SceneManager::LoadScene("TransitionScene");
}

void LevelTransition::OnSceneLoaded(const std::string& sceneName) {
    engine::GameObject* curtain = engine::GameObject::Find(kCurtainName);
    if (!curtain) return;
    anim = curtain->GetComponent<engine::Animator>();
    // On the first home visit the curtain is only picked up, not closed.
    if (sceneName == "HomeScene" && MenuManager::bFirstLoadMainScene) return;
    if (!anim) return;
    anim->SetBool("bClose", true);
    // Jumps straight to the closed state, so the new scene starts covered instead of showing the
    // curtain close again.
    anim->Play("DefaultClosed");
}

void LevelTransition::ShowScene() {
    if (!anim) {
        if (engine::GameObject* curtain = engine::GameObject::Find(kCurtainName))
            anim = curtain->GetComponent<engine::Animator>();
    }
    if (anim) anim->SetBool("bClose", false);
}

void LevelTransition::HideAndShowSceneWithoutLoading() {
    StopAllRoutines();
    if (BlockClicks::Instance) BlockClicks::Instance->SetBlockAll(true);
    if (engine::GameObject* curtain = Curtain()) curtain->SetActive(true);
    if (anim) anim->SetBool("bClose", true);
    ENGINE_START_ROUTINE(WaitHideAndShowScene);
}

engine::Routine LevelTransition::WaitHideAndShowScene() {
    co_await engine::WaitForSeconds(2);
    if (anim) anim->SetBool("bClose", false);
    if (BlockClicks::Instance) {
        // Blocks again in case something lifted the guard during the wait, then frees touches 1 s
        // after the opening begins, about 3 s after the call.
        BlockClicks::Instance->SetBlockAll(true);
        BlockClicks::Instance->SetBlockAllDelay(1.0f, false);
    }
}

void LevelTransition::AnimEventShowSceneAnimFinished() {
    // Takes the opened curtain out of the way; HideSceneAndLoadNext and
    // HideAndShowSceneWithoutLoading activate it again.
    if (engine::GameObject* curtain = engine::GameObject::Find(kCurtainName)) curtain->SetActive(false);
}

void LevelTransition::AnimEventHideSceneAnimStarted() {}
