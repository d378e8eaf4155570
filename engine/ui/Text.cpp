#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/RenderSystem.h"
#include "engine/ui/GlyphCache.h"
#include "engine/ui/TextLayout.h"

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

// The ink of the laid-out glyphs in `face`, within `ink` (box pixels), as a
// white texture with the coverage as alpha.
SDL_Texture* InkTexture(SDL_Renderer* r, GlyphCache& glyphs, const TextLayout& layout, GlyphCache::Face& face,
                        const SDL_Rect& ink) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, ink.w, ink.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr, 0x00FFFFFFu);
    layout.Paint(glyphs, face, s, ink.x, ink.y);
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

}  // namespace

Text::Settings Text::SettingsAt(float drawnSize) const {
    Settings s;
    s.px = static_cast<int>(std::lround(drawnSize));
    RectTransform* rt = rectTransform();
    float w = rt ? rt->rect().w : 0;
    s.wrapPx = w > 0 ? static_cast<int>(w * static_cast<float>(s.px) / fontSize) : 0;
    s.outlinePx = outlineWidth > 0
                      ? std::max(1, static_cast<int>(std::lround(outlineWidth * static_cast<float>(s.px) / fontSize)))
                      : 0;
    return s;
}

bool Text::SameContent(const DrawContext& ctx) const {
    return m_composed && m_generation == ctx.textures->Generation() && m_renderedText == text &&
           m_renderedFont == font && m_alignColumn == alignment % 3;
}

void Text::Compose(DrawContext& ctx, const Settings& settings) {
    FreeTextures();
    m_composed = true;
    m_renderedText = text;
    m_renderedFont = font;
    m_alignColumn = alignment % 3;
    m_settings = settings;
    m_generation = ctx.textures->Generation();
    m_boxW = m_boxH = 0;
    GlyphCache& glyphs = ctx.textures->Glyphs();
    GlyphCache::Face* body = glyphs.GetFace(font, settings.px, 0);
    GlyphCache::Face* outline = settings.outlinePx > 0 ? glyphs.GetFace(font, settings.px, settings.outlinePx) : nullptr;
    SDL_Renderer* r = ctx.textures->Renderer();
    if (!body || !r) return;
    m_renderCount++;
    static TextLayout layout;  // main thread only; keeps its buffers between texts
    layout.Build(glyphs, *body, text, settings.wrapPx, m_alignColumn);
    m_boxW = layout.width;
    m_boxH = layout.height;
    // Both textures cover the outline's ink, which holds the body's.
    m_ink = layout.InkBounds(glyphs, outline ? *outline : *body);
    if (m_ink.w <= 0 || m_ink.h <= 0) return;  // blanks only
    m_body = InkTexture(r, glyphs, layout, *body, m_ink);
    if (outline) m_outline = InkTexture(r, glyphs, layout, *outline, m_ink);
    if (!m_body) LogWarning("Text on " + gameObject()->Path() + " could not be composed: " + SDL_GetError());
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
    bool sameContent = SameContent(ctx);
    // While the size moves, scale what there is (down to any size, up to
    // twice its own); compose once it holds still.
    if (!(sameContent && settling && m_settings.px * 2 >= static_cast<int>(std::lround(drawn)))) {
        Settings s = SettingsAt(drawn);
        if (!(sameContent && m_settings == s)) Compose(ctx, s);
    }
    if (!m_body) return;
    // Local units per composed pixel.
    float u = fontSize / static_cast<float>(m_settings.px);
    float bw = static_cast<float>(m_boxW) * u, bh = static_cast<float>(m_boxH) * u;
    int column = alignment % 3, row = std::clamp(alignment, 0, 8) / 3;
    float x = column == 0 ? r.x : column == 1 ? r.x + (r.w - bw) * 0.5f : r.x + r.w - bw;
    float y = row == 0 ? r.y + r.h - bh : row == 1 ? r.y + (r.h - bh) * 0.5f : r.y;
    Rect ink{x + static_cast<float>(m_ink.x) * u, y + static_cast<float>(m_boxH - m_ink.y - m_ink.h) * u,
             static_cast<float>(m_ink.w) * u, static_cast<float>(m_ink.h) * u};
    if (m_outline) {
        Color oc = outlineColor;
        oc.a *= c.a;
        ctx.renderer->DrawTexture(m_outline, nullptr, ink, ctx.toScreen, oc);
    }
    ctx.renderer->DrawTexture(m_body, nullptr, ink, ctx.toScreen, c);
}

void Text::Prewarm(DrawContext& ctx) {
    float drawn = fontSize * ctx.PixelsPerUnitY();
    if (fontSize <= 0 || drawn < 1) return;
    Settings s = SettingsAt(drawn);
    GlyphCache& glyphs = ctx.textures->Glyphs();
    const int outlines[2] = {0, s.outlinePx};
    for (int i = 0; i < (s.outlinePx > 0 ? 2 : 1); ++i) {
        GlyphCache::Face* face = glyphs.GetFace(font, s.px, outlines[i]);
        if (!face) return;
        glyphs.Warm(*face, text);
        if (!ctx.shownOnly) glyphs.Warm(*face, kRuntimeCharacters);
    }
    if (!text.empty() && !(SameContent(ctx) && m_settings == s)) Compose(ctx, s);
}

}  // namespace engine
