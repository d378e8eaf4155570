// A sound an object plays: one clip, with volume, mute and loop.
//
// Whether it is playing is kept in engine time (Time::realtimeSinceStartup):
// a play lasts the clip's length, or until stopped when looping. Headless runs
// step real time with the frames, so they agree with windowed ones whatever
// the sound device does. The mixer channel is only the audible side; a play
// that has ended gives its channel back the next time anyone asks.
//
// Lifecycle: the clip is decoded when the scene holding the source loads
// (AudioSystem), active or not; Awake resolves it (decoding it there for a
// source that no scene load saw, such as one made by code), OnEnable
// plays it when playOnAwake is set, OnDisable and destruction stop it. When
// the application pauses, the channel is silenced; it sounds again on resume
// if the play has not ended meanwhile.
#pragma once
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Behaviour {
    ENGINE_CLASS(AudioSource, Behaviour)
public:
    ~AudioSource() override;

    std::string clip;         // content path, e.g. "sounds/button_click.ogg"
    bool loop = false;        // taken when Play starts the sound
    bool playOnAwake = true;  // plays each time the source becomes enabled

    // 0..1 (clamped). Both apply at once to a playing sound.
    float volume() const { return m_volume; }
    void SetVolume(float v);
    bool mute() const { return m_mute; }
    void SetMute(bool m);

    // Starts the clip from the beginning (again, if it is playing). Does
    // nothing for a disabled source or a clip that does not load.
    void Play();
    void Stop();
    // Holds the play where it is; isPlaying() is false until UnPause.
    void Pause();
    void UnPause();

    bool isPlaying() const;
    bool isPaused() const;
    // Seconds into the clip (within the current turn when looping); 0 when stopped.
    float time() const;
    // Whether clip names a clip that loads.
    bool HasClip() const;
    float clipLength() const;
    // The mixer channel the play holds, or -1 (stopped, no mixer, or lost to another play).
    int channel() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

private:
    enum class State { Stopped, Playing, Paused };
    const AudioClip* Resolve() const;
    double EndsAt() const;
    float Gain() const { return m_mute ? 0.0f : m_volume; }
    // Ends a play whose time is up and gives back its channel.
    void Refresh() const;
    void ReleaseChannel() const;

    float m_volume = 1;
    bool m_mute = false;
    mutable State m_state = State::Stopped;
    double m_start = 0;       // engine time the play (re)started from
    double m_pausedAt = 0;    // seconds since m_start when paused
    bool m_playLoop = false;
    float m_playLength = 0;
    bool m_appPaused = false;
    mutable int m_channel = -1;
    mutable AudioSystem::Token m_token = 0;
    // The resolved clip and what it was resolved from.
    mutable const AudioClip* m_clip = nullptr;
    mutable std::string m_clipPath;
    mutable int m_clipGeneration = -1;
};

}  // namespace engine
