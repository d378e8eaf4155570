/*
 * Keeps a list of enabled touch areas and tests world points against them. The test takes the
 * neighbouring SpriteRenderer's rectangle and moves the point into that object's local space, so
 * rotation and scale need no separate handling.
 */
#include "engine/render/SpriteHitArea.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

ENGINE_REGISTER(SpriteHitArea)
void SpriteHitArea::Bind(ClassBuilder<SpriteHitArea>& b) { ENGINE_FIELD(b, padding); }

// The list holds raw pointers, so destruction must remove this one even if OnDisable did not run.
SpriteHitArea::~SpriteHitArea() { std::erase(s_enabled, this); }

void SpriteHitArea::OnEnable() {
    if (std::find(s_enabled.begin(), s_enabled.end(), this) == s_enabled.end()) s_enabled.push_back(this);
}

void SpriteHitArea::OnDisable() { std::erase(s_enabled, this); }

SpriteRenderer* SpriteHitArea::sprite() const {
    return gameObject() ? gameObject()->GetComponent<SpriteRenderer>() : nullptr;
}

bool SpriteHitArea::Contains(Vec2 world, TextureCache* textures) const {
    SpriteRenderer* sr = sprite();
    if (!sr || !sr->isActiveAndEnabled()) return false;
    Rect r;
    // A set size needs no texture lookup, so such areas also work when textures is null.
    if (sr->size.x > 0 && sr->size.y > 0) {
        r = {-sr->size.x * 0.5f, -sr->size.y * 0.5f, sr->size.x, sr->size.y};
    } else {
        if (!textures) return false;
        r = sr->LocalRect(*textures);
    }
    if (r.w <= 0 || r.h <= 0) return false;
    Affine m = transform()->WorldMatrix();
    Vec2 local = m.Inverse().Apply(world);
    // Padding is in world units; the local rectangle is scaled by the object's transform.
    Vec2 scale = m.Scale();
    // A padding of 0.5 at scale 2 is 0.25 local units. fabs keeps a mirrored object's area growing
    // outwards, and a zero scale gets no padding instead of a division by zero.
    float px = scale.x != 0 ? padding / std::fabs(scale.x) : 0;
    float py = scale.y != 0 ? padding / std::fabs(scale.y) : 0;
    Rect grown{r.x - px, r.y - py, r.w + 2 * px, r.h + 2 * py};
    return grown.Contains(local);
}

}  // namespace engine
