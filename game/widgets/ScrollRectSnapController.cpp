/*
 * Moves a scroll view's content so that one item sits in the centre, and scales items by their
 * distance from it. Create derives the snap positions from cell size and gap, and the rest works
 * on them: Update tracks or picks the slot under the content's position, sets the glide target,
 * then scales, moves and refreshes the arrows. Arrow clicks only set a target through StepTo, and
 * the same Glide carries it out. Slots run from the highest position down, so a column maps them
 * to items in reverse.
 */
#include "game/widgets/ScrollRectSnapController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

using engine::Vec2;
using engine::Vec3;

namespace {
// Below this scroll speed (canvas units a second) a released list snaps.
constexpr float kSnapSpeed = 100;
constexpr float kArrowLockSeconds = 0.4f;
constexpr float kDisabledArrowAlpha = 0.3f;
}  // namespace

ENGINE_REGISTER(ScrollRectSnapController)
void ScrollRectSnapController::Bind(engine::ClassBuilder<ScrollRectSnapController>& b) {
    ENGINE_FIELD(b, snapPositions);
    ENGINE_FIELD(b, cellSizeX);
    ENGINE_FIELD(b, cellSizeY);
    ENGINE_FIELD(b, spacing);
    ENGINE_FIELD(b, currentCharCheckTemp);
    ENGINE_FIELD(b, newLerpPosition);
    ENGINE_FIELD(b, lerping);
    ENGINE_FIELD(b, lerpingSpeed);
    ENGINE_FIELD(b, holdingRect);
    ENGINE_FIELD(b, focusedElementScale);
    ENGINE_FIELD(b, unfocusedElementsScale);
    ENGINE_FIELD(b, listOfCharacters);
    ENGINE_FIELD(b, horizontalList);
    ENGINE_FIELD(b, backwardButton);
    ENGINE_FIELD(b, forwardButton);
    ENGINE_FIELD(b, buttonPressed);
    ENGINE_FIELD(b, currentCharacter);
    ENGINE_METHOD(b, BackwardButtonPressed);
    ENGINE_METHOD(b, ForwardButtonPressed);
    ENGINE_METHOD(b, SetLerpPositionToClosestSnapPoint);
    ENGINE_METHOD(b, SetCurrentCharacter);
    ENGINE_METHOD(b, SetButtonActive);
    ENGINE_METHOD(b, SetButtonInactive);
    ENGINE_METHOD(b, ButtonPressed);
    ENGINE_METHOD(b, Rebuild);
}

// ---- helpers ------------------------------------------------------------------------------

engine::RectTransform* ScrollRectSnapController::Content() const {
    return dynamic_cast<engine::RectTransform*>(transform());
}

engine::ScrollRect* ScrollRectSnapController::Scroll() const {
    engine::GameObject* parent = gameObject()->parent();
    return parent ? parent->GetComponent<engine::ScrollRect>() : nullptr;
}

// A rect's local position is its pivot in the parent's space (anchors and
// anchored position together); z is data only.
Vec3 ScrollRectSnapController::LocalPosition() const {
    engine::RectTransform* c = Content();
    if (!c) return {};
    engine::Affine m = c->LocalMatrix();
    return {m.tx, m.ty, c->localPosition.z};
}

void ScrollRectSnapController::SetLocalPosition(Vec3 p) {
    engine::RectTransform* c = Content();
    if (!c) return;
    engine::Affine m = c->LocalMatrix();
    c->anchoredPosition += Vec2{p.x - m.tx, p.y - m.ty};
    c->localPosition.z = p.z;
}

float ScrollRectSnapController::AxisPosition() const {
    Vec3 p = LocalPosition();
    return horizontalList ? p.x : p.y;
}

int ScrollRectSnapController::ZoneSlot(float position) const {
    float h = currentCharCheckTemp;
    for (int i = 0; i < SlotCount(); ++i) {
        float snap = snapPositions[static_cast<size_t>(i)];
        // Neighbouring zones overlap by one unit, so rounding leaves no gap between them, and the
        // earlier slot wins. With snap points 120, 0 and -120 and h 60, position 60 belongs to
        // slot 0, 59 to slot 1, and 181 to none.
        if (position > snap - h - 1 && position <= snap + h) return i;
    }
    return -1;
}

void ScrollRectSnapController::ScaleItem(int item, float scale) {
    if (item < 0 || item >= static_cast<int>(listOfCharacters.size())) return;
    if (engine::GameObject* go = listOfCharacters[static_cast<size_t>(item)].Get())
        go->transform()->localScale = {scale, scale, 1};
}

// ---- creation -----------------------------------------------------------------------------

void ScrollRectSnapController::Start() {
    // A Rebuild before Start has already made the list; building again would append every child a
    // second time.
    if (!m_built) Create();
}

void ScrollRectSnapController::Rebuild() {
    // A lock still running would otherwise end in the middle of a step on the new list and free
    // the arrows early.
    StopRoutine("ButtonPressed");
    // Create only appends to listOfCharacters, so the old entries have to go first.
    listOfCharacters.clear();
    snapPositions.clear();
    Create();
}

void ScrollRectSnapController::Create() {
    m_built = true;
    lerping = false;
    currentCharacter = 0;
    buttonPressed = false;

    engine::RectTransform* content = Content();
    auto* grid = gameObject()->GetComponent<engine::GridLayoutGroup>();
    engine::ScrollRect* scroll = Scroll();
    int n = gameObject()->childCount();

    if (grid) {
        if (grid->cellSize == Vec2{}) {
            grid->cellSize = {cellSizeX, cellSizeY};
        } else {
            cellSizeX = grid->cellSize.x;
            cellSizeY = grid->cellSize.y;
        }
    }
    if (auto* view = dynamic_cast<engine::RectTransform*>(content ? content->parent() : nullptr)) {
        view->SetSizeWithCurrentAnchors(true, cellSizeX);
        view->SetSizeWithCurrentAnchors(false, cellSizeY);
    }

    if (scroll) {
        scroll->horizontal = horizontalList;
        scroll->vertical = !horizontalList;
    }
    if (grid) {
        float& along = horizontalList ? grid->spacing.x : grid->spacing.y;
        if (grid->spacing == Vec2{})
            along = spacing;
        else if (along != 0)
            spacing = along;
        // One column, or one row as wide as every child.
        grid->constraintCount = horizontalList ? std::max(1, n) : 1;
    }

    float itemLength = horizontalList ? cellSizeX : cellSizeY;
    float pitch = itemLength + spacing;
    currentCharCheckTemp = pitch / 2;

    snapPositions.clear();
    for (const auto& child : gameObject()->children()) listOfCharacters.emplace_back(child.get());

    // An empty list has no length (not minus one gap).
    float length = n > 0 ? itemLength * static_cast<float>(n) + spacing * static_cast<float>(n - 1) : 0.0f;
    if (content) {
        if (horizontalList) {
            content->SetSizeWithCurrentAnchors(true, length);
            content->SetSizeWithCurrentAnchors(false, cellSizeY);
            // With three items of 100 and gap 20 this is 300, past the first zone's upper bound of
            // 180, so no slot matches until the scroll view has brought the content back.
            content->anchoredPosition.x = length - 2 * spacing;
        } else {
            content->SetSizeWithCurrentAnchors(true, cellSizeX);
            content->SetSizeWithCurrentAnchors(false, length);
            content->anchoredPosition.y = 2 * spacing - length;
        }
    }

    // To centre an item, the content moves by that item's offset from the middle, with the
    // opposite sign. Three items of 100 with gap 20 have length 340, so the first snap point is
    // 120 and the others are 0 and -120. The values are symmetric about zero, which FocusScaling
    // relies on.
    float first = (length - itemLength) / 2;
    for (int i = 0; i < n; ++i) snapPositions.push_back(first - pitch * static_cast<float>(i));

    for (int i = 0; i < static_cast<int>(listOfCharacters.size()); ++i)
        ScaleItem(i, i == 0 ? focusedElementScale : unfocusedElementsScale);
}

// ---- every frame --------------------------------------------------------------------------

void ScrollRectSnapController::Update() {
    if (!Content()) return;
    // While an arrow step is locked, presses are ignored here, so a touch cannot cancel the step's
    // glide.
    if ((engine::Input::GetPointerDown() || engine::Input::GetPointer()) && !buttonPressed) {
        holdingRect = true;
        SetCurrentCharacter();
        // If lerping is set, Glide finds no distance left and clears it in this same frame.
        newLerpPosition = LocalPosition();  // a press during a glide ends it where the content is
    }
    // Read after the press, so a press and release within one frame leaves holdingRect false.
    if (engine::Input::GetPointerUp()) holdingRect = false;

    engine::ScrollRect* scroll = Scroll();
    float speed = scroll ? std::fabs(horizontalList ? scroll->velocity.x : scroll->velocity.y) : 0.0f;
    // A running glide is not aimed anew here; only the current item follows the position. At rest
    // this starts a glide each frame, which Glide ends at once when the content is already at the
    // target.
    if (!lerping && !holdingRect && speed < kSnapSpeed)
        SetLerpPositionToClosestSnapPoint();
    else
        SetCurrentCharacter();

    // Scaling uses the position before this frame's glide step, the arrows the one after it.
    FocusScaling();
    Glide();
    UpdateArrows();
}

// The current item and its two neighbours shrink from F at their snap point
// to U a pitch away.
void ScrollRectSnapController::FocusScaling() {
    int n = SlotCount();
    int c = currentCharacter;
    if (c < 0 || c >= n) return;
    float focused = focusedElementScale, unfocused = unfocusedElementsScale;
    float pitch = 2 * currentCharCheckTemp;
    float pos = AxisPosition();
    float snap = snapPositions[static_cast<size_t>(c)];
    // Positive e means the content has moved towards the next item. In a column, item c's own snap
    // point is the negative of snapPositions[c], since slots run in reverse and are symmetric
    // about zero, hence the plus sign.
    float e = horizontalList ? snap - pos : snap + pos;
    auto scaleAt = [&](float d) {
        // Zero-length items and gaps: every slot is one point, nothing to blend.
        if (pitch <= 0) return d == 0 ? focused : unfocused;
        // Take scales from 1 to 0.6 over a pitch of 120: at e = 30 the current item gets 0.9, the
        // next, 90 away, gets 0.7, and the previous, 150 away, is held at 0.6.
        return std::max(unfocused, std::fabs(d * (focused - unfocused) / pitch - focused));
    };
    ScaleItem(c, scaleAt(std::fabs(e)));
    if (c < n - 1) ScaleItem(c + 1, scaleAt(std::fabs(e - pitch)));
    if (c > 0) ScaleItem(c - 1, scaleAt(std::fabs(e + pitch)));
}

// The same fraction of the remaining way each frame, whatever the frame time
// (lerpingSpeed, kept within 0..1 so a glide never overshoots).
void ScrollRectSnapController::Glide() {
    if (!lerping) return;
    // At lerpingSpeed 0.5, a glide of 120 units leaves 60, 30, 15 and so on; the seventh frame,
    // with 0.94 left, lands exactly on the target.
    Vec3 p = Vec3::Lerp(LocalPosition(), newLerpPosition, engine::Clamp01(lerpingSpeed));
    SetLocalPosition(p);
    if (Vec3::Distance(p, newLerpPosition) >= 1) return;
    SetLocalPosition(newLerpPosition);
    // Leftover scroll velocity would carry the content off the snap point again.
    if (engine::ScrollRect* scroll = Scroll()) scroll->StopMovement();
    lerping = false;
    // FocusScaling touches only the current item and its neighbours, so items passed on the way
    // are reset here.
    for (int i = 0; i < static_cast<int>(listOfCharacters.size()); ++i)
        if (i != currentCharacter) ScaleItem(i, unfocusedElementsScale);
}

void ScrollRectSnapController::UpdateArrows() {
    engine::GameObject* back = backwardButton.Get();
    engine::GameObject* forward = forwardButton.Get();
    int n = SlotCount();
    if (n == 0) {
        SetButtonInactive(back);
        SetButtonInactive(forward);
        return;
    }
    float pos = AxisPosition();
    float halfGap = spacing / 2;
    // With snap points from 120 to -120 and gap 20, the ends begin at 110 and -110. A single
    // centred item is at both ends, so both arrows go off.
    bool atLowEnd = pos <= snapPositions[static_cast<size_t>(n - 1)] + halfGap;
    bool atHighEnd = pos >= snapPositions[0] - halfGap;
    // A row starts at the high snap point, a column at the low one.
    bool atFirst = horizontalList ? atHighEnd : atLowEnd;
    bool atLast = horizontalList ? atLowEnd : atHighEnd;
    if (atLast)
        SetButtonInactive(forward);
    else
        SetButtonActive(forward);
    if (atFirst)
        SetButtonInactive(back);
    else
        SetButtonActive(back);
}

// ---- snapping and arrows ------------------------------------------------------------------

void ScrollRectSnapController::SetCurrentCharacter() {
    int slot = ZoneSlot(AxisPosition());
    // Beyond the zones the last known item stays current.
    if (slot >= 0) currentCharacter = ItemOfSlot(slot);
}

void ScrollRectSnapController::SetLerpPositionToClosestSnapPoint() {
    int slot = ZoneSlot(AxisPosition());
    if (slot < 0) return;
    float snap = snapPositions[static_cast<size_t>(slot)];
    // The other axis and z are pulled to 0 here, whereas StepTo keeps the other axis where it is.
    newLerpPosition = horizontalList ? Vec3{snap, 0, 0} : Vec3{0, snap, 0};
    currentCharacter = ItemOfSlot(slot);
    lerping = true;
}

void ScrollRectSnapController::SetButtonActive(engine::GameObject* button) {
    if (!button) return;
    if (auto* image = button->GetComponent<engine::Image>()) image->color = {1, 1, 1, 1};
    if (auto* control = button->GetComponent<engine::Selectable>()) control->interactable = true;
}

void ScrollRectSnapController::SetButtonInactive(engine::GameObject* button) {
    if (!button) return;
    if (auto* image = button->GetComponent<engine::Image>()) image->color = {1, 1, 1, kDisabledArrowAlpha};
    if (auto* control = button->GetComponent<engine::Selectable>()) control->interactable = false;
}

void ScrollRectSnapController::BackwardButtonPressed() {
    // Update resets currentCharacter from the position during a glide, so the lock also keeps a
    // quick second click from counting from a halfway item.
    if (currentCharacter < 1 || buttonPressed) return;
    StepTo(currentCharacter - 1);
}

void ScrollRectSnapController::ForwardButtonPressed() {
    if (currentCharacter >= SlotCount() - 1 || buttonPressed) return;
    StepTo(currentCharacter + 1);
}

void ScrollRectSnapController::StepTo(int item) {
    int n = SlotCount();
    if (item < 0 || item >= n) return;
    currentCharacter = item;
    buttonPressed = true;
    Vec3 here = LocalPosition();
    // In a column of three, item 0 is centred by slot 2, so the index is mirrored.
    newLerpPosition = horizontalList ? Vec3{snapPositions[static_cast<size_t>(item)], here.y, 0}
                                     : Vec3{here.x, snapPositions[static_cast<size_t>(n - 1 - item)], 0};
    lerping = true;
    ENGINE_START_ROUTINE(ButtonPressed);
}

// Game time, as the engine's timed sequences count by default: the lock
// lasts 0.4 s of the game clock (it follows the time scale). The glide
// itself counts frames, not time.
engine::Routine ScrollRectSnapController::ButtonPressed() {
    co_await engine::WaitForSeconds(kArrowLockSeconds);
    buttonPressed = false;
}

// Deactivation stops the lock's routine; without this the arrows and the
// press handling would stay locked when the list is shown again.
void ScrollRectSnapController::OnDisable() { buttonPressed = false; }
