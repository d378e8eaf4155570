// The root of a UI tree, drawn over the world in screen space.
//
// Canvas units: origin at the canvas centre, y up. The canvas is scaled to fit
// its reference resolution (CanvasScaler, default 720 × 1280) inside the
// screen: scale = min(screenW / refW, screenH / refH) pixels per unit, and
// the canvas is screen size / scale units large, so a wider screen shows more
// canvas. Canvas point (x, y) is screen pixel (W/2 + x·scale, H/2 − y·scale).
//
// On a root object the canvas marks its RectTransform as the canvas root and
// keeps canvasSize current from Input::screenSize (Refresh, called on wake
// and by the event and render systems each frame). Canvases draw in
// ascending sortingOrder, equal orders in hierarchy order.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/render/Drawable.h"

namespace engine {

class Canvas : public Behaviour, public ScreenSpace {
    ENGINE_CLASS(Canvas, Behaviour)
public:
    int sortingOrder = 0;

    ~Canvas() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override { Refresh(); }

    // Brings canvasSize in line with the screen. Cheap; safe to call often.
    void Refresh();
    RectTransform* rectTransform() const;
    // False for a canvas nested in another one (drawn in place as part of it).
    bool isRootCanvas() const;
    float scaleFactor() const;  // pixels per canvas unit
    Vec2 referenceResolution() const;
    Vec2 CanvasToScreen(Vec2 canvasPoint) const;
    Vec2 ScreenToCanvas(Vec2 screenPoint) const;
    // Canvas space → screen pixels (y down).
    Affine ScreenFromCanvas() const;
    // Refreshes, then ScreenFromCanvas; false without a RectTransform.
    bool ScreenFromLocal(Affine& toScreen) override;

    // The enabled canvases on active objects, in no particular order.
    static const std::vector<Canvas*>& All() { return s_all; }
    // The outermost canvas above (or on) an object; nullptr outside any canvas.
    static Canvas* RootCanvasOf(const GameObject* go);
    // A screen point in a UI object's local space (its rect() coordinates).
    static bool ScreenPointToLocal(const RectTransform* rt, Vec2 screenPoint, Vec2& local);

private:
    static inline std::vector<Canvas*> s_all;
};

}  // namespace engine
