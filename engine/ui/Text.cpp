#include "engine/ui/Text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/RenderSystem.h"

namespace engine {

ENGINE_REGISTER(Text)
void Text::Bind(ClassBuilder<Text>& b) {
    ENGINE_FIELD(b, text);
    ENGINE_FIELD(b, font);
    ENGINE_FIELD(b, fontSize);
    ENGINE_FIELD(b, alignment);
    ENGINE_FIELD(b, outlineColor);
    ENGINE_FIELD(b, outlineWidth);
}

Text::~Text() { FreeTextures(); }

void Text::FreeTextures() {
    TextureCache::DestroyOwned(m_body, m_generation);
    TextureCache::DestroyOwned(m_outline, m_generation);
    m_body = m_outline = nullptr;
}

namespace {
SDL_Texture* ToTexture(SDL_Renderer* r, SDL_Surface* s, int& w, int& h) {
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    w = s->w;
    h = s->h;
    SDL_FreeSurface(s);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}
}  // namespace

bool Text::Render(DrawContext& ctx, int px, int wrapPx, int outlinePx) {
    FreeTextures();
    m_renderedText = text;
    m_renderedFont = font;
    m_px = px;
    m_wrapPx = wrapPx;
    m_alignColumn = alignment % 3;
    m_outlinePx = outlinePx;
    m_generation = ctx.textures->Generation();
    TTF_Font* f = ctx.textures->Font(font, px);
    if (!f) return false;
    m_renderCount++;
    static const int kAlign[3] = {TTF_WRAPPED_ALIGN_LEFT, TTF_WRAPPED_ALIGN_CENTER, TTF_WRAPPED_ALIGN_RIGHT};
    TTF_SetFontWrappedAlign(f, kAlign[m_alignColumn]);
    SDL_Color white{255, 255, 255, 255};
    SDL_Renderer* r = ctx.textures->Renderer();
    m_body = ToTexture(r, TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, static_cast<Uint32>(wrapPx)),
                       m_bodyW, m_bodyH);
    if (!m_body) {
        LogWarning("Text on " + gameObject()->Path() + " could not be rendered: " + TTF_GetError());
        return false;
    }
    if (outlinePx > 0) {
        TTF_SetFontOutline(f, outlinePx);
        m_outline = ToTexture(r, TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, static_cast<Uint32>(wrapPx)),
                              m_outlineW, m_outlineH);
        TTF_SetFontOutline(f, 0);
    }
    return true;
}

void Text::Draw(DrawContext& ctx) {
    if (text.empty() || fontSize <= 0) return;
    Color c = DrawColor(ctx.alpha);
    if (c.a <= 0.002f) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    float drawn = fontSize * ctx.PixelsPerUnitY();  // the font's size in screen pixels
    if (drawn < 1) return;
    bool settling = std::fabs(drawn - m_lastSize) > 0.01f;
    m_lastSize = drawn;
    int px = static_cast<int>(std::lround(drawn));
    bool sameContent = m_body && m_generation == ctx.textures->Generation() && m_renderedText == text &&
                       m_renderedFont == font && m_alignColumn == alignment % 3;
    // While the size moves, scale what there is; render once it holds still.
    if (!(sameContent && settling && m_px * 2 >= px && m_px <= px * 2)) {
        int wrapPx = r.w > 0 ? static_cast<int>(r.w * static_cast<float>(px) / fontSize) : 0;
        int outlinePx = outlineWidth > 0
                            ? std::max(1, static_cast<int>(std::lround(outlineWidth * static_cast<float>(px) / fontSize)))
                            : 0;
        bool current = sameContent && m_px == px && m_wrapPx == wrapPx && m_outlinePx == outlinePx;
        if (!current && !Render(ctx, px, wrapPx, outlinePx)) return;
    }
    if (!m_body) return;
    // Local units per rendered pixel.
    float u = fontSize / static_cast<float>(m_px);
    float bw = static_cast<float>(m_bodyW) * u, bh = static_cast<float>(m_bodyH) * u;
    int column = alignment % 3, row = std::clamp(alignment, 0, 8) / 3;
    float x = column == 0 ? r.x : column == 1 ? r.x + (r.w - bw) * 0.5f : r.x + r.w - bw;
    float y = row == 0 ? r.y + r.h - bh : row == 1 ? r.y + (r.h - bh) * 0.5f : r.y;
    Rect body{x, y, bw, bh};
    if (m_outline) {
        float ow = static_cast<float>(m_outlineW) * u, oh = static_cast<float>(m_outlineH) * u;
        Color oc = outlineColor;
        oc.a *= c.a;
        ctx.renderer->DrawTexture(m_outline, nullptr, {x - (ow - bw) * 0.5f, y - (oh - bh) * 0.5f, ow, oh},
                                  ctx.toScreen, oc);
    }
    ctx.renderer->DrawTexture(m_body, nullptr, body, ctx.toScreen, c);
}

void Text::Prewarm(DrawContext& ctx) {
    int px = static_cast<int>(std::lround(fontSize * ctx.PixelsPerUnitY()));
    if (px > 0) ctx.textures->Font(font, px);
}

}  // namespace engine
