/*
 * Flips the static sound and music switches of SoundManager, applies each change to the live
 * manager, updates its marker and saves both values. It works without a manager too: the switches,
 * markers and preferences still change, and only the audible part is skipped.
 */
#include "game/audio/SoundSettings.h"

#include "engine/core/GameObject.h"
#include "engine/storage/Prefs.h"
#include "game/audio/SoundManager.h"

ENGINE_REGISTER(SoundSettings)
void SoundSettings::Bind(engine::ClassBuilder<SoundSettings>& b) {
    ENGINE_METHOD(b, InitialiseSoundSettings);
    ENGINE_METHOD(b, SoundOnOff);
    ENGINE_METHOD(b, MusicOnOff);
}

void SoundSettings::Start() { InitialiseSoundSettings(); }

// The marker is the Image on the named object; it is shown or hidden by
// enabling the image, so the object stays findable.
void SoundSettings::ShowMarker(engine::Ref<engine::Image>& marker, const char* objectName, bool show) {
    // The search by name runs until the marker is found; afterwards the stored Ref is used.
    if (!marker)
        if (engine::GameObject* g = engine::GameObject::Find(objectName)) marker = g->GetComponent<engine::Image>();
    if (marker) marker->SetEnabled(show);
}

void SoundSettings::InitialiseSoundSettings() {
    // A key that was never written counts as on.
    SoundManager::musicOn = engine::Prefs::GetInt("MusicOn", 1);
    SoundManager::soundOn = engine::Prefs::GetInt("SoundOn", 1);
    ShowMarker(m_soundMarker, "SoundOnOff", SoundManager::soundOn == 0);
    ShowMarker(m_musicMarker, "MusicOnOff", SoundManager::musicOn == 0);
}

// Both switches in one transaction: a kill never leaves one of them written.
void SoundSettings::Store() {
    {
        engine::Prefs::Batch batch;
        engine::Prefs::SetInt("SoundOn", SoundManager::soundOn);
        engine::Prefs::SetInt("MusicOn", SoundManager::musicOn);
    }
    // The inner block has ended the batch by now, so the save comes after both values are written.
    engine::Prefs::Save();
}

void SoundSettings::SoundOnOff() {
    SoundManager* sm = SoundManager::Instance();
    if (SoundManager::soundOn == 1) {
        SoundManager::soundOn = 0;
        if (sm) sm->MuteAllSounds();
        ShowMarker(m_soundMarker, "SoundOnOff", true);
    } else {
        SoundManager::soundOn = 1;
        if (sm) {
            // The switch is already 1 and the sources are unmuted before the click, otherwise the
            // click could not be heard.
            sm->UnmuteAllSounds();
            sm->Play_ButtonClick();
        }
        ShowMarker(m_soundMarker, "SoundOnOff", false);
    }
    Store();
}

void SoundSettings::MusicOnOff() {
    SoundManager* sm = SoundManager::Instance();
    if (sm) sm->Play_ButtonClick();
    if (SoundManager::musicOn == 1) {
        // Must come before the flag is cleared, because Stop_Music does nothing once musicOn is 0.
        if (sm) sm->Stop_Music();
        SoundManager::musicOn = 0;
        ShowMarker(m_musicMarker, "MusicOnOff", true);
    } else {
        SoundManager::musicOn = 1;
        // Here the order is reversed: Play_Music starts only if musicOn is already 1.
        if (sm) sm->Play_Music();
        ShowMarker(m_musicMarker, "MusicOnOff", false);
    }
    Store();
}
