// The bottom menu the kitchen and the cup scene page through: its first
// three entries on the first page, the others on the second, with Back and
// Next arrows. Each scene keeps its own menu's parts and decides when it
// turns; a turn is the same in both.
#pragma once
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

struct BottomMenuPager {
    struct Parts {
        engine::Ref<engine::Animator> menu;  // its "bShow" slides it in and out
        engine::Ref<engine::CanvasGroup> back, next;
        std::vector<engine::Ref<engine::GameObject>>* entries = nullptr;
    };
    struct Arrows {
        bool back = false, next = false;
    };
    // Shows the first page's entries, or the second's.
    static void ShowPage(std::vector<engine::Ref<engine::GameObject>>& entries, bool firstPage);
    // One turn: the menu slides out and the arrows shown (`before`) fade out
    // and hide; 0.2 s later the entries change and the menu slides back in;
    // 0.3 s later the `after` arrows show and the `fadeIn` ones fade in from 0.
    static engine::Routine Turn(Parts parts, bool toFirstPage, Arrows before, Arrows after, Arrows fadeIn);
};
