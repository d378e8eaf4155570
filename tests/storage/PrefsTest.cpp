// The static preferences face: the data folder's store, and memory without one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Checks the two places preferences can live: the file that Prefs::Open makes in a data folder,
// and process memory while no store is open. Prefs is static and outlives a test, so SetUp and
// TearDown both close it, the latter before the folder is removed. The log is read as well,
// because a fall back to memory has to be reported.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/prefs-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        LogSink::SetQuiet(true);
        LogSink::ClearHistory();
        Prefs::Close();
    }
    void TearDown() override {
        Prefs::Close();
        fs::remove_all(dir);
    }
    fs::path dir;
};

int CountLines(const std::string& text) {
    int n = 0;
    // Each line adds 0 or 1, so text that occurs twice in one line counts once.
    for (const auto& l : LogSink::History()) n += l.find(text) != std::string::npos;
    return n;
}

TEST_F(PrefsTest, OpenCreatesTheDataFolderAndValuesPersist) {
    // Neither "nested" nor "data" exists yet, so Open has to create both levels.
    fs::path data = dir / "nested/data";
    ASSERT_TRUE(Prefs::Open(data.string()));
    EXPECT_TRUE(fs::exists(data / Prefs::kFileName));
    Prefs::SetInt("SoundOff", 1);
    Prefs::SetString("lastDay", "2024-05-01");
    Prefs::SetFloat("music", 0.75f);
    Prefs::Close();
    EXPECT_FALSE(Prefs::HasKey("SoundOff")) << "closed: nothing of the file is visible";

    ASSERT_TRUE(Prefs::Open(data.string()));
    EXPECT_EQ(Prefs::GetInt("SoundOff"), 1);
    EXPECT_EQ(Prefs::GetString("lastDay"), "2024-05-01");
    EXPECT_EQ(Prefs::GetFloat("music"), 0.75f);
    Prefs::DeleteKey("SoundOff");
    Prefs::Save();
    EXPECT_FALSE(Prefs::HasKey("SoundOff"));
    EXPECT_EQ(CountLines("warning"), 0);
}

TEST_F(PrefsTest, WithoutAStoreValuesLiveInMemoryWithOneWarning) {
    EXPECT_EQ(Prefs::GetInt("coins", 5), 5);
    Prefs::SetInt("coins", 10);
    Prefs::SetString("name", "x");
    Prefs::SetFloat("f", 2.5f);
    // One read and three writes have gone to memory by now, and they share a single warning.
    EXPECT_EQ(CountLines("no store is open"), 1);
    EXPECT_EQ(Prefs::GetInt("coins"), 10);
    EXPECT_EQ(Prefs::GetString("name"), "x");
    EXPECT_EQ(Prefs::GetFloat("f"), 2.5f);
    EXPECT_EQ(Prefs::GetInt("name", -1), -1) << "another type gives the default, as the store does";
    Prefs::DeleteKey("coins");
    EXPECT_FALSE(Prefs::HasKey("coins"));
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("name"));

    Prefs::SetInt("early", 1);
    ASSERT_TRUE(Prefs::Open(dir.string()));
    EXPECT_FALSE(Prefs::HasKey("early")) << "the file is the truth once open";
}

TEST_F(PrefsTest, AFolderThatCannotBeMadeFallsBackToMemory) {
    fs::path blocker = dir / "file";
    // A plain file stands where a parent folder is needed, which fails for root too, unlike a
    // folder without write permission.
    std::FILE* f = std::fopen(blocker.c_str(), "w");
    std::fclose(f);
    EXPECT_FALSE(Prefs::Open((blocker / "data").string()));
    EXPECT_TRUE(LogSink::Contains((blocker / "data").string()));
    EXPECT_FALSE(Prefs::IsOpen());
    Prefs::SetInt("k", 3);
    EXPECT_EQ(Prefs::GetInt("k"), 3);
}

}  // namespace
