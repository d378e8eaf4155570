#include "engine/core/LogRichText.h"

#include <array>
#include <cctype>
#include <vector>

namespace engine {
namespace {

// The named colours as the nearest of the terminal's 16, so they follow its theme.
struct NamedColour {
    const char* name;
    const char* sgr;
};
constexpr std::array<NamedColour, 21> kNamed{{
    {"aqua", "96"},   {"black", "30"},     {"blue", "34"},   {"brown", "33"},   {"cyan", "36"},
    {"darkblue", "34"}, {"fuchsia", "95"}, {"green", "32"},  {"grey", "90"},    {"lightblue", "94"},
    {"lime", "92"},   {"magenta", "35"},   {"maroon", "31"}, {"navy", "34"},    {"olive", "33"},
    {"purple", "35"}, {"red", "31"},       {"silver", "37"}, {"teal", "36"},    {"white", "97"},
    {"yellow", "33"},
}};

bool SameName(std::string_view a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return i == a.size() && !b[i];
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The SGR parameters of a colour value; empty when it is not one.
std::string ColourSgr(std::string_view v) {
    for (const NamedColour& n : kNamed)
        if (SameName(v, n.name)) return n.sgr;
    if (v.size() < 2 || v[0] != '#') return {};
    std::string_view hex = v.substr(1);
    for (char c : hex)
        if (HexDigit(c) < 0) return {};
    int rgb[3];
    if (hex.size() == 3) {
        for (int k = 0; k < 3; ++k) rgb[k] = HexDigit(hex[k]) * 17;
    } else if (hex.size() == 6 || hex.size() == 8) {
        for (int k = 0; k < 3; ++k) rgb[k] = HexDigit(hex[2 * k]) * 16 + HexDigit(hex[2 * k + 1]);
    } else {
        return {};
    }
    return "38;2;" + std::to_string(rgb[0]) + ";" + std::to_string(rgb[1]) + ";" + std::to_string(rgb[2]);
}

bool IsSize(std::string_view v) {
    if (v.empty() || v.size() > 4) return false;
    for (char c : v)
        if (c < '0' || c > '9') return false;
    return true;
}

enum class Kind { Colour, Bold, Italic, Size };

struct Open {
    Kind kind;
    std::string sgr;  // a colour's
};

// Walks a line once, keeping the stack of open tags; `text` receives the
// characters that are text, `styleChanged` is called after each tag.
class TagReader {
public:
    template <class Text, class Changed>
    void Read(std::string_view line, Text&& text, Changed&& styleChanged) {
        size_t i = 0;
        while (i < line.size()) {
            if (line[i] == '<') {
                size_t end = line.find_first_of("<>", i + 1);
                if (end != std::string_view::npos && line[end] == '>' && Apply(line.substr(i + 1, end - i - 1))) {
                    styleChanged();
                    i = end + 1;
                    continue;
                }
            }
            text(line[i]);
            ++i;
        }
    }

    // The style of the open tags as SGR parameters after a reset ("0;1;31").
    std::string Sgr() const {
        std::string s = "0";
        const std::string* colour = nullptr;
        bool bold = false, italic = false;
        for (const Open& o : m_open) {
            bold |= o.kind == Kind::Bold;
            italic |= o.kind == Kind::Italic;
            if (o.kind == Kind::Colour) colour = &o.sgr;
        }
        if (bold) s += ";1";
        if (italic) s += ";3";
        if (colour) s += ";" + *colour;
        return s;
    }

private:
    // Opens or closes what the tag's inside names; false when it is not a tag.
    bool Apply(std::string_view tag) {
        if (tag == "b") return Push({Kind::Bold, {}});
        if (tag == "i") return Push({Kind::Italic, {}});
        if (tag == "/b") return Pop(Kind::Bold);
        if (tag == "/i") return Pop(Kind::Italic);
        if (tag == "/color") return Pop(Kind::Colour);
        if (tag == "/size") return Pop(Kind::Size);
        if (tag.starts_with("color=")) {
            std::string sgr = ColourSgr(tag.substr(6));
            return !sgr.empty() && Push({Kind::Colour, std::move(sgr)});
        }
        if (tag.starts_with("size=")) return IsSize(tag.substr(5)) && Push({Kind::Size, {}});
        return false;
    }
    bool Push(Open o) {
        m_open.push_back(std::move(o));
        return true;
    }
    bool Pop(Kind k) {
        for (size_t j = m_open.size(); j-- > 0;)
            if (m_open[j].kind == k) {
                m_open.erase(m_open.begin() + static_cast<std::ptrdiff_t>(j));
                return true;
            }
        return false;
    }

    std::vector<Open> m_open;
};

}  // namespace

std::string RichTextToAnsi(std::string_view line) {
    std::string out;
    out.reserve(line.size() + 16);
    TagReader reader;
    std::string shown = "0";  // the style the terminal has now
    bool changed = false;     // a tag since the last text; the style is set before the next text
    reader.Read(
        line,
        [&](char c) {
            if (changed) {
                changed = false;
                if (std::string want = reader.Sgr(); want != shown) {
                    out += "\x1b[" + want + "m";
                    shown = std::move(want);
                }
            }
            if (c == '\x1b')
                out += "^[";
            else
                out += c;
        },
        [&] { changed = true; });
    if (shown != "0") out += "\x1b[0m";
    return out;
}

std::string RichTextToPlain(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    TagReader reader;
    reader.Read(line, [&](char c) { out += c; }, [] {});
    return out;
}

}  // namespace engine
