// The pointer state handed to event handlers (EventHandlers.h).
//
// Positions are screen pixels (origin top-left, y down). The object pointers
// are valid during the call that receives them; keep a Ref to hold one longer.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

struct PointerEventData {
    // Which button made the press: Left is the primary one (left mouse button or a touch).
    enum class InputButton { Left, Right, Middle };

    InputButton button = InputButton::Left;
    Vec2 position;        // where the pointer is now
    Vec2 pressPosition;   // where it went down
    Vec2 delta;           // movement since the last frame
    Vec2 worldPosition;   // `position` through the main camera (world units)

    GameObject* hitObject = nullptr;        // what the pointer is over now (raycast result)
    GameObject* rawPointerPress = nullptr;  // what the press hit
    GameObject* pointerPress = nullptr;     // the object that took the press (down or click handler)
    GameObject* pointerDrag = nullptr;      // the object that takes drag events
    GameObject* pointerEnter = nullptr;     // the object the pointer entered last

    bool dragging = false;
    bool eligibleForClick = false;  // cleared once a drag begins
    bool useDragThreshold = true;   // an IInitializePotentialDragHandler may clear it
    int clickCount = 0;             // consecutive clicks on the same object
    double clickTime = 0;           // unscaled time of the last click
};

}  // namespace engine
