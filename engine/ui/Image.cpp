/*
 * Draws a picture, or a plain colour where sprite is empty, over all or part of a rect. Draw
 * chooses between mirrored background copies, a solid rectangle, a cropped strip of the texture
 * and a radial fan. Textures are requested at the size in pixels they will cover, and Prewarm asks
 * for them ahead with the same rounding.
 */
#include "engine/ui/Image.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"

namespace engine {

ENGINE_REGISTER(Image)
void Image::Bind(ClassBuilder<Image>& b) {
    ENGINE_FIELD(b, sprite);
    ENGINE_FIELD(b, fillAmount);
    ENGINE_FIELD(b, fillMethod);
    ENGINE_FIELD(b, fillOrigin);
    ENGINE_FIELD(b, fillClockwise);
    ENGINE_FIELD(b, preserveAspect);
    ENGINE_FIELD(b, aspectFill);
    ENGINE_METHOD(b, SetNativeSize);
}

Rect Image::DrawRect(DrawContext& ctx) const {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    Vec2 natural;
    if (preserveAspect && r.w > 0 && r.h > 0 && ctx.textures->NaturalSize(sprite, natural) && natural.x > 0 &&
        natural.y > 0) {
        // The smaller ratio makes both sides fit: a 100x100 picture in a 200x100 rect gets k = 1
        // and starts 50 units in. Without a known picture size the whole rect is used.
        float k = std::min(r.w / natural.x, r.h / natural.y);
        Vec2 s = natural * k;
        r = {r.x + (r.w - s.x) * 0.5f, r.y + (r.h - s.y) * 0.5f, s.x, s.y};
    }
    return r;
}

bool Image::FillRect(DrawContext& ctx, Rect& centred) const {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    Vec2 natural;
    if (r.w <= 0 || r.h <= 0 || !ctx.textures->NaturalSize(sprite, natural) || natural.x <= 0 || natural.y <= 0)
        return false;
    // Only the height decides the scale, so the copy may be narrower or wider than the rect: a
    // 200x100 picture in a 400x100 rect stays 200 wide and starts 100 units in.
    float w = r.h * natural.x / natural.y;
    centred = {r.x + (r.w - w) * 0.5f, r.y, w, r.h};
    return true;
}

void Image::DrawFilled(DrawContext& ctx, Color c) {
    Rect centred;
    if (!FillRect(ctx, centred)) return;
    int w = static_cast<int>(std::lround(centred.w * ctx.PixelsPerUnitX()));
    int h = static_cast<int>(std::lround(centred.h * ctx.PixelsPerUnitY()));
    SDL_Texture* tex = w > 0 && h > 0 ? ctx.textures->Get(sprite, w, h) : nullptr;
    if (!tex) return;
    Rect r = rectTransform()->rect();
    // A rect of the picture's own shape (a portrait window) is one plain copy
    // at its drawn size: no clip, no scaling.
    float seam = 1 / std::max(ctx.PixelsPerUnitX(), 1e-3f);
    // seam is one screen pixel in canvas units, so a difference in width of up to a pixel counts
    // as the same shape.
    if (std::fabs(centred.w - r.w) <= seam) {
        ctx.renderer->DrawTexture(tex, nullptr, r, ctx.toScreen, c);
        return;
    }
    bool visible = ctx.renderer->PushClip(r, ctx.toScreen);
    // The centred copy, then mirrored ones outwards until the rect is covered.
    // Each mirrored copy reaches a pixel into its inner neighbour, so the soft
    // edge of a picture leaves no seam.
    if (visible) ctx.renderer->DrawTexture(tex, nullptr, centred, ctx.toScreen, c);
    // Each round adds one copy on both sides, flipped for odd k so that touching edges match. For
    // a rect 500 wide and a copy of 200 at 150..350, the round k = 1 reaches from -50 to 550 and
    // the loop ends.
    for (int k = 1; visible && (centred.x - (k - 1) * centred.w > r.x || centred.x + k * centred.w < r.x + r.w); ++k) {
        bool flip = k % 2 == 1;
        float left = centred.x - k * centred.w, right = centred.x + k * centred.w;
        ctx.renderer->DrawTexture(tex, nullptr, {left, r.y, centred.w + seam, r.h}, ctx.toScreen, c, flip);
        ctx.renderer->DrawTexture(tex, nullptr, {right - seam, r.y, centred.w + seam, r.h}, ctx.toScreen, c, flip);
        if (k > 64) break;  // a rect hundreds of pictures wide: leave it
    }
    // Runs whether or not PushClip reported something visible; a return between the two would skip
    // it.
    ctx.renderer->PopClip();
}

void Image::SetNativeSize() {
    RenderSystem* rs = RenderSystem::Current();
    RectTransform* rt = rectTransform();
    Vec2 natural;
    if (!rs || !rt || !rs->Textures().NaturalSize(sprite, natural)) return;
    rt->SetSizeWithCurrentAnchors(true, natural.x);
    rt->SetSizeWithCurrentAnchors(false, natural.y);
}

void Image::Prewarm(DrawContext& ctx) {
    if (sprite.empty()) return;
    Rect r = DrawRect(ctx);
    // When this fails it leaves r untouched, so the size from DrawRect is used.
    if (aspectFill) FillRect(ctx, r);
    int w = static_cast<int>(std::lround(r.w * ctx.PixelsPerUnitX()));
    int h = static_cast<int>(std::lround(r.h * ctx.PixelsPerUnitY()));
    if (w > 0 && h > 0) ctx.textures->Prewarm(sprite, w, h);
}

void Image::Draw(DrawContext& ctx) {
    Color c = DrawColor(ctx.alpha);
    if (c.a <= 0.002f) return;
    // FillNone ignores fillAmount, so a leftover 0 there does not hide the picture.
    float fill = fillMethod == FillNone ? 1.0f : Clamp01(fillAmount);
    if (fill <= 0) return;
    Rect r = DrawRect(ctx);
    if (r.w <= 0 || r.h <= 0) return;
    // Mirrored covering works only for a full picture; a partial fill goes on to the paths below,
    // inside the rect from DrawRect.
    if (aspectFill && !sprite.empty() && fill >= 1) {
        DrawFilled(ctx, c);
        return;
    }
    if (sprite.empty()) {
        // Without a picture the rectangle itself shrinks. With fillOrigin 1, a rect 200 wide at x
        // = 0 and a fill of 0.25 starts at 150 and is 50 wide.
        if (fill >= 1)
            ctx.renderer->FillRect(r, ctx.toScreen, c);
        else if (fillMethod == FillHorizontal)
            ctx.renderer->FillRect({fillOrigin == 1 ? r.x + r.w * (1 - fill) : r.x, r.y, r.w * fill, r.h},
                                   ctx.toScreen, c);
        else if (fillMethod == FillVertical)
            ctx.renderer->FillRect({r.x, fillOrigin == 1 ? r.y + r.h * (1 - fill) : r.y, r.w, r.h * fill},
                                   ctx.toScreen, c);
        else
            DrawRadial(ctx, nullptr, r, c);
        return;
    }
    int w = static_cast<int>(std::lround(r.w * ctx.PixelsPerUnitX()));
    int h = static_cast<int>(std::lround(r.h * ctx.PixelsPerUnitY()));
    if (w <= 0 || h <= 0) return;
    SDL_Texture* tex = ctx.textures->Get(sprite, w, h);
    if (!tex) return;
    if (fill >= 1) {
        ctx.renderer->DrawTexture(tex, nullptr, r, ctx.toScreen, c);
        return;
    }
    int tw = 0, th = 0;
    // The crops below are counted in pixels of the texture actually returned, not in the w and h
    // asked for.
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    if (fillMethod == FillHorizontal) {
        // Cuts at whole texture columns, at least one, and the drawn width follows the rounded
        // count so the picture is not stretched. For 10 columns and a fill of 0.26, sw is 3 and a
        // rect 100 wide shows 30 units.
        int sw = std::max(1, static_cast<int>(std::lround(tw * fill)));
        float lw = r.w * static_cast<float>(sw) / static_cast<float>(tw);
        SDL_Rect src{fillOrigin == 1 ? tw - sw : 0, 0, sw, th};
        ctx.renderer->DrawTexture(tex, &src, {fillOrigin == 1 ? r.x + r.w - lw : r.x, r.y, lw, r.h}, ctx.toScreen, c);
    } else if (fillMethod == FillVertical) {
        // Rounded to whole rows for the same reason. The rect's y runs up, so fillOrigin 1 puts
        // the strip at its upper end.
        int sh = std::max(1, static_cast<int>(std::lround(th * fill)));
        float lh = r.h * static_cast<float>(sh) / static_cast<float>(th);
        // Texture rows run top-down; fillOrigin 0 keeps the bottom rows.
        SDL_Rect src{0, fillOrigin == 1 ? 0 : th - sh, tw, sh};
        ctx.renderer->DrawTexture(tex, &src, {r.x, fillOrigin == 1 ? r.y + r.h - lh : r.y, r.w, lh}, ctx.toScreen, c);
    } else {
        DrawRadial(ctx, tex, r, c);
    }
}

// A null tex gives a fan of plain colour. The rect must have a positive width and height, since
// the texture coordinates divide by them; Draw returns early otherwise.
void Image::DrawRadial(DrawContext& ctx, SDL_Texture* tex, const Rect& r, Color c) const {
    // A fan from the centre through the rect's edge: the start point, every
    // corner the sweep passes, and the end point.
    float fill = Clamp01(fillAmount);
    static constexpr float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    float start = kStart[std::clamp(fillOrigin, 0, 3)];
    // Angles grow counter-clockwise with y up, so a clockwise sweep counts down.
    float dir = fillClockwise ? -1.0f : 1.0f;
    float sweep = 360 * fill;
    Vec2 centre = r.Center();
    Vec2 half{r.w * 0.5f, r.h * 0.5f};
    auto edgePoint = [&](float degrees) {
        float rad = degrees * kDeg2Rad;
        Vec2 d{std::cos(rad), std::sin(rad)};
        // Distance along the ray to the vertical sides, and below to the horizontal ones; the
        // nearer is where it leaves the rect. The huge value stands for a ray parallel to those
        // sides, so the other distance wins.
        float tx = std::fabs(d.x) > 1e-6f ? half.x / std::fabs(d.x) : 1e30f;
        float ty = std::fabs(d.y) > 1e-6f ? half.y / std::fabs(d.y) : 1e30f;
        return centre + d * std::min(tx, ty);
    };
    // Offsets along the sweep of the four corners.
    float offsets[4];
    int n = 0;
    for (Vec2 corner : {Vec2{half.x, half.y}, Vec2{-half.x, half.y}, Vec2{-half.x, -half.y}, Vec2{half.x, -half.y}}) {
        float a = std::atan2(corner.y, corner.x) * kRad2Deg;
        // Adding 720 keeps fmod's input positive. Clockwise from the bottom (-90), the upper left
        // corner of a square at 135 gives -225 + 720 = 495, so 135 degrees into the sweep.
        float off = std::fmod((a - start) * dir + 720.0f, 360.0f);
        // Corners exactly at the start or the end are left out, as those points are added anyway.
        if (off > 0 && off < sweep) offsets[n++] = off;
    }
    // The corners were visited in a fixed order, but the fan needs them in the order the sweep
    // meets them.
    for (int i = 1; i < n; ++i)  // at most four: an insertion sort
        for (int j = i; j > 0 && offsets[j - 1] > offsets[j]; --j) std::swap(offsets[j - 1], offsets[j]);
    // Room for the centre, the start, up to four corners and the end.
    Vec2 points[7];
    Vec2 uvs[7];
    int count = 0;
    points[count++] = centre;
    points[count++] = edgePoint(start);
    for (int i = 0; i < n; ++i) points[count++] = edgePoint(start + dir * offsets[i]);
    points[count++] = edgePoint(start + dir * sweep);
    // Texture rows run down while the rect's y runs up, hence the 1 - for v.
    for (int i = 0; i < count; ++i) uvs[i] = {(points[i].x - r.x) / r.w, 1 - (points[i].y - r.y) / r.h};
    ctx.renderer->DrawFan(tex, points, uvs, count, ctx.toScreen, c);
}

}  // namespace engine
