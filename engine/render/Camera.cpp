/*
 * Converts between screen pixels and world units around the centre of the screen, and picks the
 * camera that does it. Enabled cameras put themselves into a shared list, from which main()
 * chooses and caches one. The static conversions go through that camera, or through a default view
 * at the origin when there is none.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/render/ReferenceScale.h"

namespace engine {

ENGINE_REGISTER(Camera)
void Camera::Bind(ClassBuilder<Camera>& b) {
    ENGINE_FIELD(b, orthographicSize);
    ENGINE_FIELD(b, backgroundColor);
}

// The list holds plain pointers, so a camera must leave it before its memory goes.
Camera::~Camera() { std::erase(s_enabled, this); }

void Camera::OnEnable() {
    if (std::find(s_enabled.begin(), s_enabled.end(), this) == s_enabled.end()) s_enabled.push_back(this);
}

void Camera::OnDisable() { std::erase(s_enabled, this); }

Camera* Camera::main() {
    Camera* c = s_main.Get();
    // The name is checked again too, so renaming the object drops the cached camera. While the
    // cached one still qualifies, a second "MainCamera" does not replace it.
    if (c && c->isActiveAndEnabled() && c->name() == "MainCamera") return c;
    s_main.Reset();
    // With several candidates the one enabled earliest wins; disabling and enabling a camera moves
    // it to the back.
    for (Camera* cam : s_enabled)
        if (cam->isActiveAndEnabled() && cam->name() == "MainCamera") {
            s_main = cam;
            return cam;
        }
    return nullptr;
}

float Camera::DefaultPixelsPerUnit() {
    return ReferenceScaleFor(Input::screenSize) * kCanvasUnitsPerWorldUnit;
}

float Camera::pixelsPerUnit() const {
    // A zero or negative size falls back to the default, which also keeps the division below
    // defined.
    float size = orthographicSize > 0 ? orthographicSize : kDefaultOrthographicSize;
    // A larger size shows more of the world: at 100 pixels per unit by default, size 12.8 gives
    // 100 × 6.4 / 12.8 = 50.
    return DefaultPixelsPerUnit() * kDefaultOrthographicSize / size;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
    float ppu = pixelsPerUnit();
    Vec3 cam = transform()->position();
    // Screen y grows downwards and world y upwards, hence the swapped subtraction. On a 720 × 1280
    // screen at 100 pixels per unit with the camera at the origin, (460, 540) becomes (1, 1).
    return {cam.x + (s.x - Input::screenSize.x * 0.5f) / ppu, cam.y + (Input::screenSize.y * 0.5f - s.y) / ppu, s.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 w) const {
    float ppu = pixelsPerUnit();
    Vec3 cam = transform()->position();
    return {Input::screenSize.x * 0.5f + (w.x - cam.x) * ppu, Input::screenSize.y * 0.5f - (w.y - cam.y) * ppu, w.z};
}

Vec2 Camera::ScreenToWorld(Vec2 s) {
    if (Camera* c = main()) return c->ScreenToWorldPoint(s).XY();
    float ppu = DefaultPixelsPerUnit();
    return {(s.x - Input::screenSize.x * 0.5f) / ppu, (Input::screenSize.y * 0.5f - s.y) / ppu};
}

Vec2 Camera::WorldToScreen(Vec2 w) {
    if (Camera* c = main()) return c->WorldToScreenPoint(w).XY();
    float ppu = DefaultPixelsPerUnit();
    return {Input::screenSize.x * 0.5f + w.x * ppu, Input::screenSize.y * 0.5f - w.y * ppu};
}

}  // namespace engine
