/*
 * Answers the home scene's buttons and opens the curtain once the scene starts. Button handlers
 * act through shared controllers (SoundManager, MenuManager, LevelTransition, BlockClicks), each
 * tested first because it may be absent. The sound switches live in SoundManager and are saved to
 * Prefs here, while Update only follows them with the button's picture.
 */
#include "game/shell/HomeScene.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/storage/Prefs.h"
#include "game/ads/Rate.h"
#include "game/audio/SoundManager.h"
#include "game/shell/BlockClicks.h"
#include "game/shell/LevelTransition.h"
#include "game/shell/MenuManager.h"

ENGINE_REGISTER(HomeScene)
void HomeScene::Bind(engine::ClassBuilder<HomeScene>& b) {
    ENGINE_FIELD(b, SoundOff);
    ENGINE_FIELD(b, SoundOn);
    ENGINE_FIELD(b, menuManager);
    ENGINE_FIELD(b, PupUpMoreGames);
    ENGINE_FIELD(b, PupUpRate);
    ENGINE_FIELD(b, psLogo);
    ENGINE_FIELD(b, ButtonRate);
    ENGINE_METHOD(b, btnPlayClick);
    ENGINE_METHOD(b, btnSoundClicked);
    ENGINE_METHOD(b, ButtonMoreGamesClicked);
    ENGINE_METHOD(b, ButtonRateUsClicked);
    ENGINE_METHOD(b, ExitGame);
}

void HomeScene::Awake() {
    engine::Application::SetMultiTouchEnabled(false);
    Instance = this;
    // Read from Prefs, because MenuManager fills Rate::alreadyRated only after a delay in its own
    // start routine.
    if (engine::Prefs::GetInt("alreadyRated", 0) == 1 && ButtonRate) ButtonRate->SetActive(false);
}

void HomeScene::Start() { ENGINE_START_ROUTINE(StartHome); }

void HomeScene::Update() {
    // -1 means StartHome has not drawn a face yet; after that a redraw happens only when the
    // switch differs from the face shown.
    if (m_faceShown != -1 && m_faceShown != SoundManager::soundOn) ShowSoundFace(SoundManager::soundOn == 1);
}

void HomeScene::ShowSoundFace(bool on) {
    m_faceShown = on ? 1 : 0;
    if (SoundOff) SoundOff->gameObject()->SetActive(!on);
    if (SoundOn) SoundOn->gameObject()->SetActive(on);
}

engine::Routine HomeScene::StartHome() {
    ShowSoundFace(SoundManager::soundOn == 1);
    if (LevelTransition::Instance) LevelTransition::Instance->ShowScene();
    co_await engine::WaitForSeconds(1);
}

void HomeScene::btnSoundClicked() {
    SoundManager* sm = SoundManager::Instance();
    if (SoundManager::soundOn == 1) {
        ShowSoundFace(false);
        SoundManager::soundOn = 0;
        if (sm) sm->MuteAllSounds();
    } else {
        ShowSoundFace(true);
        SoundManager::soundOn = 1;
        if (sm) {
            // Unmuted before the click is requested; switching the sound off requests no click.
            sm->UnmuteAllSounds();
            sm->Play_ButtonClick();
        }
    }
    if (SoundManager::musicOn == 1) {
        if (sm) sm->Stop_Music();
        SoundManager::musicOn = 0;
    } else {
        SoundManager::musicOn = 1;
        if (sm) sm->Play_Music();
    }
    {
        engine::Prefs::Batch batch;  // both switches or neither
        engine::Prefs::SetInt("SoundOn", SoundManager::soundOn);
        engine::Prefs::SetInt("MusicOn", SoundManager::musicOn);
    }
    engine::Prefs::Save();
    if (BlockClicks::Instance) {
        // Blocks touches for 0.3 s, so a quick double tap does not flip the switches straight
        // back. The delayed call also replaces an unblock still pending from an earlier tap.
        BlockClicks::Instance->SetBlockAll(true);
        BlockClicks::Instance->SetBlockAllDelay(0.3f, false);
    }
}

void HomeScene::btnPlayClick() {
    if (psLogo) psLogo->Stop();
    if (SoundManager* sm = SoundManager::Instance()) sm->Play_ButtonClick();
    ENGINE_START_ROUTINE(WaitToLoadNext);
}

engine::Routine HomeScene::WaitToLoadNext() {
    co_await engine::WaitForSeconds(1);
    // Ends the waits that further Play taps started during this second, so they do not ask for the
    // scene again.
    StopAllRoutines();
    if (LevelTransition::Instance) LevelTransition::Instance->HideSceneAndLoadNext("MixSmoothie");
    if (BlockClicks::Instance) BlockClicks::Instance->SetBlockAll(true);
}

void HomeScene::ButtonMoreGamesClicked() {
    // The panel's Menu lifts the guard again in MenuOpened, when its opening clip ends.
    if (BlockClicks::Instance) BlockClicks::Instance->SetBlockAll(true);
    if (menuManager && PupUpMoreGames) menuManager->ShowPopUpMenu(PupUpMoreGames.Get());
    if (SoundManager* sm = SoundManager::Instance()) sm->Play_ButtonClick();
}

void HomeScene::ButtonRateUsClicked() {
    // Once the app is rated the button only clicks.
    if (Rate::alreadyRated != 1 && menuManager && PupUpRate) menuManager->ShowPopUpMenu(PupUpRate.Get());
    if (SoundManager* sm = SoundManager::Instance()) sm->Play_ButtonClick();
}

// The back key reaches this through the text "ExitGame" pushed by EscapeButtonManager, so a new
// name must be changed there too.
void HomeScene::ExitGame() { engine::Application::Quit(); }
