/*
 * Draws a picture centred on its object and keeps the list of enabled renderers. LocalRect settles
 * the world size, from which Draw and Prewarm derive the same pixel size, so what was prepared is
 * what a draw asks the texture cache for.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace engine {

ENGINE_REGISTER(SpriteRenderer)
void SpriteRenderer::Bind(ClassBuilder<SpriteRenderer>& b) {
    ENGINE_FIELD(b, sprite);
    ENGINE_FIELD(b, color);
    ENGINE_FIELD(b, size);
    ENGINE_FIELD(b, sortingOrder);
    ENGINE_FIELD(b, flipX);
    ENGINE_FIELD(b, flipY);
}

// Removes the raw pointer from the list even if OnDisable did not run.
SpriteRenderer::~SpriteRenderer() { std::erase(s_enabled, this); }

void SpriteRenderer::OnEnable() {
    if (std::find(s_enabled.begin(), s_enabled.end(), this) == s_enabled.end()) s_enabled.push_back(this);
}

void SpriteRenderer::OnDisable() { std::erase(s_enabled, this); }

Rect SpriteRenderer::LocalRect(TextureCache& textures) const {
    Vec2 s = size;
    // Unless both sides are positive the natural size replaces both; one given side is not
    // combined with the other. A 200 x 100 picture at 100 units per world unit gives {-1, -0.5, 2,
    // 1}.
    if (s.x <= 0 || s.y <= 0) {
        Vec2 natural;
        if (!textures.NaturalSize(sprite, natural)) return {0, 0, 0, 0};
        s = natural / Camera::kCanvasUnitsPerWorldUnit;
    }
    return {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
}

void SpriteRenderer::Draw(DrawContext& ctx) {
    if (sprite.empty() || color.a <= 0) return;
    Rect r = LocalRect(*ctx.textures);
    int w = static_cast<int>(std::lround(r.w * ctx.PixelsPerUnitX()));
    int h = static_cast<int>(std::lround(r.h * ctx.PixelsPerUnitY()));
    if (w <= 0 || h <= 0) return;
    SDL_Texture* tex = ctx.textures->Get(sprite, w, h);
    if (tex) ctx.renderer->DrawTexture(tex, nullptr, r, ctx.toScreen, color, flipX, flipY);
}

// Unlike Draw this ignores the colour, so a picture that starts fully transparent is ready when it
// fades in.
void SpriteRenderer::Prewarm(DrawContext& ctx) {
    Rect r = LocalRect(*ctx.textures);
    int w = static_cast<int>(std::lround(r.w * ctx.PixelsPerUnitX()));
    int h = static_cast<int>(std::lround(r.h * ctx.PixelsPerUnitY()));
    if (w > 0 && h > 0) ctx.textures->Prewarm(sprite, w, h);
}

}  // namespace engine
