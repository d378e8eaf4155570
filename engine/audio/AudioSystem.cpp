#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <memory>
#include <thread>
#include <unordered_map>

#include "engine/audio/AudioSource.h"
#include "engine/audio/OggVorbisInfo.h"
#include "engine/core/Engine.h"
#include "engine/core/LateLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
struct Slot {
    AudioSystem::Token token = 0;  // 0: nobody's
    float gain = 0;
    double endsAt = 0;
    // What a late mixer starts sounding once the samples are there.
    const AudioClip* clip = nullptr;
    bool loop = false;
    bool paused = false;
};

// A decode of the late mixer's worker: the path in, the chunk or the reason out.
struct LateDecode {
    std::string path, full;
    Mix_Chunk* chunk = nullptr;
    std::string error;
};

enum class Late {
    No,        // the mixer is open (or could not be), or the system is closed
    Library,   // waiting for SDL_mixer to open on the late libraries' thread
    Decoding,  // the device is open; the worker decodes the clips looked up so far
};

// Hands every scene an engine builds to Preload: the clips of its audio
// sources, inactive ones included. After Shutdown it leaves them to their
// first use.
class ScenePreloader : public EngineSystem {
public:
    void AfterInput() override { AudioSystem::Poll(); }
    void WhilePaused() override { AudioSystem::Poll(); }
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
    bool dummy = false;  // the mixer is on SDL's dummy driver
    Late late = Late::No;
    std::vector<std::string> lateQueue;  // clips whose samples wait, in the order looked up
    std::vector<LateDecode> lateDecodes;  // the worker's
    std::thread lateWorker;
    std::atomic<bool> lateDone{false};
    ~AudioState() {
        if (lateWorker.joinable()) lateWorker.join();  // a process ending without Shutdown
    }
};
AudioState& State() {
    static AudioState s;
    return s;
}

bool Valid(int ch) { return ch >= 0 && ch < AudioSystem::kChannels; }

// The mixer takes calls: open, and no late decode holding its lock.
bool Live() { return State().mixer && State().late == Late::No; }

int VolumeOf(int ch) {
    const AudioState& s = State();
    return static_cast<int>(std::lround(Clamp01(s.slots[ch].gain * s.master) * MIX_MAX_VOLUME));
}

void ApplyVolume(int ch) { Mix_Volume(ch, VolumeOf(ch)); }

std::string FullPath(const std::string& path) {
    return path.front() == '/' ? path : State().contentRoot + "/" + path;
}

void LogCannotLoad(const std::string& path, const std::string& why) {
    LogError("Audio: cannot load clip '" + path + "' from " + FullPath(path) + " (" + why + ")");
}

// Any thread: the chunk of a file, or why there is none.
Mix_Chunk* Decode(const std::string& full, std::string& why) {
    SDL_RWops* file = SDL_RWFromFile(full.c_str(), "rb");
    Mix_Chunk* chunk = file ? Mix_LoadWAV_RW(file, 1) : nullptr;
    if (!chunk) why = file ? Mix_GetError() : "no such file";  // SDL keeps the error per thread
    return chunk;
}

float LengthOf(const Mix_Chunk& chunk) {
    int bps = State().bytesPerSecond;
    return bps > 0 ? static_cast<float>(static_cast<double>(chunk.alen) / bps) : 0;
}

// Decodes the clip at a content path into the cache, or logs why it cannot.
void DecodeIntoCache(const std::string& path) {
    AudioState& s = State();
    std::string why;
    Mix_Chunk* chunk = Decode(FullPath(path), why);
    if (!chunk) {
        LogCannotLoad(path, why);
        return;
    }
    auto clip = std::make_unique<AudioClip>();
    clip->path = path;
    clip->chunk = chunk;
    clip->length = LengthOf(*chunk);
    s.clips[path] = std::move(clip);
}

// A late mixer's clip from the file's pages: false when they cannot tell.
// The length is the decoded one's for a stream at the mixer's rate (stereo
// 16-bit samples, frames kept as they are).
bool ClipFromPages(const std::string& path) {
    OggVorbisInfo info;
    if (!ReadOggVorbisInfo(FullPath(path), info) || info.rate != AudioSystem::kFrequency || info.channels > 2)
        return false;
    constexpr int kBytesPerFrame = 2 * 2;
    auto clip = std::make_unique<AudioClip>();
    clip->path = path;
    clip->length = static_cast<float>(static_cast<double>(info.frames * kBytesPerFrame) /
                                      (AudioSystem::kFrequency * kBytesPerFrame));
    State().clips[path] = std::move(clip);
    State().lateQueue.push_back(path);
    return true;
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
bool OpenDevice(bool dummy);

bool OpenSystem(bool dummy) {
    AudioState& s = State();
    if (s.initialized) return s.mixer;
    s.initialized = true;
    s.dummy = dummy;
    return OpenDevice(dummy);
}

// The mixer on the device (or the dummy driver), logged when it falls back or fails.
bool OpenDevice(bool dummy) {
    AudioState& s = State();
    if (dummy) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    std::string why;
    if (OpenMixer(why)) {
        s.mixer = true;
        return true;
    }
    if (!dummy) {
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

// ---- the late mixer ----------------------------------------------------------------------

// The plays still running in engine time start sounding, from their start.
void StartSounding() {
    AudioState& s = State();
    for (int ch = 0; ch < AudioSystem::kChannels; ++ch) {
        Slot& slot = s.slots[ch];
        if (!slot.token || slot.endsAt <= Time::realtimeSinceStartup || !slot.clip || !slot.clip->chunk) continue;
        if (Mix_PlayChannel(ch, slot.clip->chunk, slot.loop ? -1 : 0) != ch) continue;
        ApplyVolume(ch);
        if (slot.paused) Mix_Pause(ch);
    }
}

// The worker's chunks into their clips, what it could not decode logged.
void AdoptLateDecodes() {
    AudioState& s = State();
    if (s.lateWorker.joinable()) s.lateWorker.join();
    for (LateDecode& d : s.lateDecodes) {
        AudioClip* clip = s.clips[d.path].get();
        if (!d.chunk) {
            LogCannotLoad(d.path, d.error);
            continue;
        }
        if (!clip) {
            Mix_FreeChunk(d.chunk);
            continue;
        }
        clip->chunk = d.chunk;
        if (LengthOf(*d.chunk) != clip->length)
            LogError("Audio: clip '" + d.path + "' decodes to " + std::to_string(LengthOf(*d.chunk)) +
                     " s, its pages said " + std::to_string(clip->length) + " s");
    }
    s.lateDecodes.clear();
}

// Decodes what is still queued on this thread and lets the mixer take calls.
void GoLive() {
    AudioState& s = State();
    AdoptLateDecodes();
    s.late = Late::No;
    std::vector<std::string> left;
    left.swap(s.lateQueue);
    for (const std::string& path : left) {
        std::string why;
        if (Mix_Chunk* chunk = s.mixer ? Decode(FullPath(path), why) : nullptr) {
            s.clips[path]->chunk = chunk;
        } else if (s.mixer) {
            LogCannotLoad(path, why);
        }
    }
    if (s.mixer) StartSounding();
}

// Opens the device and hands the queued clips to the worker.
void StartLateDecodes() {
    AudioState& s = State();
    if (!OpenDevice(s.dummy) || s.lateQueue.empty()) {
        GoLive();
        return;
    }
    s.late = Late::Decoding;
    s.lateDone = false;
    s.lateDecodes.clear();
    for (const std::string& path : s.lateQueue) s.lateDecodes.push_back({path, FullPath(path)});
    s.lateQueue.clear();
    s.lateWorker = std::thread([&s] {
        for (LateDecode& d : s.lateDecodes) d.chunk = Decode(d.full, d.error);
        s.lateDone = true;
    });
}

// Whatever a late start still waits for, waited for now (a clip that needs a decoder to tell).
void FinishLateStart() {
    AudioState& s = State();
    if (s.late == Late::Library) StartLateDecodes();
    if (s.late == Late::Decoding) GoLive();
}
}  // namespace

bool AudioSystem::Init(SoundDevice device) {
    Attach(Engine::Current());
    return OpenSystem(device == SoundDevice::Dummy);
}

void AudioSystem::InitLate() {
    AudioState& s = State();
    Attach(Engine::Current());
    if (s.initialized) return;
    s.initialized = true;
    s.dummy = false;  // the system's device, late
    s.late = Late::Library;
}

void AudioSystem::Poll() {
    AudioState& s = State();
    if (s.late == Late::Library && MixerLibrary().IsOpen()) StartLateDecodes();
    if (s.late == Late::Decoding && s.lateDone) GoLive();
}

bool AudioSystem::LateStartPending() { return State().late != Late::No; }

void AudioSystem::Shutdown() {
    AudioState& s = State();
    Detach();
    if (!s.initialized) return;
    if (s.late == Late::Decoding) AdoptLateDecodes();
    s.late = Late::No;
    s.lateQueue.clear();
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
    if (!s.initialized) OpenSystem(false);
    auto it = s.clips.find(path);
    if (it != s.clips.end()) return it->second.get();
    Preload({path});
    return s.clips[path].get();
}

void AudioSystem::Preload(const std::vector<std::string>& paths) {
    if (paths.empty()) return;
    AudioState& s = State();
    if (!s.initialized) OpenSystem(false);
    for (const std::string& path : paths) {
        if (!s.clips.try_emplace(path).second || path.empty()) continue;  // known, or nothing to decode
        ++s.decodes;
        if (onDecode) onDecode(path);
        if (s.late != Late::No) {
            if (!std::filesystem::is_regular_file(FullPath(path))) {
                LogCannotLoad(path, "no such file");
                continue;
            }
            if (ClipFromPages(path)) continue;
            FinishLateStart();
        }
        if (!s.mixer) continue;  // the missing mixer was reported when the system opened
        DecodeIntoCache(path);
    }
}

int AudioSystem::DecodeCount() { return State().decodes; }

void AudioSystem::SetMasterVolume(float volume) {
    AudioState& s = State();
    s.master = Clamp01(volume);
    if (!Live()) return;
    for (int ch = 0; ch < kChannels; ++ch)
        if (s.slots[ch].token) ApplyVolume(ch);
}
float AudioSystem::MasterVolume() { return State().master; }

int AudioSystem::PlayChannel(const AudioClip& clip, bool loop, float gain, double endsAt, Token& token) {
    AudioState& s = State();
    token = 0;
    const bool late = s.late != Late::No;
    if (!late && (!s.mixer || !clip.chunk)) return -1;
    for (int ch = 0; ch < kChannels; ++ch) {
        Slot& slot = s.slots[ch];
        if (slot.token && slot.endsAt <= Time::realtimeSinceStartup) {
            if (!late) Mix_HaltChannel(ch);
            slot = {};
        }
    }
    int ch = -1;
    if (late) {
        while (++ch < kChannels && s.slots[ch].token) {
        }
    } else {
        ch = Mix_PlayChannel(-1, clip.chunk, loop ? -1 : 0);
    }
    if (!Valid(ch)) return -1;
    token = ++s.lastToken;
    s.slots[ch] = {token, gain, endsAt, &clip, loop};
    if (!late) ApplyVolume(ch);
    return ch;
}

bool AudioSystem::OwnsChannel(int channel, Token token) {
    return token != 0 && Valid(channel) && State().slots[channel].token == token;
}

void AudioSystem::SetChannelGain(int channel, Token token, float gain) {
    if (!OwnsChannel(channel, token)) return;
    State().slots[channel].gain = gain;
    if (Live()) ApplyVolume(channel);
}

void AudioSystem::SetChannelEnd(int channel, Token token, double endsAt) {
    if (OwnsChannel(channel, token)) State().slots[channel].endsAt = endsAt;
}

void AudioSystem::PauseChannel(int channel, Token token, bool paused) {
    if (!OwnsChannel(channel, token)) return;
    State().slots[channel].paused = paused;
    if (!Live()) return;
    if (paused)
        Mix_Pause(channel);
    else
        Mix_Resume(channel);
}

void AudioSystem::StopChannel(int channel, Token token) {
    if (!OwnsChannel(channel, token)) return;
    if (Live()) Mix_HaltChannel(channel);
    State().slots[channel] = {};
}

int AudioSystem::ChannelVolume(int channel) {
    if (!Valid(channel)) return 0;
    if (State().late != Late::No) return State().slots[channel].token ? VolumeOf(channel) : 0;
    if (!State().mixer) return 0;
    return Mix_Volume(channel, -1);
}

}  // namespace engine
