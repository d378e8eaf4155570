#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <memory>
#include <unordered_map>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"

namespace engine {
namespace {
struct Slot {
    AudioSystem::Token token = 0;  // 0: nobody's
    float gain = 0;
    double endsAt = 0;
};

// Hands every scene an engine builds to Preload: the clips of its audio
// sources, inactive ones included. After Shutdown it leaves them to their
// first use.
class ScenePreloader : public EngineSystem {
public:
    void OnSceneBuilt(const Scene& scene) override {
        if (!AudioSystem::IsInitialized()) return;
        std::vector<AudioSource*> sources;
        for (const auto& root : scene.roots) root->GetComponentsInChildren<AudioSource>(sources, true);
        std::vector<std::string> paths;
        paths.reserve(sources.size());
        for (const AudioSource* a : sources)
            if (!a->clip.empty()) paths.push_back(a->clip);
        AudioSystem::Preload(paths);
    }
};

struct AudioState {
    bool initialized = false;
    bool mixer = false;
    std::string contentRoot = std::string(SMOOTHIE_SOURCE_DIR) + "/content";
    float master = 1;
    int generation = 0;
    AudioSystem::Token lastToken = 0;
    int bytesPerSecond = 0;  // of the opened device format
    std::unordered_map<std::string, std::unique_ptr<AudioClip>> clips;  // nullptr: known missing
    Slot slots[AudioSystem::kChannels];
    int decodes = 0;  // process-wide, never reset
    ScenePreloader preloader;
    Engine* attached = nullptr;  // the engine the preloader was added to
};
AudioState& State() {
    static AudioState s;
    return s;
}

bool Valid(int ch) { return ch >= 0 && ch < AudioSystem::kChannels; }

void ApplyVolume(int ch) {
    const AudioState& s = State();
    Mix_Volume(ch, static_cast<int>(std::lround(Clamp01(s.slots[ch].gain * s.master) * MIX_MAX_VOLUME)));
}

// Decodes the clip at a content path into the cache, or logs why it cannot.
void DecodeIntoCache(const std::string& path) {
    AudioState& s = State();
    std::string full = path.front() == '/' ? path : s.contentRoot + "/" + path;
    SDL_RWops* file = SDL_RWFromFile(full.c_str(), "rb");
    Mix_Chunk* chunk = file ? Mix_LoadWAV_RW(file, 1) : nullptr;
    if (!chunk) {
        LogError("Audio: cannot load clip '" + path + "' from " + full + " (" +
                 (file ? Mix_GetError() : "no such file") + ")");
        return;
    }
    auto clip = std::make_unique<AudioClip>();
    clip->path = path;
    clip->chunk = chunk;
    clip->length = s.bytesPerSecond > 0 ? static_cast<float>(static_cast<double>(chunk->alen) / s.bytesPerSecond) : 0;
    s.clips[path] = std::move(clip);
}

// Adds the preloader to the engine once, whatever it held before: an engine
// destroyed unawares may have left its address to this one.
void Attach(Engine* engine) {
    AudioState& s = State();
    if (!engine) return;
    engine->RemoveSystem(&s.preloader);
    engine->AddSystem(&s.preloader);
    s.attached = engine;
}

void Detach() {
    AudioState& s = State();
    // An engine destroyed before Shutdown holds nothing to remove.
    if (s.attached && s.attached == Engine::Current()) s.attached->RemoveSystem(&s.preloader);
    s.attached = nullptr;
}

bool OpenMixer(std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        why = SDL_GetError();
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(AudioSystem::kFrequency, MIX_DEFAULT_FORMAT, 2, 1024) < 0) {
        why = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(AudioSystem::kChannels);
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    State().bytesPerSecond = freq * channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
    return true;
}

// Init without the engine hook: the first clip lookup may come while the
// engine walks its systems, which must not change then.
bool OpenSystem(bool headless) {
    AudioState& s = State();
    if (s.initialized) return s.mixer;
    s.initialized = true;
    if (headless) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    std::string why;
    if (OpenMixer(why)) {
        s.mixer = true;
        return true;
    }
    if (!headless) {
        std::string deviceWhy = why;
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (OpenMixer(why)) {
            s.mixer = true;
            Log("Audio: no sound device (" + deviceWhy + "); the game runs silent");
            return true;
        }
    }
    Log("Audio: the mixer could not be opened (" + why + "); sounds are skipped");
    return false;
}
}  // namespace

bool AudioSystem::Init(bool headless) {
    Attach(Engine::Current());
    return OpenSystem(headless);
}

void AudioSystem::Shutdown() {
    AudioState& s = State();
    Detach();
    if (!s.initialized) return;
    if (s.mixer) {
        Mix_HaltChannel(-1);
        for (auto& [path, clip] : s.clips)
            if (clip) Mix_FreeChunk(clip->chunk);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    s.clips.clear();
    for (Slot& slot : s.slots) slot = {};
    s.initialized = s.mixer = false;
    s.generation++;
}

bool AudioSystem::IsInitialized() { return State().initialized; }
bool AudioSystem::HasMixer() { return State().mixer; }

void AudioSystem::SetContentRoot(const std::string& folder) { State().contentRoot = folder; }
const std::string& AudioSystem::ContentRoot() { return State().contentRoot; }
int AudioSystem::Generation() { return State().generation; }

const AudioClip* AudioSystem::LoadClip(const std::string& path) {
    AudioState& s = State();
    if (!s.initialized) OpenSystem(Application::isHeadless());
    auto it = s.clips.find(path);
    if (it != s.clips.end()) return it->second.get();
    Preload({path});
    return s.clips[path].get();
}

void AudioSystem::Preload(const std::vector<std::string>& paths) {
    if (paths.empty()) return;
    AudioState& s = State();
    if (!s.initialized) OpenSystem(Application::isHeadless());
    for (const std::string& path : paths) {
        if (!s.clips.try_emplace(path).second || path.empty()) continue;  // known, or nothing to decode
        ++s.decodes;
        if (onDecode) onDecode(path);
        if (!s.mixer) continue;  // the missing mixer was reported when the system opened
        DecodeIntoCache(path);
    }
}

int AudioSystem::DecodeCount() { return State().decodes; }

void AudioSystem::SetMasterVolume(float volume) {
    AudioState& s = State();
    s.master = Clamp01(volume);
    if (!s.mixer) return;
    for (int ch = 0; ch < kChannels; ++ch)
        if (s.slots[ch].token) ApplyVolume(ch);
}
float AudioSystem::MasterVolume() { return State().master; }

int AudioSystem::PlayChannel(const AudioClip& clip, bool loop, float gain, double endsAt, Token& token) {
    AudioState& s = State();
    token = 0;
    if (!s.mixer || !clip.chunk) return -1;
    for (int ch = 0; ch < kChannels; ++ch) {
        Slot& slot = s.slots[ch];
        if (slot.token && slot.endsAt <= Time::realtimeSinceStartup) {
            Mix_HaltChannel(ch);
            slot = {};
        }
    }
    int ch = Mix_PlayChannel(-1, clip.chunk, loop ? -1 : 0);
    if (!Valid(ch)) return -1;
    token = ++s.lastToken;
    s.slots[ch] = {token, gain, endsAt};
    ApplyVolume(ch);
    return ch;
}

bool AudioSystem::OwnsChannel(int channel, Token token) {
    return token != 0 && Valid(channel) && State().slots[channel].token == token;
}

void AudioSystem::SetChannelGain(int channel, Token token, float gain) {
    if (!OwnsChannel(channel, token)) return;
    State().slots[channel].gain = gain;
    ApplyVolume(channel);
}

void AudioSystem::SetChannelEnd(int channel, Token token, double endsAt) {
    if (OwnsChannel(channel, token)) State().slots[channel].endsAt = endsAt;
}

void AudioSystem::PauseChannel(int channel, Token token, bool paused) {
    if (!OwnsChannel(channel, token)) return;
    if (paused)
        Mix_Pause(channel);
    else
        Mix_Resume(channel);
}

void AudioSystem::StopChannel(int channel, Token token) {
    if (!OwnsChannel(channel, token)) return;
    Mix_HaltChannel(channel);
    State().slots[channel] = {};
}

int AudioSystem::ChannelVolume(int channel) {
    if (!State().mixer || !Valid(channel)) return 0;
    return Mix_Volume(channel, -1);
}

}  // namespace engine
