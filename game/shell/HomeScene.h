// The home scene's controller, on "MainCamera": Play, the sound button,
// more games, rate us, and quitting from the back key.
#pragma once
#include "engine/core/Component.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/Image.h"

class MenuManager;

class HomeScene : public engine::Behaviour {
    ENGINE_CLASS(HomeScene, engine::Behaviour)
public:
    static inline engine::Ref<HomeScene> Instance;

    engine::Ref<engine::Image> SoundOff;
    engine::Ref<engine::Image> SoundOn;
    engine::Ref<MenuManager> menuManager;
    engine::Ref<engine::GameObject> PupUpMoreGames;
    engine::Ref<engine::GameObject> PupUpRate;
    engine::Ref<engine::ParticleSystem> psLogo;
    engine::Ref<engine::GameObject> ButtonRate;

    void Awake() override;
    void Start() override;
    // Keeps the sound button's face in step when the settings toggles change the switch.
    void Update() override;

    void btnPlayClick();
    void btnSoundClicked();
    void ButtonMoreGamesClicked();
    void ButtonRateUsClicked();
    void ExitGame();

    engine::Routine StartHome();
    engine::Routine WaitToLoadNext();

private:
    void ShowSoundFace(bool on);
    int m_faceShown = -1;
};
