/*
 * Runs a drink-making screen: the player chooses a juice and solid ingredients from category
 * pop-ups, and up to seven ingredient layers pile up in the blender. CategoryOf gathers what
 * belongs to one pop-up, so badges, choices and unlocks share the same code. A locked choice is
 * noted as a pending video index, which UnlockItem later turns into an unlock. The filling ends
 * either with the next arrow on the second menu page or with the seventh layer when a juice is in;
 * both start EnableBlender. MixingOver then offers the next-scene button, and bLeavingScene stops
 * further leaving once an exit has begun.
 */
#include "game/smoothie/MixSmoothie.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/ads/AdsManager.h"
#include "game/audio/SoundManager.h"
#include "game/shell/BlockClicks.h"
#include "game/shell/BottomMenuPager.h"
#include "game/shell/EscapeButtonManager.h"
#include "game/shell/LevelTransition.h"
#include "game/shell/MenuManager.h"
#include "game/shell/SceneActions.h"
#include "game/smoothie/BlenderHandle.h"
#include "game/smoothie/Tutorial.h"
#include "game/state/GameData.h"

ENGINE_REGISTER(MixSmoothie)
void MixSmoothie::Bind(engine::ClassBuilder<MixSmoothie>& b) {
    ENGINE_FIELD(b, menuManager);
    ENGINE_FIELD(b, animBottomMenu);
    ENGINE_FIELD(b, buttonNextCG);
    ENGINE_FIELD(b, buttonBackCG);
    ENGINE_FIELD(b, buttonsBottomMenu);
    ENGINE_FIELD(b, bottomMenu);
    ENGINE_FIELD(b, PopUpIceCream);
    ENGINE_FIELD(b, PopUpJuice);
    ENGINE_FIELD(b, PopUpIce);
    ENGINE_FIELD(b, PopUpNut);
    ENGINE_FIELD(b, PopUpFruit);
    ENGINE_FIELD(b, PopUpVegetable);
    ENGINE_FIELD(b, bSetIceCreamButtons);
    ENGINE_FIELD(b, bSetJuiceButtons);
    ENGINE_FIELD(b, bSetIceButtons);
    ENGINE_FIELD(b, bSetNutsButtons);
    ENGINE_FIELD(b, bSetFruitsButtons);
    ENGINE_FIELD(b, bSetVegetablesButtons);
    ENGINE_FIELD(b, videoIceInd);
    ENGINE_FIELD(b, videoJuiceInd);
    ENGINE_FIELD(b, videoIceCreamInd);
    ENGINE_FIELD(b, videoNutInd);
    ENGINE_FIELD(b, videoFruitInd);
    ENGINE_FIELD(b, videoVegetableInd);
    ENGINE_FIELD(b, bJuice);
    ENGINE_FIELD(b, JuiceImages);
    ENGINE_FIELD(b, JuiceColors);
    // The bound value is replaced in SceneStart by the size of the first juice picture, when that
    // picture has a RectTransform.
    ENGINE_FIELD(b, juiceImageSize);
    ENGINE_FIELD(b, IceSprites);
    ENGINE_FIELD(b, IceCreamSprites);
    ENGINE_FIELD(b, NutSprites);
    ENGINE_FIELD(b, FruitSprites);
    ENGINE_FIELD(b, VegetableSprites);
    ENGINE_FIELD(b, PopupAreYouSure);
    ENGINE_FIELD(b, IngredientsHolder);
    ENGINE_FIELD(b, PrefIceHolder);
    ENGINE_FIELD(b, PrefIceCreamHolder);
    ENGINE_FIELD(b, PrefNutsHolder);
    ENGINE_FIELD(b, PrefFruitsHolder);
    ENGINE_FIELD(b, PrefVegetablesHolder);
    ENGINE_FIELD(b, ingredientsIn);
    ENGINE_FIELD(b, animBlender);
    ENGINE_FIELD(b, animTutorialRotate);
    ENGINE_FIELD(b, blenderHandle);
    ENGINE_FIELD(b, psLevelCompleted);
    ENGINE_FIELD(b, animButtonNextScene);
    ENGINE_FIELD(b, bLeavingScene);
    ENGINE_METHOD(b, ButtonShowPopClicked);
    ENGINE_METHOD(b, ButtonClosePopClicked);
    ENGINE_METHOD(b, ButtonSelectIceCreamClicked);
    ENGINE_METHOD(b, ButtonSelectJuiceClicked);
    ENGINE_METHOD(b, ButtonSelectIceClicked);
    ENGINE_METHOD(b, ButtonSelectNutClicked);
    ENGINE_METHOD(b, ButtonSelectFruitClicked);
    ENGINE_METHOD(b, ButtonSelectVegetableClicked);
    ENGINE_METHOD(b, ButtonNextMenu);
    ENGINE_METHOD(b, ButtonBackMenu);
    // This method is also named as text in the AddEscapeButonFunction calls below, so a rename has
    // to change those strings too.
    ENGINE_METHOD(b, ButtonHomeClicked);
    ENGINE_METHOD(b, ButtonHomeYesClicked);
    ENGINE_METHOD(b, ButtonHomeNoClicked);
    ENGINE_METHOD(b, UnlockItem);
    ENGINE_METHOD(b, ShowJuice);
    ENGINE_METHOD(b, EnableBlender);
    ENGINE_METHOD(b, LevelCompleted);
    ENGINE_METHOD(b, MixingOver);
    ENGINE_METHOD(b, ButtonNextSceneClicked);
}

namespace {

using A = SceneActions;

// Does nothing for a component whose transform is not a RectTransform, since only that type has a
// sizeDelta.
void SetSize(engine::Component* c, engine::Vec2 size) {
    if (auto* rt = dynamic_cast<engine::RectTransform*>(c->transform())) rt->sizeDelta = size;
}
// The item buttons of a category pop-up, in item-index order.
engine::GameObject* ItemButtons(engine::GameObject* popUp) {
    // The path must match the pop-up's object tree. Callers use the child position as the item
    // index, so reordering the buttons would put badges on the wrong items.
    return popUp ? popUp->FindChild("AnimationHolder/Body/ContentHolder/Buttons") : nullptr;
}
}  // namespace

// ---- start ------------------------------------------------------------------------------

void MixSmoothie::Start() { ENGINE_START_ROUTINE(SceneStart); }

// Takes about three seconds: one before the scene is revealed, one more with touches blocked, then
// one between the menu coming in and the first tutorial step. The arrows start hidden; the next
// arrow first appears through ShowJuice.
engine::Routine MixSmoothie::SceneStart() {
    if (animButtonNextScene) animButtonNextScene->gameObject()->SetActive(false);
    A::SetShown(buttonBackCG, false);
    A::SetShown(buttonNextCG, false);

    // The full size has to be read before the loop below sets the heights to 0. If the first
    // picture is 200 by 300, the pictures start at 200 by 0 and ShowJuice grows them back to 200
    // by 300, whatever size the others had.
    if (!JuiceImages.empty() && JuiceImages[0])
        if (auto* rt = dynamic_cast<engine::RectTransform*>(JuiceImages[0]->transform())) juiceImageSize = rt->sizeDelta;
    for (auto& img : JuiceImages) {
        if (!img) continue;
        img->SetEnabled(false);
        img->color = {1, 1, 1, 0};
        SetSize(img.Get(), {juiceImageSize.x, 0});
    }

    A::Block(true);
    co_await engine::WaitForSeconds(1);
    if (LevelTransition::Instance) LevelTransition::Instance->ShowScene();
    co_await engine::WaitForSeconds(1);

    A::Block(false);
    EscapeButtonManager::AddEscapeButonFunction("ButtonHomeClicked", "");
    BottomMenuPager::ShowPage(buttonsBottomMenu, true);
    if (animBottomMenu) animBottomMenu->SetBool("bShow", true);
    co_await engine::WaitForSeconds(1);
    A::ShowTutorial(0);
}

// ---- pop-ups ----------------------------------------------------------------------------

MixSmoothie::Category MixSmoothie::CategoryOf(int popup) {
    using G = GameData;
    // The pop-up number and the ingredient number are two different scales. Ice cream is pop-up 0
    // but ingredient 1, and ice is pop-up 2 but ingredient 0; nuts, fruits and vegetables use 3, 4
    // and 5 in both. The result points into GameData's lists and this object's fields, so writes
    // through it change the originals, and it should not be kept while a list may be resized.
    switch (popup) {
        case 0: return {PopUpIceCream.Get(), G::unlockedIcecream.data(), G::unlockedIcecream.size(), &bSetIceCreamButtons,
                        &videoIceCreamInd, 1, &IceCreamSprites, G::SetDecorationsIcecreamList};
        // Juice is no layer: it has ingredient -1 and a null sprite list. ChooseSolid dereferences
        // that list, so juice must go through ButtonSelectJuiceClicked instead.
        case 1: return {PopUpJuice.Get(), G::unlockedJuice.data(), G::unlockedJuice.size(), &bSetJuiceButtons,
                        &videoJuiceInd, -1, nullptr, G::SetDecorationsJuiceList};
        case 2: return {PopUpIce.Get(), G::unlockedIceCubes.data(), G::unlockedIceCubes.size(), &bSetIceButtons,
                        &videoIceInd, 0, &IceSprites, G::SetDecorationsIceCubesList};
        case 3: return {PopUpNut.Get(), G::unlockedNuts.data(), G::unlockedNuts.size(), &bSetNutsButtons, &videoNutInd,
                        3, &NutSprites, G::SetDecorationsNutsList};
        case 4: return {PopUpFruit.Get(), G::unlockedFruits.data(), G::unlockedFruits.size(), &bSetFruitsButtons,
                        &videoFruitInd, 4, &FruitSprites, G::SetDecorationsFruitsList};
        // The default also catches numbers outside the range, which is why PopUpFor checks the
        // range before it calls CategoryOf.
        default: return {PopUpVegetable.Get(), G::unlockedVegetables.data(), G::unlockedVegetables.size(),
                         &bSetVegetablesButtons, &videoVegetableInd, 5, &VegetableSprites,
                         G::SetDecorationsVegetablesList};
    }
}

engine::GameObject* MixSmoothie::PopUpFor(int popup) {
    return popup >= 0 && popup < kCategories ? CategoryOf(popup).popUp : nullptr;
}

// Shows the badge, the second child of each button, on items whose unlock value is 0. The loop
// ends at the shorter of the button row and the unlock list, so 12 buttons with 10 entries leave
// the last two untouched. The flag is set afterwards, so ButtonShowPopClicked fills a category
// once and UnlockItem hides single badges from then on.
void MixSmoothie::SetBadges(const Category& c) {
    if (engine::GameObject* buttons = ItemButtons(c.popUp)) {
        for (int i = 0; i < buttons->childCount() && static_cast<size_t>(i) < c.count; ++i)
            if (engine::GameObject* badge = buttons->GetChild(i)->GetChild(1)) badge->SetActive(c.unlocked[i] == 0);
    }
    *c.badgesShown = true;
}

void MixSmoothie::SetIceCreamButtons() { SetBadges(CategoryOf(0)); }
void MixSmoothie::SetJuiceButtons() { SetBadges(CategoryOf(1)); }
void MixSmoothie::SetIceButtons() { SetBadges(CategoryOf(2)); }
void MixSmoothie::SetNutsButtons() { SetBadges(CategoryOf(3)); }
void MixSmoothie::SetFruitsButtons() { SetBadges(CategoryOf(4)); }
void MixSmoothie::SetVegetablesButtons() { SetBadges(CategoryOf(5)); }

void MixSmoothie::ButtonShowPopClicked(int popup) {
    A::StopTutorial();
    if (engine::GameObject* target = PopUpFor(popup)) {
        // The Category is a copy, but badgesShown points to the member flag, so SetBadges marks
        // the category as done for later openings as well.
        if (Category c = CategoryOf(popup); !*c.badgesShown) SetBadges(c);
        if (menuManager) menuManager->ShowPopUpMenu(target);
    }
    A::Click();
}

// An unknown number gives a null pop-up and closes nothing, yet the tutorial still stops and the
// click still sounds.
void MixSmoothie::ButtonClosePopClicked(int popup) {
    A::StopTutorial();
    if (engine::GameObject* target = PopUpFor(popup))
        if (menuManager) menuManager->ClosePopUpMenu(target);
    A::Click();
}

// ---- choosing ---------------------------------------------------------------------------

void MixSmoothie::PicturesShown(std::vector<Shown>& out) {
    // Pairs each layer prefab with the sprites its pictures may get. Every child with an Image
    // yields one record per sprite: 4 such children and 10 sprites give 40 records. A new solid
    // category needs a row here as well as in CategoryOf and CreateIngredients.
    const std::pair<engine::GameObject*, const std::vector<std::string>*> holders[] = {
        {PrefIceHolder.Get(), &IceSprites},     {PrefIceCreamHolder.Get(), &IceCreamSprites},
        {PrefNutsHolder.Get(), &NutSprites},    {PrefFruitsHolder.Get(), &FruitSprites},
        {PrefVegetablesHolder.Get(), &VegetableSprites}};
    for (auto [holder, sprites] : holders) {
        if (!holder || !IngredientsHolder) continue;
        for (auto& child : holder->children())
            if (child->GetComponent<engine::Image>())
                for (const std::string& sprite : *sprites)
                    out.push_back({sprite, child.get(), holder, IngredientsHolder.Get(), 1, {}});
    }
}

void MixSmoothie::AskForVideo() { A::AskForVideo(menuManager.Get()); }

// Shared path of the five solid categories. An index outside the unlock list is dropped. A locked
// item only records its index and asks for the video; nothing is added to the blender, and the
// player has to choose the item again after UnlockItem has opened it.
void MixSmoothie::ChooseSolid(const Category& c, int item) {
    A::StopTutorial();
    if (item < 0 || static_cast<size_t>(item) >= c.count) return;
    if (c.unlocked[item] != 1) {
        *c.pendingVideo = item;
        AskForVideo();
        return;
    }
    A::Block(true);
    const std::vector<std::string>& sprites = *c.sprites;
    // The sprite list is checked on its own because its length is independent of the unlock list
    // checked above.
    std::string sprite = static_cast<size_t>(item) < sprites.size() ? sprites[static_cast<size_t>(item)] : "";
    ENGINE_START_ROUTINE(CreateIngredients, c.ingredient, sprite);
    if (menuManager && c.popUp) menuManager->ClosePopUpMenu(c.popUp);
    A::Click();
}

void MixSmoothie::ButtonSelectIceCreamClicked(int iceCream) { ChooseSolid(CategoryOf(0), iceCream); }
void MixSmoothie::ButtonSelectIceClicked(int ice) { ChooseSolid(CategoryOf(2), ice); }
void MixSmoothie::ButtonSelectNutClicked(int nut) { ChooseSolid(CategoryOf(3), nut); }
void MixSmoothie::ButtonSelectFruitClicked(int fruit) { ChooseSolid(CategoryOf(4), fruit); }
void MixSmoothie::ButtonSelectVegetableClicked(int vegetable) { ChooseSolid(CategoryOf(5), vegetable); }

// Juice follows the same lock rule as ChooseSolid, but recolours and refills the existing pictures
// instead of adding a layer. It leaves ingredientsIn alone, so a juice can be changed without
// using up one of the seven places.
void MixSmoothie::ButtonSelectJuiceClicked(int juice) {
    A::StopTutorial();
    if (juice < 0 || static_cast<size_t>(juice) >= GameData::unlockedJuice.size()) return;
    if (GameData::unlockedJuice[static_cast<size_t>(juice)] != 1) {
        videoJuiceInd = juice;
        AskForVideo();
        return;
    }
    A::Block(true);
    // A juice without an entry in JuiceColors falls back to white.
    engine::Color c = static_cast<size_t>(juice) < JuiceColors.size() ? JuiceColors[static_cast<size_t>(juice)]
                                                                       : engine::Color::White();
    for (auto& img : JuiceImages) {
        if (!img) continue;
        img->SetEnabled(true);
        img->color = c;
        // The height goes back to 0 so that a newly chosen juice rises from the bottom again, even
        // over a full one.
        SetSize(img.Get(), {juiceImageSize.x, 0});
    }
    GameData::SmoothieColor = c;
    if (blenderHandle) blenderHandle->TintMixedDrink(c);
    // Choosing another juice while the first is still rising restarts the fill. Two running copies
    // would both write the picture heights in the same frames.
    StopRoutine("ShowJuice");
    ENGINE_START_ROUTINE(ShowJuice);
    if (menuManager && PopUpJuice) menuManager->ClosePopUpMenu(PopUpJuice.Get());
    // Read by CNextMenu, to decide on the next arrow of the second page, and by CreateIngredients,
    // to finish by itself at the seventh layer.
    bJuice = true;
    A::Click();
}

// ---- unlocks ----------------------------------------------------------------------------

void MixSmoothie::UnlockItem() {
    // The first pending video, in this order: ice, juice, ice cream, nuts, fruits, vegetables.
    for (int popup : {2, 1, 0, 3, 4, 5}) {
        // A negative index means that nothing is pending in this category. With ice at -1 and
        // juice at 3, ice is skipped, juice 3 gets the value 1, its badge is hidden and the list
        // is saved. The return further down ends the search there, so one call serves one
        // category.
        Category c = CategoryOf(popup);
        int& pending = *c.pendingVideo;
        if (pending < 0) continue;
        if (static_cast<size_t>(pending) < c.count) {
            c.unlocked[pending] = 1;
            if (engine::GameObject* buttons = ItemButtons(c.popUp))
                if (engine::GameObject* button = buttons->GetChild(pending))
                    if (engine::GameObject* badge = button->GetChild(1)) badge->SetActive(false);
            // Called after the entry has been changed, so that the saving function sees the new
            // value.
            c.saveList();
        }
        // Since this is a reference to the member, the request is cleared there. It is cleared for
        // an index past the list too; otherwise that entry would be found first on each call and
        // hold up the categories after it.
        pending = -1;
        if (SoundManager* sm = SoundManager::Instance()) sm->Play_Sound(sm->Coins.Get());
        return;
    }
}

// ---- bottom menu ------------------------------------------------------------------------

void MixSmoothie::ButtonNextMenu() {
    // Both directions are stopped so that only one page turn moves the menu and the arrows. The
    // names are strings and must match the routines' names. A turn cut short has not yet changed
    // bottomMenu, so the new routine starts from the page that was last completed.
    StopRoutine("CNextMenu");
    StopRoutine("CPreviousMenu");
    ENGINE_START_ROUTINE(CNextMenu);
}

void MixSmoothie::ButtonBackMenu() {
    StopRoutine("CNextMenu");
    StopRoutine("CPreviousMenu");
    ENGINE_START_ROUTINE(CPreviousMenu);
}

BottomMenuPager::Parts MixSmoothie::Pager() { return {animBottomMenu, buttonBackCG, buttonNextCG, &buttonsBottomMenu}; }

// An arrow that is not selected is passed on as an empty reference, so the shared fade gets only
// the chosen ones.
engine::Routine MixSmoothie::FadeArrows(bool in, bool back, bool next) {
    engine::Ref<engine::CanvasGroup> b = back ? buttonBackCG : engine::Ref<engine::CanvasGroup>();
    engine::Ref<engine::CanvasGroup> n = next ? buttonNextCG : engine::Ref<engine::CanvasGroup>();
    co_await SceneActions::FadeArrows(b, n, in);
}

// bottomMenu is 0 on the first page, 1 on the second and 2 once the choosing is over. From 0 it
// turns the page, from 1 it puts the menu away and starts the blender, and at 2 it only lifts the
// block and stops the tutorial.
engine::Routine MixSmoothie::CNextMenu() {
    A::Block(true);
    if (bottomMenu == 0) {
        // Next shows on the second page once a juice is in (touches are blocked meanwhile).
        co_await BottomMenuPager::Turn(Pager(), false, {false, true}, {true, bJuice}, {true, true});
        // Changed only after the turn has finished, so an interrupted turn still counts as the
        // first page.
        bottomMenu = 1;
    } else if (bottomMenu == 1) {
        // Changed before the first wait, unlike the page turn above. From here on another
        // CNextMenu matches neither branch and CPreviousMenu returns early.
        bottomMenu = 2;
        if (animBottomMenu) animBottomMenu->SetBool("bShow", false);
        co_await FadeArrows(false, true, true);
        A::SetShown(buttonBackCG, false);
        A::SetShown(buttonNextCG, false);
        co_await engine::WaitForSeconds(0.2f);
        if (animBottomMenu) animBottomMenu->SetBool("bShow", false);
        ENGINE_START_ROUTINE(EnableBlender);
    }
    A::Block(false);
    A::StopTutorial();
}

engine::Routine MixSmoothie::CPreviousMenu() {
    A::Block(true);
    // Going back is possible only from the second page. The block set just above has to be lifted
    // before this early return, or touches would stay off.
    if (bottomMenu != 1) {
        A::Block(false);
        A::StopTutorial();
        co_return;
    }
    co_await BottomMenuPager::Turn(Pager(), true, {true, true}, {false, true}, {false, true});
    bottomMenu = 0;
    A::Block(false);
    A::StopTutorial();
}

// ---- blender ----------------------------------------------------------------------------

engine::Routine MixSmoothie::CreateIngredients(int ingredientIndex, std::string ingSprite) {
    // Seven layers are the limit. A further choice adds nothing and leaves the count as it is.
    if (ingredientsIn >= 7) {
        co_await engine::WaitForSeconds(1);
        co_return;
    }
    // Uses the ingredient numbers from CategoryOf, not the pop-up numbers. Vegetables, number 5,
    // take the last branch, as would any number not listed.
    engine::GameObject* prefab = ingredientIndex == 0   ? PrefIceHolder.Get()
                                 : ingredientIndex == 1 ? PrefIceCreamHolder.Get()
                                 : ingredientIndex == 3 ? PrefNutsHolder.Get()
                                 : ingredientIndex == 4 ? PrefFruitsHolder.Get()
                                                        : PrefVegetablesHolder.Get();
    if (!prefab || !IngredientsHolder) co_return;
    engine::Ref<engine::GameObject> layer = engine::Instantiate(prefab, IngredientsHolder.Get());
    layer->SetActive(true);
    engine::Transform* t = layer->transform();
    t->localScale = {1, 1, 1};
    // Each layer sits 50 units above the one before. The count is read before it goes up, so the
    // first layer lands at 130, the second at 180 and the seventh at 130 + 50 * 6 = 430.
    engine::Vec2 at{0, 130.0f + 50.0f * static_cast<float>(ingredientsIn)};
    if (auto* rt = dynamic_cast<engine::RectTransform*>(t))
        rt->anchoredPosition = at;
    else
        t->localPosition = {at.x, at.y, 0};
    // Counted before the first wait, so a second ingredient added during this fade gets the next
    // height and not the same one.
    ingredientsIn++;
    engine::Ref<engine::CanvasGroup> group = layer->GetComponent<engine::CanvasGroup>();
    if (group) group->alpha = 0;
    for (auto& child : layer->children())
        if (auto* img = child->GetComponent<engine::Image>()) img->sprite = ingSprite;
    // Adds the frame time to the alpha, so the fade takes about a second. Without a CanvasGroup
    // the loop is skipped and the layer is visible at once; the group is tested again after every
    // wait.
    while (group && group->alpha < 1) {
        co_await engine::WaitForEndOfFrame();
        if (group) group->alpha = std::min(1.0f, group->alpha + engine::Time::deltaTime);
    }
    // With a juice in, the seventh layer ends the choosing without a press on the next arrow.
    // Without a juice this is skipped, and the player goes on with the arrow that ShowJuice brings
    // in.
    if (bJuice && ingredientsIn == 7) {
        co_await FadeArrows(false, true, true);
        A::SetShown(buttonBackCG, false);
        A::SetShown(buttonNextCG, false);
        co_await engine::WaitForSeconds(0.2f);
        if (animBottomMenu) animBottomMenu->SetBool("bShow", false);
        ENGINE_START_ROUTINE(EnableBlender);
    }
    co_await engine::WaitForSeconds(1);
}

// Fills the juice pictures after a second's delay and then brings in the next arrow if it is not
// active yet.
engine::Routine MixSmoothie::ShowJuice() {
    co_await engine::WaitForSeconds(1);
    for (float f = 0;;) {
        // The clamp makes the last step land exactly on the full height. With frames of 0.4 s, f
        // runs 0.4, 0.8, 1.0, and a full height of 300 gives 120, 240 and 300. The exit test comes
        // after the drawing, so the step at 1 is always drawn.
        f = std::min(f + engine::Time::deltaTime, 1.0f);
        for (auto& img : JuiceImages)
            if (img) SetSize(img.Get(), {juiceImageSize.x, f * juiceImageSize.y});
        co_await engine::WaitForEndOfFrame();
        if (f >= 1) break;
    }
    if (buttonNextCG && buttonNextCG->gameObject()->activeSelf()) co_return;
    co_await engine::WaitForSeconds(0.1f);
    // The alpha is set to 0 before the arrow is shown; otherwise it could appear at full strength
    // before the fade starts.
    A::SetAlpha(buttonNextCG, 0);
    A::SetShown(buttonNextCG, true);
    co_await FadeArrows(true, false, true);
}

// The handle is enabled only after the two seconds given to the closing animation, so it cannot be
// used while that plays. The turning hint appears at the same moment.
engine::Routine MixSmoothie::EnableBlender() {
    if (animBlender) animBlender->Play("CloseBlender");
    co_await engine::WaitForSeconds(2);
    if (blenderHandle) blenderHandle->SetEnabled(true);
    if (animTutorialRotate) animTutorialRotate->Play("ShowCircle");
}

void MixSmoothie::MixingOver() {
    // Takes the colour from the picture itself, so SmoothieColor matches the drink on screen at
    // the end of the mixing.
    if (!JuiceImages.empty() && JuiceImages[0]) GameData::SmoothieColor = JuiceImages[0]->color;
    if (psLevelCompleted) {
        psLevelCompleted->gameObject()->SetActive(true);
        psLevelCompleted->Play();
    }
    if (SoundManager* sm = SoundManager::Instance()) sm->Play_Sound(sm->ActionCompleted.Get());
    if (animTutorialRotate) animTutorialRotate->Play("HideCircle");
    if (animButtonNextScene) {
        animButtonNextScene->gameObject()->SetActive(true);
        animButtonNextScene->Play("Pulse");
    }
}

void MixSmoothie::ButtonNextSceneClicked() {
    // LevelCompleted sets this flag through BeginLeaving, so later presses do not start a second
    // exit.
    if (bLeavingScene) return;
    A::Click();
    ENGINE_START_ROUTINE(LevelCompleted);
}

engine::Routine MixSmoothie::LevelCompleted() {
    BeginLeaving();
    if (SoundManager* sm = SoundManager::Instance()) sm->Play_Sound(sm->ActionCompleted.Get());
    co_await engine::WaitForSeconds(1);
    // Ends the screen's remaining routines before the scene change. No wait may be added below
    // this line, because this routine is among those stopped.
    StopAllRoutines();
    if (LevelTransition::Instance) LevelTransition::Instance->HideSceneAndLoadNext("CupDecoration");
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial();
}

// ---- leaving ----------------------------------------------------------------------------

// The question's pop-up controller sits two levels above it (Canvas/PopUps/PopUpAreYouSure).
MenuManager* MixSmoothie::AreYouSureMenus() const { return A::MenusAbove(PopupAreYouSure.Get()); }

// Common first step of both exits. The home handlers and the next-scene button test the flag and
// return. Clearing the stack removes the back-key functions registered there.
void MixSmoothie::BeginLeaving() {
    bLeavingScene = true;
    EscapeButtonManager::EscapeButonFunctionStack.clear();
    if (BlockClicks* guard = BlockClicks::Instance.Get()) {
        // The guard's own routines are stopped before the block is set, so none of them can change
        // it while the scene is closing.
        guard->StopAllRoutines();
        guard->SetBlockAll(true);
    }
}

void MixSmoothie::ButtonHomeClicked() {
    if (bLeavingScene) return;
    A::BlockBriefly();
    A::Click();
    if (MenuManager* m = AreYouSureMenus()) m->ShowPopUpMenu(PopupAreYouSure.Get());
    // Registers the handler again only when the stack is empty, so repeated presses do not pile up
    // copies of it.
    if (EscapeButtonManager::EscapeButonFunctionStack.empty())
        EscapeButtonManager::AddEscapeButonFunction("ButtonHomeClicked", "");
}

// Unlike LevelCompleted, this exit loads the next scene at once, with no wait and no interstitial.
void MixSmoothie::ButtonHomeYesClicked() {
    if (bLeavingScene) return;
    BeginLeaving();
    A::Click();
    if (LevelTransition::Instance) LevelTransition::Instance->HideSceneAndLoadNext("HomeScene");
}

void MixSmoothie::ButtonHomeNoClicked() {
    if (bLeavingScene) return;
    A::BlockBriefly();
    A::Click();
    if (MenuManager* m = AreYouSureMenus()) m->ClosePopUpMenu(PopupAreYouSure.Get());
    // The way back must still answer the back key.
    if (EscapeButtonManager::EscapeButonFunctionStack.empty())
        EscapeButtonManager::AddEscapeButonFunction("ButtonHomeClicked", "");
}
