/*
 * Walks the UI trees of the root canvases and draws them to the frame or into an image. Draw sorts
 * the roots and hands each to DrawTree, which recurses with the matrix and alpha gathered so far;
 * CaptureObject sends one object down the same path. DrawTree offers each object to
 * DrawGrowingLayer first, which may call DrawTree again to fill a picture. Layer and scale records
 * are stamped with m_frameCount, so EndFrame has to follow each frame's drawing: it drops stale
 * records and advances the count.
 */
#include "engine/ui/CanvasRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"

namespace engine {

namespace {
const bool kRegistered = (RenderSystem::AddScreenPass([](RenderSystem& render) -> std::unique_ptr<ScreenPass> {
                              return std::make_unique<CanvasRenderer>(render);
                          }),
                          true);
}  // namespace

CanvasRenderer::~CanvasRenderer() {
    // SDL frees a renderer's textures together with it, so they are destroyed here only while the
    // renderer still exists.
    if (m_render.Renderer())
        for (auto& [id, layer] : m_layers) SDL_DestroyTexture(layer.texture);
}

CanvasRenderer* CanvasRenderer::Current() {
    RenderSystem* render = RenderSystem::Current();
    return render ? render->Pass<CanvasRenderer>() : nullptr;
}

void CanvasRenderer::Draw() {
    m_roots.clear();
    for (Canvas* c : Canvas::All())
        if (c->isActiveAndEnabled() && c->rectTransform() && c->isRootCanvas())
            m_roots.push_back({c, c->sortingOrder, HierarchyKey::Of(c->gameObject())});
    // Hierarchy keys are unique, so the order is total and a plain sort (which
    // needs no buffer) gives the same result as a stable one.
    std::sort(m_roots.begin(), m_roots.end(), [](const Root& a, const Root& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.key < b.key;
    });
    for (const Root& root : m_roots) {
        root.canvas->Refresh();
        DrawTree(root.canvas->gameObject(), root.canvas->ScreenFromCanvas(), 1);
    }
}

bool CanvasRenderer::CaptureObject(GameObject* root, const Rect& canvasArea, PixelImage& out, std::string& error,
                                   int maxWidth) {
    Canvas* canvas = root ? Canvas::RootCanvasOf(root) : nullptr;
    if (!m_render.Renderer() || !canvas) {
        error = !m_render.Renderer() ? "nothing to draw with" : "the object is not on a canvas";
        return false;
    }
    canvas->Refresh();
    Affine screen = canvas->ScreenFromCanvas();
    float x0, y0, x1, y1;
    ScreenBounds(canvasArea, screen, x0, y0, x1, y1);
    // The reduction applies after the canvas-to-screen step: an area 2000 pixels wide with
    // maxWidth 500 gives k = 0.25. The corner scales too, so the bounds are measured again.
    if (maxWidth > 0 && x1 - x0 > static_cast<float>(maxWidth)) {
        const float k = static_cast<float>(maxWidth) / (x1 - x0);
        screen = Affine{k, 0, 0, k, 0, 0} * screen;
        ScreenBounds(canvasArea, screen, x0, y0, x1, y1);
    }
    int w = static_cast<int>(std::lround(x1 - x0)), h = static_cast<int>(std::lround(y1 - y0));
    if (w < 1 || h < 1 || w > 8192 || h > 8192) {
        error = "the area is " + std::to_string(w) + " x " + std::to_string(h) + " pixels";
        return false;
    }
    // DrawTree multiplies in the root's own local matrix, so the chain stops at its parent; the
    // root's world matrix would place it twice. The shift by -x0, -y0 puts the area's corner at
    // the picture's origin.
    Transform* parent = root->transform()->parent();
    const Affine toPicture =
        Affine{1, 0, 0, 1, -x0, -y0} * screen * (parent ? parent->WorldMatrix() : Affine{});
    return m_render.DrawIntoImage(w, h, [&] { DrawTree(root, toPicture, 1); }, out, error);
}

bool CanvasRenderer::ScreenRectOf(const GameObject* go, Rect& out) {
    if (!go) return false;
    if (auto* rt = dynamic_cast<RectTransform*>(go->transform())) {
        if (Canvas* cv = Canvas::RootCanvasOf(go)) {
            cv->Refresh();
            float x0, y0, x1, y1;
            ScreenBounds(rt->rect(), cv->ScreenFromCanvas() * rt->WorldMatrix(), x0, y0, x1, y1);
            out = {x0, y0, x1 - x0, y1 - y0};
            return true;
        }
    }
    return m_render.ScreenRectOf(go, out);
}

void CanvasRenderer::DrawTree(GameObject* go, const Affine& parentToScreen, float alpha) {
    if (!go->activeSelf()) return;
    // Asked before anything of this object is drawn, since true means the whole subtree is done.
    if (m_render.PicturesThisFrame() && DrawGrowingLayer(go, parentToScreen, alpha)) return;
    Affine toScreen = parentToScreen * go->transform()->LocalMatrix();
    bool clip = false, hideGraphic = false;
    // Groups and masks are collected before the drawing loop, so the drawables do not depend on
    // component order. With an incoming alpha of 0.5, a group at 0.5 gives 0.25, or 0.5 if it
    // ignores its parents.
    for (auto& c : go->components()) {
        if (!c->enabled()) continue;
        if (auto* cg = dynamic_cast<CanvasGroup*>(c.get())) {
            alpha = cg->ignoreParentGroups ? cg->alpha : alpha * cg->alpha;
        } else if (auto* mask = dynamic_cast<RectMask2D*>(c.get())) {
            clip = true;
            if (auto* m = dynamic_cast<Mask*>(mask); m && !m->showMaskGraphic) hideGraphic = true;
        }
    }
    DrawContext ctx{&m_render, &m_render.Textures(), toScreen, alpha, true};
    for (auto& c : go->components()) {
        if (!c->enabled()) continue;
        auto* d = dynamic_cast<Drawable*>(c.get());
        if (!d || d->drawSpace() == Drawable::Space::World) continue;
        if (!hideGraphic || !dynamic_cast<Graphic*>(d)) d->Draw(ctx);
    }
    auto* rt = dynamic_cast<RectTransform*>(go->transform());
    bool visible = true;
    // The clip starts after the object's own drawables, so a mask cuts its children and not
    // itself. PopClip runs even when PushClip reports nothing visible, which keeps the two paired.
    if (clip && rt) visible = m_render.PushClip(rt->rect(), toScreen);
    if (visible)
        for (auto& ch : go->children()) DrawTree(ch.get(), toScreen, alpha);
    if (clip && rt) m_render.PopClip();
}

// ---- growing layers ------------------------------------------------------------------

namespace {
// Graphics in the active part of a tree, up to `enough`.
int CountGraphics(GameObject* go, int enough) {
    if (!go->activeSelf()) return 0;
    int n = 0;
    for (auto& c : go->components())
        if (c->enabled() && dynamic_cast<Graphic*>(c.get())) ++n;
    for (auto& ch : go->children()) {
        // The child is asked only for what is still needed: with 6 wanted and 4 found, it gets 2.
        if (n >= enough) break;
        n += CountGraphics(ch.get(), enough - n);
    }
    return n;
}
}  // namespace

void CanvasRenderer::LayerBounds(GameObject* go, const Affine& toScreen, float& x0, float& y0, float& x1, float& y1) {
    if (!go->activeSelf()) return;
    Affine m = toScreen * go->transform()->LocalMatrix();
    if (auto* rt = dynamic_cast<RectTransform*>(go->transform())) {
        bool draws = false;
        for (auto& c : go->components()) draws |= c->enabled() && dynamic_cast<Graphic*>(c.get()) != nullptr;
        if (draws) {
            float a0, b0, a1, b1;
            ScreenBounds(rt->rect(), m, a0, b0, a1, b1);
            x0 = std::min(x0, a0), y0 = std::min(y0, b0), x1 = std::max(x1, a1), y1 = std::max(y1, b1);
        }
    }
    for (auto& ch : go->children()) LayerBounds(ch.get(), m, x0, y0, x1, y1);
}

bool CanvasRenderer::DrawGrowingLayer(GameObject* go, const Affine& parentToScreen, float alpha) {
    // A tree whose root grows or shrinks from one frame to the next while its
    // insides hold still (a pop-up opening) is drawn once at its full size
    // into a picture, which the frame then draws scaled: one scaled copy
    // instead of every picture of the tree scaled. At rest it is drawn as it is.
    // Only on the way out of or back into nothing: a tree that pulses or
    // zooms keeps its insides moving and is drawn as it is.
    Transform* t = go->transform();
    const float s = t->localScale.x;
    if (s >= kLayerBelow || std::fabs(s - 1) <= 1e-3f || std::fabs(s - t->localScale.y) > 1e-4f) return false;
    const uint64_t id = (static_cast<uint64_t>(go->Id().slot) << 32) | go->Id().generation;
    ScaleSeen& seen = m_layerScales[id];
    // These three tests read the previous record and must come before the writes below. Last small
    // at frame 100, a tree counts as opening through frame 140; a smallFrame of 0 means it was
    // never small. Going from 0.9 to 0.85 is closing, from 1 to 0.95 is not.
    const bool moving = seen.frame + 1 == m_frameCount && std::fabs(s - seen.scale) > 1e-4f;
    const bool opening = seen.smallFrame + kOpeningFrames >= m_frameCount && seen.smallFrame > 0;
    const bool closing = s < seen.scale && s < kClosingBelow;
    if (s <= kSmall) seen.smallFrame = m_frameCount;
    seen.scale = s;
    seen.frame = m_frameCount;
    // A group on the root would have its alpha fixed in the picture, while the reuse test below
    // compares only matrices. The count comes last because it walks the tree.
    if (s <= 0.01f || !moving || !(opening || closing) || !dynamic_cast<RectTransform*>(t) ||
        go->GetComponent<CanvasGroup>() ||
        CountGraphics(go, kLayerGraphics) < kLayerGraphics)
        return false;
    auto it = m_layers.find(id);
    // The tree at full size: the root's local matrix without its scale.
    const Vec3 scale = t->localScale;
    t->localScale = {1, 1, scale.z};
    Affine full = parentToScreen * t->LocalMatrix();
    t->localScale = scale;
    Affine now = parentToScreen * t->LocalMatrix();
    Layer* layer = it != m_layers.end() ? &it->second : nullptr;
    // Made in the last frame at the same size and turn (where it sits may move).
    bool fresh = layer && layer->usedFrame + 1 >= m_frameCount && std::fabs(layer->full.a - full.a) < 1e-5f &&
                 std::fabs(layer->full.b - full.b) < 1e-5f && std::fabs(layer->full.c - full.c) < 1e-5f &&
                 std::fabs(layer->full.d - full.d) < 1e-5f;
    if (!fresh) {
        // The box starts inside out; if no graphic widens it, its negative size makes the
        // intersection fail and the tree is drawn as it is.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        t->localScale = {1, 1, scale.z};
        LayerBounds(go, parentToScreen, x0, y0, x1, y1);
        t->localScale = scale;
        // Rounded outwards to whole pixels: 10.3 to 20.2 becomes x 10, width 11.
        SDL_Rect bounds{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), 0, 0};
        bounds.w = static_cast<int>(std::ceil(x1)) - bounds.x;
        bounds.h = static_cast<int>(std::ceil(y1)) - bounds.y;
        SDL_Rect screen = m_render.ScreenPixels();
        if (!SDL_IntersectRect(&bounds, &screen, &bounds)) return false;
        // The old entry goes before the new picture is made, so a failure leaves no record of a
        // destroyed texture.
        if (layer && layer->texture) SDL_DestroyTexture(layer->texture);
        m_layers.erase(id);
        SDL_Texture* texture = m_render.DrawIntoPicture(bounds, [&](const Affine& shift) {
            // With the scale at 1 the nested DrawTree call turns down a layer for this root, which
            // ends the recursion. Alpha is 1 here because DrawPicture applies it; using it twice
            // would turn 0.5 into 0.25.
            t->localScale = {1, 1, scale.z};
            DrawTree(go, shift * parentToScreen, 1);
            t->localScale = scale;
        });
        if (!texture) return false;
        layer = &m_layers[id];
        *layer = {texture, bounds, full, m_frameCount};
    }
    layer->usedFrame = m_frameCount;
    // The layer's full-size pixels → where the tree is now.
    Affine toNow = now * layer->full.Inverse();
    Rect local{static_cast<float>(layer->bounds.x), static_cast<float>(layer->bounds.y),
               static_cast<float>(layer->bounds.w), static_cast<float>(layer->bounds.h)};
    // Screen space has y down: draw through a y-up frame so the picture is not turned over.
    Affine flipIn{1, 0, 0, -1, 0, local.y * 2 + local.h};
    // flipIn mirrors y about the picture's middle: with y 10 and height 40, 10 maps to 50 and 50
    // to 10. toNow starts from the matrix the picture was made with, so a reused layer follows a
    // root that has moved.
    m_render.DrawPicture(layer->texture, local, toNow * flipIn, {1, 1, 1, alpha});
    return true;
}

void CanvasRenderer::EndFrame() {
    // A record last used in frame 10 survives the end of frame 11 and goes at the end of frame 12,
    // so the reuse and movement tests can still find the previous frame's records.
    for (auto it = m_layers.begin(); it != m_layers.end();) {
        if (it->second.usedFrame + 1 < m_frameCount) {
            SDL_DestroyTexture(it->second.texture);
            it = m_layers.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_layerScales.begin(); it != m_layerScales.end();)
        it = it->second.frame + 1 < m_frameCount ? m_layerScales.erase(it) : std::next(it);
    ++m_frameCount;
}

}  // namespace engine
