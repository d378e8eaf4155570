// A damaged saved state never stops the game: it is moved aside, reported,
// and the game starts with defaults.
#include <gtest/gtest.h>

#include <fstream>

#include "GameWorld.h"
#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"

using gametest::GameWorld;

namespace {

TEST(BadInput, CorruptStoreIsMovedAsideAndTheGameStartsWithDefaults) {
    auto dir = gametest::FreshDataDir("corrupt");
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "prefs.sqlite") << "this is not a database, it is a child's drawing";
    GameWorld w("Intro", 60, dir);
    ASSERT_TRUE(w.started);
    EXPECT_TRUE(engine::LogSink::Contains("prefs.sqlite"));
    bool movedAside = false;
    for (auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().rfind("prefs.sqlite.corrupt-", 0) == 0) movedAside = true;
    EXPECT_TRUE(movedAside);
    ASSERT_TRUE(w.UntilScene("Splash", 4));
    w.Frames(1);
    EXPECT_EQ(engine::Prefs::GetInt("appStartedNumber", -1), 1);
    EXPECT_EQ(engine::Prefs::GetInt("SoundOn", -1), 1);
}

}  // namespace
