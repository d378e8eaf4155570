// The orthographic camera that maps the world to the screen.
//
// World units are 100 canvas units; with the default orthographicSize (6.4,
// half the visible height of the reference 1280-unit canvas) the world lines
// up with the canvas: pixels per world unit = canvas scale × 100 × 6.4 /
// orthographicSize. The camera looks at its transform's position; its
// rotation and z are ignored. Camera::main() is the enabled camera on the
// active object named "MainCamera".
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera : public Behaviour {
    ENGINE_CLASS(Camera, Behaviour)
public:
    static constexpr float kCanvasUnitsPerWorldUnit = 100;
    static constexpr float kDefaultOrthographicSize = 6.4f;

    float orthographicSize = kDefaultOrthographicSize;
    Color backgroundColor{0.99f, 0.95f, 0.88f, 1};

    ~Camera() override;
    void OnEnable() override;
    void OnDisable() override;

    // Cached; looked up again (among the enabled cameras, no tree search) when
    // the cached one is gone, disabled or inactive.
    static Camera* main();

    float pixelsPerUnit() const;
    Vec3 ScreenToWorldPoint(Vec3 screenPoint) const;  // z is kept
    Vec3 WorldToScreenPoint(Vec3 worldPoint) const;   // screen pixels, y down; z kept
    // Through the main camera, or a default one (origin, default size) when there is none.
    static Vec2 ScreenToWorld(Vec2 screenPoint);
    static Vec2 WorldToScreen(Vec2 worldPoint);
    static float DefaultPixelsPerUnit();

private:
    static inline std::vector<Camera*> s_enabled;
    static inline Ref<Camera> s_main;
};

}  // namespace engine
