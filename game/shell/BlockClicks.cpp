/*
 * Switches the guard's blocksRaycasts now or after a delay in real time. Each path looks the guard
 * up again while the reference is empty, so in a scene without a guard the calls change nothing.
 */
#include "game/shell/BlockClicks.h"

#include "engine/core/GameObject.h"

ENGINE_REGISTER(BlockClicks)
void BlockClicks::Bind(engine::ClassBuilder<BlockClicks>& b) {
    ENGINE_FIELD(b, BlockAll);
    ENGINE_METHOD(b, SetBlockAll);
}

void BlockClicks::Awake() {
    Instance = this;
    FindGuard();
}

void BlockClicks::FindGuard() {
    if (BlockAll) return;
    if (engine::GameObject* g = engine::GameObject::Find("BlockAll")) BlockAll = g->GetComponent<engine::CanvasGroup>();
}

void BlockClicks::SetBlockAll(bool blockRays) {
    FindGuard();
    if (BlockAll) BlockAll->blocksRaycasts = blockRays;
}

void BlockClicks::SetBlockAllDelay(float time, bool blockRays) {
    // Without this an older delayed unblock could land inside a newer block.
    StopAllRoutines();
    ENGINE_START_ROUTINE(_SetBlockAll, time, blockRays);
}

engine::Routine BlockClicks::_SetBlockAll(float time, bool blockRays) {
    FindGuard();
    co_await engine::WaitForSecondsRealtime(time);
    SetBlockAll(blockRays);
}
