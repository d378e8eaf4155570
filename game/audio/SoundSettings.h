// Separate sound and music toggles. Each switch has an "off" marker image on
// the scene objects "SoundOnOff" and "MusicOnOff", shown while it is off.
#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Image.h"

class SoundSettings : public engine::Behaviour {
    ENGINE_CLASS(SoundSettings, engine::Behaviour)
public:
    void Start() override;
    void InitialiseSoundSettings();
    void SoundOnOff();
    void MusicOnOff();

private:
    void ShowMarker(engine::Ref<engine::Image>& marker, const char* objectName, bool show);
    void Store();
    engine::Ref<engine::Image> m_soundMarker;
    engine::Ref<engine::Image> m_musicMarker;
};
