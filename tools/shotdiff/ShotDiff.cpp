// shot_diff: compares two folders of screenshots pixel by pixel, so a change
// to drawing can show that what a player sees stayed the same.
//
//   shot_diff BEFORE_DIR AFTER_DIR [--tolerance N] [--max-fraction F] [--diff-dir OUT]
//
// The PNGs of the same relative path (folders below included) are paired. A
// pixel differs when the largest of its four channel differences is above
// the tolerance (0..255, default 24: scaling filters and antialiasing move
// edges by less). One line per pair: the size, the differing pixels and
// their fraction, the pixels changed at all (by any amount), the largest
// channel difference of any pixel, the box around the differing pixels, and
// the verdict:
//   same      every byte of every pixel equal
//   ok        differences, within the tolerance or on at most F of the pixels
//   OVER      differing pixels on more than F of the pixels (default 0.005)
//   SIZE      the two pictures have different sizes
//   MISSING   the file is on one side only (the column says which)
//   UNREADABLE  a file is not a picture SDL_image can read
// With --diff-dir, each pair of one size gets OUT/<path>: the after picture
// faded to grey, pixels that differ marked red, smaller differences amber, and
// a blue outline around the box. A picture that cannot be written fails its
// pair ("(no diff picture)" after the verdict).
// Exit 0 when every pair is same or ok, 1 otherwise (and when neither folder
// holds a PNG), 2 for a bad command line.
//
// Sections: command line, pictures, comparison, diff picture, main.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// ---- command line ----------------------------------------------------------------------

struct Options {
    fs::path before, after, diffDir;
    int tolerance = 24;
    double maxFraction = 0.005;
};

constexpr const char* kUsage =
    "usage: shot_diff BEFORE_DIR AFTER_DIR [--tolerance N] [--max-fraction F] [--diff-dir OUT]\n";

bool ParseNumber(const char* text, double lo, double hi, double& out) {
    char* end = nullptr;
    double v = std::strtod(text, &end);
    if (end == text || *end || !(v >= lo && v <= hi)) return false;
    out = v;
    return true;
}

bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
    std::vector<std::string> dirs;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool flag = a == "--tolerance" || a == "--max-fraction" || a == "--diff-dir";
        if (!flag) {
            if (a.rfind("--", 0) == 0) {
                error = "unknown option '" + a + "'";
                return false;
            }
            dirs.push_back(a);
            continue;
        }
        if (i + 1 >= argc) {
            error = a + " needs a value";
            return false;
        }
        const char* v = argv[++i];
        double n = 0;
        if (a == "--diff-dir") {
            o.diffDir = v;
        } else if (a == "--tolerance") {
            if (!ParseNumber(v, 0, 255, n) || n != static_cast<int>(n)) {
                error = "--tolerance: '" + std::string(v) + "' is not a whole number from 0 to 255";
                return false;
            }
            o.tolerance = static_cast<int>(n);
        } else {
            if (!ParseNumber(v, 0, 1, n)) {
                error = "--max-fraction: '" + std::string(v) + "' is not a number from 0 to 1";
                return false;
            }
            o.maxFraction = n;
        }
    }
    if (dirs.size() != 2) {
        error = "two folders needed, " + std::to_string(dirs.size()) + " given";
        return false;
    }
    o.before = dirs[0];
    o.after = dirs[1];
    for (const fs::path& d : {o.before, o.after}) {
        if (!fs::is_directory(d)) {
            error = "no folder at " + d.string();
            return false;
        }
    }
    return true;
}

// ---- pictures --------------------------------------------------------------------------

// The relative paths of every .png below root, sorted.
std::set<std::string> FindPngs(const fs::path& root) {
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (e.is_regular_file() && e.path().extension() == ".png")
            out.insert(fs::relative(e.path(), root).generic_string());
    }
    return out;
}

// A picture as 8-bit R, G, B, A bytes in that order, rows packed.
struct Picture {
    int w = 0, h = 0;
    std::vector<Uint8> rgba;
};

bool LoadPicture(const fs::path& path, Picture& out, std::string& error) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    SDL_Surface* s = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(loaded);
    if (!s) {
        error = path.string() + ": " + SDL_GetError();
        return false;
    }
    out.w = s->w;
    out.h = s->h;
    out.rgba.resize(static_cast<size_t>(s->w) * s->h * 4);
    for (int y = 0; y < s->h; ++y) {
        const Uint8* row = static_cast<const Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        std::copy(row, row + s->w * 4, out.rgba.begin() + static_cast<size_t>(y) * s->w * 4);
    }
    SDL_FreeSurface(s);
    return true;
}

// ---- comparison ------------------------------------------------------------------------

// Per pixel, the largest of the four channel differences.
std::vector<Uint8> ChannelDifferences(const Picture& a, const Picture& b) {
    std::vector<Uint8> d(static_cast<size_t>(a.w) * a.h);
    for (size_t i = 0; i < d.size(); ++i) {
        int m = 0;
        for (int c = 0; c < 4; ++c) m = std::max(m, std::abs(a.rgba[i * 4 + c] - b.rgba[i * 4 + c]));
        d[i] = static_cast<Uint8>(m);
    }
    return d;
}

struct Box {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // inclusive; empty while x1 < x0
    bool Empty() const { return x1 < x0; }
};

struct Result {
    long long over = 0;     // pixels whose difference is above the tolerance
    long long changed = 0;  // pixels with any difference
    int largest = 0;
    Box box;                // around the pixels counted in over
};

Result Measure(const std::vector<Uint8>& diff, int w, int tolerance) {
    Result r;
    r.box = {w, static_cast<int>(diff.size() / std::max(w, 1)), -1, -1};
    for (size_t i = 0; i < diff.size(); ++i) {
        r.largest = std::max<int>(r.largest, diff[i]);
        r.changed += diff[i] > 0;
        if (diff[i] <= tolerance) continue;
        int x = static_cast<int>(i % w), y = static_cast<int>(i / w);
        ++r.over;
        r.box = {std::min(r.box.x0, x), std::min(r.box.y0, y), std::max(r.box.x1, x), std::max(r.box.y1, y)};
    }
    return r;
}

// ---- diff picture ----------------------------------------------------------------------

bool WriteDiffPicture(const fs::path& path, const Picture& after, const std::vector<Uint8>& diff, const Result& r,
                      int tolerance, std::string& error) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, after.w, after.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    auto put = [&](int x, int y, Uint8 red, Uint8 green, Uint8 blue) {
        Uint8* p = static_cast<Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch + x * 4;
        p[0] = red, p[1] = green, p[2] = blue, p[3] = 255;
    };
    for (int y = 0; y < after.h; ++y) {
        for (int x = 0; x < after.w; ++x) {
            size_t i = static_cast<size_t>(y) * after.w + x;
            const Uint8* c = &after.rgba[i * 4];
            Uint8 grey = static_cast<Uint8>(160 + (c[0] * 3 + c[1] * 6 + c[2]) / 10 / 3);
            if (diff[i] > tolerance)
                put(x, y, 230, 0, 40);
            else if (diff[i] > 0)
                put(x, y, 255, 176, 0);
            else
                put(x, y, grey, grey, grey);
        }
    }
    // The outline lies just outside the box and skips marked pixels, so it hides none.
    if (!r.box.Empty()) {
        int x0 = r.box.x0 - 1, y0 = r.box.y0 - 1, x1 = r.box.x1 + 1, y1 = r.box.y1 + 1;
        auto outline = [&](int x, int y) {
            if (x >= 0 && y >= 0 && x < after.w && y < after.h && diff[static_cast<size_t>(y) * after.w + x] == 0)
                put(x, y, 0, 90, 255);
        };
        for (int x = x0; x <= x1; ++x) outline(x, y0), outline(x, y1);
        for (int y = y0; y <= y1; ++y) outline(x0, y), outline(x1, y);
    }
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) error = path.string() + ": " + SDL_GetError();
    SDL_FreeSurface(s);
    return ok;
}

// ---- main ------------------------------------------------------------------------------

std::string SizeText(const Picture& p) { return std::to_string(p.w) + "x" + std::to_string(p.h); }

std::string BoxText(const Box& b) {
    if (b.Empty()) return "-";
    return std::to_string(b.x0) + "," + std::to_string(b.y0) + "+" + std::to_string(b.x1 - b.x0 + 1) + "x" +
           std::to_string(b.y1 - b.y0 + 1);
}

struct Row {
    std::string name, size, over = "-", fraction = "-", changed = "-", largest = "-", box = "-", verdict;
    bool bad = false;
};

// Compares one pair; writes its diff picture when asked.
Row ComparePair(const Options& o, const std::string& name, std::string& error) {
    Row row{name};
    bool inBefore = fs::exists(o.before / name), inAfter = fs::exists(o.after / name);
    if (!inBefore || !inAfter) {
        row.size = inBefore ? "after lacks it" : "before lacks it";
        row.verdict = "MISSING";
        row.bad = true;
        return row;
    }
    Picture a, b;
    if (!LoadPicture(o.before / name, a, error) || !LoadPicture(o.after / name, b, error)) {
        row.verdict = "UNREADABLE";
        row.bad = true;
        return row;
    }
    row.size = SizeText(a);
    if (a.w != b.w || a.h != b.h) {
        row.size += " vs " + SizeText(b);
        row.verdict = "SIZE";
        row.bad = true;
        return row;
    }
    std::vector<Uint8> diff = ChannelDifferences(a, b);
    Result r = Measure(diff, a.w, o.tolerance);
    double fraction = diff.empty() ? 0 : static_cast<double>(r.over) / diff.size();
    char text[32];
    std::snprintf(text, sizeof text, "%.3f%%", fraction * 100);
    row.over = std::to_string(r.over);
    row.fraction = text;
    row.changed = std::to_string(r.changed);
    row.largest = std::to_string(r.largest);
    row.box = BoxText(r.box);
    row.bad = fraction > o.maxFraction;
    row.verdict = row.bad ? "OVER" : r.largest == 0 ? "same" : "ok";
    if (!o.diffDir.empty() && !WriteDiffPicture(o.diffDir / name, b, diff, r, o.tolerance, error)) {
        row.verdict += " (no diff picture)";
        row.bad = true;
    }
    return row;
}

void PrintRows(const std::vector<Row>& rows, int tolerance) {
    int nameWidth = 4, sizeWidth = 4;
    for (const Row& r : rows) {
        nameWidth = std::max(nameWidth, static_cast<int>(r.name.size()));
        sizeWidth = std::max(sizeWidth, static_cast<int>(r.size.size()));
    }
    auto print = [&](const Row& r) {
        std::printf("%-*s  %-*s  %9s  %9s  %9s  %7s  %-21s  %s\n", nameWidth, r.name.c_str(), sizeWidth, r.size.c_str(),
                    r.over.c_str(), r.fraction.c_str(), r.changed.c_str(), r.largest.c_str(), r.box.c_str(),
                    r.verdict.c_str());
    };
    print({"file", "size", "over " + std::to_string(tolerance), "fraction", "changed", "largest", "box", "verdict"});
    for (const Row& r : rows) print(r);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    std::string error;
    if (!ParseOptions(argc, argv, o, error)) {
        std::fprintf(stderr, "shot_diff: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    std::set<std::string> names = FindPngs(o.before);
    names.merge(FindPngs(o.after));
    if (names.empty()) {
        std::fprintf(stderr, "shot_diff: no PNG in %s or %s\n", o.before.c_str(), o.after.c_str());
        return 1;
    }
    std::vector<Row> rows;
    int bad = 0;
    for (const std::string& name : names) {
        error.clear();
        rows.push_back(ComparePair(o, name, error));
        if (!error.empty()) std::fprintf(stderr, "shot_diff: %s\n", error.c_str());
        bad += rows.back().bad;
    }
    PrintRows(rows, o.tolerance);
    std::printf("%zu pairs, %d failing (tolerance %d, max fraction %g%%)\n", rows.size(), bad, o.tolerance,
                o.maxFraction * 100);
    IMG_Quit();
    return bad ? 1 : 0;
}
