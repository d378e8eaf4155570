/*
 * Runs each play as bookkeeping in engine time, with a mixer channel attached to make it heard.
 * Play copies the clip's length and the loop flag, notes the start time and asks AudioSystem for a
 * channel; the channel and its token then go along with each later call. Queries go through
 * Refresh where a play may have run out, which is how a finished one-shot becomes Stopped. Pausing
 * shifts the start time on resume, so elapsed time leaves out the pause.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"

namespace engine {

ENGINE_REGISTER(AudioSource)
void AudioSource::Bind(ClassBuilder<AudioSource>& b) {
    ENGINE_FIELD(b, clip);
    ENGINE_FIELD(b, loop);
    ENGINE_FIELD(b, playOnAwake);
    // Through the accessors, so that a scene, an animation or the driver
    // changing volume or mute is heard at once.
    b.Property("volume", &AudioSource::volume, &AudioSource::SetVolume);
    b.Property("mute", &AudioSource::mute, &AudioSource::SetMute);
    b.Property("isPlaying", &AudioSource::isPlaying, nullptr, "read-only");
    b.Property("time", &AudioSource::time, nullptr, "read-only");
    ENGINE_METHOD(b, Play);
    ENGINE_METHOD(b, Stop);
    ENGINE_METHOD(b, Pause);
    ENGINE_METHOD(b, UnPause);
}

AudioSource::~AudioSource() { ReleaseChannel(); }

// ---- lifecycle --------------------------------------------------------------------------

void AudioSource::Awake() { Resolve(); }

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
    m_appPaused = false;
}

// Only the channel is paused: m_state and m_start stay untouched. A source already paused by Pause
// is not marked, so resuming the application leaves it paused.
void AudioSource::OnApplicationPause(bool paused) {
    if (paused) {
        if (!isPlaying()) return;
        m_appPaused = true;
        AudioSystem::PauseChannel(m_channel, m_token, true);
        return;
    }
    if (!m_appPaused) return;
    m_appPaused = false;
    if (isPlaying()) AudioSystem::PauseChannel(m_channel, m_token, false);
}

// ---- playing ----------------------------------------------------------------------------

const AudioClip* AudioSource::Resolve() const {
    // Shutdown frees the clips and raises the generation, so a changed generation means m_clip may
    // dangle. A failed lookup is remembered too, as nullptr.
    if (m_clipGeneration != AudioSystem::Generation() || m_clipPath != clip) {
        m_clip = clip.empty() ? nullptr : AudioSystem::LoadClip(clip);
        m_clipPath = clip;
        m_clipGeneration = AudioSystem::Generation();  // read after LoadClip, which may open the system
    }
    return m_clip;
}

double AudioSource::EndsAt() const {
    return m_playLoop ? std::numeric_limits<double>::infinity() : m_start + m_playLength;
}

// A paused play never ends here. One started at 10 s with a 2.5 s clip stops at the first query
// from 12.5 s on.
void AudioSource::Refresh() const {
    if (m_state == State::Playing && !m_playLoop && Time::realtimeSinceStartup - m_start >= m_playLength) {
        m_state = State::Stopped;
        ReleaseChannel();
    }
}

void AudioSource::ReleaseChannel() const {
    if (m_channel >= 0) AudioSystem::StopChannel(m_channel, m_token);
    m_channel = -1;
    m_token = 0;
}

void AudioSource::Play() {
    // Comes before the checks, so even a Play that then fails ends the previous sound.
    ReleaseChannel();
    m_state = State::Stopped;
    m_appPaused = false;
    if (!isActiveAndEnabled()) {
        LogWarning("AudioSource on " + name() + ": cannot play while disabled");
        return;
    }
    const AudioClip* c = Resolve();
    if (!c) return;
    // Set whether or not a channel is found: without one the play still runs its length, unheard.
    m_state = State::Playing;
    m_start = Time::realtimeSinceStartup;
    m_playLoop = loop;
    m_playLength = c->length;
    // EndsAt reads m_start, m_playLoop and m_playLength, so they must be set before this call.
    m_channel = AudioSystem::PlayChannel(*c, m_playLoop, Gain(), EndsAt(), m_token);
}

void AudioSource::Stop() {
    m_state = State::Stopped;
    ReleaseChannel();
}

void AudioSource::Pause() {
    Refresh();
    if (m_state != State::Playing) return;
    m_pausedAt = Time::realtimeSinceStartup - m_start;
    m_state = State::Paused;
    AudioSystem::PauseChannel(m_channel, m_token, true);
    // Without this, PlayChannel would reclaim the held channel once the original end time passed.
    AudioSystem::SetChannelEnd(m_channel, m_token, std::numeric_limits<double>::infinity());
}

void AudioSource::UnPause() {
    if (m_state != State::Paused) return;
    // Paused 4 s in and resumed at 100 s, the start becomes 96 s, so a 10 s clip ends at 106 s.
    m_start = Time::realtimeSinceStartup - m_pausedAt;
    m_state = State::Playing;
    AudioSystem::SetChannelEnd(m_channel, m_token, EndsAt());
    if (!m_appPaused) AudioSystem::PauseChannel(m_channel, m_token, false);
}

bool AudioSource::isPlaying() const {
    Refresh();
    return m_state == State::Playing;
}

bool AudioSource::isPaused() const { return m_state == State::Paused; }

float AudioSource::time() const {
    Refresh();
    if (m_state == State::Stopped) return 0;
    double e = m_state == State::Paused ? m_pausedAt : Time::realtimeSinceStartup - m_start;
    // 7 s into a 3 s loop reads as 1 s; the length check avoids a modulo by zero.
    if (m_playLoop && m_playLength > 0) e = std::fmod(e, static_cast<double>(m_playLength));
    return static_cast<float>(e);
}

bool AudioSource::HasClip() const { return Resolve() != nullptr; }

float AudioSource::clipLength() const {
    const AudioClip* c = Resolve();
    return c ? c->length : 0;
}

int AudioSource::channel() const {
    Refresh();
    return AudioSystem::OwnsChannel(m_channel, m_token) ? m_channel : -1;
}

void AudioSource::SetVolume(float v) {
    // While muted, Gain() stays 0, so the new volume is heard only after SetMute(false).
    m_volume = Clamp01(v);
    AudioSystem::SetChannelGain(m_channel, m_token, Gain());
}

void AudioSource::SetMute(bool m) {
    m_mute = m;
    AudioSystem::SetChannelGain(m_channel, m_token, Gain());
}

}  // namespace engine
