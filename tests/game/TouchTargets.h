// What a child can tap, as drawn in the window: a control's picture is at
// least 72 px (13 % of 540) each way, counting only its opaque pixels, and a
// tap on its centre reaches it.
#pragma once
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "GameWorld.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"

namespace gametest {

constexpr float kMinTouchPixels = 72;

// The part of a picture its opaque pixels cover, per axis (1, 1: edge to edge).
inline engine::Vec2 OpaqueShare(const std::string& sprite) {
    static std::map<std::string, engine::Vec2> cache;
    if (sprite.empty()) return {1, 1};
    if (auto it = cache.find(sprite); it != cache.end()) return it->second;
    SDL_Surface* loaded = IMG_Load(engine::TextureCache::Resolve(sprite).c_str());
    EXPECT_NE(loaded, nullptr) << sprite;
    if (!loaded) return {1, 1};
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    int minX = s->w, minY = s->h, maxX = -1, maxY = -1;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (static_cast<const Uint8*>(s->pixels)[y * s->pitch + x * 4 + 3] > 127) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    engine::Vec2 share = maxX < 0 ? engine::Vec2{0, 0}
                                  : engine::Vec2{static_cast<float>(maxX - minX + 1) / static_cast<float>(s->w),
                                                 static_cast<float>(maxY - minY + 1) / static_cast<float>(s->h)};
    SDL_FreeSurface(s);
    return cache[sprite] = share;
}

inline bool IsOrIsBelow(engine::GameObject* g, engine::GameObject* ancestor) {
    for (; g; g = g->parent())
        if (g == ancestor) return true;
    return false;
}

// `drawn` is what the child aims at; a tap on its centre must reach `receiver`
// (the control itself, or the object whose touch area takes it).
inline void ExpectTappable(GameWorld& w, engine::GameObject* drawn, engine::GameObject* receiver) {
    std::string path = drawn->Path();
    engine::Rect r;
    ASSERT_TRUE(w.runtime.ScreenRectOf(drawn, r)) << path;
    auto* image = drawn->GetComponent<engine::Image>();
    engine::Vec2 share = OpaqueShare(image ? image->sprite : "");
    EXPECT_GE(r.w * share.x, kMinTouchPixels) << path << " is drawn " << r.w * share.x << " px wide";
    EXPECT_GE(r.h * share.y, kMinTouchPixels) << path << " is drawn " << r.h * share.y << " px high";
    engine::GameObject* hit = engine::EventSystem::Current()->Raycast({r.x + r.w / 2, r.y + r.h / 2});
    EXPECT_TRUE(IsOrIsBelow(hit, receiver)) << path << ": a tap on its centre reaches "
                                            << (hit ? hit->Path() : std::string("nothing"));
}

// Every active, interactable control below `root`; returns how many there were.
inline int ExpectControlsBelowTappable(GameWorld& w, engine::GameObject* root) {
    std::vector<engine::Selectable*> controls;
    root->GetComponentsInChildren<engine::Selectable>(controls, false);
    int checked = 0;
    for (engine::Selectable* control : controls) {
        if (!control->isActiveAndEnabled() || !control->IsInteractable()) continue;
        ExpectTappable(w, control->gameObject(), control->gameObject());
        ++checked;
    }
    return checked;
}

}  // namespace gametest
