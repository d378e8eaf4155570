// The kitchen scene's controller, on "MainCamera".
//
// Contents:
//   start          the scene's start sequence (curtain, bottom menu, tap hint)
//   bottom menu    two pages of three category buttons, Next and Back
//   pop-ups        the six category pop-ups, their lock badges, choosing an item
//   unlocks        a locked item waits for a rewarded video (UnlockItem)
//   blender        layers of pieces, the juice, closing the lid, mixing over
//   leaving        to the cup decoration, or home through the question
//
// Categories by pop-up number: 0 ice cream, 1 juice, 2 ice cubes, 3 nuts,
// 4 fruits, 5 vegetables. Ingredient layers by ingredient index: 0 ice cubes,
// 1 ice cream, 3 nuts, 4 fruits, 5 vegetables.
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
class BlenderHandle;

class MixSmoothie : public engine::Behaviour, public engine::PictureSource {
    ENGINE_CLASS(MixSmoothie, engine::Behaviour)
public:
    engine::Ref<MenuManager> menuManager;
    engine::Ref<engine::Animator> animBottomMenu;
    engine::Ref<engine::CanvasGroup> buttonNextCG;
    engine::Ref<engine::CanvasGroup> buttonBackCG;
    std::vector<engine::Ref<engine::GameObject>> buttonsBottomMenu;
    int bottomMenu = 0;

    engine::Ref<engine::GameObject> PopUpIceCream, PopUpJuice, PopUpIce, PopUpNut, PopUpFruit, PopUpVegetable;
    bool bSetIceCreamButtons = false, bSetJuiceButtons = false, bSetIceButtons = false, bSetNutsButtons = false,
         bSetFruitsButtons = false, bSetVegetablesButtons = false;
    int videoIceInd = -1, videoJuiceInd = -1, videoIceCreamInd = -1, videoNutInd = -1, videoFruitInd = -1,
        videoVegetableInd = -1;

    bool bJuice = false;
    std::vector<engine::Ref<engine::Image>> JuiceImages;
    std::vector<engine::Color> JuiceColors;
    engine::Vec2 juiceImageSize;
    std::vector<std::string> IceSprites, IceCreamSprites, NutSprites, FruitSprites, VegetableSprites;

    engine::Ref<engine::GameObject> PopupAreYouSure;

    // Every ingredient's pieces, as the copies of their holders show them in the blender.
    void PicturesShown(std::vector<Shown>& out) override;

    engine::Ref<engine::GameObject> IngredientsHolder;
    engine::Ref<engine::GameObject> PrefIceHolder, PrefIceCreamHolder, PrefNutsHolder, PrefFruitsHolder,
        PrefVegetablesHolder;
    int ingredientsIn = 0;
    engine::Ref<engine::Animator> animBlender;
    engine::Ref<engine::Animator> animTutorialRotate;
    engine::Ref<BlenderHandle> blenderHandle;
    engine::Ref<engine::ParticleSystem> psLevelCompleted;
    engine::Ref<engine::Animator> animButtonNextScene;
    // Set once the scene has begun to leave (the next-scene button or Yes to
    // going home): from then on nothing of this scene answers a tap or the back key.
    bool bLeavingScene = false;

    void Start() override;
    engine::Routine SceneStart();

    void ButtonShowPopClicked(int popup);
    void ButtonClosePopClicked(int popup);
    void ButtonSelectIceCreamClicked(int iceCream);
    void ButtonSelectJuiceClicked(int juice);
    void ButtonSelectIceClicked(int ice);
    void ButtonSelectNutClicked(int nut);
    void ButtonSelectFruitClicked(int fruit);
    void ButtonSelectVegetableClicked(int vegetable);
    void ButtonNextMenu();
    void ButtonBackMenu();
    void ButtonHomeClicked();
    void ButtonHomeYesClicked();
    void ButtonHomeNoClicked();
    void UnlockItem();

    void SetIceCreamButtons();
    void SetJuiceButtons();
    void SetIceButtons();
    void SetNutsButtons();
    void SetFruitsButtons();
    void SetVegetablesButtons();

    engine::Routine CNextMenu();
    engine::Routine CPreviousMenu();
    engine::Routine CreateIngredients(int ingredientIndex, std::string ingSprite);
    engine::Routine ShowJuice();
    engine::Routine EnableBlender();
    engine::Routine LevelCompleted();
    void MixingOver();
    void ButtonNextSceneClicked();

private:
    MenuManager* AreYouSureMenus() const;
    // The parts of one category that the fixed names above keep apart, by
    // the pop-up number its buttons pass: 0 ice cream, 1 juice, 2 ice,
    // 3 nuts, 4 fruits, 5 vegetables.
    struct Category {
        engine::GameObject* popUp;
        int* unlocked;  // GameData's unlock list: 1 unlocked
        size_t count;
        bool* badgesShown;    // bSet…Buttons
        int* pendingVideo;    // video…Ind: the locked item waiting for its video
        int ingredient;       // CreateIngredients' layer (-1: the juice, poured instead)
        const std::vector<std::string>* sprites;  // the pieces (nullptr: the juice)
        void (*saveList)();   // GameData's writer of the unlock list
    };
    static constexpr int kCategories = 6;
    Category CategoryOf(int popup);
    engine::GameObject* PopUpFor(int popup);
    // Shows a category pop-up's lock badges from its unlock list, once per scene.
    void SetBadges(const Category& c);
    // The shared road of the five solid ingredients.
    void ChooseSolid(const Category& c, int item);
    void AskForVideo();
    // Marks the scene as leaving: the back key's entries go, the click guard
    // blocks and a delayed unblock still pending (a question's) is cancelled.
    void BeginLeaving();
    engine::Routine FadeArrows(bool in, bool back, bool next);
    BottomMenuPager::Parts Pager();  // the bottom menu's parts, for its page turns
};
