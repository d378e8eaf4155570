/*
 * Runs one page turn as a single sequence: menu and old arrows out, entries swapped while the menu
 * is away, menu and new arrows in. It keeps no state, so the caller's Parts and Arrows decide
 * everything.
 */
#include "game/shell/BottomMenuPager.h"

#include "game/shell/SceneActions.h"

void BottomMenuPager::ShowPage(std::vector<engine::Ref<engine::GameObject>>& entries, bool firstPage) {
    // Indexes 0 to 2 are the first page; empty references are skipped but still count as
    // positions.
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i]) entries[i]->SetActive(firstPage ? i < 3 : i >= 3);
}

engine::Routine BottomMenuPager::Turn(Parts parts, bool toFirstPage, Arrows before, Arrows after, Arrows fadeIn) {
    using A = SceneActions;
    using Group = engine::Ref<engine::CanvasGroup>;
    if (parts.menu) parts.menu->SetBool("bShow", false);
    co_await A::FadeArrows(before.back ? parts.back : Group(), before.next ? parts.next : Group(), false);
    if (before.back) A::SetShown(parts.back, false);
    if (before.next) A::SetShown(parts.next, false);
    co_await engine::WaitForSeconds(0.2f);
    if (parts.entries) ShowPage(*parts.entries, toFirstPage);
    if (parts.menu) parts.menu->SetBool("bShow", true);
    co_await engine::WaitForSeconds(0.3f);
    // Zeroed before being shown, so the arrow does not flash at its old alpha.
    if (fadeIn.back) A::SetAlpha(parts.back, 0);
    if (fadeIn.next) A::SetAlpha(parts.next, 0);
    if (after.back) A::SetShown(parts.back, true);
    if (after.next) A::SetShown(parts.next, true);
    co_await A::FadeArrows(fadeIn.back ? parts.back : Group(), fadeIn.next ? parts.next : Group(), true);
}
