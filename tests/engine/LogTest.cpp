// The log's rich-text tags: their ANSI form for a terminal and their plain
// reading, and a decorated line kept as written in the file, the history and
// a stderr that is not a terminal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/LogRichText.h"

namespace {

using namespace engine;

// Each row gives a line with its terminal form and its plain reading. Every style change starts
// with the reset code 0 and then lists all styles still open, so closing bold inside italics goes
// from 0;1;3 to 0;3. Codes are written only where text follows, which is why an empty bold pair
// yields an empty string. A short hex colour doubles each digit: f80 reads as FF8800, or
// 255;136;0. A tag left open still gets its final reset.
TEST(LogRichText, TagsBecomeAnsiStylesAndEverythingElseStaysText) {
    struct Case {
        const char* line;
        std::string ansi;
        std::string plain;
    } cases[] = {
        {"Bye", "Bye", "Bye"},
        {"<color=red>Not found</color>", "\x1b[0;31mNot found\x1b[0m", "Not found"},
        {"error: <color=yellow>late</color> again", "error: \x1b[0;33mlate\x1b[0m again", "error: late again"},
        {"<b>bold</b> <i>slanted</i>", "\x1b[0;1mbold\x1b[0m \x1b[0;3mslanted\x1b[0m", "bold slanted"},
        {"<color=RED>any case</color>", "\x1b[0;31many case\x1b[0m", "any case"},
        {"<color=#FF8800>hex</color>", "\x1b[0;38;2;255;136;0mhex\x1b[0m", "hex"},
        {"<color=#f80>short hex</color>", "\x1b[0;38;2;255;136;0mshort hex\x1b[0m", "short hex"},
        {"<color=#FF880080>alpha dropped</color>", "\x1b[0;38;2;255;136;0malpha dropped\x1b[0m", "alpha dropped"},
        // Nesting: the inner colour wins, closing it brings the outer one back.
        {"<color=red>a <color=green>b</color> c</color>", "\x1b[0;31ma \x1b[0;32mb\x1b[0;31m c\x1b[0m", "a b c"},
        {"<b><i>x</b>y</i>", "\x1b[0;1;3mx\x1b[0;3my\x1b[0m", "xy"},
        {"<size=30>big</size>", "big", "big"},
        {"<color=red>never closed", "\x1b[0;31mnever closed\x1b[0m", "never closed"},
        {"<b></b>", "", ""},
        // Not tags: left as written.
        {"<u>x</u>", "<u>x</u>", "<u>x</u>"},
        {"<color=sky>x</color>", "<color=sky>x</color>", "<color=sky>x</color>"},
        {"<color=>x</color>", "<color=>x</color>", "<color=>x</color>"},
        {"<color=#12345>x", "<color=#12345>x", "<color=#12345>x"},
        {"<color=#GGGGGG>x", "<color=#GGGGGG>x", "<color=#GGGGGG>x"},
        {"<size=big>x</size>", "<size=big>x</size>", "<size=big>x</size>"},
        {"<size=12345>x</size>", "<size=12345>x</size>", "<size=12345>x</size>"},
        {"</b> closes nothing", "</b> closes nothing", "</b> closes nothing"},
        {"<color=red", "<color=red", "<color=red"},
        {"a < b and c > d", "a < b and c > d", "a < b and c > d"},
        {"<<b>x</b>", "<\x1b[0;1mx\x1b[0m", "<x"},
        {"<>", "<>", "<>"},
        {"<", "<", "<"},
        // A logged text cannot send the terminal escapes of its own.
        {"evil \x1b[2J", "evil ^[[2J", "evil \x1b[2J"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(RichTextToAnsi(c.line), c.ansi);
        // The plain form drops the tags but keeps an escape byte as it came; only the terminal
        // form turns it into "^[".
        EXPECT_EQ(RichTextToPlain(c.line), c.plain);
    }
}

// Logs with a decorator that colours warnings and errors, and a file.
struct DecoratedLog : ::testing::Test {
    std::filesystem::path file;
    void SetUp() override {
        // The process id in the name keeps test processes that run side by side from writing to
        // one file. A leftover with the same id is deleted, as the text is later compared as a
        // whole.
        file = std::filesystem::temp_directory_path() / ("log_test_" + std::to_string(::getpid()) + ".log");
        std::filesystem::remove(file);
        LogSink::ClearHistory();
        LogSink::OpenFile(file.string());
        LogSink::SetDecorator([](LogLevel level, const std::string& line) {
            // The inner call is logged undecorated as a line of its own, ahead of the line being
            // decorated. That is why it turns up once before the warning and once before the
            // error.
            Log("logged while decorating");  // must not recurse
            // The decorator gets the message without its level, so "warning: " and "error: " end
            // up outside the tags.
            return (level == LogLevel::Error ? "<color=red>" : "<color=yellow>") + line + "</color>";
        });
    }
    void TearDown() override {
        // Decorator, file and quiet flag belong to the whole process, so they are put back for the
        // tests that follow.
        LogSink::SetDecorator({});
        LogSink::CloseFile();
        LogSink::SetQuiet(true);
        std::filesystem::remove(file);
    }
    std::string FileText() const {
        // The log is still open for writing when this reads it, so the comparison holds only if
        // each line has already reached the file.
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(DecoratedLog, TheFileTheHistoryAndAPipedStderrKeepTheTagsAndSearchesFindThePlainText) {
    // Other fixtures switch the log to quiet, which would leave nothing on stderr to capture.
    LogSink::SetQuiet(false);
    ::testing::internal::CaptureStderr();
    Log("plain info");
    LogWarning("Not found: x.svg");
    LogError("Animator on 'Rig': broken");
    // This has to be asked while the capture is on; fetching the captured text gives stderr its
    // old target back.
    bool terminal = ::isatty(::fileno(stderr)) == 1;
    std::string err = ::testing::internal::GetCapturedStderr();

    // Plain information is not decorated: the first line has neither a tag nor a nested line
    // before it.
    const char* want[] = {"plain info", "logged while decorating", "warning: <color=yellow>Not found: x.svg</color>",
                          "logged while decorating", "error: <color=red>Animator on 'Rig': broken</color>"};
    std::string lines;
    for (const char* w : want) lines += std::string(w) + "\n";
    EXPECT_EQ(LogSink::History(), std::vector<std::string>(std::begin(want), std::end(want)));
    EXPECT_EQ(FileText(), lines);
    ASSERT_FALSE(terminal) << "stderr was captured to a file";
    EXPECT_EQ(err, lines);

    // A search matches a line either with its tags or without them, so callers need not know
    // whether a decorator was set.
    EXPECT_TRUE(LogSink::Contains("error: Animator on 'Rig': broken")) << "as read";
    EXPECT_TRUE(LogSink::Contains("<color=yellow>Not found")) << "as written";
    EXPECT_TRUE(LogSink::Contains("warning: Not found: x.svg"));
    // The text "Not found" was logged as a warning, so the error prefix must not match it.
    EXPECT_FALSE(LogSink::Contains("error: Not found"));
}

}  // namespace
