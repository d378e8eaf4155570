// Turns engine::Input's pointer into UI events (EventHandlers.h).
//
// Runs in the frame loop's AfterInput hook, so handlers run before Update.
// It raycasts only when the pointer went down, went up or moved. The raycast
// picks the topmost graphic under the pointer: canvases from the highest
// sortingOrder (equal orders: the later in the hierarchy first), within a
// canvas the last drawn first. A graphic counts when its object is active,
// the component enabled, raycastTarget set, the point inside its (rotated)
// rect and inside every RectMask2D above it, its AcceptsHit (Image's
// raycastFilter) agrees, every enabled IRaycastFilter component on its object
// agrees (RaycastFilter.h), and no enabled CanvasGroup above it has
// blocksRaycasts off. A full-screen raycast-target image therefore swallows
// every touch; a CanvasGroup with blocksRaycasts off lets them through.
// When no graphic is hit, the world raycasters are asked, in the order added.
//
// Event order for one pointer: Enter/Exit as the pointer changes objects;
// on press: PointerDown, InitializePotentialDrag; on moving dragThreshold
// pixels from the press with a drag handler: BeginDrag (a press elsewhere gets
// its PointerUp; no click after a drag), then Drag per move; on release:
// PointerUp, PointerClick when released over the object that took the press,
// EndDrag.
//
// Owned by the runtime (or a test), registered with Engine::AddSystem.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Canvas;

class EventSystem : public EngineSystem {
public:
    using WorldRaycaster = std::function<GameObject*(Vec2 world)>;

    EventSystem();
    ~EventSystem() override;
    static EventSystem* Current() { return s_current; }

    void AfterInput() override;
    void OnSceneUnloading() override;

    // Off: no events are sent (touches are ignored).
    bool sendEvents = true;
    // The selected control: set by a control that selects itself (on a press); nullptr when none.
    Ref<GameObject> selectedObject;
    // A layer drawn above every canvas (the ad layer) that takes the touches
    // at the points it answers true for: nothing below gets them.
    std::function<bool(Vec2 screenPoint)> overlayTakes;

    // Returns an id for RemoveWorldRaycaster.
    int AddWorldRaycaster(WorldRaycaster f);
    void RemoveWorldRaycaster(int id);

    // The object a screen point hits: the topmost graphic, else a world raycaster's answer.
    GameObject* Raycast(Vec2 screenPoint) const;
    // The UI graphic only (nullptr when the point reaches the world).
    GameObject* RaycastUI(Vec2 screenPoint) const;
    // The object the last press reached (nullptr: nothing took it), for the automation driver.
    GameObject* LastPressTarget() const { return m_lastPress.Get(); }
    bool IsPointerOverUI() const;
    const PointerEventData& pointer() const { return m_data; }

    // The first object from go up through its parents with an active, enabled
    // component implementing H.
    template <class H>
    static GameObject* FindHandler(GameObject* go);

private:
    void Refresh(PointerEventData& d) const;
    void UpdateHover(GameObject* hit);
    void Press(GameObject* hit);
    void Release(GameObject* hit);
    void Move();
    bool RaycastTree(GameObject* go, const Affine& parentWorld, bool blocks, Vec2 canvasPoint, Vec2 screenPoint,
                     const Canvas& canvas, GameObject*& hit) const;

    static inline EventSystem* s_current = nullptr;
    PointerEventData m_data;
    Ref<GameObject> m_press, m_rawPress, m_drag, m_enter, m_lastPress, m_lastClicked;
    std::vector<Ref<GameObject>> m_hovered, m_nextHovered;
    struct Raycaster {
        int id;
        WorldRaycaster f;
    };
    std::vector<Raycaster> m_worldRaycasters;
    mutable std::vector<Canvas*> m_canvases;
    int m_nextId = 1;
};

template <class H>
GameObject* EventSystem::FindHandler(GameObject* go) {
    for (GameObject* g = go; g; g = g->parent())
        for (auto& c : g->components())
            if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return g;
    return nullptr;
}

}  // namespace engine
