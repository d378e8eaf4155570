/*
 * Build decodes the string, measures it whole, cuts it into lines, sizes the box and then measures
 * each line again to place its glyphs. HasInk and Paint work from the placed glyphs and take a
 * face of their own, so positions computed from the body can be painted with an outline face. Pens
 * stay in 1/64 pixel and are rounded only where used, so fractions of kerning add up along a line.
 * The working buffers are reused by the next Build on the same object.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

namespace engine {

namespace {

bool IsBlank(char32_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The whole pixel of a pen in 1/64 pixel (rounded down, as FT_FLOOR).
int Pixel(int64_t pen) { return static_cast<int>(pen >= 0 ? pen / 64 : -((-pen + 63) / 64)); }

}  // namespace

TextLayout::Extent TextLayout::Measure(size_t begin, size_t end, std::vector<int64_t>* pens) {
    Extent e;
    // Starts from the face's height, so a run of low letters is as tall as the font, and only
    // glyphs reaching further extend it.
    e.maxY = m_face->height;
    int64_t pen = 0;
    if (pens) pens->clear();
    for (size_t i = begin; i < end; ++i) {
        const GlyphCache::Glyph& g = m_cache->GetGlyph(*m_face, m_text[i]);
        if (pens) pens->push_back(pen);
        int x = Pixel(pen);
        e.minX = std::min(e.minX, x + g.minX);
        e.maxX = std::max(e.maxX, x + g.maxX);
        e.minY = std::min(e.minY, g.top);
        e.maxY = std::max(e.maxY, g.bottom);
        // The shaper adds a pair's kerning to the advance of its first glyph.
        pen += int64_t{g.advance} * 64;
        if (i + 1 < end) pen += m_cache->Kerning(*m_face, m_text[i], m_text[i + 1]);
    }
    // Counting the end pen gives trailing blanks their width although they have no ink.
    e.maxX = std::max(e.maxX, Pixel(pen));
    return e;
}

size_t TextLayout::FitCount(size_t begin, int wrapPx) {
    int minX = 0, maxX = 0;
    int64_t pen = 0;
    size_t n = 0;
    for (size_t i = begin; i < m_text.size(); ++i) {
        const GlyphCache::Glyph& g = m_cache->GetGlyph(*m_face, m_text[i]);
        int x = Pixel(pen);
        minX = std::min(minX, x + g.minX);
        maxX = std::max(maxX, x + g.maxX);
        pen += int64_t{g.advance} * 64;
        if (i + 1 < m_text.size()) pen += m_cache->Kerning(*m_face, m_text[i], m_text[i + 1]);
        // Reaching the wrap width is already too wide: with wrapPx 100 a run of 99 fits and one of
        // 100 does not. The result can be 0, which BreakLines raises to 1 so that each line
        // advances.
        if (std::max(maxX, Pixel(pen)) - minX >= wrapPx) break;
        ++n;
    }
    return n;
}

size_t TextLayout::LineEnd(size_t begin, size_t end) const {
    return end > begin && m_text[end - 1] == '\n' ? end - 1 : end;
}

void TextLayout::BreakLines(int wrapPx) {
    m_lines.clear();
    const size_t n = m_text.size();
    size_t start = 0;
    do {
        size_t maxCount = wrapPx > 0 ? std::max<size_t>(1, FitCount(start, wrapPx)) : n;
        size_t i = start, count = 0, afterBlank = 0;
        bool sawBlank = false;
        while (i < n) {
            char32_t c = m_text[i++];
            ++count;
            if (wrapPx > 0 ? IsBlank(c) : c == '\n') {
                sawBlank = true;
                afterBlank = i;
                if (c == '\n') break;
            }
            if (count == maxCount) break;
        }
        // With room for four glyphs, "ab cd" is read up to the c and goes back to index 3, giving
        // "ab " and "cd". A word without a blank before it is cut where the room ends.
        if (sawBlank && i < n) i = afterBlank;
        m_lines.emplace_back(start, i);
        start = i;
    } while (start < n);
}

void TextLayout::Build(GlyphCache& cache, GlyphCache::Face& face, std::string_view utf8, int wrapPx, int alignColumn,
                       int outlinePx) {
    m_cache = &cache;
    m_face = &face;
    width = height = lines = 0;
    glyphs.clear();
    DecodeUtf8(utf8, m_text);
    if (m_text.empty()) return;
    Extent whole = Measure(0, m_text.size(), nullptr);
    if (whole.Width() == 0) return;
    const int grow = 2 * std::max(outlinePx, 0);
    auto outlined = [grow](int w) { return w > 0 ? w + grow : 0; };
    BreakLines(wrapPx);
    lines = static_cast<int>(m_lines.size());
    if (wrapPx > 0) {
        width = lines == 1 && alignColumn == 0 ? std::min(wrapPx, outlined(whole.Width())) : wrapPx;
    } else if (lines == 1) {
        width = outlined(whole.Width());
    } else {
        width = 1;
        for (auto [b, e] : m_lines) width = std::max(width, outlined(Measure(b, LineEnd(b, e), nullptr).Width()));
    }
    // Uses the reach of the whole string, so a tall glyph on a later line still fits. A reach of
    // 44, a line skip of 46, an outline of 2 and three lines give 48 + 2 × 46 = 140.
    height = std::max(whole.maxY - whole.minY + grow, face.lineSkip) + face.lineSkip * (lines - 1);
    for (int l = 0; l < lines; ++l) {
        auto [b, end] = m_lines[static_cast<size_t>(l)];
        size_t e = LineEnd(b, end);
        Extent line = Measure(b, e, &m_pens);
        int lineW = outlined(line.Width());
        // Halving separately matters for odd sizes: a box of 100 and a line of 41 give 50 - 20 =
        // 30, where half the difference would give 29.
        int shift = alignColumn == 2 ? width - lineW : alignColumn == 1 ? width / 2 - lineW / 2 : 0;
        // A line wider than the box starts at its left edge instead of at a negative shift.
        // Subtracting minX brings ink that hangs left of the first pen inside the box.
        int x0 = std::max(0, shift) - line.minX + grow / 2, y0 = l * face.lineSkip - line.minY + grow / 2;
        for (size_t i = b; i < e; ++i) glyphs.push_back({m_text[i], x0 + Pixel(m_pens[i - b]), y0});
    }
}

bool TextLayout::HasInk(GlyphCache& cache, GlyphCache::Face& face) const {
    for (const Placed& p : glyphs)
        if (cache.GetGlyph(face, p.codepoint).inkW > 0) return true;
    return false;
}

// Writes only the alpha byte, so the surface must already be filled with transparent white. The
// loop bounds cut each glyph to the surface, and rows are stepped in bytes because pitch is in
// bytes.
void TextLayout::Paint(GlyphCache& cache, GlyphCache::Face& face, SDL_Surface* target, int x, int y) const {
    if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
    auto* pixels = static_cast<Uint8*>(target->pixels);
    for (const Placed& p : glyphs) {
        const GlyphCache::Glyph& g = cache.GetGlyph(face, p.codepoint);
        int gx = p.x + g.inkX - x, gy = p.y + g.inkY - y;
        for (int row = std::max(0, -gy); row < g.inkH && gy + row < target->h; ++row) {
            auto* dst = reinterpret_cast<Uint32*>(pixels + (gy + row) * target->pitch);
            const uint8_t* src = &g.coverage[static_cast<size_t>(row * g.inkW)];
            for (int col = std::max(0, -gx); col < g.inkW && gx + col < target->w; ++col)
                dst[gx + col] |= Uint32{src[col]} << 24;
        }
    }
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
}

}  // namespace engine
