#include "game/shell/MenuManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/audio/SoundManager.h"

ENGINE_REGISTER(MenuManager)
void MenuManager::Bind(engine::ClassBuilder<MenuManager>& b) {
    ENGINE_STATIC(b, activeMenu);
    ENGINE_STATIC(b, bFirstLoadMainScene);
    ENGINE_FIELD(b, disabledObjects);
    ENGINE_FIELD(b, BlockAll);
    ENGINE_METHOD(b, ShowPopUpMenu);
    ENGINE_METHOD(b, ClosePopUpMenu);
    ENGINE_METHOD(b, btnClicked_PlaySound);
    ENGINE_METHOD(b, ShowMessage);
    ENGINE_METHOD(b, EnableObject);
    ENGINE_METHOD(b, DisableObject);
    ENGINE_METHOD(b, LoadScene);
    ENGINE_METHOD(b, LoadSceneAsync);
}

void MenuManager::Awake() { Instance = this; }

void MenuManager::Start() {
    activeMenu = "";
    for (auto& o : disabledObjects)
        if (o) o->SetActive(false);
    if (engine::SceneManager::ActiveSceneName() == "HomeScene" && bFirstLoadMainScene)
        StartRoutine("DelayStartMainScene", DelayStartMainScene());
}

engine::Routine MenuManager::DelayStartMainScene() {
    if (!BlockAll)
        if (engine::GameObject* g = engine::GameObject::Find("BlockAll")) BlockAll = g->GetComponent<engine::CanvasGroup>();
    if (BlockAll) BlockAll->blocksRaycasts = true;
    co_await engine::WaitForSeconds(0.5f);
    bFirstLoadMainScene = false;
    co_await engine::WaitForSeconds(1.1f);
    if (BlockAll) BlockAll->blocksRaycasts = false;
}

void MenuManager::ShowPopUpMenu(engine::GameObject* menu) {
    if (!menu) return;
    menu->SetActive(true);
    activeMenu = menu->name();
    if (SoundManager* sm = SoundManager::Instance()) sm->Play_Sound(sm->PopUpShow.Get());
}

void MenuManager::ClosePopUpMenu(engine::GameObject* menu) {
    if (!menu) return;
    menu->SetActive(false);
    if (activeMenu == menu->name()) activeMenu = "";
    if (SoundManager* sm = SoundManager::Instance()) sm->Play_PopUpHide(0.4f);
}

void MenuManager::btnClicked_PlaySound() {
    if (SoundManager* sm = SoundManager::Instance()) sm->Play_ButtonClick();
}

void MenuManager::ShowMessage(std::string text) { engine::Log(text); }

void MenuManager::EnableObject(engine::GameObject* go) {
    if (go && !go->activeSelf()) go->SetActive(true);
}

void MenuManager::DisableObject(engine::GameObject* go) {
    if (go && go->activeSelf()) go->SetActive(false);
}

void MenuManager::LoadScene(std::string levelName) {
    if (levelName.empty()) {
        engine::Log("Can't load scene: Level name to set");
        return;
    }
    if (!engine::SceneManager::LoadScene(levelName))
        engine::Log("Can't load scene: there is no scene named '" + levelName + "'");
}

void MenuManager::LoadSceneAsync(std::string levelName) {
    if (levelName.empty()) {
        engine::Log("Can't load scene: Level name to set");
        return;
    }
    auto op = engine::SceneManager::LoadSceneAsync(levelName);
    if (op->failed) engine::Log("Can't load scene: there is no scene named '" + levelName + "'");
}
