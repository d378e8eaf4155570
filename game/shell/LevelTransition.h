// The curtain between playing scenes. One live controller survives every
// scene load; the copy found in "TransitionScene" only forwards to the scene
// that was asked for and leaves the live controller and the curtain alone.
#pragma once
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

class LevelTransition : public engine::Behaviour {
    ENGINE_CLASS(LevelTransition, engine::Behaviour)
public:
    static inline engine::Ref<LevelTransition> Instance;
    static inline std::string nextLevelName;
    engine::Ref<engine::Animator> anim;
    bool bLoadScene = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void HideSceneAndLoadNext(std::string levelName);
    void ShowScene();
    void HideAndShowSceneWithoutLoading();
    void AnimEventShowSceneAnimFinished();
    void AnimEventHideSceneAnimStarted();

    engine::Routine LoadScene(std::string levelName);
    engine::Routine WaitHideAndShowScene();

    bool IsForwarder() const { return m_forwarder; }

private:
    void OnSceneLoaded(const std::string& sceneName);
    engine::GameObject* Curtain() const;
    bool m_forwarder = false;
};
