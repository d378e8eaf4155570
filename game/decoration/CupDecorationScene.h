// The cup decoration scene's controller, on "MainCamera".
//
// Contents:
//   start        the drink in its cup, tinted with the kitchen's colour; curtain; bottom menu
//   bottom menu  page 1 (background, pattern, sticker entries), page 2, the drink stage
//   pop-ups      the three item pop-ups, lock icons, choosing, UnlockItem
//   drinking     holding the drink button lowers the drink (a tap shows the hold hint,
//                tutorial phase 1); drink again (also the back key) or go home
//   leaving      Home (asks first), Restart
// The four SC_ images are a second copy of the cup kept in step with the first.
#pragma once
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/PictureSource.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/shell/BottomMenuPager.h"

class MenuManager;
class DecorationTransform;
class Stickers;

class CupDecorationScene : public engine::Behaviour, public engine::PictureSource {
    ENGINE_CLASS(CupDecorationScene, engine::Behaviour)
public:
    engine::Ref<MenuManager> menuManager;
    engine::Ref<engine::Animator> animBottomMenu;
    engine::Ref<engine::CanvasGroup> buttonNextCG;
    engine::Ref<engine::CanvasGroup> buttonBackCG;
    int bottomMenu = 0;
    std::vector<engine::Ref<engine::GameObject>> buttonsBottomMenu;
    engine::Ref<engine::GameObject> PopUpBacgrounds, PopUpStickers, PopUpPatterns;
    engine::Ref<engine::GameObject> PatternButtonsHolder, StickerButtonsHolder, BackgroundButtonsHolder;
    std::vector<std::string> PatternSprites;
    std::vector<engine::Color> PatternTopLineColors;
    std::vector<std::string> BackgroundSprites;
    engine::Ref<engine::Image> ImgBackground, ImgSmoothie, CupPattern, CupPatternLine;
    bool bDrink = false;
    float drinkEndPosition = -520;
    float drinkPosition = -10;
    float drinkStartPosition = -10;
    engine::Ref<engine::Animator> DrinkButon;
    engine::Ref<DecorationTransform> decTransform;
    engine::Ref<Stickers> stickers;
    engine::Ref<engine::Image> SC_ImgBackground, SC_ImgSmoothie, SC_CupPattern, SC_CupPatternLine;
    // Every background and pattern, in the cup and in its copy for pictures.
    void PicturesShown(std::vector<Shown>& out) override;
    engine::Ref<engine::GameObject> SC_CupStickers;
    engine::Ref<engine::ParticleSystem> psLevelCompleted;
    bool bSetBGButtons = false, bSetPatternButtons = false, bSetStickerButtons = false;
    int videoStickerInd = -1, videoPatternInd = -1, videoBGInd = -1;
    engine::Ref<engine::GameObject> PopupAreYouSure;
    engine::Ref<engine::GameObject> PopupDrinkAgain;

    // The colour the cup's drink picture is tinted with for a drink of colour `juice`
    // (GameData::SmoothieColor): the colour of the blender's mixed drink.
    static engine::Color CupDrinkColor(engine::Color juice);

    void Start() override;
    void Update() override;
    engine::Routine SceneStart();

    void ButtonShowPopUpBGClicked();
    void ButtonClosePopUpBGClicked();
    void ButtonSelectBGClicked(int bg);
    void ButtonShowPopUpPatternClicked();
    void ButtonClosePopUpPatternClicked();
    void ButtonSelectPatternClicked(int patern);
    void ButtonShowPopUpStickerClicked();
    void ButtonClosePopUpStickerClicked();
    void ButtonSelectStickerClicked(int stickerInd);
    void UnlockItem();
    void ButtonHomeClicked();
    void ButtonRestartClicked();
    void ButtonHomeYesClicked();
    void ButtonHomeNoClicked();
    void ButtonNextMenu();
    void ButtonBackMenu();
    void SmoothieImageButtonDown();
    void SmoothieImageButtonUp();
    void ButtonDrinkAgainYesClicked();
    void ButtonDrinkAgainNoClicked();
    void SetBGButtons();
    void SetPatternButtons();
    void SetStickerButtons();

    engine::Routine CNextMenu();
    engine::Routine CPreviousMenu();
    engine::Routine CShowDrinkAgain();

private:
    void SetLocks(engine::GameObject* holder, const int* unlocked, size_t count, bool& done);
    void ShowPopUp(engine::GameObject* popUp);
    void ClosePopUp(engine::GameObject* popUp);
    MenuManager* AreYouSureMenus() const;
    engine::Routine FadeArrows(bool in, bool back, bool next);
    BottomMenuPager::Parts Pager();  // the bottom menu's parts, for its page turns
    void SetDrinkLevel(float y);
    double m_drinkPressedAt = 0;  // game time of the last press on the drink button
};
