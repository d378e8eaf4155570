/*
 * Plays, stops, mutes and fades the game's audio sources according to two static switches, soundOn
 * and musicOn. Start reads both switches from the preferences, and the play methods check them
 * again before each sound. Delayed plays, the music fade and volume changes run as routines that
 * hold a Ref to their source and test it after waiting, since it may be gone by then.
 * OriginalMusicVolume links the music methods: Start records it, and Play_Music and FadeOut put it
 * back.
 */
#include "game/audio/SoundManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/storage/Prefs.h"

ENGINE_REGISTER(SoundManager)
void SoundManager::Bind(engine::ClassBuilder<SoundManager>& b) {
    ENGINE_STATIC(b, musicOn);
    ENGINE_STATIC(b, soundOn);
    ENGINE_FIELD(b, gameplayMusic);
    ENGINE_FIELD(b, ButtonClick);
    ENGINE_FIELD(b, ButtonClick2);
    ENGINE_FIELD(b, PopUpShow);
    ENGINE_FIELD(b, PopUpHide);
    ENGINE_FIELD(b, ShowCup);
    ENGINE_FIELD(b, FillCup);
    ENGINE_FIELD(b, UnlockFlavor);
    ENGINE_FIELD(b, EmptyFlavor);
    ENGINE_FIELD(b, ActionCompleted);
    ENGINE_FIELD(b, Decoration);
    ENGINE_FIELD(b, Straw);
    ENGINE_FIELD(b, DrinkSlush);
    ENGINE_FIELD(b, CameraSound);
    ENGINE_FIELD(b, MoldSelected);
    ENGINE_FIELD(b, WaterSound);
    ENGINE_FIELD(b, ShowFreezer);
    ENGINE_FIELD(b, FreezerDoorOpen);
    ENGINE_FIELD(b, FreezerDoorClose);
    ENGINE_FIELD(b, FreezerOnSound);
    ENGINE_FIELD(b, KnifeCutSound);
    ENGINE_FIELD(b, InsertIce);
    ENGINE_FIELD(b, InsertFruit);
    ENGINE_FIELD(b, Blender);
    ENGINE_FIELD(b, FillFlavor);
    ENGINE_FIELD(b, Coins);
    ENGINE_FIELD(b, OriginalMusicVolume);
    ENGINE_FIELD(b, listStopSoundOnExit);
    // The name is overloaded, so the cast selects the form without a delay for binding.
    ENGINE_METHOD_AS(b, Play_Sound, void (SoundManager::*)(engine::AudioSource*));
    ENGINE_METHOD_AS(b, StopAndPlay_Sound, void (SoundManager::*)(engine::AudioSource*));
    ENGINE_METHOD(b, Stop_Sound);
    ENGINE_METHOD(b, Play_ButtonClick);
    ENGINE_METHOD(b, Play_PopUpShow);
    ENGINE_METHOD(b, Play_PopUpHide);
    ENGINE_METHOD(b, Play_Music);
    ENGINE_METHOD(b, Stop_Music);
    ENGINE_METHOD(b, MuteAllSounds);
    ENGINE_METHOD(b, UnmuteAllSounds);
    ENGINE_METHOD(b, SetSound);
    ENGINE_METHOD(b, StopActiveSoundsOnExitAndClearList);
}

SoundManager* SoundManager::Instance() {
    if (!instance) instance = engine::FindObjectOfType<SoundManager>();
    return instance.Get();
}

void SoundManager::Awake() {
    // A second copy of the persistent manager removes itself; the first survives loads from Start.
    engine::ClaimFirstInstance(this, instance, Instance());
}

void SoundManager::Start() {
    if (instance.Get() != this) return;
    // Read before any fade can lower it, because this is the level the music later returns to.
    if (gameplayMusic) OriginalMusicVolume = gameplayMusic->volume();
    engine::DontDestroyOnLoad(gameObject());
    if (engine::Prefs::HasKey("SoundOn")) {
        soundOn = engine::Prefs::GetInt("SoundOn", 1);
        if (soundOn == 0)
            MuteAllSounds();
        else
            UnmuteAllSounds();
    } else {
        // With no stored choice the sound starts on, and SetSound writes the key so that the next
        // start finds it.
        SetSound(true);
    }
    musicOn = engine::Prefs::GetInt("MusicOn", 1);
    if (musicOn == 1)
        Play_Music();
    else
        Stop_Music();
    engine::Application::SetKeepScreenAwake(true);
}

// A source that is already playing is left to finish; use StopAndPlay_Sound to start it over.
void SoundManager::Play_Sound(engine::AudioSource* source) {
    if (source && !source->isPlaying() && soundOn == 1) source->Play();
}

void SoundManager::Play_Sound(engine::AudioSource* source, float seconds) {
    if (soundOn == 1 && source) ENGINE_START_ROUTINE(PlayDelayed, source, seconds);
}

engine::Routine SoundManager::PlayDelayed(engine::Ref<engine::AudioSource> source, float seconds) {
    co_await engine::WaitForSeconds(seconds);
    // The switch is tested again because the player may have turned the sound off during the wait.
    if (source && !source->isPlaying() && soundOn == 1) source->Play();
}

void SoundManager::StopAndPlay_Sound(engine::AudioSource* source) {
    if (!source) return;
    // The stop happens even with the sound off; only the new start depends on the switch.
    if (source->isPlaying()) source->Stop();
    if (soundOn == 1) source->Play();
}

void SoundManager::StopAndPlay_Sound(engine::AudioSource* source, float seconds) {
    if (soundOn == 1 && source) ENGINE_START_ROUTINE(StopAndPlayDelayed, source, seconds);
}

engine::Routine SoundManager::StopAndPlayDelayed(engine::Ref<engine::AudioSource> source, float seconds) {
    co_await engine::WaitForSeconds(seconds);
    if (!source) co_return;
    if (source->isPlaying()) source->Stop();
    if (soundOn == 1) source->Play();
}

void SoundManager::Stop_Sound(engine::AudioSource* source) {
    if (source && source->isPlaying()) source->Stop();
}

void SoundManager::Play_ButtonClick() {
    if (ButtonClick && ButtonClick->HasClip() && soundOn == 1) ButtonClick->Play();
}

void SoundManager::Play_PopUpShow(float seconds) {
    if (PopUpShow && PopUpShow->HasClip() && soundOn == 1) Play_Sound(PopUpShow.Get(), seconds);
}

void SoundManager::Play_PopUpHide(float seconds) {
    if (PopUpHide && PopUpHide->HasClip() && soundOn == 1) Play_Sound(PopUpHide.Get(), seconds);
}

void SoundManager::Play_Music() {
    if (gameplayMusic && gameplayMusic->HasClip() && musicOn == 1 && !gameplayMusic->isPlaying()) {
        // The volume may have been changed since the last play, so the recorded level is set
        // first.
        gameplayMusic->SetVolume(OriginalMusicVolume);
        gameplayMusic->Play();
    }
}

void SoundManager::Stop_Music() {
    // This works only while musicOn is still 1, so a caller switching the music off must call it
    // before clearing the flag.
    if (gameplayMusic && gameplayMusic->HasClip() && musicOn == 1)
        ENGINE_START_ROUTINE(FadeOut, gameplayMusic, 0.1f);
}

engine::Routine SoundManager::FadeOut(engine::Ref<engine::AudioSource> source, float step) {
    if (!source) co_return;
    // For the music the recorded level is used, not the current one, so a fade that begins at a
    // lowered volume does not make that level permanent.
    float restore = IsMusic(source.Get()) ? OriginalMusicVolume : source->volume();
    // The fade goes by frames, not seconds: from volume 1 with a step of 0.1 it takes about ten
    // frames.
    while (source && source->volume() > 0.05f) {
        source->SetVolume(std::max(0.0f, source->volume() - step));
        co_await engine::NextFrame();
    }
    if (!source) co_return;
    // Stopped before the volume is put back, otherwise the end of the fade would be heard as a
    // burst at full level.
    source->Stop();
    source->SetVolume(restore);
}

bool SoundManager::IsMusic(const engine::AudioSource* source) const {
    // Objects are compared by name, so a source on another object with the music's name counts as
    // music too.
    return source && gameplayMusic && source->gameObject()->name() == gameplayMusic->gameObject()->name();
}

// The sound switch mutes the effects only: the music follows the music switch
// alone (Play_Music and Stop_Music), so it is never muted here.
void SoundManager::SetMuteAll(bool mute) {
    for (const auto& child : gameObject()->children())
        if (auto* src = child->GetComponent<engine::AudioSource>(); src && src != gameplayMusic.Get())
            src->SetMute(mute);
}

void SoundManager::MuteAllSounds() { SetMuteAll(true); }
void SoundManager::UnmuteAllSounds() { SetMuteAll(false); }

void SoundManager::SetSound(bool on) {
    engine::Prefs::SetInt("SoundOn", on ? 1 : 0);
    if (on)
        UnmuteAllSounds();
    else
        MuteAllSounds();
    soundOn = engine::Prefs::GetInt("SoundOn", 1);
}

void SoundManager::ChangeSoundVolume(engine::AudioSource* source, float seconds, float targetVolume) {
    if (!source) return;
    // The music follows its own switch and the effects follow theirs. The check is made once, at
    // the start; the routine does not repeat it.
    bool allowed = IsMusic(source) ? musicOn == 1 : soundOn == 1;
    if (allowed) ENGINE_START_ROUTINE(_ChangeVolume, source, seconds, targetVolume);
}

engine::Routine SoundManager::_ChangeVolume(engine::Ref<engine::AudioSource> source, float seconds,
                                            float targetVolume) {
    targetVolume = std::clamp(targetVolume, 0.0f, 1.0f);
    float t = 0;
    co_await engine::WaitForFixedUpdate();
    for (;;) {
        if (t >= 1 || !source) co_return;
        // A duration of zero or less makes t 1 at once, which avoids the division and reaches the
        // target in a single tick.
        t += seconds > 0 ? engine::Time::fixedDeltaTime / seconds : 1.0f;
        // Each tick covers the fraction t of the distance still left, and t itself grows. Going
        // from 1 to 0 over four ticks gives 0.75, 0.375, 0.09375 and 0, so the change ends on the
        // target when t reaches 1.
        source->SetVolume(source->volume() + (targetVolume - source->volume()) * std::min(t, 1.0f));
        co_await engine::WaitForFixedUpdate();
    }
}

void SoundManager::StopActiveSoundsOnExitAndClearList() {
    for (auto& s : listStopSoundOnExit)
        if (s) s->Stop();
    // Sources must be added again to be stopped by a later call.
    listStopSoundOnExit.clear();
}
