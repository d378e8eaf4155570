// Every sound of the game: one persistent manager owning each audio source as
// a child object, with the sound and music switches kept on the device.
// The sound switch mutes and unmutes every source but the music's; the music
// switch starts and fades out the music.
#pragma once
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

class SoundManager : public engine::Behaviour {
    ENGINE_CLASS(SoundManager, engine::Behaviour)
public:
    static inline int musicOn = 1;
    static inline int soundOn = 1;
    static inline engine::Ref<SoundManager> instance;
    // The live manager, looked up in the loaded scenes on first use; nullptr if none.
    static SoundManager* Instance();

    using Source = engine::Ref<engine::AudioSource>;
    Source gameplayMusic, ButtonClick, ButtonClick2, PopUpShow, PopUpHide, ShowCup, FillCup, UnlockFlavor,
        EmptyFlavor, ActionCompleted, Decoration, Straw, DrinkSlush, CameraSound, MoldSelected, WaterSound,
        ShowFreezer, FreezerDoorOpen, FreezerDoorClose, FreezerOnSound, KnifeCutSound, InsertIce, InsertFruit,
        Blender, FillFlavor, Coins;
    float OriginalMusicVolume = 1;
    std::vector<Source> listStopSoundOnExit;

    void Awake() override;
    void Start() override;

    void Play_Sound(engine::AudioSource* source);
    void Play_Sound(engine::AudioSource* source, float seconds);
    void StopAndPlay_Sound(engine::AudioSource* source);
    void StopAndPlay_Sound(engine::AudioSource* source, float seconds);
    void Stop_Sound(engine::AudioSource* source);
    void Play_ButtonClick();
    void Play_PopUpShow(float seconds);
    void Play_PopUpHide(float seconds);
    void Play_Music();
    void Stop_Music();
    // Every direct child's source except gameplayMusic.
    void MuteAllSounds();
    void UnmuteAllSounds();
    void SetSound(bool on);
    void ChangeSoundVolume(engine::AudioSource* source, float seconds, float targetVolume);
    void StopActiveSoundsOnExitAndClearList();

    engine::Routine PlayDelayed(engine::Ref<engine::AudioSource> source, float seconds);
    engine::Routine StopAndPlayDelayed(engine::Ref<engine::AudioSource> source, float seconds);
    engine::Routine FadeOut(engine::Ref<engine::AudioSource> source, float step);
    engine::Routine _ChangeVolume(engine::Ref<engine::AudioSource> source, float seconds, float targetVolume);

private:
    bool IsMusic(const engine::AudioSource* source) const;
    void SetMuteAll(bool mute);
};
