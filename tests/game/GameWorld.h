// The real game, headless, in-process: a Runtime on a fresh data folder,
// started in a chosen scene and stepped frame by frame.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "engine/automation/ScriptDriver.h"
#include "engine/core/Time.h"
#include "engine/runtime/Runtime.h"
#include "engine/storage/Prefs.h"
#include "game/ads/DailyRewards.h"
#include "game/ads/Rate.h"
#include "game/shell/EscapeButtonManager.h"
#include "game/shell/GameLog.h"
#include "game/shell/SmoothieIdentity.h"
#include "game/state/GameData.h"
#include "game/state/ProcessState.h"
#include "game/audio/SoundManager.h"
#include "game/shell/LevelTransition.h"
#include "game/shell/MenuManager.h"

namespace gametest {

// Process-wide game state that a new launch starts from.
inline void ResetGameStatics() { ProcessState::Reset(); }

inline std::filesystem::path FreshDataDir(const std::string& tag) {
    static int counter = 0;
    auto dir = std::filesystem::temp_directory_path() /
               ("smoothie_test_" + std::to_string(::getpid()) + "_" + tag + "_" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    return dir;
}

// Whether the first home visit may offer the day's reward (most tests want the
// home scene bare, as on a second start the same day).
enum class DailyRewardToday { Collected, Due };

class GameWorld {
public:
    explicit GameWorld(const std::string& scene = "Intro", int fps = 60, std::filesystem::path dataDir = {},
                       DailyRewardToday reward = DailyRewardToday::Collected, engine::Vec2 size = {540, 960}) {
        ResetGameStatics();
        m_dataDir = dataDir.empty() ? FreshDataDir(scene) : dataDir;
        if (reward == DailyRewardToday::Collected) {
            engine::Prefs::Open(m_dataDir.string());
            if (!engine::Prefs::HasKey("VremeIzlaska")) {
                engine::Prefs::SetString("VremeIzlaska", DailyRewards::FormatTime(engine::CalendarClock::Now()));
                engine::Prefs::SetInt("LevelReward", 1);
            }
            engine::Prefs::Close();
        }
        GameLog::Install();  // as app/main.cpp does
        engine::RuntimeOptions o;
        o.game = SmoothieIdentity();
        o.headless = true;
        o.quiet = true;
        o.fps = fps;
        o.scene = scene;
        o.dataDir = m_dataDir.string();
        o.width = static_cast<int>(size.x);
        o.height = static_cast<int>(size.y);
        std::string error;
        started = runtime.Start(o, error);
        EXPECT_TRUE(started) << error;
    }
    ~GameWorld() {
        runtime.Shutdown();
        engine::LogSink::SetDecorator({});
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.StepFrame();
    }
    void Seconds(float s) { Frames(static_cast<int>(s * static_cast<float>(runtime.options().fps) + 0.5f)); }
    // Steps until the scene is active; false after `limit` seconds.
    bool UntilScene(const std::string& name, float limit = 10) {
        int frames = static_cast<int>(limit * static_cast<float>(runtime.options().fps));
        for (int i = 0; i < frames; ++i) {
            if (engine::SceneManager::ActiveSceneName() == name) return true;
            runtime.StepFrame();
        }
        return engine::SceneManager::ActiveSceneName() == name;
    }
    // Runs automation-script lines against the game; returns the driver's output on failure.
    ::testing::AssertionResult Script(const std::string& text) {
        engine::ScriptDriver d;
        std::string err;
        if (!d.Parse(text, err)) return ::testing::AssertionFailure() << err;
        std::ostringstream out;
        if (d.Run(runtime, out) != 0) return ::testing::AssertionFailure() << out.str();
        return ::testing::AssertionSuccess();
    }
    const std::filesystem::path& dataDir() const { return m_dataDir; }

    engine::Runtime runtime;
    bool started = false;

private:
    std::filesystem::path m_dataDir;
};

}  // namespace gametest
