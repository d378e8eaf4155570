/*
 * Runs the scene in which a cup is decorated, its picture saved and the drink drunk. The field
 * bottomMenu holds the stage: 0 and 1 are the menu pages, 2 is drinking. A select button applies
 * an unlocked item, or notes a locked one in its video index and asks for a video; UnlockItem
 * later opens the noted item. While drinking, the press handlers set bDrink, Update lowers the
 * drink and CShowDrinkAgain asks how to go on. Each page turn blocks input at its start and must
 * release it at its end.
 */
#include "game/decoration/CupDecorationScene.h"

#include "game/decoration/DecorationTransform.h"
#include "game/decoration/Stickers.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/ads/AdsManager.h"
#include "game/audio/SoundManager.h"
#include "game/gallery/DrinkGallery.h"
#include "game/shell/BlockClicks.h"
#include "game/shell/BottomMenuPager.h"
#include "game/shell/EscapeButtonManager.h"
#include "game/shell/LevelTransition.h"
#include "game/shell/MenuManager.h"
#include "game/shell/SceneActions.h"
#include "game/smoothie/Tutorial.h"
#include "game/state/GameData.h"

ENGINE_REGISTER(CupDecorationScene)
void CupDecorationScene::Bind(engine::ClassBuilder<CupDecorationScene>& b) {
    ENGINE_FIELD(b, menuManager);
    ENGINE_FIELD(b, animBottomMenu);
    ENGINE_FIELD(b, buttonNextCG);
    ENGINE_FIELD(b, buttonBackCG);
    ENGINE_FIELD(b, bottomMenu);
    ENGINE_FIELD(b, buttonsBottomMenu);
    ENGINE_FIELD(b, PopUpBacgrounds);
    ENGINE_FIELD(b, PopUpStickers);
    ENGINE_FIELD(b, PopUpPatterns);
    ENGINE_FIELD(b, PatternButtonsHolder);
    ENGINE_FIELD(b, StickerButtonsHolder);
    ENGINE_FIELD(b, BackgroundButtonsHolder);
    ENGINE_FIELD(b, PatternSprites);
    ENGINE_FIELD(b, PatternTopLineColors);
    ENGINE_FIELD(b, BackgroundSprites);
    ENGINE_FIELD(b, ImgBackground);
    ENGINE_FIELD(b, ImgSmoothie);
    ENGINE_FIELD(b, CupPattern);
    ENGINE_FIELD(b, CupPatternLine);
    ENGINE_FIELD(b, bDrink);
    ENGINE_FIELD(b, drinkEndPosition);
    ENGINE_FIELD(b, drinkPosition);
    ENGINE_FIELD(b, drinkStartPosition);
    ENGINE_FIELD(b, DrinkButon);
    ENGINE_FIELD(b, decTransform);
    ENGINE_FIELD(b, stickers);
    ENGINE_FIELD(b, SC_ImgBackground);
    ENGINE_FIELD(b, SC_ImgSmoothie);
    ENGINE_FIELD(b, SC_CupPattern);
    ENGINE_FIELD(b, SC_CupPatternLine);
    ENGINE_FIELD(b, SC_CupStickers);
    ENGINE_FIELD(b, psLevelCompleted);
    ENGINE_FIELD(b, bSetBGButtons);
    ENGINE_FIELD(b, bSetPatternButtons);
    ENGINE_FIELD(b, bSetStickerButtons);
    ENGINE_FIELD(b, videoStickerInd);
    ENGINE_FIELD(b, videoPatternInd);
    ENGINE_FIELD(b, videoBGInd);
    ENGINE_FIELD(b, PopupAreYouSure);
    ENGINE_FIELD(b, PopupDrinkAgain);
    ENGINE_METHOD(b, ButtonShowPopUpBGClicked);
    ENGINE_METHOD(b, ButtonClosePopUpBGClicked);
    ENGINE_METHOD(b, ButtonSelectBGClicked);
    ENGINE_METHOD(b, ButtonShowPopUpPatternClicked);
    ENGINE_METHOD(b, ButtonClosePopUpPatternClicked);
    ENGINE_METHOD(b, ButtonSelectPatternClicked);
    ENGINE_METHOD(b, ButtonShowPopUpStickerClicked);
    ENGINE_METHOD(b, ButtonClosePopUpStickerClicked);
    ENGINE_METHOD(b, ButtonSelectStickerClicked);
    ENGINE_METHOD(b, UnlockItem);
    ENGINE_METHOD(b, ButtonHomeClicked);
    ENGINE_METHOD(b, ButtonRestartClicked);
    ENGINE_METHOD(b, ButtonHomeYesClicked);
    ENGINE_METHOD(b, ButtonHomeNoClicked);
    ENGINE_METHOD(b, ButtonNextMenu);
    ENGINE_METHOD(b, ButtonBackMenu);
    ENGINE_METHOD(b, SmoothieImageButtonDown);
    ENGINE_METHOD(b, SmoothieImageButtonUp);
    ENGINE_METHOD(b, ButtonDrinkAgainYesClicked);
    ENGINE_METHOD(b, ButtonDrinkAgainNoClicked);
    ENGINE_METHOD(b, SetBGButtons);
    ENGINE_METHOD(b, SetPatternButtons);
    ENGINE_METHOD(b, SetStickerButtons);
}

namespace {
using A = SceneActions;
// A press on the drink button released sooner than this is a tap: the hold hint shows.
constexpr float kQuickTap = 0.3f;
// The tutorial phase of the hold hint: its two spots are the drink button's.
constexpr int kHoldHintPhase = 1;
}  // namespace

// ---- start ------------------------------------------------------------------------------

void CupDecorationScene::Start() { ENGINE_START_ROUTINE(SceneStart); }

engine::Routine CupDecorationScene::SceneStart() {
    if (CupPatternLine) CupPatternLine->gameObject()->SetActive(false);
    if (SC_CupPatternLine) SC_CupPatternLine->gameObject()->SetActive(false);
    // The height the picture has in the scene is the full level from which Update counts down the
    // first time.
    if (ImgSmoothie)
        if (auto* rt = dynamic_cast<engine::RectTransform*>(ImgSmoothie->transform())) drinkPosition = rt->anchoredPosition.y;
    A::SetShown(buttonBackCG, false);
    A::SetAlpha(buttonNextCG, 0);
    if (ImgSmoothie) ImgSmoothie->color = CupDrinkColor(GameData::SmoothieColor);
    if (SC_ImgSmoothie) SC_ImgSmoothie->color = CupDrinkColor(GameData::SmoothieColor);
    // Input stays blocked for the half second before the scene is shown and the full second after
    // it.
    A::Block(true);
    stickers = gameObject()->GetComponent<Stickers>();
    co_await engine::WaitForSeconds(0.5f);
    if (LevelTransition::Instance) LevelTransition::Instance->ShowScene();
    co_await engine::WaitForSeconds(1);
    A::Block(false);
    EscapeButtonManager::AddEscapeButonFunction("ButtonHomeClicked", "");
    // Made transparent before it is shown, so the arrow does not flash up ahead of its fade.
    A::SetAlpha(buttonNextCG, 0);
    A::SetShown(buttonNextCG, true);
    BottomMenuPager::ShowPage(buttonsBottomMenu, true);
    if (animBottomMenu) animBottomMenu->SetBool("bShow", true);
    co_await FadeArrows(true, false, true);
    // Decorations can be moved on page 0 only: both page turns clear this flag, and only the
    // return to page 0 sets it again.
    if (decTransform) decTransform->bMoveDecoratins = true;
    co_await engine::WaitForSeconds(1);
    A::ShowTutorial(0);
}

BottomMenuPager::Parts CupDecorationScene::Pager() {
    return {animBottomMenu, buttonBackCG, buttonNextCG, &buttonsBottomMenu};
}

engine::Routine CupDecorationScene::FadeArrows(bool in, bool back, bool next) {
    // An arrow that takes no part in the fade is passed on as an empty Ref.
    engine::Ref<engine::CanvasGroup> b = back ? buttonBackCG : engine::Ref<engine::CanvasGroup>();
    engine::Ref<engine::CanvasGroup> n = next ? buttonNextCG : engine::Ref<engine::CanvasGroup>();
    co_await SceneActions::FadeArrows(b, n, in);
}

// ---- bottom menu ------------------------------------------------------------------------

void CupDecorationScene::ButtonNextMenu() {
    // Both turns are stopped first, so quick taps cannot run two at once on the same arrows and
    // page number. A turn stopped halfway has not yet changed bottomMenu, so the new one starts
    // from the old page, and it also releases the block the stopped one left behind. The strings
    // must match the routines' names.
    StopRoutine("CPreviousMenu");
    StopRoutine("CNextMenu");
    ENGINE_START_ROUTINE(CNextMenu);
}

void CupDecorationScene::ButtonBackMenu() {
    StopRoutine("CPreviousMenu");
    StopRoutine("CNextMenu");
    ENGINE_START_ROUTINE(CPreviousMenu);
}

// Goes from page 0 to page 1, or from page 1 to drinking. In stage 2 neither branch applies, and
// input is blocked for just a moment.
engine::Routine CupDecorationScene::CNextMenu() {
    if (decTransform) decTransform->bMoveDecoratins = false;
    A::Block(true);
    if (bottomMenu == 0) {
        co_await BottomMenuPager::Turn(Pager(), false, {false, true}, {true, true}, {true, true});
        bottomMenu = 1;
    } else if (bottomMenu == 1) {
        if (animBottomMenu) animBottomMenu->SetBool("bShow", false);
        co_await FadeArrows(false, true, true);
        A::SetShown(buttonBackCG, false);
        A::SetShown(buttonNextCG, false);
        // The parent of the background image stands for the whole cup: it is the object enlarged
        // here and the one handed over for the gallery picture.
        engine::GameObject* cup = ImgBackground ? ImgBackground->gameObject()->parent() : nullptr;
        for (float u = 0; u < 1;) {
            // The growth takes half a second, as u gains 2 per second. Halfway, at u = 0.5, the
            // scale is 1.075, and it ends at about 1.15.
            u += 2 * engine::Time::deltaTime;
            if (cup) {
                float s = 1 + 0.15f * u;
                cup->transform()->localScale = {s, s, s};
            }
            co_await engine::WaitForEndOfFrame();
        }
        co_await engine::WaitForSeconds(0.2f);
        bottomMenu = 2;
        // The finished cup goes into the child's gallery.
        if (cup) DrinkGallery::SaveCupPicture(cup);
        // The drink button appears only after the picture has been handed over, so drinking cannot
        // start before that.
        if (DrinkButon) {
            DrinkButon->gameObject()->SetActive(true);
            DrinkButon->Play("Pulse");
        }
        if (decTransform) decTransform->gameObject()->SetActive(false);
    }
    co_await engine::WaitForEndOfFrame();
    A::Block(false);
    A::StopTutorial();
}

engine::Routine CupDecorationScene::CPreviousMenu() {
    if (decTransform) decTransform->bMoveDecoratins = false;
    A::Block(true);
    // Only page 1 has a way back; once drinking has begun this changes no page.
    if (bottomMenu == 1) {
        co_await BottomMenuPager::Turn(Pager(), true, {true, true}, {false, true}, {false, true});
        if (decTransform) decTransform->bMoveDecoratins = true;
        bottomMenu = 0;
    }
    co_await engine::WaitForEndOfFrame();
    A::Block(false);
    A::StopTutorial();
}

// ---- pop-ups ----------------------------------------------------------------------------

void CupDecorationScene::SetLocks(engine::GameObject* holder, const int* unlocked, size_t count, bool& done) {
    // Child i of the holder is the button for entry i of the list, and the button's second child
    // is its lock. The loop stops at the shorter of the two, so extra buttons keep the look they
    // have in the scene. The done flag is set even without a holder, so a pop-up's locks are set
    // at its first opening only; after that UnlockItem removes single locks.
    if (holder)
        for (int i = 0; i < holder->childCount() && static_cast<size_t>(i) < count; ++i)
            if (engine::GameObject* lock = holder->GetChild(i)->GetChild(1)) lock->SetActive(unlocked[i] == 0);
    done = true;
}

void CupDecorationScene::SetBGButtons() {
    SetLocks(BackgroundButtonsHolder.Get(), GameData::unlockedBackgrounds.data(), GameData::unlockedBackgrounds.size(),
             bSetBGButtons);
}
void CupDecorationScene::SetPatternButtons() {
    SetLocks(PatternButtonsHolder.Get(), GameData::unlockedPatterns.data(), GameData::unlockedPatterns.size(),
             bSetPatternButtons);
}
void CupDecorationScene::SetStickerButtons() {
    SetLocks(StickerButtonsHolder.Get(), GameData::unlockedStickers.data(), GameData::unlockedStickers.size(),
             bSetStickerButtons);
}

void CupDecorationScene::ShowPopUp(engine::GameObject* popUp) {
    if (menuManager && popUp) menuManager->ShowPopUpMenu(popUp);
    A::Click();
}
void CupDecorationScene::ClosePopUp(engine::GameObject* popUp) {
    A::StopTutorial();
    if (menuManager && popUp) menuManager->ClosePopUpMenu(popUp);
    A::Click();
}

void CupDecorationScene::ButtonShowPopUpBGClicked() {
    A::StopTutorial();
    if (!bSetBGButtons) SetBGButtons();
    ShowPopUp(PopUpBacgrounds.Get());
}
void CupDecorationScene::ButtonShowPopUpPatternClicked() {
    A::StopTutorial();
    if (!bSetPatternButtons) SetPatternButtons();
    ShowPopUp(PopUpPatterns.Get());
}
void CupDecorationScene::ButtonShowPopUpStickerClicked() {
    A::StopTutorial();
    if (!bSetStickerButtons) SetStickerButtons();
    ShowPopUp(PopUpStickers.Get());
}
void CupDecorationScene::ButtonClosePopUpBGClicked() { ClosePopUp(PopUpBacgrounds.Get()); }
void CupDecorationScene::ButtonClosePopUpPatternClicked() { ClosePopUp(PopUpPatterns.Get()); }
void CupDecorationScene::ButtonClosePopUpStickerClicked() { ClosePopUp(PopUpStickers.Get()); }

static void AskForVideo(MenuManager* mm) { A::AskForVideo(mm); }

void CupDecorationScene::PicturesShown(std::vector<Shown>& out) {
    // Every background that could be chosen is reported, not just the current one, and for both
    // images, since a selection changes them together.
    for (engine::Image* image : {ImgBackground.Get(), SC_ImgBackground.Get()})
        if (image)
            for (const std::string& sprite : BackgroundSprites) out.push_back({sprite, image->gameObject()});
    for (engine::Image* image : {CupPattern.Get(), SC_CupPattern.Get()})
        if (image)
            for (const std::string& sprite : PatternSprites) out.push_back({sprite, image->gameObject()});
}

void CupDecorationScene::ButtonSelectBGClicked(int bg) {
    A::StopTutorial();
    // The index comes from the button's binding in the scene, so it is checked against the list
    // before use.
    if (bg < 0 || static_cast<size_t>(bg) >= GameData::unlockedBackgrounds.size()) return;
    if (GameData::unlockedBackgrounds[static_cast<size_t>(bg)] != 1) {
        // The choice is only noted here and the pop-up stays open. UnlockItem removes the lock but
        // does not apply the item, so the player presses the button again.
        videoBGInd = bg;
        AskForVideo(menuManager.Get());
        return;
    }
    // The sprite list is checked on its own, as its length may differ from the unlock list's.
    // Without a matching sprite the background stays as it is and the pop-up still closes.
    if (static_cast<size_t>(bg) < BackgroundSprites.size()) {
        if (ImgBackground) ImgBackground->sprite = BackgroundSprites[static_cast<size_t>(bg)];
        if (SC_ImgBackground) SC_ImgBackground->sprite = BackgroundSprites[static_cast<size_t>(bg)];
    }
    if (menuManager && PopUpBacgrounds) menuManager->ClosePopUpMenu(PopUpBacgrounds.Get());
    A::Click();
}

void CupDecorationScene::ButtonSelectPatternClicked(int patern) {
    A::StopTutorial();
    if (patern < 0 || static_cast<size_t>(patern) >= GameData::unlockedPatterns.size()) return;
    if (GameData::unlockedPatterns[static_cast<size_t>(patern)] != 1) {
        videoPatternInd = patern;
        AskForVideo(menuManager.Get());
        return;
    }
    const size_t i = static_cast<size_t>(patern);
    for (engine::Image* p : {CupPattern.Get(), SC_CupPattern.Get()}) {
        if (!p) continue;
        // White shows the sprite in its own colours, whatever tint or transparency the image had
        // before the first pattern.
        p->color = {1, 1, 1, 1};
        if (i < PatternSprites.size()) p->sprite = PatternSprites[i];
    }
    if (menuManager && PopUpPatterns) menuManager->ClosePopUpMenu(PopUpPatterns.Get());
    for (engine::Image* line : {CupPatternLine.Get(), SC_CupPatternLine.Get()}) {
        if (!line) continue;
        if (i < PatternTopLineColors.size()) line->color = PatternTopLineColors[i];
        // SceneStart hid these lines, so they first appear together with a chosen pattern.
        line->gameObject()->SetActive(true);
    }
    A::Click();
}

void CupDecorationScene::ButtonSelectStickerClicked(int stickerInd) {
    A::StopTutorial();
    if (stickerInd < 0 || static_cast<size_t>(stickerInd) >= GameData::unlockedStickers.size()) return;
    if (GameData::unlockedStickers[static_cast<size_t>(stickerInd)] != 1) {
        videoStickerInd = stickerInd;
        AskForVideo(menuManager.Get());
        return;
    }
    if (menuManager && PopUpStickers) menuManager->ClosePopUpMenu(PopUpStickers.Get());
    if (stickers) stickers->CreateSticker(stickerInd);
    A::Click();
}

// Opens the one item waiting for a video. The table is tried in the order stickers, patterns,
// backgrounds, and the first index that is not negative ends the search. With videoStickerInd at
// 3, entry 3 of the sticker list becomes 1, its lock is hidden, the list is saved and the index
// returns to -1. Another category still waiting needs a further call.
void CupDecorationScene::UnlockItem() {
    struct Category {
        // A reference, so that writing -1 below clears the scene's own field and the same item is
        // not unlocked again.
        int& pending;
        int* list;
        size_t count;
        engine::GameObject* holder;
        void (*save)();
    } order[] = {
        {videoStickerInd, GameData::unlockedStickers.data(), GameData::unlockedStickers.size(),
         StickerButtonsHolder.Get(), GameData::SetCupStickersList},
        {videoPatternInd, GameData::unlockedPatterns.data(), GameData::unlockedPatterns.size(),
         PatternButtonsHolder.Get(), GameData::SetCupPatternList},
        {videoBGInd, GameData::unlockedBackgrounds.data(), GameData::unlockedBackgrounds.size(),
         BackgroundButtonsHolder.Get(), GameData::SetCupBackgroundsList},
    };
    for (auto& c : order) {
        if (c.pending < 0) continue;
        // An index beyond the list unlocks and saves nothing, but it is still cleared below so
        // that it cannot hold up the other categories.
        if (static_cast<size_t>(c.pending) < c.count) {
            c.list[c.pending] = 1;
            if (c.holder)
                if (engine::GameObject* button = c.holder->GetChild(c.pending))
                    if (engine::GameObject* lock = button->GetChild(1)) lock->SetActive(false);
            c.save();
        }
        c.pending = -1;
        if (SoundManager* sm = SoundManager::Instance()) sm->Play_Sound(sm->Coins.Get());
        return;
    }
}

// ---- drinking ---------------------------------------------------------------------------

engine::Color CupDecorationScene::CupDrinkColor(engine::Color juice) {
    // The cup's drink picture is white and its glass the blender jar's, so the
    // mixed drink's colour shows the same in both scenes.
    return GameData::MixedDrinkColor(juice);
}

void CupDecorationScene::SetDrinkLevel(float y) {
    // Both pictures of the drink are kept at the same level. The x position is set to 0 each time
    // as well.
    for (engine::Image* img : {ImgSmoothie.Get(), SC_ImgSmoothie.Get()})
        if (img)
            if (auto* rt = dynamic_cast<engine::RectTransform*>(img->transform())) rt->anchoredPosition = {0, y};
}

void CupDecorationScene::SmoothieImageButtonDown() {
    A::StopTutorial();
    // Kept for the release, which measures from here how long the button was held.
    m_drinkPressedAt = engine::Time::time;
    if (DrinkButon) DrinkButon->Play("Def");
    if (SoundManager* sm = SoundManager::Instance()) sm->Play_Sound(sm->DrinkSlush.Get());
    bDrink = true;
}

void CupDecorationScene::SmoothieImageButtonUp() {
    if (SoundManager* sm = SoundManager::Instance()) sm->Stop_Sound(sm->DrinkSlush.Get());
    // Letting go only pauses the drinking: drinkPosition keeps its value, and the next press goes
    // on from there.
    bDrink = false;
    // A tap drinks next to nothing: a hand shows how to press and hold.
    bool tapped = engine::Time::time - m_drinkPressedAt < kQuickTap;
    // A hold of 0.2 seconds counts as a tap and lowers the drink by about 16 units. No hint is
    // shown if the press emptied the cup, because Update has hidden the button by then.
    if (tapped && DrinkButon && DrinkButon->gameObject()->activeInHierarchy() && Tutorial::Instance)
        Tutorial::Instance->ShowPointerAndMoveToPosition(kHoldHintPhase, 0);
}

void CupDecorationScene::Update() {
    // Called before the early return, so the gallery is polled each frame whether or not anyone is
    // drinking.
    DrinkGallery::Poll();
    if (!bDrink) return;
    if (drinkPosition > drinkEndPosition) {
        // The drink falls 80 units for each second of holding, so a distance of 160 takes two
        // seconds. Time spent between presses does not count.
        drinkPosition -= 80 * engine::Time::deltaTime;
        SetDrinkLevel(drinkPosition);
        return;
    }
    // Cleared first, so the ending below runs once and not again on the next frame.
    bDrink = false;
    if (DrinkButon) DrinkButon->gameObject()->SetActive(false);
    engine::Log("KRAJ");
    // The previous run goes on for two seconds after its question appears. If the cup were emptied
    // again in that time, the old run would switch off the new particle effect.
    StopRoutine("CShowDrinkAgain");
    ENGINE_START_ROUTINE(CShowDrinkAgain);
    // The finger may still be down at this point, so the sound does not wait for the release.
    if (SoundManager* sm = SoundManager::Instance()) sm->Stop_Sound(sm->DrinkSlush.Get());
}

engine::Routine CupDecorationScene::CShowDrinkAgain() {
    if (psLevelCompleted) {
        psLevelCompleted->gameObject()->SetActive(true);
        psLevelCompleted->Play();
    }
    // This wait runs in real time, so a changed time scale does not delay the question.
    co_await engine::WaitForSecondsRealtime(2);
    if (menuManager && PopupDrinkAgain) {
        menuManager->ShowPopUpMenu(PopupDrinkAgain.Get());
        // The back key answers Yes: closing the question alone would leave an empty cup
        // and no drink button.
        if (EscapeButtonManager::TopIs("ClosePopUpMenuEsc*" + PopupDrinkAgain->name())) {
            EscapeButtonManager::PopTop();
            EscapeButtonManager::AddEscapeButonFunction("ButtonDrinkAgainYesClicked");
        }
    }
    co_await engine::WaitForSecondsRealtime(2);
    if (psLevelCompleted) {
        psLevelCompleted->Stop();
        psLevelCompleted->gameObject()->SetActive(false);
    }
}

void CupDecorationScene::ButtonDrinkAgainYesClicked() {
    A::BlockBriefly();
    A::Click();
    if (menuManager && PopupDrinkAgain) menuManager->ClosePopUpMenu(PopupDrinkAgain.Get());
    // Home goes back on the stack only when nothing is left there, so repeated rounds do not pile
    // up entries.
    if (EscapeButtonManager::EscapeButonFunctionStack.empty())
        EscapeButtonManager::AddEscapeButonFunction("ButtonHomeClicked", "");
    // The refill uses drinkStartPosition, not the height that SceneStart read from the picture.
    drinkPosition = drinkStartPosition;
    SetDrinkLevel(drinkPosition);
    if (DrinkButon) DrinkButon->gameObject()->SetActive(true);
}

void CupDecorationScene::ButtonDrinkAgainNoClicked() {
    // The block is not released here, because the scene is on its way out and further presses must
    // not start a second change.
    A::Block(true);
    A::Click();
    if (LevelTransition::Instance) LevelTransition::Instance->HideSceneAndLoadNext("HomeScene");
    engine::Log("NTERSTITIAL_HOME");
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowAdMob();
}

// ---- leaving ----------------------------------------------------------------------------

MenuManager* CupDecorationScene::AreYouSureMenus() const { return A::MenusAbove(PopupAreYouSure.Get()); }

void CupDecorationScene::ButtonHomeClicked() {
    A::BlockBriefly();
    A::Click();
    // Home only opens the question here; the scene is left from ButtonHomeYesClicked. If no menu
    // manager is found for the pop-up, nothing opens.
    if (MenuManager* m = AreYouSureMenus()) m->ShowPopUpMenu(PopupAreYouSure.Get());
}

void CupDecorationScene::ButtonHomeYesClicked() {
    A::Block(true);
    A::Click();
    // This way home does not call ShowAdMob, unlike the answer No to drinking again and the
    // restart.
    if (LevelTransition::Instance) LevelTransition::Instance->HideSceneAndLoadNext("HomeScene");
    engine::Log("INTERSTITIAL_HOME");
}

void CupDecorationScene::ButtonHomeNoClicked() {
    A::BlockBriefly();
    A::Click();
    if (MenuManager* m = AreYouSureMenus()) m->ClosePopUpMenu(PopupAreYouSure.Get());
    // Closing the question can leave the stack empty, and the back key would then have no action
    // in this scene.
    if (EscapeButtonManager::EscapeButonFunctionStack.empty())
        EscapeButtonManager::AddEscapeButonFunction("ButtonHomeClicked", "");
}

void CupDecorationScene::ButtonRestartClicked() {
    A::Click();
    A::Block(true);
    // The scene loads itself again, so its own fields start fresh, while the drink colour and the
    // unlock lists are read from GameData as before.
    if (LevelTransition::Instance) LevelTransition::Instance->HideSceneAndLoadNext("CupDecoration");
    engine::Log("INTERSTITIAL_RESTART");
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowAdMob();
}
