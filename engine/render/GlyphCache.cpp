/*
 * Rasterises glyphs on first use and keeps their metrics and cropped coverage per face, a face
 * being a font file at one pixel size and outline width. GetFace finds or makes a face, GetGlyph
 * and Warm fill it, and Has only looks. Kerning works apart from the faces, measuring pairs in one
 * very wide font per file and scaling the result to the size asked for. The faces' fonts are
 * borrowed from the TextureCache, while the wide ones are opened and closed here, so this cache
 * must be destroyed before SDL_ttf is shut down.
 */
#include "engine/render/GlyphCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/TextureCache.h"

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr int kWideSize = 1024, kWideDpiX = 72 * 16, kWideDpiY = 72;  // 16384 pixels to the em across
// Must stay kWideSize × kWideDpiX / 72, that is 1024 × 1152 / 72, because Kerning divides by it.
constexpr int kWideEm = 16384;

// Order matters: "AV" and "VA" get different keys, as their kerning may differ.
uint64_t PairKey(char32_t a, char32_t b) { return (static_cast<uint64_t>(a) << 32) | b; }

// Whether laying out a codepoint looks its glyph up in the face: a body face
// measures line feeds with the rest (as SDL_ttf does), an outline face only
// paints what the lines hold.
bool Needed(const GlyphCache::Face& face, char32_t c) { return c != '\n' || face.outline == 0; }

// The coverage (alpha) of a blended surface, cropped to its ink, into the glyph.
void TakeInk(SDL_Surface* s, int penX, int penY, GlyphCache::Glyph& g) {
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    const SDL_PixelFormat* f = s->format;
    auto alpha = [&](int x, int y) {
        // Rows are stepped by pitch, which may be more than the width in bytes, and pixels are
        // read as 32 bits, the format SDL_ttf's blended surfaces have.
        Uint32 p = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
        return static_cast<uint8_t>((p & f->Amask) >> f->Ashift);
    };
    // The box starts inside out; if no pixel has ink, x1 stays -1 and the glyph keeps its empty
    // coverage.
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (alpha(x, y)) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 >= 0) {
        // Ink offsets are relative to the pen, so they can be negative. Ink in columns 3 to 7 with
        // the pen at 2 gives inkX 1 and inkW 5.
        g.inkX = x0 - penX;
        g.inkY = y0 - penY;
        g.inkW = x1 - x0 + 1;
        g.inkH = y1 - y0 + 1;
        g.coverage.resize(static_cast<size_t>(g.inkW) * static_cast<size_t>(g.inkH));
        for (int y = 0; y < g.inkH; ++y)
            for (int x = 0; x < g.inkW; ++x) g.coverage[static_cast<size_t>(y * g.inkW + x)] = alpha(x0 + x, y0 + y);
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
}

}  // namespace

GlyphCache::GlyphCache(TextureCache& fonts) : m_fonts(fonts) {}

GlyphCache::~GlyphCache() {
    for (auto& [path, table] : m_pairs)
        if (table.wide) TTF_CloseFont(table.wide);
}

// "path#size#outline", with the size and outline brought into range.
std::string GlyphCache::FaceKey(const std::string& font, int& pixelSize, int& outline) {
    pixelSize = std::clamp(pixelSize, 1, 1024);
    outline = std::max(outline, 0);
    return (font.empty() ? std::string(TextureCache::kDefaultFont) : font) + "#" + std::to_string(pixelSize) + "#" +
           std::to_string(outline);
}

GlyphCache::Face* GlyphCache::FindFace(const std::string& font, int pixelSize, int outline) {
    auto it = m_faces.find(FaceKey(font, pixelSize, outline));
    return it == m_faces.end() ? nullptr : it->second.get();
}

GlyphCache::Face* GlyphCache::GetFace(const std::string& font, int pixelSize, int outline) {
    // FaceKey changes pixelSize and outline in place, so the code below uses the clamped values: a
    // request for size 0 gets the face of size 1.
    std::string key = FaceKey(font, pixelSize, outline);
    auto it = m_faces.find(key);
    if (it != m_faces.end()) return it->second.get();
    const std::string file = font.empty() ? std::string(TextureCache::kDefaultFont) : font;
    TTF_Font* f = m_fonts.Font(file, pixelSize);
    // No entry is made for a font that could not be had, so the next call tries again.
    if (!f) return nullptr;
    // Held by pointer, so a Face* handed out stays valid while the map grows.
    auto face = std::make_unique<Face>();
    face->font = file;
    face->pixelSize = pixelSize;
    face->outline = outline;
    face->ascent = TTF_FontAscent(f);
    face->height = TTF_FontHeight(f);
    face->lineSkip = TTF_FontLineSkip(f);
    return m_faces.emplace(std::move(key), std::move(face)).first->second.get();
}

const GlyphCache::Glyph& GlyphCache::GetGlyph(Face& face, char32_t codepoint) {
    auto it = face.glyphs.find(codepoint);
    if (it != face.glyphs.end()) return it->second;
    // The entry exists before it is rasterised and stays if that fails, so a glyph the font cannot
    // give is tried once and then served blank.
    Glyph& g = face.glyphs[codepoint];
    Rasterise(face, codepoint, g);
    return g;
}

void GlyphCache::Warm(Face& face, std::string_view utf8) {
    std::u32string codepoints;
    DecodeUtf8(utf8, codepoints);
    for (char32_t c : codepoints)
        if (Needed(face, c)) GetGlyph(face, c);
}

// Rasterises nothing. It skips the same codepoints as Warm, so it is true for a text once Warm has
// run on it; an empty text is true at once.
bool GlyphCache::Has(const Face& face, std::string_view utf8) const {
    std::u32string codepoints;
    DecodeUtf8(utf8, codepoints);
    for (char32_t c : codepoints)
        if (Needed(face, c) && !face.glyphs.count(c)) return false;
    return true;
}

void GlyphCache::Rasterise(const Face& face, char32_t codepoint, Glyph& g) {
    TTF_Font* f = m_fonts.Font(face.font, face.pixelSize);
    if (!f) return;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(f, codepoint, &minX, &maxX, &minY, &maxY, &advance) != 0) return;
    g.minX = minX;
    g.maxX = maxX;
    // Font metrics count up from the baseline, glyph rows down from the top of the line: with
    // ascent 30, maxY 22 and minY -5 give top 8 and bottom 35.
    g.top = face.ascent - maxY;
    g.bottom = face.ascent - minY;
    g.advance = advance;
    // SDL_ttf draws one glyph with its pen at (outline + the part left of it,
    // outline + the part above the ascent) in the surface it makes.
    int penX = face.outline + std::max(0, -minX), penY = face.outline + std::max(0, -g.top);
    // The font is asked for by file and size alone, so faces with different outlines use the same
    // one. The outline is put back to 0 straight after drawing, or plain glyphs of that size would
    // come out outlined.
    if (face.outline) TTF_SetFontOutline(f, face.outline);
    SDL_Surface* s = TTF_RenderGlyph32_Blended(f, codepoint, SDL_Color{255, 255, 255, 255});
    if (face.outline) TTF_SetFontOutline(f, 0);
    m_rasterCount++;
    if (!s) return;  // nothing to draw (a blank of zero width)
    // With outline 2 and minX -3 the pen is at 2 + 3 = 5, so ink starting in column 0 gets inkX
    // -5.
    TakeInk(s, penX, penY, g);
    SDL_FreeSurface(s);
}

int GlyphCache::Kerning(const Face& face, char32_t left, char32_t right) {
    // Kept per font file, not per face: one measurement in em units serves each size and outline.
    PairTable& t = m_pairs[face.font];
    uint64_t key = PairKey(left, right);
    auto it = t.kerning.find(key);
    int em;
    if (it != t.kerning.end()) {
        em = it->second;
    } else {
        // A failed open is remembered, so a missing file is not tried again for each new pair; its
        // pairs get 0.
        if (!t.wide && !t.openFailed) {
            t.wide = TTF_OpenFontDPI(TextureCache::Resolve(face.font).c_str(), kWideSize, kWideDpiX, kWideDpiY);
            t.openFailed = !t.wide;
        }
        em = t.wide ? MeasurePair(t.wide, left, right) : 0;
        t.kerning.emplace(key, em);
    }
    // Returned before the half is added below, which from size 256 up would round to a shift for
    // pairs that have no kerning.
    if (em == 0) return 0;
    // The measure is the floor of the wide pixels; its middle is the best guess.
    return static_cast<int>(std::lround((em + 0.5) * face.pixelSize * 64.0 / kWideEm));
}

// Finds where the second glyph's pen stands and subtracts the first's advance. With w 1840, minA
// 100, maxB 850, advB 900 and advA 1000, the pen is at 1840 + 0 - 900 = 940 and the kerning is
// -60. A failed measurement counts as 0, which Kerning then stores.
int GlyphCache::MeasurePair(TTF_Font* wide, char32_t left, char32_t right) {
    std::string pair;
    AppendUtf8(pair, left);
    AppendUtf8(pair, right);
    int w = 0, h = 0, minA = 0, maxA = 0, minB = 0, maxB = 0, advA = 0, advB = 0, unused = 0;
    if (TTF_SizeUTF8(wide, pair.c_str(), &w, &h) != 0 ||
        TTF_GlyphMetrics32(wide, left, &minA, &maxA, &unused, &unused, &advA) != 0 ||
        TTF_GlyphMetrics32(wide, right, &minB, &maxB, &unused, &unused, &advB) != 0)
        return 0;
    // SDL_ttf's width is the right-most of the glyphs' right edges and the end
    // pen, less the left-most of 0 and their left edges. The second glyph ends
    // it unless the first overhangs it; the check below refuses that case.
    int pen = w + std::min(0, minA) - std::max(maxB, advB);
    int again = std::max({maxA, pen + maxB, pen + advB}) - std::min({0, minA, pen + minB});
    return again == w ? pen - advA : 0;
}

size_t GlyphCache::GlyphCount() const {
    size_t n = 0;
    // A codepoint counts once for each face that holds it, blanks included.
    for (auto& [key, face] : m_faces) n += face->glyphs.size();
    return n;
}

size_t GlyphCache::CoverageBytes() const {
    size_t n = 0;
    for (auto& [key, face] : m_faces)
        for (auto& [c, g] : face->glyphs) n += g.coverage.size();
    return n;
}

// ---- UTF-8 ---------------------------------------------------------------------------------

void AppendUtf8(std::string& out, char32_t c) {
    // The lead byte carries the top bits and each following byte six more: U+00E9 becomes 0xC3
    // 0xA9. The range is not checked here, so c must be a valid codepoint.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void DecodeUtf8(std::string_view s, std::u32string& out) {
    out.clear();
    size_t i = 0;
    while (i < s.size()) {
        auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
        unsigned char b = byte(i);
        // The number of continuation bytes the lead byte announces; -1 for a byte that cannot
        // start a sequence, such as a stray continuation byte.
        int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
        char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1Fu) : extra == 2 ? (b & 0x0Fu) : (b & 0x07u);
        // A sequence cut off by the end of the text is refused here, before the loop could read
        // past it.
        bool ok = extra >= 0 && i + static_cast<size_t>(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            unsigned char next = byte(i + static_cast<size_t>(k));
            if ((next & 0xC0) != 0x80) ok = false;
            c = (c << 6) | (next & 0x3Fu);
        }
        static constexpr char32_t kSmallest[4] = {0, 0x80, 0x800, 0x10000};
        // Refuses overlong forms, surrogates and values above Unicode's range. 0xC0 0xAF would
        // decode to 0x2F, below the 0x80 a two-byte form must reach. The test on ok comes first,
        // as extra may be -1.
        if (ok && (c < kSmallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) ok = false;
        if (!ok) {
            out += kReplacement;
            // Only one byte is skipped, so decoding picks up again at the next valid character:
            // 0xE2 0x82 followed by "A" gives two replacements and then the "A".
            ++i;
            continue;
        }
        i += static_cast<size_t>(extra) + 1;
        // Byte order marks are dropped wherever they stand, so they get no glyph.
        if (c != 0xFEFF && c != 0xFFFE) out += c;
    }
}

}  // namespace engine
