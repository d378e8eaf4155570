// The scene's pop-up controller, on the scene object "Canvas".
// This first version opens and closes panels and runs the home scene's
// first-visit guard; the pop-up animations, the text pop-ups and the offers
// of the first visit are built on top of it.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/CanvasGroup.h"

class MenuManager : public engine::Behaviour {
    ENGINE_CLASS(MenuManager, engine::Behaviour)
public:
    static inline engine::Ref<MenuManager> Instance;
    static inline std::string activeMenu;
    static inline bool bFirstLoadMainScene = true;

    std::vector<engine::Ref<engine::GameObject>> disabledObjects;
    engine::Ref<engine::CanvasGroup> BlockAll;

    void Awake() override;
    void Start() override;

    void ShowPopUpMenu(engine::GameObject* menu);
    void ClosePopUpMenu(engine::GameObject* menu);
    void btnClicked_PlaySound();
    void ShowMessage(std::string text);
    void EnableObject(engine::GameObject* go);
    void DisableObject(engine::GameObject* go);
    void LoadScene(std::string levelName);
    void LoadSceneAsync(std::string levelName);

    engine::Routine DelayStartMainScene();
};
