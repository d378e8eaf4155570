// shot_diff, run as a process on small pictures written here: the verdicts,
// the box around the differing pixels, the exit code, and the marked picture.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace {

using Paint = std::function<void(int x, int y, Uint8* rgba)>;

// A picture of w x h, a gradient unless paint changes its pixels.
void WritePicture(const fs::path& path, int w, int h, const Paint& paint = {}) {
    // RGBA32 names a byte order, red first, on either endianness, so the byte writes below need no
    // shifting or swapping.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Rows are reached through pitch, counted in bytes, because SDL may pad a row beyond w
            // * 4.
            Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
            // At 100 pixels a side the gradient tops out at 99 * 2 = 198, so nothing wraps there.
            // Blue is the same everywhere, which lets a test shift it by an exact amount on every
            // pixel.
            p[0] = static_cast<Uint8>(x * 2), p[1] = static_cast<Uint8>(y * 2), p[2] = 128, p[3] = 255;
            if (paint) paint(x, y, p);
        }
    }
    // IMG_SavePNG does not make folders, and callers pass nested paths such as
    // before/scene/shot.png.
    fs::create_directories(path.parent_path());
    // A failed ASSERT returns from this helper alone, which is why it must return void; the
    // calling test goes on with its next statement.
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(s);
}

// The code stays -1 when the process could not be started or did not exit normally. No case
// expects -1, so either one fails the comparison.
struct Outcome {
    int code = -1;
    std::string output;
};

// The command goes through the shell with stderr joined to stdout, so messages from both streams
// can be searched in output. The arguments are pasted in unquoted: a path with a space would be
// split in two.
Outcome ShotDiff(const std::string& args) {
    Outcome r;
    FILE* p = popen((std::string(SHOT_DIFF_BIN) + " " + args + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
    // The pipe has been read to its end before this wait; waiting first could hang on a child
    // blocked by a full pipe.
    int status = pclose(p);
    // pclose gives a wait status, not the exit code, so the code has to be extracted, and exists
    // only after a normal exit.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class ShotDiffTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the six X's, so this must be a writable array and not
        // a pointer to a literal.
        char tmpl[] = "/tmp/shot-diff-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Folders() const { return (dir / "before").string() + " " + (dir / "after").string(); }
    fs::path dir;
};

// Each case compares two pairs, and only scene/shot.png varies. The pair other.png stays
// identical, so the exit code is decided by the shot and the second row must read the same in
// every case.
TEST_F(ShotDiffTest, GivesEachPairItsVerdictAndFailsOnlyOverTheLimits) {
    // 100 x 100 pictures: a block of 4 x 5 = 20 pixels is 0.2 % of them.
    Paint block = [](int x, int y, Uint8* p) {
        // Red in columns 10 to 13 is 20 to 26, so adding 100 gives 120 to 126 without wrapping,
        // and the largest difference is exactly 100. The half-open ranges give the box 10,20+4x5.
        if (x >= 10 && x < 14 && y >= 20 && y < 25) p[0] = static_cast<Uint8>(p[0] + 100);
    };
    // Blue goes from 128 to 138 on all 10000 pixels. A difference of 10 passes at --tolerance 10
    // and is over at 9, which pins the limit as inclusive.
    Paint faint = [](int, int, Uint8* p) { p[2] = 138; };
    struct Case {
        const char* what;
        int afterWidth;
        Paint after;
        bool afterMissing;
        const char* options;
        int code;
        // After the size come the pixels over the tolerance, their share, the pixels that differ
        // at all, the largest channel difference, the box around the pixels over, and the verdict.
        const char* line;  // the pair's row, from the size on, spaces squeezed
    } cases[] = {
        {"identical", 100, {}, false, "", 0, "100x100 0 0.000% 0 0 - same"},
        {"every pixel within the tolerance", 100, faint, false, "", 0, "100x100 0 0.000% 10000 10 - ok"},
        {"the same, the tolerance at it", 100, faint, false, "--tolerance 10", 0, "100x100 0 0.000% 10000 10 - ok"},
        {"the same, the tolerance below it", 100, faint, false, "--tolerance 9", 1,
         "100x100 10000 100.000% 10000 10 0,0+100x100 OVER"},
        {"a block under the default fraction", 100, block, false, "", 0, "100x100 20 0.200% 20 100 10,20+4x5 ok"},
        {"the block over a smaller fraction", 100, block, false, "--max-fraction 0.001", 1,
         "100x100 20 0.200% 20 100 10,20+4x5 OVER"},
        {"another size", 90, {}, false, "", 1, "100x100 vs 90x100 - - - - - SIZE"},
        {"missing after", 100, {}, true, "", 1, "after lacks it - - - - - MISSING"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the shot written by the case before would still be there for the "missing
        // after" case.
        fs::remove_all(dir / "before");
        fs::remove_all(dir / "after");
        fs::create_directories(dir / "after");
        WritePicture(dir / "before/scene/shot.png", 100, 100);
        WritePicture(dir / "before/other.png", 30, 30);
        WritePicture(dir / "after/other.png", 30, 30);
        if (!c.afterMissing) WritePicture(dir / "after/scene/shot.png", c.afterWidth, 100, c.after);
        Outcome r = ShotDiff(Folders() + " " + c.options);
        EXPECT_EQ(r.code, c.code) << r.output;
        // Runs of spaces become one, so the expected rows do not depend on the column widths of
        // the table.
        std::string squeezed;
        for (char ch : r.output)
            if (ch != ' ' || (squeezed.size() && squeezed.back() != ' ')) squeezed += ch;
        // The newline ties the verdict to the end of its row, so extra text after it would not
        // pass.
        EXPECT_NE(squeezed.find(std::string("scene/shot.png ") + c.line + "\n"), std::string::npos) << r.output;
        EXPECT_NE(squeezed.find("other.png 30x30 0 0.000% 0 0 - same\n"), std::string::npos) << r.output;
    }
}

TEST_F(ShotDiffTest, MarksTheDifferingPixelsInTheDiffPicture) {
    WritePicture(dir / "before/shot.png", 20, 20);
    WritePicture(dir / "after/shot.png", 20, 20, [](int x, int y, Uint8* p) {
        // Green at y 7 is 14. Here it becomes 255, a difference of 241, while the neighbour below
        // goes from 14 to 17, a difference of 3 that the default tolerance lets through.
        if (x == 5 && y == 7) p[1] = 255;
        if (x == 6 && y == 7) p[1] = static_cast<Uint8>(p[1] + 3);
    });
    Outcome r = ShotDiff(Folders() + " --diff-dir " + (dir / "diff").string());
    // One pixel over out of 400 is 0.25 %, still within the default fraction, so the run succeeds
    // and yet has a picture to mark.
    ASSERT_EQ(r.code, 0) << r.output;
    SDL_Surface* loaded = IMG_Load((dir / "diff/shot.png").c_str());
    ASSERT_NE(loaded, nullptr) << SDL_GetError();
    // The loader picks a format to suit the PNG, possibly three bytes a pixel; at() steps by four,
    // so the picture is converted first.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    auto at = [&](int x, int y) {
        const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(at(5, 7), (std::array<int, 3>{230, 0, 40}));   // over the tolerance
    EXPECT_EQ(at(6, 7), (std::array<int, 3>{255, 176, 0}));  // within it
    // The box is the single pixel 5,7 and its outline runs one pixel outside it, which puts the
    // upper left corner at 4,6.
    EXPECT_EQ(at(4, 6), (std::array<int, 3>{0, 90, 255}));   // the box's outline, around the pixel over
    // The source pixel here is 30, 30, 128. In the diff picture it must be a light grey, all
    // channels equal and at least 160, so that the coloured marks stand out.
    std::array<int, 3> unchanged = at(15, 15);
    EXPECT_TRUE(unchanged[0] == unchanged[1] && unchanged[1] == unchanged[2] && unchanged[0] >= 160);
    SDL_FreeSurface(s);
}

// Exit code 2 stands for a command line that cannot be carried out, a folder that does not exist
// included; two valid folders with nothing to compare give 1.
TEST_F(ShotDiffTest, RefusesABadCommandLineAndFoldersWithoutPictures) {
    fs::create_directories(dir / "before");
    fs::create_directories(dir / "after");
    struct Case {
        std::string args;
        int code;
        const char* message;
    } cases[] = {
        {Folders(), 1, "no PNG in"},
        {Folders() + " --tolerance 256", 2, "--tolerance: '256' is not a whole number from 0 to 255"},
        {Folders() + " --max-fraction 2", 2, "--max-fraction: '2' is not a number from 0 to 1"},
        {(dir / "before").string(), 2, "two folders needed, 1 given"},
        {(dir / "before").string() + " " + (dir / "nowhere").string(), 2, "no folder at"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        Outcome r = ShotDiff(c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

}  // namespace
