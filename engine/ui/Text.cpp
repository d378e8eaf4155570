/*
 * Turns a string into a body texture and, if wanted, an outline texture, and draws them scaled to
 * the current size. Each Draw derives Settings from the drawn size, asks whether the textures
 * still serve, composes them again if not, then places them in the rect. Prewarm fills the same
 * glyph cache and ends in the same Compose, so a later Draw with equal content and settings goes
 * straight to drawing. The generation kept with the textures serves both the staleness test and
 * their release.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/GlyphCache.h"
#include "engine/render/RenderSystem.h"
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

// The laid-out glyphs' ink in `face`, as a white texture of the layout's box
// with the coverage as alpha.
SDL_Texture* BoxTexture(SDL_Renderer* r, GlyphCache& glyphs, const TextLayout& layout, GlyphCache::Face& face) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, layout.width, layout.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr, 0x00FFFFFFu);
    layout.Paint(glyphs, face, s, 0, 0);
    SDL_Texture* t = TextureCache::FromSurface(r, s);
    SDL_FreeSurface(s);
    return t;
}

}  // namespace

// Wrap and outline are scaled by the rounded px, not by drawnSize, so they match the glyphs used.
// With fontSize 40, drawn at 60, a rect 200 wide wraps at 300 pixels and an outline of 1 becomes
// 2. An outline above zero keeps at least one pixel. Callers must have ruled out a fontSize of
// zero, which divides here.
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

// Compares only the column of the alignment: moving a text up or down within its rect changes
// where Draw puts the texture, not the texture.
bool Text::SameContent(const DrawContext& ctx) const {
    return m_composed && m_generation == ctx.textures->Generation() && m_renderedText == text &&
           m_renderedFont == font && m_alignColumn == alignment % 3;
}

bool Text::Cached(const DrawContext& ctx, const Settings& s) const {
    GlyphCache& glyphs = ctx.textures->Glyphs();
    GlyphCache::Face* body = glyphs.FindFace(font, s.px, 0);
    if (!body || !glyphs.Has(*body, text)) return false;
    if (s.outlinePx <= 0) return true;
    GlyphCache::Face* outline = glyphs.FindFace(font, s.px, s.outlinePx);
    return outline && glyphs.Has(*outline, text);
}

bool Text::Sharpens(const DrawContext& ctx, const Settings& s) const {
    if (m_settings == s) return false;
    // Composed at 20 px, a text drawn at 40 is still scaled, while at 41 it is composed at once,
    // even in mid-animation.
    if (m_settings.px * 2 < s.px) return true;  // scaled up more than twice: too coarse
    // Comes before the cache test, so a moving size is not composed anew at each step even where
    // the glyphs are there.
    if (m_stillDraws == 0) return false;         // still moving
    return m_stillDraws >= kSettleDraws || Cached(ctx, s);
}

Text::Settings Text::NewContentSettings(const DrawContext& ctx, const Settings& s) const {
    int px = m_composed ? m_settings.px : m_warmedPx;
    // Composed at 40 and passing through 50 without cached glyphs, a new string is composed at 40
    // and drawn 1.25 times as large, provided the glyphs for 40 are cached.
    if (px <= 0 || m_stillDraws >= kSettleDraws || px * 2 < s.px || Cached(ctx, s)) return s;
    Settings before = SettingsAt(static_cast<float>(px));
    return Cached(ctx, before) ? before : s;
}

void Text::Compose(DrawContext& ctx, const Settings& settings) {
    FreeTextures();
    // Recorded before anything can fail: a text whose face or texture could not be made counts as
    // composed, so Draw does not try again each frame but waits for its content, settings or the
    // generation to change.
    m_composed = true;
    m_renderedText = text;
    m_renderedFont = font;
    m_alignColumn = alignment % 3;
    m_settings = settings;
    m_generation = ctx.textures->Generation();
    m_boxW = m_boxH = m_outlineW = m_outlineH = 0;
    GlyphCache& glyphs = ctx.textures->Glyphs();
    const int rastersBefore = glyphs.RasterCount();
    GlyphCache::Face* body = glyphs.GetFace(font, settings.px, 0);
    GlyphCache::Face* outline = settings.outlinePx > 0 ? glyphs.GetFace(font, settings.px, settings.outlinePx) : nullptr;
    SDL_Renderer* r = ctx.textures->Renderer();
    if (!body || !r) return;
    m_renderCount++;
    static TextLayout layout;  // main thread only; keeps its buffers between texts
    layout.Build(glyphs, *body, text, settings.wrapPx, m_alignColumn);
    m_boxW = layout.width;
    m_boxH = layout.height;
    if (layout.HasInk(glyphs, *body)) {  // not blanks only
        m_body = BoxTexture(r, glyphs, layout, *body);
        if (outline) {
            // Overwrites the one shared layout, so the body's box size and texture must be taken
            // before this. The metrics still come from the body face; the outline face is used
            // only for painting.
            layout.Build(glyphs, *body, text, settings.wrapPx, m_alignColumn, settings.outlinePx);
            m_outlineW = layout.width;
            m_outlineH = layout.height;
            m_outline = BoxTexture(r, glyphs, layout, *outline);
        }
        if (!m_body) LogWarning("Text on " + gameObject()->Path() + " could not be composed: " + SDL_GetError());
    }
    m_rasterCount += glyphs.RasterCount() - rastersBefore;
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
    // The comparison is with the size at which the hold began, so a slow drift adds up and
    // restarts the count once it passes 0.01. The first draw at a size leaves the count at 0.
    if (std::fabs(drawn - m_stillSize) > 0.01f) {
        m_stillSize = drawn;
        m_stillDraws = 0;
    } else if (m_stillDraws < kSettleDraws) {
        m_stillDraws++;
    }
    Settings s = SettingsAt(drawn);
    if (!SameContent(ctx))
        Compose(ctx, NewContentSettings(ctx, s));
    else if (Sharpens(ctx, s))
        Compose(ctx, s);
    if (!m_body) return;
    // Local units per composed pixel; the outline's box centred on the body's.
    float u = fontSize / static_cast<float>(m_settings.px);
    // Sizes follow the pixels composed, not those on screen: with fontSize 40 composed at 60, a
    // box 90 pixels wide spans 60 units, and toScreen does the remaining scaling.
    float bw = static_cast<float>(m_boxW) * u, bh = static_cast<float>(m_boxH) * u;
    int column = alignment % 3, row = std::clamp(alignment, 0, 8) / 3;
    float x = column == 0 ? r.x : column == 1 ? r.x + (r.w - bw) * 0.5f : r.x + r.w - bw;
    // The rect's y grows upwards, so the upper row is the one that adds the height.
    float y = row == 0 ? r.y + r.h - bh : row == 1 ? r.y + (r.h - bh) * 0.5f : r.y;
    if (m_outline) {
        float ow = static_cast<float>(m_outlineW) * u, oh = static_cast<float>(m_outlineH) * u;
        Color oc = outlineColor;
        // The outline fades with the text: at a text alpha of 0.5 an opaque outline is drawn at
        // 0.5.
        oc.a *= c.a;
        ctx.renderer->DrawTexture(m_outline, nullptr, {x - (ow - bw) * 0.5f, y - (oh - bh) * 0.5f, ow, oh},
                                  ctx.toScreen, oc);
    }
    ctx.renderer->DrawTexture(m_body, nullptr, {x, y, bw, bh}, ctx.toScreen, c);
}

void Text::Prewarm(DrawContext& ctx) {
    float drawn = fontSize * ctx.PixelsPerUnitY();
    if (fontSize <= 0 || drawn < 1) return;
    Settings s = SettingsAt(drawn);
    GlyphCache& glyphs = ctx.textures->Glyphs();
    const int rastersBefore = glyphs.RasterCount();
    const int outlines[2] = {0, s.outlinePx};
    for (int i = 0; i < (s.outlinePx > 0 ? 2 : 1); ++i) {
        GlyphCache::Face* face = glyphs.GetFace(font, s.px, outlines[i]);
        if (!face) return;
        glyphs.Warm(*face, text);
        if (!ctx.shownOnly) glyphs.Warm(*face, kRuntimeCharacters);
    }
    m_rasterCount += glyphs.RasterCount() - rastersBefore;
    // Set for an empty text too, so that a string given to it later can be composed at this size
    // by NewContentSettings.
    m_warmedPx = s.px;
    if (!text.empty() && !(SameContent(ctx) && m_settings == s)) Compose(ctx, s);
}

}  // namespace engine
