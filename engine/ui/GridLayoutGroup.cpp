/*
 * Arranges the active children of an object in equal cells, and does the work again only when a
 * hash of its inputs changes. LateUpdate compares Signature() with the value kept by the last
 * LayoutNow(), which first fits the rect if asked and then places the children from the resulting
 * rect. Inactive children take no cell, so hiding one moves up those after it.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

ENGINE_REGISTER(GridLayoutGroup)
void GridLayoutGroup::Bind(ClassBuilder<GridLayoutGroup>& b) {
    ENGINE_FIELD(b, cellSize);
    ENGINE_FIELD(b, spacing);
    ENGINE_FIELD(b, constraintCount);
    ENGINE_FIELD(b, childAlignment);
    ENGINE_FIELD(b, fitHeight);
    ENGINE_FIELD(b, fitWidth);
    ENGINE_METHOD(b, LayoutNow);
    // [left, right, top, bottom], registered by hand: RectOffset is not a registry type.
    FieldInfo f;
    f.name = "padding";
    f.type = Value::Type::List;
    f.itemType = Value::Type::Float;
    f.get = [](Component* c) {
        const RectOffset& p = static_cast<GridLayoutGroup*>(c)->padding;
        return Value::List({Value(p.left), Value(p.right), Value(p.top), Value(p.bottom)});
    };
    f.set = [](Component* c, const Value& v, std::string& why) {
        // A list of the wrong length leaves the padding as it was and reports the reason through
        // why.
        if (v.type != Value::Type::List || v.list.size() != 4) {
            why = "expects [left, right, top, bottom]";
            return false;
        }
        static_cast<GridLayoutGroup*>(c)->padding = {v.list[0].AsFloat(), v.list[1].AsFloat(), v.list[2].AsFloat(),
                                                     v.list[3].AsFloat()};
        return true;
    };
    b.Raw().fields.push_back(std::move(f));
}

namespace {
void Mix(uint64_t& h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
        // Xor before multiply makes the result depend on the order of the bytes, so the same
        // children in another order hash differently.
        h ^= p[i];
        h *= 1099511628211ull;
    }
}
// Hashes the bytes of the value itself, so T must be plain data without padding bytes; a pointer
// counts as its address.
template <class T>
void Mix(uint64_t& h, const T& v) {
    Mix(h, &v, sizeof v);
}
}  // namespace

int GridLayoutGroup::ActiveChildren() const {
    int n = 0;
    for (auto& ch : gameObject()->children()) n += ch->activeSelf() ? 1 : 0;
    return n;
}

int GridLayoutGroup::columns() const {
    if (constraintCount > 0) return constraintCount;
    auto* rt = dynamic_cast<RectTransform*>(transform());
    float avail = rt ? rt->rect().w - padding.left - padding.right : 0;
    // The last column needs no gap after it, hence the added spacing.x: 320 units with cells of
    // 100 and gaps of 10 give 330 / 110 = 3. The lower limit of 1 keeps the divisor positive.
    int n = static_cast<int>(std::floor((avail + spacing.x) / std::max(1.0f, cellSize.x + spacing.x)));
    // At least one column, because rows() and LayoutNow() divide by this.
    return std::max(1, n);
}

int GridLayoutGroup::rows() const {
    int n = ActiveChildren();
    int c = columns();
    // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
    return (n + c - 1) / c;
}

uint64_t GridLayoutGroup::Signature() const {
    uint64_t h = 1469598103934665603ull;
    auto* rt = dynamic_cast<RectTransform*>(transform());
    Vec2 size = rt ? rt->size() : Vec2{};
    Mix(h, size);
    Mix(h, cellSize);
    Mix(h, spacing);
    Mix(h, constraintCount);
    Mix(h, padding);
    Mix(h, childAlignment);
    Mix(h, fitHeight);
    Mix(h, fitWidth);
    for (auto& ch : gameObject()->children())
        if (ch->activeSelf()) {
            const GameObject* p = ch.get();
            Mix(h, p);
        }
    return h;
}

void GridLayoutGroup::OnEnable() { LayoutNow(); }

void GridLayoutGroup::LateUpdate() {
    if (Signature() != m_signature) LayoutNow();
}

void GridLayoutGroup::LayoutNow() {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt) return;
    int n = ActiveChildren();
    int cols = columns();
    // With fewer children than columns the block is only as wide as the children, so alignment
    // centres what is there.
    int usedCols = std::max(1, std::min(cols, n));
    int rowCount = (n + cols - 1) / cols;
    float blockW = static_cast<float>(usedCols) * cellSize.x + static_cast<float>(usedCols - 1) * spacing.x;
    float blockH = rowCount > 0 ? static_cast<float>(rowCount) * cellSize.y + static_cast<float>(rowCount - 1) * spacing.y
                                : 0.0f;
    if (fitWidth) rt->SetSizeWithCurrentAnchors(true, blockW + padding.left + padding.right);
    if (fitHeight) rt->SetSizeWithCurrentAnchors(false, blockH + padding.top + padding.bottom);
    // Read after the fitting above, since alignment needs the new size.
    Rect r = rt->rect();
    static constexpr float kAlign[3] = {0, 0.5f, 1};
    int align = std::clamp(childAlignment, 0, 8);
    // The remainder picks the horizontal place and the quotient the vertical one: 5 gives 2
    // (right) and 1 (middle).
    float x0 = padding.left + (r.w - padding.left - padding.right - blockW) * kAlign[align % 3];
    float y0 = padding.top + (r.h - padding.top - padding.bottom - blockH) * kAlign[align / 3];
    int i = 0;
    for (auto& ch : gameObject()->children()) {
        if (!ch->activeSelf()) continue;
        auto* crt = dynamic_cast<RectTransform*>(ch->transform());
        int col = i % cols, row = i / cols;
        // Counted before the check below, so an active child without a RectTransform still takes
        // up a cell.
        ++i;
        if (!crt) continue;
        float x = x0 + static_cast<float>(col) * (cellSize.x + spacing.x);
        float y = y0 + static_cast<float>(row) * (cellSize.y + spacing.y);
        crt->anchorMin = crt->anchorMax = {0, 1};
        crt->sizeDelta = cellSize;
        // x and y run right and down from the upper left corner, while anchoredPosition places the
        // pivot with y up. A 100-unit cell at (10, 20) with a central pivot gets (60, -70).
        crt->anchoredPosition = {x + crt->pivot.x * cellSize.x, -(y + (1 - crt->pivot.y) * cellSize.y)};
    }
    // Taken last because fitting may have changed the size, which is part of the hash; an earlier
    // value would cause another layout next frame.
    m_signature = Signature();
}

}  // namespace engine
