// Lays its children out in one column (isVertical) or one row at itemSpacing
// apart, with itemSpacing before the first and after the last, and sizes its
// own rect along that axis to fit them; the other side keeps its length.
// Every item takes the first child's length along the axis (itemSize, read
// again at every layout) and the container's full length across it. In a
// column child 0 is at the top, in a row at the right-hand end.
//
// On a UI container whose direct children (active or not, in sibling order)
// are the items, the container's and the items' pivots at their centres.
// SetSizeAndChildern is wired in the scene; it lays out after the end of the
// current frame, so children added or resized in the same frame count.
#pragma once
#include "engine/core/Component.h"

class DynamicContentSize : public engine::Behaviour {
    ENGINE_CLASS(DynamicContentSize, engine::Behaviour)
public:
    bool isVertical = true;
    float itemSpacing = 10;
    float itemSize = 0;

    void SetSizeAndChildern();

private:
    engine::Routine _SetSizeAndChildern();
    void LayOut();
};
