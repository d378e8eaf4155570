// A Selectable that runs onClick when tapped: pressed and released over it,
// with no drag in between, while interactable.
//
// onClick holds the scene's listeners (persistent calls the scene loader
// fills through PersistentCallHolder) and the ones code adds with
// onClick.AddListener; onClick.RemoveAllListeners() leaves the scene's.
// The persistent calls are also exposed as the field "onClickCalls" (a list
// of [target, method, arg]), so Instantiate copies them with their targets
// remapped into the copy.
#pragma once
#include "engine/core/PersistentCall.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler, public PersistentCallHolder {
    ENGINE_CLASS(Button, Selectable)
public:
    UiEvent onClick;

    void OnPointerClick(PointerEventData& e) override;
    std::vector<PersistentCall>* PersistentCalls(const std::string& eventName) override;
    // Clicks it from code (when interactable), as a tap would.
    void Press();

    // The first active, enabled button in the loaded scenes whose scene
    // listeners call `method` (with an argument equal to *arg when given);
    // interactable ones are preferred. Walks the whole tree: for tools, not frames.
    static Button* FindByCall(const std::string& method, const Value* arg);
};

}  // namespace engine
