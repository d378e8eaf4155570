// The home scene's gallery pop-up ("Canvas/PopUps/PopUpGallery"): the cups
// the child has decorated, newest first, on a snapping carousel with a row of
// page dots; an empty gallery shows its picture instead (a waiting glass and
// a play badge), with no words a child must read.
//
// Built each time the pop-up opens, from DrinkGallery::Cups(): one copy of
// `itemTemplate` per cup under the carousel's content, then the carousel is
// rebuilt. Pictures are decoded while the pop-up is open, one a frame, only
// for the cups within two of the centred one; those further away are let go,
// so the pop-up holds at most five pictures whatever the gallery's size. A
// picture that does not decode is taken out of the carousel (never shown
// broken). Closing lets every picture go.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "game/gallery/DrinkGallery.h"

class ScrollRectSnapController;
class DynamicContentSize;

class DrinkGalleryPopUp : public engine::Behaviour {
    ENGINE_CLASS(DrinkGalleryPopUp, engine::Behaviour)
public:
    engine::Ref<ScrollRectSnapController> carousel;  // on the carousel's content
    engine::Ref<engine::GameObject> itemTemplate;    // a frame with a child "Photo" image
    engine::Ref<engine::GameObject> carouselHolder;  // the carousel and its arrows
    engine::Ref<engine::GameObject> emptyState;
    engine::Ref<DynamicContentSize> dots;            // the page dots' row
    engine::Ref<engine::GameObject> dotTemplate;
    engine::Color dotColor{1, 1, 1, 1};
    engine::Color currentDotColor{1, 0.37f, 0.64f, 1};
    int shownCups = 0;  // cups on the carousel now

    static constexpr int kLoadedAround = 2;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The gallery's cups as the carousel shows them, newest first.
    const std::vector<DrinkGallery::Cup>& cups() const { return m_cups; }
    // Whether the picture of the cup at this index is decoded and shown.
    bool PictureShown(int index) const;

private:
    void Build();
    void Clear();
    void Discard(engine::GameObject* go);
    engine::Image* PhotoOf(int index) const;
    static std::string KeyOf(const DrinkGallery::Cup& cup);
    bool LoadPicture(int index);
    void DropPicture(int index);
    void TakeOut(int index);
    void UpdateDots(int current);

    std::vector<DrinkGallery::Cup> m_cups;
    std::vector<engine::Ref<engine::GameObject>> m_items;
    std::vector<engine::Ref<engine::Image>> m_dots;  // one per cup, by cup index
    std::vector<bool> m_loaded;
};
