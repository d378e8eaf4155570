// Text laid out from cached glyphs against SDL_ttf rendering the whole
// string (TTF_RenderUTF8_Blended_Wrapped, what texts were drawn with before):
// the same box, lines, kerning and alignment, pixel for pixel, and with an
// outline set the same picture as SDL_ttf's outlined rendering.
#include <SDL_ttf.h>

#include "engine/render/GlyphCache.h"
#include "engine/ui/TextLayout.h"
#include "tests/ui/UiFixture.h"

namespace uitest {
namespace {

struct Alpha {
    int w = 0, h = 0;
    std::vector<int> a;
    int At(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h ? a[static_cast<size_t>(y * w + x)] : 0; }
};

Alpha AlphaOf(SDL_Surface* s) {
    Alpha out{s->w, s->h, std::vector<int>(static_cast<size_t>(s->w * s->h))};
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            Uint32 p = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
            out.a[static_cast<size_t>(y * s->w + x)] = static_cast<int>((p & s->format->Amask) >> s->format->Ashift);
        }
    return out;
}

class TextLayoutTest : public UiFixture {
protected:
    // SDL_ttf's picture of the string, and ours painted into a box of the same size.
    void Both(const std::string& text, int px, int wrap, int column, int outline, Alpha& ref, Alpha& ours,
              TextLayout& layout) {
        TTF_Font* f = render->Textures().Font("", px);
        ASSERT_NE(f, nullptr);
        static const int kAlign[3] = {TTF_WRAPPED_ALIGN_LEFT, TTF_WRAPPED_ALIGN_CENTER, TTF_WRAPPED_ALIGN_RIGHT};
        TTF_SetFontWrappedAlign(f, kAlign[column]);
        TTF_SetFontOutline(f, outline);
        SDL_Surface* s =
            TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrap));
        TTF_SetFontOutline(f, 0);
        ASSERT_NE(s, nullptr) << TTF_GetError();
        ref = AlphaOf(s);
        SDL_FreeSurface(s);

        GlyphCache& glyphs = render->Textures().Glyphs();
        GlyphCache::Face* body = glyphs.GetFace("", px, 0);
        GlyphCache::Face* face = glyphs.GetFace("", px, outline);
        ASSERT_TRUE(body && face);
        layout.Build(glyphs, *body, text, wrap, column, outline);
        SDL_Surface* mine = SDL_CreateRGBSurfaceWithFormat(0, ref.w, ref.h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(mine, nullptr, 0x00FFFFFFu);
        layout.Paint(glyphs, *face, mine, 0, 0);
        ours = AlphaOf(mine);
        SDL_FreeSurface(mine);
    }
};

TEST_F(TextLayoutTest, MatchesSdlTtfWrappedRendering) {
    struct Case {
        const char* text;
        int px, wrap, column, outline;
    } cases[] = {
        {"Smoothie Swirl", 46, 0, 0, 0},
        {"AVATAR Today, Yummy!", 57, 0, 1, 0},  // kerned pairs
        {"Do you want to leave your drink and go home?", 38, 500, 0, 0},
        {"Do you want to leave your drink and go home?", 38, 500, 1, 0},
        {"Do you want to leave your drink and go home?", 38, 500, 2, 0},
        {"Please rate us!", 40, 170, 1, 0},     // the space at the break stays in the centred line
        {"Supercalifragilistic", 30, 120, 0, 0},  // a word longer than the line, broken
        {"two\nlines\n\nand a gap", 24, 400, 2, 0},
        {"two\nlines", 24, 0, 1, 0},  // no wrap width: the box is the widest line
        {"Day 12", 32, 300, 1, 0},
        {"Day 1", 32, 301, 1, 0},  // centring rounds each half down
        // Outlined: SDL_ttf's own box and pens; overlapping outline glyphs OR their coverage.
        {"Ice Cream", 40, 0, 0, 3},
        {"Yes", 44, 0, 0, 2},
        {"Smoothie Swirl", 35, 289, 1, 2},  // the banner at 540 x 960
        {"Day 1", 24, 123, 1, 2},
        {"Collect", 38, 212, 1, 2},
        {"Well done!", 30, 200, 0, 3},  // one left-aligned line: as wide as it is, outlined
        {"Do you want to leave your drink and go home?", 38, 460, 2, 3},
        {"two\nlonger lines", 24, 0, 1, 2},
    };
    for (const Case& c : cases) {
        Alpha ref, ours;
        TextLayout layout;
        Both(c.text, c.px, c.wrap, c.column, c.outline, ref, ours, layout);
        if (HasFatalFailure()) return;
        std::string what = std::string("\"") + c.text + "\" at " + std::to_string(c.px) + " px, wrap " +
                           std::to_string(c.wrap) + ", column " + std::to_string(c.column) + ", outline " +
                           std::to_string(c.outline);
        EXPECT_EQ(layout.width, ref.w) << what;
        EXPECT_EQ(layout.height, ref.h) << what;
        int off = 0, worst = 0;
        for (int y = 0; y < ref.h; ++y)
            for (int x = 0; x < ref.w; ++x) {
                int d = std::abs(ref.At(x, y) - ours.At(x, y));
                worst = std::max(worst, d);
                off += d > 0 ? 1 : 0;
            }
        EXPECT_EQ(off, 0) << what << ": " << off << " pixels differ, by up to " << worst;
    }
}

}  // namespace
}  // namespace uitest
