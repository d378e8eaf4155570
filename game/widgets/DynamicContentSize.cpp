/*
 * Stacks the children along one axis and stretches its own rect to hold them. SetSizeAndChildern
 * only schedules the work; the routine waits for the end of the frame, and LayOut then measures
 * the first child, sizes the container and places the children from the positive end towards the
 * negative one.
 */
#include "game/widgets/DynamicContentSize.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

ENGINE_REGISTER(DynamicContentSize)
void DynamicContentSize::Bind(engine::ClassBuilder<DynamicContentSize>& b) {
    ENGINE_FIELD(b, isVertical);
    ENGINE_FIELD(b, itemSpacing);
    ENGINE_FIELD(b, itemSize);
    ENGINE_METHOD(b, SetSizeAndChildern);
}

// Called twice in a frame, it still lays out once.
void DynamicContentSize::SetSizeAndChildern() {
    // Dropping the pending routine first is what merges repeated calls into one layout.
    StopRoutine("_SetSizeAndChildern");
    ENGINE_START_ROUTINE(_SetSizeAndChildern);
}

engine::Routine DynamicContentSize::_SetSizeAndChildern() {
    co_await engine::WaitForEndOfFrame();
    LayOut();
}

namespace {

// Places a child's pivot at a point of its parent's space.
void SetLocalPosition(engine::Transform* t, engine::Vec2 p) {
    // Moving anchoredPosition by the missing distance puts the pivot at p whatever the anchors
    // are.
    if (auto* rt = dynamic_cast<engine::RectTransform*>(t))
        rt->anchoredPosition += p - rt->LocalMatrix().Apply({0, 0});
    else
        t->localPosition = {p.x, p.y, 0};
    t->localPosition.z = 0;
}

}  // namespace

void DynamicContentSize::LayOut() {
    auto* container = dynamic_cast<engine::RectTransform*>(transform());
    int n = transform()->childCount();
    if (!container || n == 0) return;
    engine::Transform* first = transform()->GetChild(0);
    first->localScale = {1, 1, 1};
    // A first child without a rect leaves itemSize at its stored value.
    if (auto* rt = dynamic_cast<engine::RectTransform*>(first)) itemSize = isVertical ? rt->size().y : rt->size().x;

    float length = itemSpacing * static_cast<float>(n + 1) + itemSize * static_cast<float>(n);
    container->SetSizeWithCurrentAnchors(!isVertical, length);
    engine::Vec2 across = container->size();

    // Three items of 100 with gaps of 10 give length 340 and centres at 110, 0 and -110.
    float p = length / 2 - itemSpacing - itemSize / 2;
    for (int i = 0; i < n; ++i) {
        engine::Transform* child = transform()->GetChild(i);
        child->localScale = {1, 1, 1};
        if (auto* rt = dynamic_cast<engine::RectTransform*>(child)) {
            rt->SetSizeWithCurrentAnchors(true, isVertical ? across.x : itemSize);
            rt->SetSizeWithCurrentAnchors(false, isVertical ? itemSize : across.y);
        }
        SetLocalPosition(child, isVertical ? engine::Vec2{0, p} : engine::Vec2{p, 0});
        p -= itemSpacing + itemSize;
    }
}
