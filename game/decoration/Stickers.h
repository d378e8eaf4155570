// Places stickers on the cup, on the scene controller's object.
// CreateSticker is called by the scene controller when the player picks one.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/PictureSource.h"
#include "game/decoration/DecorationTransform.h"

class Stickers : public engine::Behaviour, public engine::PictureSource {
    ENGINE_CLASS(Stickers, engine::Behaviour)
public:
    std::vector<engine::Ref<engine::GameObject>> StickerPrefabs;  // each carries a Decoration
    engine::Ref<engine::GameObject> StickersHolder;
    engine::Ref<DecorationTransform> decorationTransform;
    // Each sticker and the tool's frame at the largest the scale handle makes them.
    void PicturesShown(std::vector<Shown>& out) override;

    // A copy of StickerPrefabs[stickerIndex] under StickersHolder, selected with the tool
    // fading in, its frame unturned and fitted to the sticker. An index out of range is
    // logged and ignored.
    void CreateSticker(int stickerIndex);
    void DeleteAllStickers();
};
