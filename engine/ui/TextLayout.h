// Where the glyphs of a string go: the lines and pen positions that SDL_ttf's
// wrapped rendering (TTF_RenderUTF8_Blended_Wrapped, version 2.20) gives the
// same string, computed from the glyph cache's metrics, so text drawn from
// cached glyphs sits where text rendered whole did.
//
// The rules, as SDL_ttf's:
//   - a run of glyphs measures from min(0, left-most ink) to max(right-most
//     ink, end pen); kerning moves the pen in 1/64 pixel and a glyph sits at
//     the pen's whole pixel;
//   - with a wrap width, a line takes as many glyphs of the rest of the string
//     as measure less than it (at least one), then goes back to just after the
//     last space, tab, CR or LF in them, unless that is the end of the string;
//     a LF ends a line at once. Without one, only LF breaks;
//   - a line keeps the blank that ended it in its width (a centred line
//     shifts by half a space); the LF that ended one is not measured and
//     draws nothing;
//   - the box is the wrap width wide (the string's own width when it is one
//     left-aligned line, or without a wrap width, its widest line), one line
//     skip a line, the first line as tall as the whole string's glyphs reach;
//   - each line is placed left, centred (half the box less half the line,
//     each half rounded down) or right in the box.
//
// With an outline width (TTF_SetFontOutline) SDL_ttf measures every run 2 ×
// the outline wider and 2 × the outline taller (zero-width runs excepted),
// which makes its own box and places each line's pen by that: the box is the
// wrap width wide as before, or the string's (or widest line's) outlined
// width; the first line as tall as the outlined glyphs; each line aligned by
// its outlined width and its pen moved right and down by the outline. Lines
// still break where the body's do: SDL_ttf's outlined rendering would break a
// line that comes within 2 × the outline of the wrap width earlier than the
// body, which put the outline of its last word on the next line.
#pragma once
#include <SDL.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/GlyphCache.h"

namespace engine {

struct TextLayout {
    struct Placed {
        char32_t codepoint;
        int x, y;  // the pen at the line's top, in pixels from the box's top-left
    };
    int width = 0, height = 0;  // the box; 0 × 0 when there is nothing to lay out
    int lines = 0;
    std::vector<Placed> glyphs;  // the drawn ones, in string order

    // Lays out a UTF-8 string with the metrics of a body face (outline 0),
    // as SDL_ttf renders it with the font's outline set to outlinePx (0: the
    // body itself). wrapPx 0: no wrapping. alignColumn: 0 left, 1 centre,
    // 2 right. Glyphs the face lacks are rasterised on the way.
    void Build(GlyphCache& cache, GlyphCache::Face& face, std::string_view utf8, int wrapPx, int alignColumn,
               int outlinePx = 0);

    // Whether any glyph has ink in `face` (the body's, or an outline face of
    // the same font and size).
    bool HasInk(GlyphCache& cache, GlyphCache::Face& face) const;
    // Paints the ink of the glyphs in `face` white into an ARGB8888 surface
    // whose top-left is box pixel (x, y), cut to the surface. Where glyphs
    // overlap their coverage bytes are ORed, as SDL_ttf blends them.
    void Paint(GlyphCache& cache, GlyphCache::Face& face, SDL_Surface* target, int x, int y) const;

private:
    struct Extent {
        int minX = 0, maxX = 0, minY = 0, maxY = 0;
        int Width() const { return maxX - minX; }
    };
    // Measures codepoints [begin, end) as one line; pens (if given) gets each
    // glyph's pen in 1/64 pixel.
    Extent Measure(size_t begin, size_t end, std::vector<int64_t>* pens);
    // How many glyphs from `begin` measure less than `wrapPx`.
    size_t FitCount(size_t begin, int wrapPx);
    void BreakLines(int wrapPx);
    // A line's end without the LF that ended it.
    size_t LineEnd(size_t begin, size_t end) const;

    GlyphCache* m_cache = nullptr;
    GlyphCache::Face* m_face = nullptr;
    std::u32string m_text;
    std::vector<std::pair<size_t, size_t>> m_lines;
    std::vector<int64_t> m_pens;
};

}  // namespace engine
