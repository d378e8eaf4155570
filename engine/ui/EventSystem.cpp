/*
 * Turns one pointer's input into calls on the handlers of the objects it touches. AfterInput casts
 * once and passes the result through UpdateHover, Press, Move and Release in that order, all
 * sharing the one event record m_data. Between frames the pressed, dragged and hovered objects are
 * held as Refs, and Refresh copies the current ones into the record before handlers are called.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/HierarchyOrder.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RaycastFilter.h"
#include "engine/ui/RectMask2D.h"

namespace engine {

namespace {

constexpr double kDoubleClickSeconds = 0.3;

// Calls every active, enabled H on the object. Index loop: a handler may add components.
template <class H, class F>
bool Execute(GameObject* go, F&& call) {
    if (!go) return false;
    bool any = false;
    for (size_t i = 0; i < go->components().size(); ++i) {
        Component* c = go->components()[i].get();
        auto* h = dynamic_cast<H*>(c);
        // Checked just before each call, so a handler that disables a later one on the same object
        // stops it.
        if (!h || !c->isActiveAndEnabled()) continue;
        call(*h);
        any = true;
    }
    return any;
}

Rect CanvasBounds(const Affine& world, const Rect& r) { return world.Bounds(r); }

// Every enabled raycast filter on the object lets the point through.
bool FiltersAllow(const GameObject* go, Vec2 screenPoint) {
    for (auto& c : go->components()) {
        auto* f = dynamic_cast<const IRaycastFilter*>(c.get());
        if (f && c->enabled() && !f->IsRaycastLocationValid(screenPoint, nullptr)) return false;
    }
    return true;
}

}  // namespace

EventSystem::EventSystem() {
    s_current = this;
    m_hovered.reserve(32);
    m_nextHovered.reserve(32);
    m_canvases.reserve(16);
}

EventSystem::~EventSystem() {
    // A newer instance may have become current; destroying the older one leaves it in place.
    if (s_current == this) s_current = nullptr;
}

int EventSystem::AddWorldRaycaster(WorldRaycaster f) {
    int id = m_nextId++;
    m_worldRaycasters.push_back({id, std::move(f)});
    return id;
}

void EventSystem::RemoveWorldRaycaster(int id) {
    std::erase_if(m_worldRaycasters, [id](const Raycaster& r) { return r.id == id; });
}

void EventSystem::OnSceneUnloading() {
    // State is dropped without sending Exit, PointerUp or EndDrag to the objects involved.
    m_press.Reset();
    m_rawPress.Reset();
    m_drag.Reset();
    m_enter.Reset();
    m_hovered.clear();
    m_data.dragging = false;
    m_data.eligibleForClick = false;
}

bool EventSystem::RaycastTree(GameObject* go, const Affine& parentWorld, bool blocks, Vec2 cp, Vec2 sp,
                              const Canvas& canvas, GameObject*& hit) const {
    if (!go->activeSelf()) return false;
    Affine world = parentWorld * go->transform()->LocalMatrix();
    auto* rt = dynamic_cast<RectTransform*>(go->transform());
    bool masked = false;
    for (auto& c : go->components()) {
        if (!c->enabled()) continue;
        // blocks is a copy, so a group affects only its own subtree. The walk goes on when it is
        // false, because a group further down may ignore its parents and switch it on again.
        if (auto* cg = dynamic_cast<CanvasGroup*>(c.get()))
            blocks = cg->ignoreParentGroups ? cg->blocksRaycasts : blocks && cg->blocksRaycasts;
        else if (dynamic_cast<RectMask2D*>(c.get()))
            masked = true;
    }
    // A mask clips by its bounds on the canvas, as the drawing does.
    if (masked && rt && !CanvasBounds(world, rt->rect()).Contains(cp)) return false;
    const auto& children = go->children();
    // Later children are drawn on top, and children over their parent, so they are asked in
    // reverse and before the object itself.
    for (size_t i = children.size(); i-- > 0;)
        if (RaycastTree(children[i].get(), world, blocks, cp, sp, canvas, hit)) return true;
    if (!blocks || !rt) return false;
    Vec2 local{};
    bool haveLocal = false;
    for (auto& c : go->components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->enabled() || !g->raycastTarget) continue;
        if (!haveLocal) {
            local = world.Inverse().Apply(cp);
            haveLocal = true;
        }
        if (rt->rect().Contains(local) && g->AcceptsHit(local)) {
            // A refusal only rules out this object; the caller goes on to what lies beneath it.
            if (!FiltersAllow(go, sp)) return false;
            hit = go;
            return true;
        }
    }
    return false;
}

GameObject* EventSystem::RaycastUI(Vec2 screenPoint) const {
    m_canvases.clear();
    for (Canvas* c : Canvas::All())
        if (c->isActiveAndEnabled() && c->isRootCanvas() && c->rectTransform()) m_canvases.push_back(c);
    // Topmost first: higher sortingOrder, then later in the hierarchy.
    std::stable_sort(m_canvases.begin(), m_canvases.end(), [](Canvas* a, Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder > b->sortingOrder;
        return HierarchyKey::Of(b->gameObject()) < HierarchyKey::Of(a->gameObject());
    });
    for (Canvas* c : m_canvases) {
        c->Refresh();
        GameObject* hit = nullptr;
        // The walk works in canvas units, so it starts from the identity and the point is
        // converted instead.
        if (RaycastTree(c->gameObject(), Affine{}, true, c->ScreenToCanvas(screenPoint), screenPoint, *c, hit))
            return hit;
    }
    return nullptr;
}

GameObject* EventSystem::Raycast(Vec2 screenPoint) const {
    if (overlayTakes && overlayTakes(screenPoint)) return nullptr;
    if (GameObject* ui = RaycastUI(screenPoint)) return ui;
    if (m_worldRaycasters.empty()) return nullptr;
    Vec2 world = Camera::ScreenToWorld(screenPoint);
    for (const Raycaster& r : m_worldRaycasters)
        if (GameObject* g = r.f(world)) return g;
    return nullptr;
}

bool EventSystem::IsPointerOverUI() const { return RaycastUI(Input::pointerPosition()) != nullptr; }

void EventSystem::Refresh(PointerEventData& d) const {
    d.pointerPress = m_press.Get();
    d.rawPointerPress = m_rawPress.Get();
    d.pointerDrag = m_drag.Get();
    d.pointerEnter = m_enter.Get();
}

void EventSystem::AfterInput() {
    if (!sendEvents) return;
    bool down = Input::GetPointerDown(), up = Input::GetPointerUp(), moved = Input::PointerMoved();
    if (!down && !up && !moved) return;
    PointerEventData& d = m_data;
    d.position = Input::pointerPosition();
    d.delta = Input::pointerDelta();
    d.worldPosition = Camera::ScreenToWorld(d.position);
    GameObject* hit = Raycast(d.position);
    d.hitObject = hit;
    // Hover goes first so that Enter precedes PointerDown. A release that also moved runs Move
    // before Release, so a drag sees the last position; a press and release in one frame still run
    // both steps.
    UpdateHover(hit);
    if (down) Press(hit);
    if (moved && !down) Move();
    if (up) Release(hit);
}

void EventSystem::UpdateHover(GameObject* hit) {
    PointerEventData& d = m_data;
    // No hit with objects still listed as hovered must go on: the entered object may be gone while
    // its parents still need their Exit.
    if (hit == m_enter.Get() && (hit || m_hovered.empty())) return;
    m_nextHovered.clear();
    for (GameObject* g = hit; g; g = g->parent()) m_nextHovered.emplace_back(g);
    auto contains = [](const std::vector<Ref<GameObject>>& list, GameObject* g) {
        for (auto& r : list)
            if (r.Get() == g) return true;
        return false;
    };
    // From A/B to A/C, B gets Exit, C gets Enter and A nothing. m_enter changes between the loops,
    // so Exit handlers see the old pointerEnter and Enter handlers the new one.
    for (auto& r : m_hovered) {
        GameObject* g = r.Get();
        if (!g || contains(m_nextHovered, g)) continue;
        Refresh(d);
        Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
    }
    m_enter = hit;
    for (auto& r : m_nextHovered) {
        GameObject* g = r.Get();
        if (!g || contains(m_hovered, g)) continue;
        Refresh(d);
        Execute<IPointerEnterHandler>(g, [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
    }
    std::swap(m_hovered, m_nextHovered);
}

void EventSystem::Press(GameObject* hit) {
    PointerEventData& d = m_data;
    d.pressPosition = d.position;
    d.eligibleForClick = true;
    d.useDragThreshold = true;
    d.dragging = false;
    m_lastPress = hit;
    m_rawPress = hit;
    // Cleared before OnPointerDown, whose handlers therefore see a null pointerPress but a set
    // rawPointerPress.
    m_press.Reset();
    m_drag.Reset();
    Refresh(d);
    GameObject* taker = FindHandler<IPointerDownHandler>(hit);
    if (taker) {
        Execute<IPointerDownHandler>(taker, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    } else {
        // An object with only a click handler still takes the press, or Release would have nothing
        // to click.
        taker = FindHandler<IPointerClickHandler>(hit);
    }
    double now = Time::unscaledTime;
    // Time runs from press to press, and m_lastClicked is set only by a completed click: after a
    // click pressed at 10.0, a press on the same object at 10.2 counts 2, at 10.4 it counts 1.
    if (taker && taker == m_lastClicked.Get() && now - d.clickTime < kDoubleClickSeconds)
        d.clickCount++;
    else
        d.clickCount = 1;
    d.clickTime = now;
    m_press = taker;
    m_drag = FindHandler<IDragHandler>(hit);
    Refresh(d);
    // A handler here can clear useDragThreshold, and the next move then begins the drag at once.
    if (GameObject* drag = m_drag.Get())
        Execute<IInitializePotentialDragHandler>(drag,
                                                 [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::Move() {
    PointerEventData& d = m_data;
    if (!Input::GetPointer() && !Input::GetPointerUp()) return;
    GameObject* drag = m_drag.Get();
    if (!drag) return;
    if (!d.dragging) {
        float threshold = Input::dragThreshold;
        Vec2 moved = d.position - d.pressPosition;
        // Squares are compared, which needs no root: with a threshold of 10, a move of (6, 8)
        // gives 100 and begins the drag.
        if (d.useDragThreshold && Vec2::Dot(moved, moved) < threshold * threshold) return;
        Refresh(d);
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        d.dragging = true;
        d.eligibleForClick = false;
        // When the drag belongs to another object, such as a list around a pressed button, the
        // press ends here; clearing it keeps Release from sending a second PointerUp.
        if (GameObject* press = m_press.Get(); press && press != drag) {
            Refresh(d);
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            m_press.Reset();
            m_rawPress.Reset();
        }
    }
    // Read again because OnBeginDrag may have removed the object or unloaded the scene.
    if (GameObject* g = m_drag.Get()) {
        Refresh(d);
        Execute<IDragHandler>(g, [&](IDragHandler& h) { h.OnDrag(d); });
    }
}

void EventSystem::Release(GameObject* hit) {
    PointerEventData& d = m_data;
    Refresh(d);
    GameObject* press = m_press.Get();
    if (press) Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    GameObject* clickTaker = FindHandler<IPointerClickHandler>(hit);
    // Handlers are compared, not hit objects, so pressing one child of a button and releasing over
    // another still clicks. eligibleForClick is off once a drag has begun.
    if (press && press == clickTaker && d.eligibleForClick) {
        m_lastClicked = press;
        Refresh(d);
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    }
    // A drag that never passed the threshold had no BeginDrag and gets no EndDrag.
    if (GameObject* drag = m_drag.Get(); drag && d.dragging) {
        Refresh(d);
        Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    }
    m_press.Reset();
    m_rawPress.Reset();
    m_drag.Reset();
    d.dragging = false;
    d.eligibleForClick = false;
    Refresh(d);
}

}  // namespace engine
