// A pop-up panel: plays its open and close animations (triggers "tOpen" and
// "tClose") and keeps touches off while they run. The clips raise MenuOpened
// and MenuClosed at their ends. bClosing is set from CloseMenu until the
// panel hides or opens again, so a second close of a closing panel can be told
// apart from a close of an open one.
#pragma once
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/ui/CanvasGroup.h"

class Menu : public engine::Behaviour {
    ENGINE_CLASS(Menu, engine::Behaviour)
public:
    engine::Ref<engine::Animator> _animtor;
    engine::Ref<engine::CanvasGroup> BlockAll;
    bool bClosing = false;

    void Awake() override;
    void Start() override;
    void OnDisable() override;

    void OpenMenu();
    void CloseMenu();
    void MenuOpened();
    void MenuClosed();
    void ResetObject();
    void DisableObject(std::string objectName);

private:
    void Guard(bool block);
};
