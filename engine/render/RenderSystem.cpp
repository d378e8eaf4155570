/*
 * Draws a scene's frame through SDL and rasterises its pictures before they are needed. Render
 * first warms what is pending, then draws the world in sorted order, each screen pass and the
 * overlay. The drawing methods share a clip stack and one clear of the screen, held back until the
 * first draw shows whether it is needed. With a renderer that draws from memory, a texture may
 * instead go through a kept copy or be blended straight onto the screen's surface. Methods that
 * draw into a picture set the render target, clips and pending clear aside and must put them back.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/GlyphCache.h"
#include "engine/render/PictureDiskCache.h"
#include "engine/render/ReferenceScale.h"
#include "engine/render/SavePng.h"
#include "engine/render/SoftwareBlend.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

// All four corners are mapped because a turn or the y flip can make any of them the extreme one. A
// 10 by 20 rect at the origin under scale (2, -2) and offset (100, 100) gives x 100 to 120 and y
// 60 to 100.
void ScreenBounds(const Rect& local, const Affine& m, float& x0, float& y0, float& x1, float& y1) {
    Vec2 c[4] = {m.Apply({local.x, local.y}), m.Apply({local.x + local.w, local.y}),
                 m.Apply({local.x, local.y + local.h}), m.Apply({local.x + local.w, local.y + local.h})};
    x0 = x1 = c[0].x;
    y0 = y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
}

namespace {

// Clamped before the cast, so a colour outside 0 to 1 cannot wrap round; 0.5 becomes 127.5 and
// rounds to 128.
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); }

// The determinant is the factor by which areas grow, so a zero scale on either axis is enough. A
// uniform scale counts as zero below 0.0001, whose square is the 1e-8 tested.
bool Degenerate(const Affine& m) { return std::fabs(m.a * m.d - m.b * m.c) < 1e-8f; }

// Built on the first call, so a registration that runs during another file's static initialisation
// finds the list ready whatever the order.
std::vector<RenderSystem::WorldCollector>& WorldCollectors() {
    static std::vector<RenderSystem::WorldCollector> collectors;
    return collectors;
}

// Built on first use like the collectors, but read only in the constructor: a maker added later
// does not reach a RenderSystem that already exists.
std::vector<RenderSystem::PassMaker>& PassMakers() {
    static std::vector<RenderSystem::PassMaker> makers;
    return makers;
}

// Whether a drawable on go asks to be warmed again with the hidden objects.
bool WarmsAgainLater(GameObject* go) {
    for (auto& c : go->components())
        if (auto* d = dynamic_cast<Drawable*>(c.get()); d && d->WarmsAgainLater()) return true;
    return false;
}

// The drawable on go that shows a picture by name; null when none does.
Drawable* PictureDrawableOf(GameObject* go) {
    for (auto& c : go->components())
        if (auto* d = dynamic_cast<Drawable*>(c.get()); d && d->ShownPicture()) return d;
    return nullptr;
}

}  // namespace

// The passes are made last, so a maker receives a system whose textures exist and which is already
// the current one.
RenderSystem::RenderSystem(Backend& backend) : m_backend(backend), m_textures(backend.Renderer()) {
    s_current = this;
    m_drawables.reserve(128);
    m_clips.reserve(16);
    for (PassMaker make : PassMakers()) m_passes.push_back(make(*this));
}

RenderSystem::~RenderSystem() {
    // The passes were made with a reference to this system, so they go while its textures and
    // other members are still alive.
    m_passes.clear();
    // A system made after this one has taken over as current and must stay so.
    if (s_current == this) s_current = nullptr;
}

void RenderSystem::AddWorldDrawables(WorldCollector collect) { WorldCollectors().push_back(collect); }
void RenderSystem::AddScreenPass(PassMaker make) { PassMakers().push_back(make); }

// ---- coordinates ------------------------------------------------------------------------

float RenderSystem::CanvasScale() const { return ReferenceScaleFor(Input::screenSize); }

// At 1440 by 2560 the scale is 2, so canvas (100, 50) lands at 720 + 200 = 920 and 1280 - 100 =
// 1180. Both directions read the screen size at each call, so they follow a resize.
Vec2 RenderSystem::CanvasToScreen(Vec2 p) const { return CanvasPointToScreen(p, CanvasScale(), Input::screenSize); }
Vec2 RenderSystem::ScreenToCanvas(Vec2 p) const { return ScreenToCanvasPoint(p, CanvasScale(), Input::screenSize); }

Vec2 RenderSystem::WorldToScreen(Vec2 w) const { return Camera::WorldToScreen(w); }
Vec2 RenderSystem::ScreenToWorld(Vec2 s) const { return Camera::ScreenToWorld(s); }

// Puts the camera's position at the screen's centre and flips y. With 100 pixels per unit, the
// camera at (1, 2) and a 720 by 1280 screen, the offset is (260, 840), and world (1, 2) maps to
// (360, 640). Without a camera, the world's origin is centred at the default scale.
Affine RenderSystem::ScreenFromWorld() const {
    Camera* cam = Camera::main();
    float ppu = cam ? cam->pixelsPerUnit() : Camera::DefaultPixelsPerUnit();
    Vec2 c = cam ? cam->transform()->position().XY() : Vec2{};
    return {ppu, 0, 0, -ppu, Input::screenSize.x * 0.5f - c.x * ppu, Input::screenSize.y * 0.5f + c.y * ppu};
}

// The result is an upright box even for a turned sprite. On false, out is left untouched, so
// callers must test the return value.
bool RenderSystem::ScreenRectOf(const GameObject* go, Rect& out) {
    if (!go) return false;
    float x0, y0, x1, y1;
    if (auto* sr = go->GetComponent<SpriteRenderer>()) {
        Rect r = sr->LocalRect(m_textures);
        if (r.w <= 0 || r.h <= 0) return false;
        ScreenBounds(r, ScreenFromWorld() * go->transform()->WorldMatrix(), x0, y0, x1, y1);
        out = {x0, y0, x1 - x0, y1 - y0};
        return true;
    }
    return false;
}

// ---- primitives -------------------------------------------------------------------------

void RenderSystem::DrawTexture(SDL_Texture* tex, const SDL_Rect* src, const Rect& local, const Affine& m, Color tint,
                               bool flipX, bool flipY) {
    SDL_Renderer* r = Renderer();
    if (!tex || !r || tint.a <= 0) return;
    // SDL takes a size, an angle and a flip rather than a matrix, so the matrix is split into
    // those. The x scale is the length of the mapped x axis and the y scale is the area factor
    // divided by it: a = 2, d = -3 gives 2 and 6 / 2 = 3. A shear has no place in this split and
    // is lost.
    float sx = std::sqrt(m.a * m.a + m.b * m.b);
    float det = m.a * m.d - m.b * m.c;
    float sy = sx > 0 ? std::fabs(det) / sx : 0;
    float w = local.w * sx, h = local.h * sy;
    if (w <= 0 || h <= 0) return;
    Vec2 centre = m.Apply(local.Center());
    double angle = std::atan2(m.b, m.a) * kRad2Deg;
    // Screen space has y down, so an unmirrored mapping has a negative determinant.
    bool mirrored = det > 0;
    // A mirrored matrix and flipY cancel out. A mirror in x (a = -1, d = -1) has determinant 1 and
    // angle 180, and half a turn plus a vertical flip is the horizontal mirror wanted.
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | ((flipY != mirrored) ? SDL_FLIP_VERTICAL : 0);
    Uint8 alpha = ToByte(tint.a);
    Uint8 rgb[3] = {ToByte(tint.r), ToByte(tint.g), ToByte(tint.b)};
    bool opaque = m_textures.IsOpaque(tex);
    bool straight = std::fabs(angle) < 0.01 && flip == 0;
    // Whole pixels when straight, so a texture made at the drawn size is copied unscaled.
    SDL_Rect whole{static_cast<int>(std::lround(centre.x - w * 0.5f)), static_cast<int>(std::lround(centre.y - h * 0.5f)),
                   static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))};
    SDL_FRect exact{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    // Copies are cut to the screen's pixels, so they are not used while drawing into a picture.
    // True also means that nothing of the draw was visible; either way the draw is finished.
    if (m_copies && !m_inPicture &&
        DrawFromCopy(tex, src, straight ? &whole : nullptr, exact, angle, flip, rgb, alpha, opaque)) {
        m_drawCalls++;
        return;
    }
    // An opaque picture is copied without blending unless it fades; the first
    // thing drawn into a new picture replaces its transparent pixels (DrawIntoPicture).
    const bool replace = m_firstDrawReplaces;
    // Used up by this draw, so the next texture blends over this one instead of erasing it.
    m_firstDrawReplaces = false;
    // A texture that is not opaque rests in blend mode, and this method relies on that by setting
    // the mode only for the other cases. Code that changes the mode of such a texture has to put
    // it back.
    if (opaque || replace)
        SDL_SetTextureBlendMode(tex, alpha == 255 && (opaque || replace) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // The modulation stays on the texture, which other draws share, so both parts are set each
    // time, even for plain white.
    SDL_SetTextureColorMod(tex, rgb[0], rgb[1], rgb[2]);
    SDL_SetTextureAlphaMod(tex, alpha);
    if (straight) {
        // The held-back clear has to run before this draw or it would wipe it out. Only an opaque,
        // unfaded rectangle is offered as a reason to skip it.
        ClearUnlessCovered(opaque && alpha == 255 ? &whole : nullptr);
        // BlendOntoScreen applies neither tint nor fade, so only an untinted draw at full alpha
        // may go there. When it declines, SDL draws instead.
        const bool plain = !opaque && !replace && alpha == 255 && rgb[0] == 255 && rgb[1] == 255 && rgb[2] == 255;
        if (!plain || !BlendOntoScreen(tex, src, whole)) SDL_RenderCopy(r, tex, src, &whole);
    } else {
        ClearUnlessCovered(nullptr);
        // With no pivot given SDL turns the rectangle about its own centre, which is where the
        // matrix put the picture's centre.
        SDL_RenderCopyExF(r, tex, src, &exact, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
    }
    if (replace && !opaque) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    m_drawCalls++;
}

// Draws from a ready-made scaled, turned and tinted version of the texture. True means the draw is
// dealt with, false that the caller must draw it the usual way.
bool RenderSystem::DrawFromCopy(SDL_Texture* tex, const SDL_Rect* src, const SDL_Rect* whole, const SDL_FRect& exact,
                                double angle, int flip, const Uint8 rgb[3], Uint8 alpha, bool opaque) {
    SDL_Renderer* r = Renderer();
    int tw = 0, th = 0;
    if (SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th) != 0) return false;
    bool tinted = rgb[0] != 255 || rgb[1] != 255 || rgb[2] != 255;
    int sw = src ? src->w : tw, sh = src ? src->h : th;
    // A plain copy at its own size is as cheap as a copy gets.
    if (whole && !tinted && whole->w == sw && whole->h == sh) return false;
    // The screen pixels the draw can touch: its rectangle, or the bounds of
    // the turned one with a pixel to spare, inside the clip and the screen.
    SDL_Rect bounds;
    if (whole) {
        bounds = *whole;
    } else {
        // The upright box of a turned rectangle is w|cos| + h|sin| wide and w|sin| + h|cos| high:
        // 100 by 50 turned by 90 degrees needs 50 by 100.
        float c = std::fabs(static_cast<float>(std::cos(angle * kDeg2Rad)));
        float s = std::fabs(static_cast<float>(std::sin(angle * kDeg2Rad)));
        float bw = exact.w * c + exact.h * s, bh = exact.w * s + exact.h * c;
        float cx = exact.x + exact.w * 0.5f, cy = exact.y + exact.h * 0.5f;
        // Starting two pixels early and adding five to the size leaves at least two at the far
        // side too, since rounding down can cost almost one. A left edge at 10.9 with width 20
        // gives 8 to 33, around the true end of 30.9.
        bounds.x = static_cast<int>(std::floor(cx - bw * 0.5f)) - 2;
        bounds.y = static_cast<int>(std::floor(cy - bh * 0.5f)) - 2;
        bounds.w = static_cast<int>(std::ceil(bw)) + 5;
        bounds.h = static_cast<int>(std::ceil(bh)) + 5;
    }
    SDL_Rect area{0, 0, m_screenW, m_screenH}, visible;
    // With no clip the area is the whole screen. An empty overlap ends the draw here, leaving a
    // pending clear for a later draw or for the end of Render.
    if (!m_clips.empty() && !SDL_IntersectRect(&area, &m_clips.back(), &area)) return true;
    if (!SDL_IntersectRect(&bounds, &area, &visible)) return true;  // nothing of it on screen
    TextureCache::CopyKey key;
    // The key holds what decides the copy's pixels. Alpha is left out because it is applied when
    // the copy is drawn, so a picture that fades keeps using one copy.
    key.source = tex;
    if (src) key.srcX = src->x, key.srcY = src->y, key.srcW = src->w, key.srcH = src->h;
    key.x = whole ? static_cast<float>(whole->x) : exact.x;
    key.y = whole ? static_cast<float>(whole->y) : exact.y;
    key.w = whole ? static_cast<float>(whole->w) : exact.w;
    key.h = whole ? static_cast<float>(whole->h) : exact.h;
    // Hundredths of a degree let nearly equal angles share a copy: 30.001 and 30.004 both give
    // 3000, while 30.006 gives 3001.
    key.angleCentidegrees = whole ? 0 : static_cast<int>(std::lround(angle * 100));
    key.flip = flip;
    key.rgb = (static_cast<uint32_t>(rgb[0]) << 16) | (static_cast<uint32_t>(rgb[1]) << 8) | rgb[2];
    key.visibleX = visible.x, key.visibleY = visible.y, key.visibleW = visible.w, key.visibleH = visible.h;
    // A straight draw seen whole is the same copy wherever it lies (whole
    // pixels): one that slides in with its pop-up or scrolls keeps its copy.
    if (whole && SDL_RectEquals(&visible, whole)) key.x = key.y = 0, key.visibleX = key.visibleY = 0;
    bool makeNow = false;
    SDL_Texture* copy = m_textures.FindCopy(key, makeNow);
    // Only the visible part is kept and counted, at four bytes a pixel: 200 by 100 visible pixels
    // cost 80000 bytes, however large the whole draw is.
    size_t bytes = static_cast<size_t>(visible.w) * static_cast<size_t>(visible.h) * 4;
    if (!copy && makeNow && m_textures.CopyFits(bytes)) {
        copy = MakeCopy(tex, src, whole, exact, angle, flip, rgb, opaque, visible);
        if (copy) m_textures.KeepCopy(key, copy, bytes);
    }
    if (!copy) return false;
    // A straight copy of an opaque picture stays opaque.
    bool covers = opaque && whole && alpha == 255;
    // The tint is already in the copy's pixels, so no colour modulation is set. A turned copy has
    // to blend even when its picture is opaque, because the corners around it are transparent.
    SDL_SetTextureBlendMode(copy, covers ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(copy, alpha);
    ClearUnlessCovered(covers ? &visible : nullptr);
    if (covers || alpha != 255 || !BlendOntoScreen(copy, nullptr, visible)) SDL_RenderCopy(r, copy, nullptr, &visible);
    return true;
}

// On success the new picture is the render target, and the caller must later set previous back and
// reapply its clip. On nullptr the target is unchanged and there is nothing to put back.
SDL_Texture* RenderSystem::BeginClearPicture(int w, int h, SDL_Texture*& previous) {
    SDL_Renderer* r = Renderer();
    SDL_Texture* picture = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!picture) return nullptr;
    previous = SDL_GetRenderTarget(r);
    if (SDL_SetRenderTarget(r, picture) != 0) {
        SDL_DestroyTexture(picture);
        return nullptr;
    }
    SDL_RenderSetClipRect(r, nullptr);
    // The picture starts with alpha 0 everywhere, so whatever is not drawn on stays see-through.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
    SDL_RenderClear(r);
    return picture;
}

SDL_Texture* RenderSystem::MakeCopy(SDL_Texture* tex, const SDL_Rect* src, const SDL_Rect* whole,
                                    const SDL_FRect& exact, double angle, int flip, const Uint8 rgb[3], bool opaque,
                                    const SDL_Rect& visible) {
    SDL_Renderer* r = Renderer();
    SDL_Texture* previous = nullptr;
    SDL_Texture* copy = BeginClearPicture(visible.w, visible.h, previous);
    if (!copy) return nullptr;
    // The draw itself, moved by the copy's corner, with the texture's pixels
    // replacing the transparent copy's: blending happens when the copy is drawn.
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(tex, rgb[0], rgb[1], rgb[2]);
    // Full alpha here, since the fade is applied each time the copy is drawn; fading in both
    // places would count it twice.
    SDL_SetTextureAlphaMod(tex, 255);
    if (whole) {
        // A draw at x = 100 whose visible part starts at 120 goes to x = -20 in the copy, so its
        // hidden first 20 columns fall off the edge.
        SDL_Rect moved{whole->x - visible.x, whole->y - visible.y, whole->w, whole->h};
        SDL_RenderCopy(r, tex, src, &moved);
    } else {
        SDL_FRect moved{exact.x - static_cast<float>(visible.x), exact.y - static_cast<float>(visible.y), exact.w,
                        exact.h};
        SDL_RenderCopyExF(r, tex, src, &moved, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
    }
    // An opaque texture may keep the replacing mode, because DrawTexture sets its mode at each
    // draw. Others are expected to be in blend mode already.
    if (!opaque) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    // The pixels are read from the current render target, so this has to come before the previous
    // target is set back.
    copy = Readable(copy, visible.w, visible.h);
    SDL_SetRenderTarget(r, previous);
    ApplyClip();
    return copy;
}

// Moves the current render target's pixels into a streaming texture, because a target texture
// cannot be locked and BlendOntoScreen needs to lock what it draws. The target must be bound and
// be w by h. The caller gets one texture to own: the streaming one, or the target itself if any
// step fails.
SDL_Texture* RenderSystem::Readable(SDL_Texture* target, int w, int h) {
    SDL_Renderer* r = Renderer();
    SDL_Texture* readable = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!readable) return target;
    void* pixels = nullptr;
    int pitch = 0;
    bool read = SDL_LockTexture(readable, nullptr, &pixels, &pitch) == 0;
    read = read && SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels, pitch) == 0;
    if (pixels) SDL_UnlockTexture(readable);
    if (!read) {
        SDL_DestroyTexture(readable);
        return target;
    }
    // It is still bound at this point; SDL unbinds a target it destroys, and both callers set the
    // previous one straight afterwards.
    SDL_DestroyTexture(target);
    return readable;
}

// Blends a texture into the screen's memory without SDL's renderer. True means drawn or wholly
// hidden; false hands the draw back to the caller, which then uses SDL. Tint and alpha modulation
// are not looked at.
bool RenderSystem::BlendOntoScreen(SDL_Texture* tex, const SDL_Rect* src, const SDL_Rect& at) {
    SDL_Renderer* r = Renderer();
    SDL_Surface* screen = m_copies ? m_backend.SoftwareSurface() : nullptr;
    // With a render target set, the draw belongs in that picture and not on the screen.
    if (!screen || SDL_GetRenderTarget(r) != nullptr) return false;
    Uint32 format = 0;
    int access = 0, tw = 0, th = 0;
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    if (SDL_QueryTexture(tex, &format, &access, &tw, &th) != 0 || format != SDL_PIXELFORMAT_ARGB8888 ||
        access != SDL_TEXTUREACCESS_STREAMING || SDL_GetTextureBlendMode(tex, &mode) != 0 || mode != SDL_BLENDMODE_BLEND)
        return false;
    SDL_Rect from = src ? *src : SDL_Rect{0, 0, tw, th};
    // The pixels are reached by pointer below, so a source rectangle that leaves the texture would
    // read outside its memory.
    if (from.w <= 0 || from.h <= 0 || from.x < 0 || from.y < 0 || from.x + from.w > tw || from.y + from.h > th)
        return false;
    // A scaled draw is SDL's linear stretch of the picture followed by the
    // blend; SDL samples one cut by the clip or the screen's edge from other
    // points, so only one seen whole is drawn here.
    const bool scaled = from.w != at.w || from.h != at.h;
    SDL_ScaleMode scaleMode = SDL_ScaleModeNearest;
    if (scaled && (SDL_GetTextureScaleMode(tex, &scaleMode) != 0 || scaleMode != SDL_ScaleModeLinear)) return false;
    SDL_Rect area{0, 0, screen->w, screen->h};
    if (!m_clips.empty() && !SDL_IntersectRect(&area, &m_clips.back(), &area)) return true;
    SDL_Rect inside;
    if (!SDL_IntersectRect(&area, &at, &inside)) return true;
    if (scaled && !SDL_RectEquals(&inside, &at)) return false;
    void* pixels = nullptr;
    int pitch = 0;
    // SDL queues its draws. Those made earlier have to reach the surface first, or they would land
    // on top of the pixels written here.
    SDL_RenderFlush(r);
    if (SDL_LockTexture(tex, nullptr, &pixels, &pitch) != 0) return false;
    bool drawn = false;
    if (scaled) {
        // The stretched picture lives for the draw only, as SDL's own does:
        // kept, the largest of them (a zoomed background) would add a screen to the peak.
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(pixels, tw, th, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* stretched = SDL_CreateRGBSurfaceWithFormat(0, at.w, at.h, 32, SDL_PIXELFORMAT_ARGB8888);
        // The stretched picture fills its whole surface, and the check above ensured that its
        // place lies fully inside the screen and the clip, so it can be blended uncut.
        drawn = picture && stretched && SDL_SoftStretchLinear(picture, &from, stretched, nullptr) == 0 &&
                BlendPixels(screen, at, stretched->pixels, stretched->pitch);
        // SDL accepts null here, so a failed allocation needs no separate path. The picture
        // surface only borrows the locked pixels, and freeing it leaves them alone.
        SDL_FreeSurface(stretched);
        SDL_FreeSurface(picture);
    } else {
        // Skips the rows and columns cut off at the top and left. A draw at (-5, -10) seen from
        // (0, 0) starts 10 rows down and 5 pixels, or 20 bytes, in.
        const Uint8* first = static_cast<const Uint8*>(pixels) + static_cast<size_t>(from.y + inside.y - at.y) * pitch +
                             static_cast<size_t>(from.x + inside.x - at.x) * 4;
        drawn = BlendPixels(screen, inside, first, pitch);
    }
    SDL_UnlockTexture(tex);
    return drawn;
}

void RenderSystem::FillRect(const Rect& local, const Affine& m, Color color) {
    SDL_Renderer* r = Renderer();
    if (!r || color.a <= 0 || local.w <= 0 || local.h <= 0) return;
    // Without a turn or shear the mapped shape is still an upright rectangle and can be filled
    // directly; anything else goes to DrawFan.
    if (std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f) {
        float x0, y0, x1, y1;
        ScreenBounds(local, m, x0, y0, x1, y1);
        Uint8 alpha = ToByte(color.a);
        // Rounded inwards, so only pixels filled completely count as covered. A fill from 0 to
        // 719.6 covers 719 columns, and a screen of 720 is still cleared.
        SDL_Rect covers{static_cast<int>(std::ceil(x0)), static_cast<int>(std::ceil(y0)),
                        static_cast<int>(std::floor(x1)) - static_cast<int>(std::ceil(x0)),
                        static_cast<int>(std::floor(y1)) - static_cast<int>(std::ceil(y0))};
        ClearUnlessCovered(alpha == 255 ? &covers : nullptr);
        SDL_FRect rect{x0, y0, x1 - x0, y1 - y0};
        // Null for an opaque fill, which has nothing to blend and goes straight to SDL.
        SDL_Surface* screen = m_copies && alpha < 255 ? m_backend.SoftwareSurface() : nullptr;
        if (screen && !SDL_GetRenderTarget(r)) {
            // The pixels SDL's own fill would touch: the corner truncated, at least a pixel.
            SDL_Rect pixels{static_cast<int>(rect.x), static_cast<int>(rect.y), std::max(static_cast<int>(rect.w), 1),
                            std::max(static_cast<int>(rect.h), 1)};
            if (!m_clips.empty() && !SDL_IntersectRect(&pixels, &m_clips.back(), &pixels)) return;
            SDL_RenderFlush(r);
            if (BlendFillRect(screen, pixels, ToByte(color.r), ToByte(color.g), ToByte(color.b), alpha)) {
                m_drawCalls++;
                return;
            }
        }
        SDL_SetRenderDrawBlendMode(r, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r, ToByte(color.r), ToByte(color.g), ToByte(color.b), alpha);
        SDL_RenderFillRectF(r, &rect);
        m_drawCalls++;
        return;
    }
    // Rotated: a fan around the centre through the four corners and back to the first.
    Vec2 fan[6] = {local.Center(),
                   {local.x, local.y},
                   {local.x + local.w, local.y},
                   {local.x + local.w, local.y + local.h},
                   {local.x, local.y + local.h},
                   {local.x, local.y}};
    // DrawFan reads a texture coordinate for each point even without a texture, so zeros are
    // passed.
    Vec2 uvs[6] = {};
    DrawFan(nullptr, fan, uvs, 6, m, color);
}

// Draws triangles that all share the first point, so the others must go round it in order. Fewer
// than 3 or more than 16 points draw nothing, which keeps the fixed arrays within bounds.
void RenderSystem::DrawFan(SDL_Texture* tex, const Vec2* points, const Vec2* uvs, int count, const Affine& m,
                           Color tint) {
    SDL_Renderer* r = Renderer();
    if (!r || count < 3 || count > 16 || tint.a <= 0) return;
    SDL_Vertex v[16];
    // A fan of 16 points has 14 triangles of three indices each.
    int idx[3 * 14];
    SDL_Color c{ToByte(tint.r), ToByte(tint.g), ToByte(tint.b), ToByte(tint.a)};
    for (int i = 0; i < count; ++i) {
        Vec2 p = m.Apply(points[i]);
        v[i].position = {p.x, p.y};
        v[i].color = c;
        v[i].tex_coord = {uvs[i].x, uvs[i].y};
    }
    int n = 0;
    for (int i = 1; i + 1 < count; ++i) {
        // Four points give the triangles 0, 1, 2 and 0, 2, 3.
        idx[n++] = 0;
        idx[n++] = i;
        idx[n++] = i + 1;
    }
    ClearUnlessCovered(nullptr);
    if (tex) {
        if (m_textures.IsOpaque(tex)) SDL_SetTextureBlendMode(tex, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        // The tint travels in the vertex colours. Modulation left by an earlier DrawTexture would
        // be multiplied in as well, so it is reset.
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    } else {
        // Without a texture SDL blends geometry by the renderer's draw mode, which a fill or a new
        // picture may have left at none.
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    }
    SDL_RenderGeometry(r, tex, v, count, idx, n);
    m_drawCalls++;
}

// A clip is pushed even when it is empty, so each call needs its PopClip whatever it returns.
// False tells the caller that nothing inside can show.
bool RenderSystem::PushClip(const Rect& local, const Affine& m) {
    float x0, y0, x1, y1;
    ScreenBounds(local, m, x0, y0, x1, y1);
    // Rounded outwards so that partly covered edge pixels stay visible: 10.4 to 20.2 becomes x =
    // 10 with width 11.
    SDL_Rect rect{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), 0, 0};
    rect.w = static_cast<int>(std::ceil(x1)) - rect.x;
    rect.h = static_cast<int>(std::ceil(y1)) - rect.y;
    if (!m_clips.empty()) {
        SDL_Rect out;
        // Kept as a clip of no size, so that clips nested inside it come out empty too.
        if (!SDL_IntersectRect(&rect, &m_clips.back(), &out)) out = {rect.x, rect.y, 0, 0};
        rect = out;
    }
    m_clips.push_back(rect);
    ApplyClip();
    return rect.w > 0 && rect.h > 0;
}

void RenderSystem::PopClip() {
    if (!m_clips.empty()) m_clips.pop_back();
    ApplyClip();
}

// Each entry was already intersected with the one below it, so the last alone describes the whole
// stack. Also needed after a change of render target, to put the clip back in force.
void RenderSystem::ApplyClip() {
    SDL_Renderer* r = Renderer();
    if (!r) return;
    SDL_RenderSetClipRect(r, m_clips.empty() ? nullptr : &m_clips.back());
}

// ---- frame ------------------------------------------------------------------------------

void RenderSystem::Draw() {
    Render();
    m_backend.Present();
}

bool RenderSystem::Screenshot(const std::string& path, std::string& error) {
    if (!Renderer()) {
        error = "nothing to draw with";
        return false;
    }
    // The picture is saved before Present, because the back buffer's content cannot be relied on
    // afterwards. The frame is still shown when saving fails.
    Render();
    bool ok = SavePng(Renderer(), path, error);
    m_backend.Present();
    return ok;
}

// Runs the frame's clear at the first draw, or drops it if that draw hides everything. On a 720 by
// 1280 screen an opaque rectangle at x = -10, 740 wide and full height, reaches 730 and spares the
// clear. With a clip in force the draw might be cut, so the clear is then made.
void RenderSystem::ClearUnlessCovered(const SDL_Rect* opaqueDraw) {
    if (!m_clearPending) return;
    m_clearPending = false;
    // The first thing drawn is opaque and hides the whole screen: no clear.
    int w = 0, h = 0;
    if (opaqueDraw && m_clips.empty() && SDL_GetRendererOutputSize(Renderer(), &w, &h) == 0 && opaqueDraw->x <= 0 &&
        opaqueDraw->y <= 0 && opaqueDraw->x + opaqueDraw->w >= w && opaqueDraw->y + opaqueDraw->h >= h)
        return;
    ClearToBackground();
}

void RenderSystem::ClearToBackground() {
    Color bg = defaultBackground;
    if (Camera* cam = Camera::main()) bg = cam->backgroundColor;
    SDL_SetRenderDrawColor(Renderer(), ToByte(bg.r), ToByte(bg.g), ToByte(bg.b), 255);
    // SDL's clear ignores the clip rectangle, so a first draw inside a clip still gets a whole
    // clean screen behind it.
    SDL_RenderClear(Renderer());
}

bool RenderSystem::DrawIntoImage(int w, int h, const std::function<void()>& draw, PixelImage& out,
                                 std::string& error) {
    SDL_Renderer* r = Renderer();
    if (!r) {
        error = "nothing to draw with";
        return false;
    }
    if (!SDL_RenderTargetSupported(r)) {
        error = "the renderer cannot draw into a picture";
        return false;
    }
    // RGBA32 puts the bytes in the order red, green, blue, alpha on any platform, matching the
    // image's array.
    SDL_Texture* target = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target) {
        error = std::string("no picture to draw into: ") + SDL_GetError();
        return false;
    }
    SDL_Texture* previous = SDL_GetRenderTarget(r);
    std::vector<SDL_Rect> clips;
    // The clips are in screen pixels and would cut the picture in the wrong places; the draw
    // starts with an empty stack.
    clips.swap(m_clips);
    bool capturePending = m_clearPending;  // a capture in the middle of a frame leaves its clear be
    m_clearPending = false;
    bool copies = m_copies;  // copies are cut to the screen, not to the picture
    m_copies = false;
    bool ok = SDL_SetRenderTarget(r, target) == 0;
    if (ok) {
        SDL_RenderSetClipRect(r, nullptr);
        ClearToBackground();
        draw();
        m_clips.clear();
        SDL_RenderSetClipRect(r, nullptr);
        out.width = w;
        out.height = h;
        out.rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
        // Has to happen while the picture is still the render target. Rows are packed at w * 4
        // bytes, the size just allocated.
        ok = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4) == 0;
    }
    if (!ok) {
        // The SDL error is taken before the calls below can replace it, and the half-made image is
        // emptied so that a failure returns no pixels.
        error = std::string("drawing the picture failed: ") + SDL_GetError();
        out = {};
    }
    // The target goes back first, so that ApplyClip sets the restored clip on it and the picture
    // is no longer bound when destroyed.
    SDL_SetRenderTarget(r, previous);
    m_clearPending = capturePending;
    m_copies = copies;
    m_clips.swap(clips);
    ApplyClip();
    SDL_DestroyTexture(target);
    return ok;
}

SDL_Texture* RenderSystem::DrawIntoPicture(const SDL_Rect& bounds, const std::function<void(const Affine& shift)>& draw) {
    SDL_Texture* previous = nullptr;
    SDL_Texture* texture = BeginClearPicture(bounds.w, bounds.h, previous);
    if (!texture) return nullptr;
    std::vector<SDL_Rect> clips;
    clips.swap(m_clips);
    bool pending = m_clearPending;
    m_clearPending = false;
    // Its first picture (a pop-up's panel under the rest) replaces the clear
    // transparent pixels instead of blending over them, so its soft edge
    // keeps its own colour.
    m_inPicture = true;
    m_firstDrawReplaces = true;
    // The shift moves the corner of bounds to the picture's origin and must be applied after the
    // screen matrix: with bounds.x = 100, something at screen x = 130 lands at 30.
    draw(Affine{1, 0, 0, 1, -static_cast<float>(bounds.x), -static_cast<float>(bounds.y)});
    m_inPicture = false;
    m_firstDrawReplaces = false;
    m_clips.clear();
    texture = Readable(texture, bounds.w, bounds.h);
    SDL_SetRenderTarget(Renderer(), previous);
    m_clips.swap(clips);
    m_clearPending = pending;
    ApplyClip();
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

// Passes for drawing inside a picture so that DrawTexture makes no copy of it. The old flag is put
// back, not cleared, so this also works while a picture is being drawn.
void RenderSystem::DrawPicture(SDL_Texture* picture, const Rect& local, const Affine& toScreen, Color tint) {
    const bool inPicture = m_inPicture;
    m_inPicture = true;
    DrawTexture(picture, nullptr, local, toScreen, tint);
    m_inPicture = inPicture;
}

void RenderSystem::Render() {
    SDL_Renderer* r = Renderer();
    if (!r) return;
    m_textures.waitForRefinements = !m_backend.DrawsEveryFrame();
    m_textures.Poll();
    // The full prewarm and a later step never share a frame, so the first frame does not also pay
    // for hidden objects.
    if (m_prewarmPending) Prewarm();
    else if (HiddenPrewarmWaiting()) PrewarmLaterStep();
    m_drawCalls = 0;
    m_copies = softwareShortcuts && TextureCache::DrawsInMemory(r) &&
               SDL_GetRendererOutputSize(r, &m_screenW, &m_screenH) == 0;
    m_clips.clear();
    SDL_RenderSetClipRect(r, nullptr);
    // An overlay that covers the screen stands in for the whole frame: no clear is made and
    // neither the world nor the passes are drawn.
    if (overlay && overlayCovers && overlayCovers()) {
        overlay();
        return;
    }
    m_clearPending = true;
    DrawWorld();
    for (auto& pass : m_passes) pass->Draw();
    m_clips.clear();
    SDL_RenderSetClipRect(r, nullptr);
    // If nothing was drawn the clear is still pending and runs now; it must come before the
    // overlay, which it would otherwise erase.
    ClearUnlessCovered(nullptr);
    if (overlay) overlay();
    for (auto& pass : m_passes) pass->EndFrame();
    // Copies may hold up to three screens of pixels.
    m_textures.EndFrame(static_cast<size_t>(m_screenW) * static_cast<size_t>(m_screenH) * 4 * 3);
    // The shortcuts hold for the frame only; warming and drawing outside Render go without them.
    m_copies = false;
}

void RenderSystem::DrawWorld() {
    m_drawables.clear();
    for (SpriteRenderer* s : SpriteRenderer::All())
        if (s->isActiveAndEnabled()) m_drawables.push_back(WorldDraw::Of(s, s, s->sortingOrder));
    for (WorldCollector collect : WorldCollectors()) collect(m_drawables);
    if (m_drawables.empty()) return;
    // std::sort does not keep equal elements in order, so the key settles ties; otherwise
    // overlapping sprites of one order could swap places between frames.
    std::sort(m_drawables.begin(), m_drawables.end(), [](const WorldDraw& a, const WorldDraw& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.key < b.key;
    });
    Affine toScreen = ScreenFromWorld();
    for (const WorldDraw& d : m_drawables) {
        DrawContext ctx{this, &m_textures, toScreen * d.component->transform()->WorldMatrix(), 1, false};
        d.drawable->Draw(ctx);
    }
}

// ---- prewarm ----------------------------------------------------------------------------

void RenderSystem::DeferHiddenPrewarm(const std::string& pictureFolder) {
    // Applies to the next Prewarm only, which clears it, so this has to be called before that one
    // runs. An empty folder defers the hidden objects without keeping pictures on disk.
    m_deferHidden = true;
    m_firstFrameDisk.reset(pictureFolder.empty() ? nullptr : new PictureDiskCache(pictureFolder));
}

void RenderSystem::Prewarm() {
    m_prewarmPending = false;
    bool activeOnly = m_deferHidden;
    m_deferHidden = false;
    m_prewarmLater.clear();
    m_prewarmLaterNext = 0;
    Engine* e = Engine::Current();
    if (!e || !Renderer()) return;
    Affine world = ScreenFromWorld();
    m_shown.clear();
    m_textures.BeginWarm();
    if (activeOnly) m_textures.diskCache = m_firstFrameDisk.get();
    e->ForEachRoot([&](GameObject* root) { PrewarmTree(root, world, false, activeOnly); });
    std::vector<PictureSource::Shown> shown;
    // The named pictures are gathered during the walk and warmed after it, because each works out
    // its own matrix from its parents or its template.
    shown.swap(m_shown);
    for (const PictureSource::Shown& s : shown) PrewarmShown(s);
    // Kept for later warming: the pictures those objects show stay too.
    for (const LaterPrewarm& later : m_prewarmLater)
        if (GameObject* go = later.go.Get()) KeepPicturesOf(go);
    m_textures.EndWarm();
    // The texture cache holds a bare pointer to the disk cache, so it is cleared before the owner
    // is reset below. The unused entries can go only now, when each picture of the first frame has
    // been loaded or stored.
    m_textures.diskCache = nullptr;
    // What an earlier launch's first frame showed and this one's does not goes.
    if (activeOnly && m_firstFrameDisk) m_firstFrameDisk->DropUnused();
    m_firstFrameDisk.reset();
}

void RenderSystem::KeepPicturesOf(GameObject* go) {
    for (auto& c : go->components())
        if (auto* d = dynamic_cast<Drawable*>(c.get()))
            if (const std::string* picture = d->ShownPicture(); picture && !picture->empty())
                m_textures.Prewarm(*picture, 0, 0);
    for (auto& ch : go->children()) KeepPicturesOf(ch.get());
}

// The path is collected upwards but applied from the root down, since each matrix builds on its
// parent's and a canvas found on an ancestor has to be known before its children.
Affine RenderSystem::PrewarmMatrix(GameObject* go, bool& inCanvas) {
    std::vector<GameObject*> path;
    for (GameObject* at = go; at; at = at->parent()) path.push_back(at);
    Affine m = ScreenFromWorld();
    inCanvas = false;
    for (auto it = path.rbegin(); it != path.rend(); ++it) m = PrewarmTransform(*it, m, inCanvas);
    return m;
}

// Warms a picture an Image does not show yet by lending the Image its name for one Prewarm call,
// so that the Image's own fit settings choose the size.
void RenderSystem::PrewarmShown(const PictureSource::Shown& shown) {
    GameObject* go = shown.image;
    Drawable* image = go ? PictureDrawableOf(go) : nullptr;
    if (!image || shown.sprite.empty()) return;
    bool inCanvas = false;
    Affine m;
    GameObject* root = shown.instanceRoot ? shown.instanceRoot : go;
    if (shown.placedUnder) {
        // The copy's root under its new parent, at the scale it is given there,
        // then the template's own chain down to the image.
        m = PrewarmMatrix(shown.placedUnder, inCanvas) *
            Affine::TRS({}, root->transform()->localEulerAngles.z, {shown.instanceScale, shown.instanceScale});
        // The root is left out because its placement is already in the matrix. For root, panel,
        // icon the chain holds icon and panel and is applied as panel, then icon; if the image is
        // the root it stays empty.
        std::vector<GameObject*> chain;
        for (GameObject* at = go; at && at != root; at = at->parent()) chain.push_back(at);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) m = PrewarmTransform(*it, m, inCanvas);
    } else {
        m = PrewarmMatrix(go, inCanvas);
    }
    if (!inCanvas) return;
    auto* rt = dynamic_cast<RectTransform*>(go->transform());
    Rect r = rt ? rt->rect() : Rect{};
    // Scales the matrix up to the promised size: a 100 by 50 rect that will become 200 by 150 is
    // warmed at 2 by 3. An empty rect is skipped, as it would divide by zero.
    if (shown.size.x > 0 && shown.size.y > 0 && r.w > 0 && r.h > 0)
        m = m * Affine::TRS({}, 0, {shown.size.x / r.w, shown.size.y / r.h});
    DrawContext ctx{this, &m_textures, m, 1, true};
    // Points into the component itself, so the name written through it has to be restored before
    // anything else reads it.
    std::string* picture = image->ShownPicture();
    std::string own = *picture;
    // A large picture waits as a preview (the one shown now is warmed sharp
    // too, by the image itself, and falls back to its preview once replaced).
    m_textures.previewFrom = std::max(1LL, static_cast<long long>(Input::screenSize.x * Input::screenSize.y / 8));
    *picture = shown.sprite;
    image->Prewarm(ctx);
    *picture = std::move(own);
    // The preview threshold, 115200 on a 720 by 1280 screen, was for this picture only. Its floor
    // of 1 keeps it apart from the 0 that is set the rest of the time.
    m_textures.previewFrom = 0;
}

Affine RenderSystem::PrewarmTransform(GameObject* go, const Affine& parentToScreen, bool& inCanvas) {
    Affine base = parentToScreen;
    // Once inside a canvas, a further ScreenSpace below it is not consulted, and the parent's
    // matrix carries on.
    if (!inCanvas)
        for (auto& c : go->components())
            if (auto* space = dynamic_cast<ScreenSpace*>(c.get())) {
                inCanvas = space->ScreenFromLocal(base);
                break;
            }
    // Hidden pieces often wait at scale 0 for a pop-in: warm them at full size.
    Affine local = go->transform()->LocalMatrix();
    // Keeps the position but drops the turn, which cannot be told from a matrix that has
    // collapsed.
    if (Degenerate(local)) local = Affine::TRS({local.tx, local.ty}, 0, {1, 1});
    return base * local;
}

void RenderSystem::PrewarmComponents(GameObject* go, const Affine& toScreen, bool inCanvas, bool shownOnly) {
    DrawContext ctx{this, &m_textures, toScreen, 1, inCanvas};
    ctx.shownOnly = shownOnly;
    for (auto& c : go->components()) {
        // A canvas drawable outside any canvas has no screen size to warm for and is passed over.
        if (auto* d = dynamic_cast<Drawable*>(c.get()); d && (inCanvas || d->drawSpace() != Drawable::Space::Canvas))
            d->Prewarm(ctx);
        if (auto* source = dynamic_cast<PictureSource*>(c.get())) source->PicturesShown(m_shown);
    }
}

void RenderSystem::PrewarmTree(GameObject* go, const Affine& parentToScreen, bool inCanvas, bool activeOnly) {
    // inCanvas is this call's own copy: finding a canvas here changes it for the children below
    // and not for siblings.
    Affine toScreen = PrewarmTransform(go, parentToScreen, inCanvas);
    if (activeOnly && !go->activeSelf()) {
        // The whole branch under an inactive object is put off, even children that are active
        // themselves, as none of them can show now.
        KeepForPrewarm(go, toScreen, inCanvas);
        return;
    }
    PrewarmComponents(go, toScreen, inCanvas, activeOnly);
    // A text shown now gets its spare letters with the hidden objects.
    if (activeOnly && inCanvas && WarmsAgainLater(go))
        m_prewarmLater.push_back({Ref<GameObject>(go), toScreen, inCanvas});
    for (auto& ch : go->children()) PrewarmTree(ch.get(), toScreen, inCanvas, activeOnly);
}

// Flattens the branch into one entry per object, so that PrewarmLaterStep can stop between any
// two. The matrices are those of this moment; a later move does not change them.
void RenderSystem::KeepForPrewarm(GameObject* go, const Affine& toScreen, bool inCanvas) {
    m_prewarmLater.push_back({Ref<GameObject>(go), toScreen, inCanvas});
    for (auto& ch : go->children()) {
        // A fresh copy for each child, so that a canvas on one does not carry over to the next.
        bool childInCanvas = inCanvas;
        Affine childToScreen = PrewarmTransform(ch.get(), toScreen, childInCanvas);
        KeepForPrewarm(ch.get(), childToScreen, childInCanvas);
    }
}

// Works through the waiting objects until one of them rasterises something, then leaves the rest
// for another frame. If the first three find everything cached and the fourth draws two glyphs,
// the step ends after the fourth.
void RenderSystem::PrewarmLaterStep() {
    auto rasters = [this] { return m_textures.RasterCount() + m_textures.Glyphs().RasterCount(); };
    const int before = rasters();
    while (m_prewarmLaterNext < m_prewarmLater.size() && rasters() == before) {
        const LaterPrewarm& next = m_prewarmLater[m_prewarmLaterNext++];
        // The object may have been destroyed while it waited; its entry is then used up without
        // any work.
        if (GameObject* go = next.go.Get()) PrewarmComponents(go, next.toScreen, next.inCanvas);
    }
    if (m_prewarmLaterNext == m_prewarmLater.size()) {
        m_prewarmLater.clear();
        m_prewarmLaterNext = 0;
    }
}

}  // namespace engine
