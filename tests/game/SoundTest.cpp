// The sound manager, the home scene's sound button and the settings toggles.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "GameWorld.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Image.h"

using namespace engine;
using gametest::GameWorld;

namespace {

// Runs scenes in a GameWorld and checks the sound and music switches from three sides: the
// manager's static flags, the stored preferences, and what the audio sources report. The helpers
// reach the manager through its current instance, so they need a live world that has created it.
// Fades and delayed plays advance with the world's time, which is why tests step frames or seconds
// between an action and its check. The file test needs no world: it opens the mixer itself and
// measures decoded samples.
SoundManager& Sm() {
    SoundManager* sm = SoundManager::Instance();
    EXPECT_NE(sm, nullptr);
    return *sm;
}

// Every source under the manager but the music's, which the sound switch never mutes.
bool EffectsMuted(bool muted) {
    // Only direct children are looked at, and those without an AudioSource are skipped. One source
    // that disagrees is enough for false, so with a mixture both EffectsMuted(true) and
    // EffectsMuted(false) fail.
    for (auto& child : Sm().gameObject()->children())
        if (auto* src = child->GetComponent<AudioSource>(); src && src != Sm().gameplayMusic.Get() && src->mute() != muted)
            return false;
    return true;
}
// Music heard: playing and not muted.
bool MusicHeard() { return Sm().gameplayMusic->isPlaying() && !Sm().gameplayMusic->mute(); }

TEST(Sound, FirstStartStoresSoundOnAndPlaysMusicWithoutStoringIt) {
    GameWorld w("Intro");
    w.Frames(2);
    // The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(Prefs::GetInt("SoundOn", -1), 1);
    EXPECT_FALSE(Prefs::HasKey("MusicOn"));
    EXPECT_TRUE(Sm().gameplayMusic->isPlaying());
    EXPECT_TRUE(EffectsMuted(false));
    EXPECT_NEAR(Sm().OriginalMusicVolume, 0.55f, 1e-4);
}

TEST(Sound, StoredSwitchesAreHonouredAtStartEachOnItsOwn) {
    struct Case {
        // The mixed pairs matter most: {0, 1} must mute the effects yet leave the music audible,
        // which fails if one switch drives the other.
        int sound, music;
    } cases[] = {{0, 0}, {0, 1}, {1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE("sound " + std::to_string(c.sound) + " music " + std::to_string(c.music));
        auto dir = gametest::FreshDataDir("stored");
        { GameWorld w("Intro", 60, dir); Prefs::SetInt("SoundOn", c.sound); Prefs::SetInt("MusicOn", c.music); }
        // The inner braces end the first world before this one starts on the same directory, so
        // the values must come back from the store.
        GameWorld w("Intro", 60, dir);
        w.Frames(2);
        EXPECT_EQ(SoundManager::soundOn, c.sound);
        EXPECT_EQ(SoundManager::musicOn, c.music);
        EXPECT_TRUE(EffectsMuted(c.sound == 0));
        EXPECT_EQ(MusicHeard(), c.music == 1);
    }
}

TEST(Sound, HomeSoundButtonFlipsBothSwitchesSeparately) {
    struct Case {
        // With {1, 1} and {0, 0} alone, a button that copied one switch to the other would pass.
        // From {1, 0} the tap must give sound 0 and music 1.
        int sound, music;
    } cases[] = {{1, 1}, {0, 0}, {1, 0}, {0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE("sound " + std::to_string(c.sound) + " music " + std::to_string(c.music));
        GameWorld w("HomeScene");
        w.Seconds(2);  // past the first visit's guard
        // Bring the switches into the case's state as the settings toggles would.
        if (c.music == 0) {
            // Stop_Music has to come before the flag is cleared, because with music off it does
            // nothing and the music would play on.
            Sm().Stop_Music();
            SoundManager::musicOn = 0;
        }
        SoundManager::soundOn = c.sound;
        c.sound ? Sm().UnmuteAllSounds() : Sm().MuteAllSounds();
        // Lets the fade-out begun by Stop_Music end before the tap, so it is not still at work
        // when the button turns music on again.
        w.Seconds(0.5f);
        ASSERT_TRUE(w.Script("tap Canvas/Menus/TopButtonsHolder/ButtonSound"));
        const int sound = 1 - c.sound, music = 1 - c.music;
        EXPECT_EQ(SoundManager::soundOn, sound);
        EXPECT_EQ(SoundManager::musicOn, music);
        EXPECT_EQ(Prefs::GetInt("SoundOn", -1), sound);
        EXPECT_EQ(Prefs::GetInt("MusicOn", -1), music);
        EXPECT_TRUE(EffectsMuted(sound == 0));
        EXPECT_EQ(Sm().ButtonClick->isPlaying(), sound == 1) << "the click is heard only when switching on";
        EXPECT_TRUE(w.Script(sound ? "expect active #SoundOn\nexpect inactive #SoundOff"
                                   : "expect inactive #SoundOn\nexpect active #SoundOff"));
        // This has to run before the longer wait below: the block is up right after the tap and
        // gone within 0.3 seconds.
        EXPECT_TRUE(w.Script("expect field Canvas/BlockAll CanvasGroup.blocksRaycasts true\n"
                             "wait 0.3\nexpect field Canvas/BlockAll CanvasGroup.blocksRaycasts false"));
        w.Seconds(0.5f);  // the fade-out of music runs about ten frames
        EXPECT_EQ(MusicHeard(), music == 1);
        // In the cases that began with music off, the fade had lowered the volume, so playing
        // again is not enough: the original level must be back too.
        if (music == 1) {
            EXPECT_NEAR(Sm().gameplayMusic->volume(), Sm().OriginalMusicVolume, 1e-4);
        }
    }
}

TEST(Sound, PlaySoundKeepsAPlayingSourceStopAndPlayRestartsIt) {
    GameWorld w("Intro");
    w.Frames(2);
    AudioSource* coins = Sm().Coins.Get();
    Sm().Play_Sound(coins);
    // At 60 frames a second twelve frames are 0.2 seconds, enough to put the position clearly past
    // 0.15 and tell carrying on from starting over.
    w.Frames(12);
    float t = coins->time();
    EXPECT_GT(t, 0.15f);
    Sm().Play_Sound(coins);
    // No frame runs between the two readings, so a source left alone shows the same position,
    // while a restarted one would be back near 0.
    EXPECT_NEAR(coins->time(), t, 1e-4);
    Sm().StopAndPlay_Sound(coins);
    EXPECT_LT(coins->time(), 0.02f);
    EXPECT_TRUE(coins->isPlaying());
    Sm().Stop_Sound(coins);
    EXPECT_FALSE(coins->isPlaying());
}

TEST(Sound, NothingPlaysWhileSoundIsOffAndDelayedPlaysCheckAgain) {
    GameWorld w("Intro");
    w.Frames(2);
    AudioSource* coins = Sm().Coins.Get();
    Sm().Play_Sound(coins, 0.5f);  // started while sound is on
    // Cleared while the half-second delay is still running, so the pending play must look at the
    // flag again when its time comes. Only the flag changes here, hence the checks on isPlaying
    // and not on mute.
    SoundManager::soundOn = 0;
    Sm().Play_Sound(coins);
    Sm().Play_ButtonClick();
    Sm().StopAndPlay_Sound(coins);
    w.Seconds(0.7f);
    EXPECT_FALSE(coins->isPlaying());
    EXPECT_FALSE(Sm().ButtonClick->isPlaying());
    SoundManager::soundOn = 1;
    // The two waits bracket the 0.25 second delay: silent at 0.2 seconds, playing at 0.3.
    Sm().StopAndPlay_Sound(coins, 0.25f);
    w.Seconds(0.2f);
    EXPECT_FALSE(coins->isPlaying());
    w.Seconds(0.1f);
    EXPECT_TRUE(coins->isPlaying());
}

TEST(Sound, ChangeSoundVolumeClampsAndHonoursTheMusicSwitch) {
    GameWorld w("Intro");
    w.Frames(2);
    AudioSource* coins = Sm().Coins.Get();
    coins->SetVolume(0.2f);
    // The fade takes 0.5 seconds towards 1.5, which must end at 1.0. The first check falls halfway
    // and asks only that the volume is on its way; the second comes at 0.75 seconds, after the
    // end.
    Sm().ChangeSoundVolume(coins, 0.5f, 1.5f);
    w.Seconds(0.25f);
    EXPECT_GT(coins->volume(), 0.2f);
    EXPECT_LT(coins->volume(), 1.0f);
    w.Seconds(0.5f);
    EXPECT_NEAR(coins->volume(), 1.0f, 1e-5);
    AudioSource* music = Sm().gameplayMusic.Get();
    Sm().Stop_Music();
    SoundManager::musicOn = 0;
    // The reading below must be of a settled volume; taken during the fade-out it would differ
    // later even if ChangeSoundVolume did nothing.
    w.Seconds(0.5f);
    float before = music->volume();
    Sm().ChangeSoundVolume(music, 0.2f, 0.1f);
    w.Seconds(0.5f);
    EXPECT_FLOAT_EQ(music->volume(), before);
    Sm().Stop_Music();  // with music off this does nothing
    // The earlier fade has had a full second to end, so a running FadeOut could only come from the
    // call just made.
    EXPECT_FALSE(Sm().IsRoutineRunning("FadeOut"));
}

TEST(Sound, ExitListStopsAtTheStartOfTheClosingAndIsEmptiedAfter) {
    GameWorld w("MixSmoothie");
    w.Seconds(2.5f);
    // The pointer is used again after the change to HomeScene, so the test relies on the manager
    // and its sources outliving the scene.
    AudioSource* blender = Sm().Blender.Get();
    Sm().listStopSoundOnExit.emplace_back(blender);
    blender->Play();
    LevelTransition::Instance->HideSceneAndLoadNext("HomeScene");
    // Checked without stepping a frame, so the stop and the emptying must happen inside the
    // HideSceneAndLoadNext call itself.
    EXPECT_FALSE(blender->isPlaying()) << "stopped as the curtain starts to close";
    EXPECT_TRUE(Sm().listStopSoundOnExit.empty());
    ASSERT_TRUE(w.UntilScene("HomeScene", 3));
    w.Seconds(2);
    blender->Play();
    LevelTransition::Instance->HideSceneAndLoadNext("MixSmoothie");
    EXPECT_TRUE(blender->isPlaying()) << "the list was not filled again";
}

TEST(Sound, SettingsTogglesSwitchOneEachAndStoreBoth) {
    GameWorld w("HomeScene");
    w.Seconds(2);
    // The SoundOnOff and MusicOnOff images are enabled while their switch is off, so false here
    // means on.
    ASSERT_TRUE(w.Script(R"(
        tap Canvas/Menus/TopButtonsHolder/ButtonSettings
        wait 0.5
        expect active Canvas/PopUps/PopUpSettings
        expect field #SoundOnOff Image.enabled false
        tap #SoundRow
        expect field #SoundOnOff Image.enabled true
        expect pref SoundOn 0
        expect active #SoundOff
        expect pref MusicOn 1
        expect field #MusicOnOff Image.enabled false
    )"));
    EXPECT_TRUE(EffectsMuted(true));
    EXPECT_TRUE(MusicHeard()) << "sound off leaves the music to its own switch, which shows on";
    ASSERT_TRUE(w.Script(R"(
        tap #MusicRow
        expect field #MusicOnOff Image.enabled true
        expect pref MusicOn 0
    )"));
    EXPECT_FALSE(Sm().ButtonClick->isPlaying()) << "the music toggle's click obeys the sound switch";
    // Switching music off fades it first, so isPlaying turns false only after some frames.
    w.Seconds(0.5f);
    EXPECT_FALSE(Sm().gameplayMusic->isPlaying());
    // Music goes back on while sound is still off, so its stored 1 cannot be a side effect of the
    // sound toggle.
    ASSERT_TRUE(w.Script(R"(
        tap #MusicRow
        expect pref MusicOn 1
        tap #SoundRow
        expect field #SoundOnOff Image.enabled false
        expect pref SoundOn 1
        tap #ButtonClose
        wait 0.5
        expect inactive Canvas/PopUps/PopUpSettings
    )"));
    EXPECT_TRUE(MusicHeard());
    EXPECT_TRUE(EffectsMuted(false));
}

// What the game plays, decoded as the mixer decodes it: every sound keeps at
// least 1 dB of headroom (tools/sound/gen_sounds.sh checks the same when it
// writes them), so none clips.
TEST(SoundFiles, EverySoundKeepsHeadroomAsDecoded) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_TRUE(Mix_QuerySpec(&frequency, &format, &channels));
    // Mix_LoadWAV converts each file to the format the device was opened with. The samples are
    // read as Sint16 below, so any other format would make the peaks meaningless.
    ASSERT_EQ(format, AUDIO_S16SYS);
    // One decibel below full scale: 32767 times about 0.8913, cut to 29203.
    const int limit = static_cast<int>(32767 * std::pow(10.0, -1.0 / 20));
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(SMOOTHIE_SOURCE_DIR) / "content/sounds")) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".ogg" && ext != ".wav") continue;
        Mix_Chunk* chunk = Mix_LoadWAV(entry.path().c_str());
        ASSERT_NE(chunk, nullptr) << entry.path() << ": " << Mix_GetError();
        const auto* samples = reinterpret_cast<const Sint16*>(chunk->abuf);
        int peak = 0;
        // The length is in bytes, so half of it is the number of 16-bit samples, with both
        // channels interleaved. Widening to int lets -32768 count as 32768.
        for (Uint32 i = 0; i < chunk->alen / 2; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
        // The message is built only when the check fails, so a silent file with peak 0 never
        // reaches the logarithm.
        EXPECT_LE(peak, limit) << entry.path().filename() << " peaks at "
                               << 20 * std::log10(peak / 32767.0) << " dBFS";
        Mix_FreeChunk(chunk);
        ++files;
    }
    // Keeps the test from passing on an empty or half-filled folder, where the loop would have
    // little or nothing to check.
    EXPECT_GE(files, 26);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace
