// The scene's full-screen input guard: while it blocks, no control under it
// receives a touch. One per scene; the guard object is "BlockAll".
#pragma once
#include "engine/core/Component.h"
#include "engine/ui/CanvasGroup.h"

class BlockClicks : public engine::Behaviour {
    ENGINE_CLASS(BlockClicks, engine::Behaviour)
public:
    static inline engine::Ref<BlockClicks> Instance;
    engine::Ref<engine::CanvasGroup> BlockAll;

    void Awake() override;
    // At once: the guard blocks touches when blockRays is true.
    void SetBlockAll(bool blockRays);
    // Replaces any pending change: after `time` seconds of real time, SetBlockAll(blockRays).
    void SetBlockAllDelay(float time, bool blockRays);
    engine::Routine _SetBlockAll(float time, bool blockRays);

private:
    void FindGuard();
};
