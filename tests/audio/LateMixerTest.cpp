// A window's late mixer (AudioSystem::InitLate): a clip is known from its
// pages at once, with the length its decode gives; plays are kept in engine
// time before there is a device; once the samples are decoded the plays still
// running sound, and the ones that ended or were stopped do not.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OggVorbisInfo.h"
#include "engine/core/LateLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

const fs::path kSounds = fs::path(SMOOTHIE_SOURCE_DIR) / "content/sounds";

// The process id in the name keeps test processes that run side by side out of each other's files.
// create_directories accepts a folder that is already there, so a test may call this as often as
// it likes.
fs::path TempDir() {
    fs::path d = fs::path(::testing::TempDir()) / ("late_mixer_test_" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
}

// Half a second of 16-bit stereo silence at the mixer's rate.
fs::path HalfSecondWav() {
    fs::path file = TempDir() / "half.wav";
    // The division comes first and gives whole sample frames; each frame is 4 bytes, two channels
    // of two bytes. A rate of 44100 would make 22050 frames and 88200 bytes.
    const uint32_t bytes = AudioSystem::kFrequency / 2 * 4;
    std::ofstream out(file, std::ios::binary);
    // Both helpers write the integer's bytes as they lie in memory, which matches the
    // little-endian WAV layout only on a little-endian machine.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    // The RIFF size counts what follows this field: 4 bytes of "WAVE", 24 for the format chunk
    // with its header, 8 for the data chunk's header, then the samples.
    u32(36 + bytes);
    out << "WAVEfmt ";
    u32(16), u16(1), u16(2), u32(AudioSystem::kFrequency), u32(AudioSystem::kFrequency * 4), u16(4), u16(16);
    out << "data";
    u32(bytes);
    out << std::string(bytes, '\0');
    // The stream is destroyed on return, which flushes and closes it, so the caller opens a
    // complete file.
    return file;
}

TEST(OggVorbisInfo, EveryContentSoundsPagesGiveTheLengthItsDecodeHas) {
    ASSERT_TRUE(AudioSystem::Init(AudioSystem::SoundDevice::Dummy));
    int count = 0;
    for (const auto& e : fs::directory_iterator(kSounds)) {
        SCOPED_TRACE(e.path().filename().string());
        OggVorbisInfo info;
        ASSERT_TRUE(ReadOggVorbisInfo(e.path().string(), info));
        EXPECT_EQ(info.rate, AudioSystem::kFrequency);
        const AudioClip* clip = AudioSystem::LoadClip(e.path().string());
        ASSERT_NE(clip, nullptr);
        // The quotient is taken in double and rounded once to float, then compared without a
        // tolerance, so a frame count from the pages that merely comes close to the decoded one
        // can fail here.
        EXPECT_EQ(static_cast<float>(static_cast<double>(info.frames) / AudioSystem::kFrequency), clip->length);
        ++count;
    }
    // Without this count the test would pass on an empty folder, where the loop body never runs.
    EXPECT_GT(count, 20);
    AudioSystem::Shutdown();
}

TEST(OggVorbisInfo, WhatIsNotOneReadableOggVorbisStreamIsRefused) {
    fs::path dir = TempDir();
    std::ifstream click(kSounds / "button_click.ogg", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    std::string ogg((std::istreambuf_iterator<char>(click)), std::istreambuf_iterator<char>());
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // loop below reads it. Forty bytes end inside the first Ogg page.
    std::ofstream(dir / "head.ogg", std::ios::binary) << ogg.substr(0, 40);
    std::string notVorbis = ogg;
    // Both names are 7 bytes long, so nothing in the file shifts and just the codec's name
    // differs. Should the pattern be absent, replace throws on npos instead of leaving an
    // unchanged copy to test.
    notVorbis.replace(notVorbis.find("\x01vorbis"), 7, "\x01theora");
    std::ofstream(dir / "theora.ogg", std::ios::binary) << notVorbis;
    for (const fs::path& file : {dir / "nowhere.ogg", HalfSecondWav(), dir / "head.ogg", dir / "theora.ogg"}) {
        OggVorbisInfo info;
        EXPECT_FALSE(ReadOggVorbisInfo(file.string(), info)) << file;
    }
}

// Gives each test an empty scene, a clean log and an audio system whose start is still pending.
// The tests decide when the mixer opens, either through UntilSounding or by asking for a clip that
// needs it.
class LateMixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioSystem::Shutdown();
        w.scenes["S"] = [](Scene&) {};
        ASSERT_TRUE(w.engine.LoadSceneNow("S"));
        // Cleared after the scene load and before InitLate, so the log checks in the tests see
        // messages from the late start onward.
        LogSink::ClearHistory();
        AudioSystem::InitLate();
    }
    // Runs before the fixture's members are destroyed, so audio goes down while the engine and its
    // speakers still exist.
    void TearDown() override { AudioSystem::Shutdown(); }

    // The settings go on a prototype first, so the instance has its clip and playOnAwake off from
    // the moment it is created. The prototype dies with this call; the returned pointer belongs to
    // the instance.
    AudioSource* Speaker(const std::string& clip, bool loop = false) {
        GameObject proto("Speaker");
        auto* p = proto.AddComponent<AudioSource>();
        p->clip = clip;
        p->loop = loop;
        p->playOnAwake = false;
        return Instantiate(&proto)->GetComponent<AudioSource>();
    }
    // What the runtime does after the first frame: the library opens, and the
    // frames poll (here without stepping engine time) until the samples are in.
    static void UntilSounding() {
        MixerLibrary().Open();
        // The bound turns a start that never finishes into a failure after 10000 polls, at least
        // about ten seconds, instead of a hang.
        for (int i = 0; i < 10000 && AudioSystem::LateStartPending(); ++i) {
            AudioSystem::Poll();
            SDL_Delay(1);
        }
        // A fatal assertion leaves just this helper; the calling test carries on with its own
        // checks.
        ASSERT_FALSE(AudioSystem::LateStartPending());
    }

    enginetest::CodeScenes w;
};

TEST_F(LateMixerTest, PlaysStartBeforeTheDeviceAndThoseStillRunningSoundOnceDecoded) {
    AudioSource* music = Speaker("sounds/music_loop.ogg", true);
    AudioSource* click = Speaker("sounds/button_click.ogg");
    AudioSource* paused = Speaker("sounds/music_loop.ogg", true);
    AudioSource* stopped = Speaker("sounds/coins.ogg");
    ASSERT_TRUE(music->HasClip());
    EXPECT_FALSE(AudioSystem::HasMixer()) << "no device before the first Poll";
    EXPECT_NEAR(music->clipLength(), 32.0f, 1e-3f);
    for (AudioSource* a : {music, click, paused, stopped}) a->Play();
    paused->Pause();
    // Read before Stop, while the source still has a play to name a channel for.
    const int chStopped = stopped->channel();
    stopped->Stop();
    const int chMusic = music->channel(), chClick = click->channel(), chPaused = paused->channel();
    EXPECT_GE(chMusic, 0);
    EXPECT_NE(chMusic, chClick);
    EXPECT_NE(chClick, chPaused);

    Time::realtimeSinceStartup += 0.2;  // the click (0.08 s) has ended, in engine time
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(click->isPlaying());
    UntilSounding();
    EXPECT_TRUE(AudioSystem::HasMixer());
    // The channel number handed out before there was a device must still be the one the real mixer
    // uses, since callers may have kept it.
    EXPECT_EQ(music->channel(), chMusic);
    EXPECT_EQ(Mix_Playing(chMusic), 1);
    EXPECT_EQ(Mix_Playing(chClick), 0) << "ended before its samples were there";
    EXPECT_EQ(Mix_Playing(chStopped), 0);
    // SDL_mixer counts a paused channel as playing, so this shows that the play was taken over and
    // the next check that it is still held.
    EXPECT_EQ(Mix_Playing(chPaused), 1);
    EXPECT_EQ(Mix_Paused(chPaused), 1);
    EXPECT_EQ(AudioSystem::ChannelVolume(chMusic), MIX_MAX_VOLUME);
    EXPECT_FALSE(LogSink::Contains("Audio:")) << "every length held, nothing failed";
}

TEST_F(LateMixerTest, AClipItsPagesCannotTellOpensTheMixerThenAndAMissingOneDoesNot) {
    AudioSource* missing = Speaker("sounds/nowhere.ogg");
    EXPECT_FALSE(missing->HasClip());
    EXPECT_TRUE(AudioSystem::LateStartPending()) << "a missing file needs no decoder to tell";
    EXPECT_TRUE(LogSink::Contains("cannot load clip 'sounds/nowhere.ogg'"));

    AudioSource* ogg = Speaker("sounds/coins.ogg");
    // The page reader refuses a WAV, so its length can come only from decoding. That forces the
    // mixer open inside this call, with no Poll, which the next two checks confirm.
    AudioSource* wav = Speaker(HalfSecondWav().string());
    EXPECT_FALSE(AudioSystem::LateStartPending());
    EXPECT_TRUE(AudioSystem::HasMixer());
    EXPECT_NEAR(wav->clipLength(), 0.5f, 1e-3f);
    wav->Play();
    ogg->Play();
    EXPECT_EQ(Mix_Playing(wav->channel()), 1);
    EXPECT_EQ(Mix_Playing(ogg->channel()), 1) << "the clips looked up before sound too";
}

}  // namespace
