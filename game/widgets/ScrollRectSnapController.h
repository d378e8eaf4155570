// Turns a scroll view into a carousel that shows one item at a time: the
// list glides to the nearest item once the finger has let go and the list
// has nearly stopped, the centred item is drawn larger than its neighbours,
// and two arrows step to the previous and the next item.
//
// Set-up (the component sits on the scroll view's content):
//   Scroll   ScrollRect (content = Scroll/Content, movementType Elastic or
//            Clamped: the list relies on the scroll view to bring a content
//            pulled past its ends back within reach of a snap point),
//            a raycast-target Image so drags between items reach it, and a
//            RectMask2D to show only the centred item. Its size is set here
//            to one cell.
//     Content  GridLayoutGroup and this component; centred anchors and pivot
//              (the snap points are pivot positions). Its direct children are
//              the items, in order; the scene leaves `listOfCharacters` empty.
//   two arrows, each an Image and a Button whose onClick calls
//   BackwardButtonPressed / ForwardButtonPressed on Content. A disabled arrow
//   shows its image at alpha 0.3; give the Button disabledColor white (or
//   transition 0) so its own tint does not dim it further.
// The scene sets cellSizeX / cellSizeY (or the grid's cellSize; a grid cell
// size of (0, 0) takes the fields), spacing (or the grid's), lerpingSpeed in
// (0, 1], focusedElementScale, unfocusedElementsScale and horizontalList.
//
// Lifecycle: the list is built in Start from the children the content has
// then. Code that creates the items at run time (the gallery) calls
// Rebuild() once they are there: it clears listOfCharacters and
// snapPositions, stops an arrow lock and builds the list again, which then
// starts on the first item. Update does the per-frame work (press, release,
// snap or follow, focus scaling, glide, arrows) and reads the scroll view's
// velocity from its previous LateUpdate.
//
// An empty list does nothing but keep both arrows disabled.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {
class GridLayoutGroup;
class ScrollRect;
}  // namespace engine

class ScrollRectSnapController : public engine::Behaviour {
    ENGINE_CLASS(ScrollRectSnapController, engine::Behaviour)
public:
    // ---- data (the public fields can be set in the scene) -----------------------------
    std::vector<float> snapPositions;  // content position along the axis that centres each slot
    float cellSizeX = 0;
    float cellSizeY = 0;
    float spacing = 0;                 // gap between items along the axis
    float currentCharCheckTemp = 0;    // half a pitch: (item length + spacing) / 2
    engine::Vec3 newLerpPosition;      // content local position a glide heads for
    bool lerping = false;
    float lerpingSpeed = 0;            // fraction of the remaining distance per frame
    bool holdingRect = false;          // a press is held somewhere on the screen
    float focusedElementScale = 0;
    float unfocusedElementsScale = 0;
    std::vector<engine::Ref<engine::GameObject>> listOfCharacters;
    bool horizontalList = false;
    engine::Ref<engine::GameObject> backwardButton;
    engine::Ref<engine::GameObject> forwardButton;
    bool buttonPressed = false;        // an arrow step's 0.4 s lock
    int currentCharacter = 0;

    void Start() override;
    void Update() override;
    void OnDisable() override;

    // Wired to the arrows' clicks.
    void BackwardButtonPressed();
    void ForwardButtonPressed();
    // Starts a glide to the slot whose zone holds the content's position.
    void SetLerpPositionToClosestSnapPoint();
    // Sets currentCharacter from the content's position.
    void SetCurrentCharacter();
    void SetButtonActive(engine::GameObject* button);
    void SetButtonInactive(engine::GameObject* button);
    // Ends an arrow step's lock after 0.4 s of game time.
    engine::Routine ButtonPressed();
    // Builds the list again from the content's current children (see above).
    void Rebuild();

private:
    void Create();
    engine::RectTransform* Content() const;
    engine::ScrollRect* Scroll() const;
    int SlotCount() const { return static_cast<int>(snapPositions.size()); }
    // Item of a slot and slot of an item: a column lists its items bottom up.
    int ItemOfSlot(int slot) const { return horizontalList ? slot : SlotCount() - 1 - slot; }
    // The content's local position, and the part of it along the list axis.
    engine::Vec3 LocalPosition() const;
    void SetLocalPosition(engine::Vec3 p);
    float AxisPosition() const;
    // First slot whose zone (snap - h - 1, snap + h] holds the position; -1 if none.
    int ZoneSlot(float position) const;
    void ScaleItem(int item, float scale);
    void FocusScaling();
    void Glide();
    void UpdateArrows();
    void StepTo(int item);

    bool m_built = false;
};
