// Glyphs rasterised once, for the text elements that lay out their strings
// from them (Text, TextLayout).
//
// A face is a (font file, pixel size, outline width) triple. Each codepoint of
// a face is rasterised by FreeType through SDL_ttf the first time it is asked
// for (TTF_RenderGlyph32_Blended; an outline face sets TTF_SetFontOutline for
// the call and puts it back to 0) and kept as a coverage bitmap cropped to its
// ink, with where that ink lies from the pen. A codepoint the font lacks is
// the font's missing-glyph box, as SDL_ttf draws it. Every face of a font
// lays out with the metrics of its body (outline 0): an outline glyph is the
// body's glyph grown by the outline width, at the same pen position.
//
// Kerning. The fonts kern through OpenType positioning, which SDL_ttf applies
// when it shapes a string but TTF_GetFontKerningSizeGlyphs32 does not report
// (that reads the old 'kern' table, which the default font does not have). So
// the kerning of a pair is measured once per font file, on first use (about
// 17 µs): the width SDL_ttf gives the two-character string in a copy of the
// font opened 16384 pixels wide, less the glyphs' own extents, which is the
// kerning in 1/16384 em. At a pixel size it becomes 1/64 pixel, the unit the
// shaper positions in, so a line's pen moves as SDL_ttf's does. Ligatures and
// kerning that depends on a third glyph are not reproduced (the game's
// strings have none; where they occur a glyph may sit a pixel off).
//
// Ownership: the TextureCache owns one (TextureCache::Glyphs()) and lends it
// its fonts by path and size; the bitmaps are plain memory, independent of the
// renderer, and live as long as the cache.
#pragma once
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class TextureCache;

class GlyphCache {
public:
    struct Glyph {
        // Body metrics in pixels from the pen at the line's top (y down): the
        // horizontal extent SDL_ttf measures with, the vertical extent, the advance.
        int minX = 0, maxX = 0, top = 0, bottom = 0, advance = 0;
        // The face's ink (the outline's for an outline face): its top-left from
        // the pen at the line's top, its size, one coverage byte a pixel.
        int inkX = 0, inkY = 0, inkW = 0, inkH = 0;
        std::vector<uint8_t> coverage;
    };
    struct Face {
        std::string font;  // content path, resolved (never empty)
        int pixelSize = 0, outline = 0;
        int ascent = 0, height = 0, lineSkip = 0;  // TTF_FontAscent, TTF_FontHeight, TTF_FontLineSkip
        std::unordered_map<char32_t, Glyph> glyphs;
    };

    explicit GlyphCache(TextureCache& fonts);
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // The face of a font (content path; empty: the default font) at a pixel
    // size with an outline width in pixels; nullptr when the font is missing.
    // Faces stay where they are for the cache's life.
    Face* GetFace(const std::string& font, int pixelSize, int outline);
    // The face if it has been made, without making it (nor opening the font).
    Face* FindFace(const std::string& font, int pixelSize, int outline);
    // The glyph of a codepoint, rasterised now if the face has not got it.
    const Glyph& GetGlyph(Face& face, char32_t codepoint);
    // Rasterises what the face lacks of a string (UTF-8).
    void Warm(Face& face, std::string_view utf8);
    // Whether the face has every glyph of a string (UTF-8): laying it out
    // there rasterises nothing.
    bool Has(const Face& face, std::string_view utf8) const;
    // The kerning between two neighbouring codepoints at the face's size, in 1/64 pixel.
    int Kerning(const Face& face, char32_t left, char32_t right);

    // Counters for tests and benchmarks: glyph rasterisations so far, glyphs
    // kept, and the bytes of their bitmaps.
    int RasterCount() const { return m_rasterCount; }
    size_t GlyphCount() const;
    size_t CoverageBytes() const;

private:
    struct PairTable {
        TTF_Font* wide = nullptr;  // the font at 16384 pixels across, for measuring only
        bool openFailed = false;
        std::unordered_map<uint64_t, int> kerning;  // 1/16384 em, by (left << 32 | right)
    };
    static std::string FaceKey(const std::string& font, int& pixelSize, int& outline);
    void Rasterise(const Face& face, char32_t codepoint, Glyph& out);
    int MeasurePair(TTF_Font* wide, char32_t left, char32_t right);

    TextureCache& m_fonts;
    std::map<std::string, std::unique_ptr<Face>> m_faces;  // "path#size#outline"
    std::unordered_map<std::string, PairTable> m_pairs;    // by font path
    int m_rasterCount = 0;
};

// Appends the UTF-8 encoding of a codepoint.
void AppendUtf8(std::string& out, char32_t codepoint);
// Decodes UTF-8 as SDL_ttf does: a byte that does not start a well-formed
// sequence (overlong, a surrogate, past U+10FFFF, cut short) is one U+FFFD;
// byte-order marks are dropped.
void DecodeUtf8(std::string_view utf8, std::u32string& out);

}  // namespace engine
