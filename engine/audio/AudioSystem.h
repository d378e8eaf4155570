// The sound device, the clip cache and the mixer channels.
//
// Not a component: the runtime calls Init once at start-up and Shutdown at
// exit (the first clip lookup opens it if the runtime has not). Sound is the
// audible side only; whether a source is playing is kept in engine time by
// AudioSource, so a run without a device behaves like one with.
//
// Decoding: a clip is decoded once and kept until Shutdown. Init hooks the
// system into the current engine (the runtime makes the engine first; the
// first clip lookup's opening does not), which then hands it every scene it
// builds: the clips of the scene's audio sources, active or not, are decoded
// before the scene wakes, so that no play frame decodes a sound the scene
// holds. Only a clip named in no scene (a source made by code, or given
// another clip) is decoded on its first use. Decoding stays on the main
// thread: SDL_mixer decodes one clip at a time whatever the threads (four
// threads took as long as one for the game's sounds).
//
// Late mixer (a window's start-up, InitLate): the first frame waits neither for
// SDL_mixer, the device nor a decode. A clip of an Ogg Vorbis file at
// kFrequency gets its length from its pages (OggVorbisInfo) when it is looked
// up, so whether it loads, and how long a play of it lasts in engine time, are
// known at once; the samples are decoded after the first frame, on a worker
// thread, once the library has opened (LateLibrary). Until they are, the
// channels are bookkeeping only (SDL_mixer holds one lock while it decodes,
// which would stop any mixer call of the main thread); then the plays still
// running in engine time start sounding. A clip that cannot be read that way
// opens the mixer and decodes at once, as Init would have.
//
// Channels: AudioSource asks for one per play. Each channel remembers which
// play owns it (a token) and when that play ends in engine time, because
// SDL_mixer hands a finished channel to the next play: a source whose token no
// longer matches has lost its channel and must not touch it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

// A decoded sound. Owned by the cache; valid until AudioSystem::Shutdown.
struct AudioClip {
    std::string path;  // content path, e.g. "sounds/button_click.ogg"
    Mix_Chunk* chunk = nullptr;
    float length = 0;  // seconds
};

class AudioSystem {
public:
    static constexpr int kChannels = 48;
    static constexpr int kFrequency = 44100;

    // The device the mixer plays on: SDL's dummy driver (a run without sound,
    // as headless ones are), or the system's.
    enum class SoundDevice { Dummy, System };
    // Opens SDL_mixer (44100 Hz, stereo, kChannels channels) on the device. A
    // system device that cannot be used falls back to the dummy driver; if
    // even that fails the game carries on without a mixer (clips do not load,
    // nothing plays). Either case is logged in one line. Returns whether a
    // mixer is open. Also hooks the system into Engine::Current() (see
    // Decoding above); calling it again does only that. A clip asked for
    // before any Init opens the system device.
    static bool Init(SoundDevice device);
    // A window's start-up: Init without the system device, which opens after the
    // first frame (see Late mixer above); Init after it adds nothing but the
    // engine hook. Poll, once a frame from that hook (paused frames too),
    // moves the start on; a clip that needs the mixer sooner opens it then.
    static void InitLate();
    static void Poll();
    // Whether a late start still waits for the device or the samples.
    static bool LateStartPending();
    static void Shutdown();
    static bool IsInitialized();
    static bool HasMixer();

    // The folder content paths are relative to (default: the source tree's content/).
    static void SetContentRoot(const std::string& folder);
    static const std::string& ContentRoot();

    // The clip at a content path (absolute paths are taken as they are),
    // decoded on first use and cached. nullptr when the file is missing or
    // cannot be decoded; that is logged once per path.
    static const AudioClip* LoadClip(const std::string& path);
    // Decodes the clips of paths that are not cached yet, as LoadClip would
    // (what a scene load does for the scene's sources).
    static void Preload(const std::vector<std::string>& paths);
    // Decodes so far in this process: one per path looked up for the first time
    // since Init, counted even when the file is missing or there is no mixer
    // (it says whether a clip was, or would have been, decoded at that moment).
    static int DecodeCount();
    // Called on the main thread with the path of every decode DecodeCount
    // counts, as it starts (tests and benchmarks that need to name the sound).
    static inline void (*onDecode)(const std::string& path) = nullptr;
    // Changes whenever Shutdown drops the cache (holders of clips re-resolve).
    static int Generation();

    // 0..1, multiplies every channel's volume; applies to playing sounds.
    static void SetMasterVolume(float volume);
    static float MasterVolume();

    // ---- channels, for AudioSource -----------------------------------------------------
    using Token = uint64_t;
    // Starts the clip on a free channel with gain (0..1, before master) and the
    // engine time at which the play ends (infinity for loops). Returns the
    // channel and sets token, or -1 when nothing can sound (no mixer, all busy).
    // Channels whose plays have ended in engine time are freed first.
    static int PlayChannel(const AudioClip& clip, bool loop, float gain, double endsAt, Token& token);
    static bool OwnsChannel(int channel, Token token);
    // The rest do nothing unless token still owns channel.
    static void SetChannelGain(int channel, Token token, float gain);
    static void SetChannelEnd(int channel, Token token, double endsAt);
    static void PauseChannel(int channel, Token token, bool paused);
    static void StopChannel(int channel, Token token);
    // The volume the mixer applies to a channel, 0..128 (tests, diagnostics).
    static int ChannelVolume(int channel);
};

}  // namespace engine
