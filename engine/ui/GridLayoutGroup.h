// Places the active children of its object in a grid of equal cells, row by
// row from the upper left: cellSize, spacing between cells, padding inside
// the rect, constraintCount columns (0: as many as fit the width), the block
// aligned in the rect by childAlignment (0..8 as Text.alignment). Each child
// gets its anchors at the upper left and its size set to the cell; its pivot
// is kept.
//
// The layout is applied on enable and in LateUpdate when anything it depends
// on changed (own size, settings, which children are active); LayoutNow()
// applies it at once. fitHeight / fitWidth make the rect as tall / wide as
// the grid (a scroll view's content).
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class GridLayoutGroup : public Behaviour {
    ENGINE_CLASS(GridLayoutGroup, Behaviour)
public:
    Vec2 cellSize{100, 100};
    Vec2 spacing;
    int constraintCount = 0;
    RectOffset padding;  // scene field "padding": [left, right, top, bottom]
    int childAlignment = 0;
    bool fitHeight = false;
    bool fitWidth = false;

    void OnEnable() override;
    void LateUpdate() override;
    void LayoutNow();
    // Columns and rows the active children take at the current size.
    int columns() const;
    int rows() const;

private:
    uint64_t Signature() const;
    int ActiveChildren() const;
    uint64_t m_signature = 0;
};

}  // namespace engine
