/*
 * Draws flat rectangles, pictures and one-line labels in screen pixels on the render system's SDL
 * renderer. Fills and pictures keep nothing here between calls. A label's text is rendered in
 * white into a texture kept in m_texts, and colour and alpha are applied as modulation at each
 * draw, so one texture serves every colour. Each kept texture carries the cache generation it was
 * made under, and Label renders it again when that no longer matches.
 */
#include "engine/ads/AdLayerPainter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
// Rounds both edges and takes the size as their difference, so neighbours stay flush: x 0.4 with
// width 10.3 covers 0 to 11, and a rectangle starting at 10.7 starts at 11 too.
SDL_Rect Pixels(const Rect& r) {
    int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
    return {x0, y0, static_cast<int>(std::lround(r.x + r.w)) - x0, static_cast<int>(std::lround(r.y + r.h)) - y0};
}
}  // namespace

AdLayerPainter::~AdLayerPainter() {
    for (auto& [key, t] : m_texts) TextureCache::DestroyOwned(t.texture, t.generation);
}

void AdLayerPainter::Fill(const Rect& px, Color color) {
    SDL_Renderer* r = m_render.Renderer();
    if (!r || color.a <= 0) return;
    // An opaque fill is a plain copy, which the software renderer does much faster.
    SDL_SetRenderDrawBlendMode(r, color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a));
    SDL_FRect f{px.x, px.y, px.w, px.h};
    SDL_RenderFillRectF(r, &f);
}

void AdLayerPainter::Picture(const std::string& contentPath, const Rect& px) {
    SDL_Rect dst = Pixels(px);
    if (dst.w <= 0 || dst.h <= 0) return;
    SDL_Texture* t = m_render.Textures().Get(contentPath, dst.w, dst.h);
    if (!t) return;
    // SDL keeps modulation on the texture, and this one is shared through the cache, so any
    // earlier tint or fade is reset before the copy.
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    SDL_RenderCopy(m_render.Renderer(), t, nullptr, &dst);
}

void AdLayerPainter::Label(const std::string& text, const Rect& px, float pixelSize, Color color, bool centred) {
    SDL_Renderer* r = m_render.Renderer();
    TextureCache& cache = m_render.Textures();
    if (!r || text.empty() || px.w <= 0) return;
    int size = std::max(6, static_cast<int>(std::lround(pixelSize)));
    // Keyed by what was asked (size, room, text), so a label drawn again costs
    // one lookup: no font work, and no allocation once the key buffer has grown.
    m_key.clear();
    // The width is cut to whole pixels: size 24 in a room of 200.7 gives "24/200|" and the text.
    // Colour, position and centring stay out of the key because they don't change the texture.
    m_key.append(std::to_string(size)).append("/").append(std::to_string(static_cast<int>(px.w))).append("|").append(text);
    auto it = m_texts.find(m_key);
    if (it == m_texts.end()) it = m_texts.emplace(m_key, TextTexture{}).first;
    TextTexture& entry = it->second;
    // Each early return below leaves the entry failing this test, so a label that could not be
    // rendered is tried again at its next draw.
    if (!entry.texture || entry.generation != cache.Generation()) {
        TTF_Font* font = cache.Font("", size);
        int tw = 0, th = 0;
        if (!font || TTF_SizeUTF8(font, text.c_str(), &tw, &th) != 0) return;
        if (tw > px.w) {  // too wide: a smaller size that fits
            // Scales the size by room over measured width: size 30 measuring 400 in a room of 300
            // gives 22.5, cut to 22. It goes no lower than 6, even if the text is then still too
            // wide.
            int fit = std::max(6, static_cast<int>(std::floor(static_cast<float>(size) * px.w / static_cast<float>(tw))));
            font = cache.Font("", fit);
            if (!font) return;
        }
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) return;
        entry.texture = SDL_CreateTextureFromSurface(r, s);
        entry.w = s->w;
        entry.h = s->h;
        entry.generation = cache.Generation();
        SDL_FreeSurface(s);
        if (!entry.texture) return;
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    }
    float x = centred ? px.x + (px.w - static_cast<float>(entry.w)) * 0.5f : px.x;
    float y = px.y + (px.h - static_cast<float>(entry.h)) * 0.5f;
    SDL_Rect dst{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), entry.w, entry.h};
    SDL_SetTextureColorMod(entry.texture, Byte(color.r), Byte(color.g), Byte(color.b));
    SDL_SetTextureAlphaMod(entry.texture, Byte(color.a));
    SDL_RenderCopy(r, entry.texture, nullptr, &dst);
}

}  // namespace engine
