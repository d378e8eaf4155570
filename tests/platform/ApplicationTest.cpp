// Application services. The system opener is replaced by a script of the same
// name on PATH that writes down how it was called.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Tests link opening and the keep-awake setting through Application's static calls, each test in
// its own scratch folder placed first on PATH. The fake opener appends its argument count and its
// arguments to the record file, so a test opens a link, calls WaitForOpeners and only then
// compares Calls() with the expected text. PATH, the Application state and the log history belong
// to the whole process, which is why SetUp resets them and TearDown puts PATH and the link switch
// back.
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/app-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        record = dir / "calls";
        fs::path opener = dir / "xdg-open";
        // The count comes first so that a split argument shows: one link gives "1" and the link,
        // two words would give "2". The temporary stream closes at the end of the statement, so
        // the script is complete before anything runs it.
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" >> '" << record.string() << "'\n";
        fs::permissions(opener, fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        oldPath = path ? path : "";
        setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);
        LogSink::SetQuiet(true);
        LogSink::ClearHistory();
        Application::Reset();
    }
    void TearDown() override {
        // Waiting comes first, because an opener still running would write its record into a
        // folder that is being removed.
        Application::WaitForOpeners();
        Application::SetOpensLinks(true);
        Application::Reset();
        setenv("PATH", oldPath.c_str(), 1);
        fs::remove_all(dir);
    }
    std::string Calls() const {
        std::ifstream in(record);
        // When the opener never ran there is no record file; the stream fails to open and the
        // result is an empty string.
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // True when this process has no child at all (none running, none unreaped).
    static bool NoChildProcess() { return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD; }

    fs::path dir, record;
    std::string oldPath;
};

TEST_F(ApplicationTest, HeadlessRecordsAndLogsTheLinkButNeverStartsTheOpener) {
    Application::SetOpensLinks(false);
    ASSERT_TRUE(NoChildProcess());
    EXPECT_TRUE(Application::OpenURL("market://details?id=org.smoothie.game"));
    EXPECT_EQ(Application::LastOpenedUrl(), "market://details?id=org.smoothie.game");
    EXPECT_TRUE(LogSink::Contains("Open URL: market://details?id=org.smoothie.game"));
    // Checked before WaitForOpeners, which could reap a started child and hide it.
    EXPECT_TRUE(NoChildProcess());
    Application::WaitForOpeners();
    EXPECT_EQ(Calls(), "");
}

TEST_F(ApplicationTest, WindowModeHandsTheLinkToTheOpenerAsOneArgument) {
    // In a shell the space would split the link and $(touch INJECTED) would create a file, in the
    // current folder or the scratch one.
    const std::string url = "https://example.com/a b?x=1&y=$(touch INJECTED);z=`id`|w";
    EXPECT_TRUE(Application::OpenURL(url));
    Application::WaitForOpeners();
    EXPECT_EQ(Calls(), "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists("INJECTED"));
    EXPECT_FALSE(fs::exists(dir / "INJECTED"));
    EXPECT_TRUE(NoChildProcess()) << "the opener was reaped";
}

TEST_F(ApplicationTest, OnlyWebAndStoreLinksAreOpened) {
    const struct {
        const char* url;
        bool opened;
    } cases[] = {
        {"http://example.com", true},
        {"HTTPS://example.com/path", true},
        {"market://details?id=x", true},
        {"itms-apps://itunes.example.com/app/id1", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"ftp://example.com", false},
        {"/usr/bin/xterm", false},
        {"--help", false},
        {"", false},
        {"https", false},
        {"https://example.com/\nsecond-line", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        Application::Reset();
        LogSink::ClearHistory();
        // The script appends, so the previous case's lines would otherwise be read as this one's.
        fs::remove(record);
        EXPECT_EQ(Application::OpenURL(c.url), c.opened);
        Application::WaitForOpeners();
        EXPECT_EQ(Application::LastOpenedUrl(), c.opened ? c.url : "");
        EXPECT_EQ(LogSink::Contains(std::string("Open URL: ") + c.url), c.opened);
        // Holds for refused links too: they appear in the log, only without the "Open URL: "
        // prefix.
        EXPECT_TRUE(LogSink::Contains(c.url));
        EXPECT_EQ(Calls(), c.opened ? "1\n" + std::string(c.url) + "\n" : "") << "refused links never reach the opener";
    }
}

TEST_F(ApplicationTest, KeepScreenAwakeDrivesTheScreenSaverWhenVideoIsUp) {
    Application::SetKeepScreenAwake(true);
    EXPECT_TRUE(Application::keepScreenAwake()) << "recorded without a video subsystem";
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    Application::SetKeepScreenAwake(true);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    Application::SetKeepScreenAwake(false);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
