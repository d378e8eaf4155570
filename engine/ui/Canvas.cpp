/*
 * Fits a UI tree to the screen and converts points between canvas units and pixels. The scale is
 * worked out anew on each call from Input::screenSize and the reference resolution, while
 * canvasSize is stored in the RectTransform and is current only after a Refresh. Enabled canvases
 * also keep themselves in one shared list, s_all.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/render/ReferenceScale.h"
#include "engine/ui/CanvasScaler.h"

namespace engine {

ENGINE_REGISTER(Canvas)
void Canvas::Bind(ClassBuilder<Canvas>& b) { ENGINE_FIELD(b, sortingOrder); }

// Erased here as well as in OnDisable, so the list cannot keep a pointer to a destroyed canvas.
Canvas::~Canvas() { std::erase(s_all, this); }

void Canvas::Awake() {
    if (!rectTransform()) LogError("Canvas on " + gameObject()->Path() + " needs a RectTransform");
    Refresh();
}

void Canvas::OnEnable() {
    // The search keeps a canvas from being listed twice if it is enabled again without a disable.
    if (std::find(s_all.begin(), s_all.end(), this) == s_all.end()) s_all.push_back(this);
    Refresh();
}

void Canvas::OnDisable() { std::erase(s_all, this); }

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

bool Canvas::isRootCanvas() const {
    // Starts at the parent, so a canvas does not count itself; disabled canvases above are passed
    // over.
    for (GameObject* p = gameObject()->parent(); p; p = p->parent())
        if (auto* c = p->GetComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

Vec2 Canvas::referenceResolution() const {
    // Both sides must be positive, because the scale divides by them; otherwise the default
    // applies.
    if (auto* s = gameObject()->GetComponent<CanvasScaler>(); s && s->referenceResolution.x > 0 &&
                                                               s->referenceResolution.y > 0)
        return s->referenceResolution;
    return CanvasScaler::kDefaultReference;
}

float Canvas::scaleFactor() const { return ReferenceScaleFor(Input::screenSize, referenceResolution()); }

Affine Canvas::ScreenFromCanvas() const {
    float s = scaleFactor();
    // The negative y scale turns y up into y down. On a 1080 × 1920 screen with a 720 × 1280
    // reference the scale is 1.5, so canvas point (100, 200) lands on pixel (540 + 150, 960 − 300)
    // = (690, 660).
    return {s, 0, 0, -s, Input::screenSize.x * 0.5f, Input::screenSize.y * 0.5f};
}

bool Canvas::ScreenFromLocal(Affine& toScreen) {
    if (!rectTransform()) return false;
    Refresh();
    toScreen = ScreenFromCanvas();
    return true;
}

void Canvas::Refresh() {
    RectTransform* rt = rectTransform();
    // A nested canvas keeps its own rect; only the root takes the screen's size.
    if (!rt || !isRootCanvas()) return;
    rt->isCanvasRoot = true;
    // A 1080 × 2400 screen with a 720 × 1280 reference has scale min(1.5, 1.875) = 1.5, giving a
    // canvas of 720 × 1600 units.
    rt->canvasSize = Input::screenSize / scaleFactor();
}

Vec2 Canvas::CanvasToScreen(Vec2 p) const { return CanvasPointToScreen(p, scaleFactor(), Input::screenSize); }
Vec2 Canvas::ScreenToCanvas(Vec2 p) const { return ScreenToCanvasPoint(p, scaleFactor(), Input::screenSize); }

Canvas* Canvas::RootCanvasOf(const GameObject* go) {
    Canvas* found = nullptr;
    // Goes on to the top and overwrites the result, so the outermost canvas wins; disabled ones
    // count here.
    for (const GameObject* g = go; g; g = g->parent())
        if (auto* c = g->GetComponent<Canvas>()) found = c;
    return found;
}

bool Canvas::ScreenPointToLocal(const RectTransform* rt, Vec2 screenPoint, Vec2& local) {
    if (!rt) return false;
    Canvas* c = RootCanvasOf(rt->gameObject());
    if (!c) return false;
    // Two steps: pixels to units of the outermost canvas, then into the object's own space. On
    // false, local is left as it was.
    local = rt->InverseTransformPoint(c->ScreenToCanvas(screenPoint));
    return true;
}

}  // namespace engine
