// Audio sources over the real mixer on SDL's dummy driver: the playing state
// is checked by stepping frames, the audible side through the mixer channels.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <tuple>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// 16-bit stereo PCM at the mixer's rate, so the decoded length is exact.
void WriteWav(const fs::path& file, double seconds) {
    // Four bytes per frame is two channels of two-byte samples. The length in seconds comes back
    // as frames / kFrequency, which is what the tests compare clipLength() with.
    const uint32_t frames = static_cast<uint32_t>(seconds * AudioSystem::kFrequency);
    const uint32_t dataBytes = frames * 4;
    std::vector<uint8_t> b;
    // WAV fields are little-endian, so the low byte goes first whatever the host's byte order.
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i))); };
    auto u16 = [&](uint16_t v) { for (int i = 0; i < 2; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i))); };
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the fmt chunk and 8
    // for the data header make 36, plus the samples.
    tag("RIFF"); u32(36 + dataBytes); tag("WAVE");
    // In order: chunk size, PCM format, channels, sample rate, bytes per second, bytes per frame
    // and bits per sample. The rate * 4 and the 4 must agree with the frame size used for
    // dataBytes.
    tag("fmt "); u32(16); u16(1); u16(2); u32(AudioSystem::kFrequency); u32(AudioSystem::kFrequency * 4); u16(4); u16(16);
    tag("data"); u32(dataBytes);
    for (uint32_t i = 0; i < frames; ++i) {
        // A sawtooth from -5000 to 4900 that repeats every 100 frames. The arithmetic is unsigned
        // and wraps below zero; the cast to int16_t brings the negative value back, so i = 0 gives
        // -5000.
        auto s = static_cast<uint16_t>(static_cast<int16_t>((i % 100) * 100 - 5000));
        u16(s); u16(s);
    }
    std::FILE* f = std::fopen(file.c_str(), "wb");
    // A fatal gtest assertion returns from the enclosing function, so this helper has to return
    // void.
    ASSERT_NE(f, nullptr);
    std::fwrite(b.data(), 1, b.size(), f);
    std::fclose(f);
}

// The temporary content folder and the opened mixer are shared by the whole suite, while each test
// gets its own fixture object and so its own engine in w. Whatever a test changes in AudioSystem's
// static state therefore reaches the tests after it unless it is put back.
class AudioSourceTest : public ::testing::Test {
protected:
    static inline fs::path s_root;
    // The content root in force before the suite replaced it. Teardown restores it, and the last
    // test reads the real sounds through it.
    static inline std::string s_defaultRoot;

    static void SetUpTestSuite() {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/audio-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        s_root = tmpl;
        fs::create_directories(s_root / "sounds");
        WriteWav(s_root / "sounds/half.wav", 0.5);
        // Kept apart from half.wav because decoded clips are reused: only the scene load test uses
        // this file, so its first decode can be observed there.
        WriteWav(s_root / "sounds/scene.wav", 0.5);
        // Starts with the right tag but has no valid chunks, so the file opens and the failure
        // comes from decoding it.
        std::FILE* f = std::fopen((s_root / "sounds/broken.wav").c_str(), "wb");
        std::fputs("RIFF but not really a wave file", f);
        std::fclose(f);
        // Must be read before the next line overwrites it.
        s_defaultRoot = AudioSystem::ContentRoot();
        AudioSystem::SetContentRoot(s_root.string());
        ASSERT_TRUE(AudioSystem::Init(AudioSystem::SoundDevice::Dummy)) << "the dummy driver opens a mixer";
        // The mixer records a pause as the tick count it happened at, and a pause at
        // tick 0 (a fast build's first test, within a millisecond of start) reads as none.
        while (SDL_GetTicks() == 0) SDL_Delay(1);
    }
    static void TearDownTestSuite() {
        AudioSystem::Shutdown();
        AudioSystem::SetContentRoot(s_defaultRoot);
        fs::remove_all(s_root);
    }

    void SetUp() override {
        w.scenes["S"] = [](Scene&) {};
        ASSERT_TRUE(w.engine.LoadSceneNow("S"));
        // Cleared after the scene load, so log checks see only what the test itself caused.
        LogSink::ClearHistory();
    }
    // The hook is static and would otherwise go on recording into the next tests.
    void TearDown() override { AudioSystem::onDecode = nullptr; }

    // A live object with a source, built the way a scene file builds one (fields through the table).
    AudioSource* Speaker(const std::string& clip, bool loop = false, bool playOnAwake = false) {
        // The fields are set before Instantiate so that the live copy already has them when it
        // wakes; playOnAwake would come too late afterwards. The prototype dies on return, and the
        // pointer handed back belongs to the copy.
        GameObject proto("Speaker");
        auto* p = proto.AddComponent<AudioSource>();
        p->clip = clip;
        p->loop = loop;
        p->playOnAwake = playOnAwake;
        return Instantiate(&proto)->GetComponent<AudioSource>();
    }

    enginetest::CodeScenes w;
};

TEST_F(AudioSourceTest, PlayLastsTheClipLengthInEngineTimeThenFreesItsChannel) {
    AudioSource* s = Speaker("sounds/half.wav");
    EXPECT_NEAR(s->clipLength(), 0.5f, 1e-3f);
    EXPECT_FALSE(s->isPlaying()) << "playOnAwake off";
    s->Play();
    int ch = s->channel();
    ASSERT_GE(ch, 0);
    // Frames step engine time by 1/60 s, so 15 frames are 0.25 s.
    w.Frames(15);
    EXPECT_NEAR(s->time(), 0.25f, 1e-3f);
    w.Frames(14);  // 0.483 s
    EXPECT_TRUE(s->isPlaying());
    const FieldInfo* field = s->GetClass().FindField("isPlaying");
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->get(s).b) << "the driver reads the same state";
    // 31 frames in total, just past the 0.5 s clip, where 29 were still inside it.
    w.Frames(2);  // 0.517 s
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0);
    EXPECT_EQ(s->channel(), -1);
    // Uses the saved number, since the source itself reports -1 by now.
    EXPECT_EQ(Mix_Playing(ch), 0) << "the channel was halted even if the device is slower than the frames";
    std::string why;
    EXPECT_FALSE(field->set(s, Value(true), why)) << "isPlaying is read-only";
}

TEST_F(AudioSourceTest, PlayAgainRestartsFromTheBeginning) {
    AudioSource* s = Speaker("sounds/half.wav");
    s->Play();
    w.Frames(24);  // 0.4 s
    s->Play();
    // Without a restart the 48 frames would be past the end of the 0.5 s clip, so still playing
    // here proves that the second Play began again at zero.
    w.Frames(24);  // 0.8 s: 0.4 s into the second play
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.4f, 1e-3f);
    w.Frames(7);  // 0.517 s into it
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, LoopingPlaysUntilStopped) {
    AudioSource* s = Speaker("sounds/half.wav", true);
    s->Play();
    // Six full turns of 0.5 s make 3.0 s, which leaves 0.35 s in the seventh.
    w.Frames(201);  // 3.35 s
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.35f, 1e-3f) << "time is within the current turn";
    int ch = s->channel();
    ASSERT_GE(ch, 0);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(Mix_Playing(ch), 0);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenEnabledAndDisablingOrDestroyingStops) {
    AudioSource* s = Speaker("sounds/half.wav", true, true);
    EXPECT_TRUE(s->isPlaying());
    int ch = s->channel();
    ASSERT_GE(ch, 0);

    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(Mix_Playing(ch), 0);
    w.Frames(10);
    s->gameObject()->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->time(), 0) << "re-enabling plays from the start";

    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_FALSE(s->isPlaying()) << "a disabled source does not play";
    EXPECT_TRUE(LogSink::Contains("cannot play while disabled"));

    s->SetEnabled(true);
    // Enabling started a new play through playOnAwake, so the channel is asked for again rather
    // than assumed to be the earlier one.
    ch = s->channel();
    ASSERT_GE(ch, 0);
    Destroy(s->gameObject());
    // The check comes a frame after Destroy, so the test does not demand that the channel halts
    // inside the call.
    w.Frames(1);
    EXPECT_EQ(Mix_Playing(ch), 0);
}

TEST_F(AudioSourceTest, VolumeMuteAndMasterApplyAtOnceToAPlayingSound) {
    AudioSource* s = Speaker("sounds/half.wav", true);
    s->Play();
    int ch = s->channel();
    ASSERT_GE(ch, 0);
    EXPECT_EQ(AudioSystem::ChannelVolume(ch), MIX_MAX_VOLUME);
    s->SetVolume(0.5f);
    EXPECT_EQ(AudioSystem::ChannelVolume(ch), 64);
    s->SetMute(true);
    EXPECT_EQ(AudioSystem::ChannelVolume(ch), 0);
    EXPECT_TRUE(s->isPlaying()) << "muted sounds keep playing";
    s->SetMute(false);
    AudioSystem::SetMasterVolume(0.5f);
    // Source and master volume multiply: 128 * 0.5 * 0.5 = 32.
    EXPECT_EQ(AudioSystem::ChannelVolume(ch), 32);
    // Master volume is shared by all tests, so it goes back to full here.
    AudioSystem::SetMasterVolume(1);

    // A scene, an animation or the driver sets the registered fields.
    std::string why;
    // Writing through the field table must reach the channel just as SetVolume does: 128 * 0.25 =
    // 32, down from 64 with the master at full.
    ASSERT_TRUE(s->GetClass().FindField("volume")->set(s, Value(0.25f), why)) << why;
    EXPECT_EQ(AudioSystem::ChannelVolume(ch), 32);
    ASSERT_TRUE(s->GetClass().FindField("mute")->set(s, Value(true), why)) << why;
    EXPECT_EQ(AudioSystem::ChannelVolume(ch), 0);
    s->SetVolume(3);
    EXPECT_EQ(s->volume(), 1) << "clamped";
}

TEST_F(AudioSourceTest, ASourceThatLostItsChannelLeavesTheNewOwnerAlone) {
    AudioSource* a = Speaker("sounds/half.wav");
    AudioSource* b = Speaker("sounds/half.wav", true);
    a->Play();
    int chA = a->channel();
    ASSERT_GE(chA, 0);
    // 40 frames are 0.667 s, past the 0.5 s clip.
    w.Frames(40);  // a's play is over in engine time; nobody has asked it yet
    b->Play();
    // Fatal, because the checks below mean something only when both sources have used the same
    // channel number.
    ASSERT_EQ(b->channel(), chA) << "the mixer hands the freed channel to the next play";
    a->SetVolume(0);
    a->Stop();
    EXPECT_EQ(Mix_Playing(chA), 1);
    // Full volume shows that a's SetVolume(0) did not reach the channel b now owns.
    EXPECT_EQ(AudioSystem::ChannelVolume(chA), MIX_MAX_VOLUME);
    EXPECT_EQ(b->channel(), chA);
    EXPECT_EQ(a->channel(), -1);
}

TEST_F(AudioSourceTest, PauseHoldsThePlayUntilUnPause) {
    AudioSource* s = Speaker("sounds/half.wav");
    s->Play();
    int ch = s->channel();
    w.Frames(12);  // 0.2 s
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    EXPECT_EQ(Mix_Paused(ch), 1);
    // A full second, twice the clip length, so a clock that kept running would have ended the
    // play.
    w.Frames(60);
    EXPECT_NEAR(s->time(), 0.2f, 1e-3f);
    EXPECT_EQ(Mix_Playing(ch), 1) << "a paused play keeps its channel";
    s->UnPause();
    EXPECT_EQ(Mix_Paused(ch), 0);
    // 12 frames before the pause and 17 after make 29; two more make 31, or 0.517 s, past the end.
    w.Frames(17);  // 0.483 s into the clip
    EXPECT_TRUE(s->isPlaying());
    w.Frames(2);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, ApplicationPauseSilencesAndResumeOnlyRestartsPlaysStillRunning) {
    AudioSource* music = Speaker("sounds/half.wav", true);
    AudioSource* effect = Speaker("sounds/half.wav");
    music->Play();
    effect->Play();
    int chMusic = music->channel(), chEffect = effect->channel();
    w.engine.NotifyApplication(engine::Engine::AppNotice::Pause, true);
    EXPECT_EQ(Mix_Paused(chMusic), 1);
    EXPECT_EQ(Mix_Paused(chEffect), 1);
    // Unlike a source's own Pause, the application pause does not stop the play's clock: after 1 s
    // the 0.5 s effect is over, while the looping music is still due to resume.
    w.Frames(60);  // the effect ends in engine time during the pause
    w.engine.NotifyApplication(engine::Engine::AppNotice::Pause, false);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(Mix_Paused(chMusic), 0);
    EXPECT_FALSE(effect->isPlaying());
    EXPECT_EQ(Mix_Playing(chEffect), 0) << "the rest of an ended effect is not heard after the pause";
}

TEST_F(AudioSourceTest, MissingOrBrokenClipIsLoggedOnceAndPlaysNothing) {
    for (const char* clip : {"sounds/nowhere.ogg", "sounds/broken.wav"}) {
        SCOPED_TRACE(clip);
        LogSink::ClearHistory();
        // One source tries the clip by itself on waking and the other through Play, yet together
        // they may log it only once.
        AudioSource* a = Speaker(clip, false, true);
        AudioSource* b = Speaker(clip);
        b->Play();
        EXPECT_FALSE(a->HasClip());
        EXPECT_FALSE(a->isPlaying());
        EXPECT_FALSE(b->isPlaying());
        EXPECT_EQ(b->channel(), -1);
        int lines = 0;
        for (const auto& l : LogSink::History()) lines += l.find(clip) != std::string::npos;
        EXPECT_EQ(lines, 1);
    }
    AudioSource* none = Speaker("");
    none->Play();
    EXPECT_FALSE(none->HasClip());
    EXPECT_FALSE(none->isPlaying());
}

TEST_F(AudioSourceTest, ASceneLoadDecodesItsSourcesActiveOrNotAndLaterPlaysDecodeNothing) {
    AudioSystem::Init(AudioSystem::SoundDevice::Dummy);  // hooks the system into this engine, as the runtime's start does
    // Static so that the hook's lambda can use it without a capture. It lists the paths in the
    // order they are decoded.
    static std::vector<std::string> decoded;
    decoded.clear();
    AudioSystem::onDecode = [](const std::string& path) { decoded.push_back(path); };
    // The builder runs on every load of the scene, so the second load below gets new objects with
    // the same clips.
    w.scenes["Speakers"] = [](Scene& s) {
        auto root = std::make_unique<GameObject>("Speakers");
        for (auto [name, clip, active] : {std::tuple{"Hidden", "sounds/scene.wav", false},
                                          std::tuple{"Lost", "sounds/not_there.ogg", true}}) {
            auto go = std::make_unique<GameObject>(name);
            auto* a = go->AddComponent<AudioSource>();
            a->clip = clip;
            a->playOnAwake = false;
            go->SetActive(active);
            root->AdoptChild(std::move(go));
        }
        s.roots.push_back(std::move(root));
    };
    auto lostLines = [] {
        int lines = 0;
        for (const auto& l : LogSink::History()) lines += l.find("sounds/not_there.ogg") != std::string::npos;
        return lines;
    };
    // The counter also holds decodes from earlier tests, so only the difference is compared.
    const int before = AudioSystem::DecodeCount();
    ASSERT_TRUE(w.engine.LoadSceneNow("Speakers"));
    // The inactive object's clip is decoded too, and the missing file counts as an attempt, which
    // is why the difference is 2.
    EXPECT_EQ(decoded, (std::vector<std::string>{"sounds/scene.wav", "sounds/not_there.ogg"}));
    EXPECT_EQ(AudioSystem::DecodeCount() - before, 2);
    EXPECT_EQ(lostLines(), 1) << "a missing clip is reported at the load";

    decoded.clear();
    GameObject* hidden = w.engine.activeScene()->roots[0]->transform()->Find("Hidden")->gameObject();
    // Waking the object does not start it, since playOnAwake is off; the explicit Play below does.
    hidden->SetActive(true);
    auto* source = hidden->GetComponent<AudioSource>();
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->clipLength(), 0.5f, 1e-3f);
    w.Frames(2);
    ASSERT_TRUE(w.engine.LoadSceneNow("Speakers"));
    EXPECT_TRUE(decoded.empty()) << "playing, and loading the scene again, reuse the decoded clips";
    // The history was not cleared in between, so one line in total means the second load neither
    // retried nor reported the missing clip.
    EXPECT_EQ(lostLines(), 1);
}

TEST_F(AudioSourceTest, EveryContentSoundDecodes) {
    AudioSystem::SetContentRoot(s_defaultRoot);
    int count = 0;
    // Not recursive, and each entry is expected to decode, so a file of another kind placed in
    // this folder fails the test.
    for (const auto& e : fs::directory_iterator(fs::path(s_defaultRoot) / "sounds")) {
        std::string path = "sounds/" + e.path().filename().string();
        const AudioClip* clip = AudioSystem::LoadClip(path);
        ASSERT_NE(clip, nullptr) << path;
        EXPECT_GT(clip->length, 0.05f) << path;
        ++count;
    }
    AudioSystem::SetContentRoot(s_root.string());
    // An empty folder would otherwise pass without checking a single sound.
    EXPECT_GT(count, 0);
}

}  // namespace
