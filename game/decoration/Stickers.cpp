/*
 * Creates sticker copies under a holder and hands them to the transform tool, which keeps the
 * current selection in ActiveDecoration. A new sticker first deactivates the selected one, then
 * the tool's frame is reset and fitted, and the tool is shown once it points at the new sticker.
 * Deleting the stickers also empties the selection and hides the tool. The pictures reported to
 * the engine take their size from the tool's limits.
 */
#include "game/decoration/Stickers.h"

#include <cmath>
#include <random>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "game/decoration/Decoration.h"

ENGINE_REGISTER(Stickers)
void Stickers::Bind(engine::ClassBuilder<Stickers>& b) {
    ENGINE_FIELD(b, StickerPrefabs);
    ENGINE_FIELD(b, StickersHolder);
    ENGINE_FIELD(b, decorationTransform);
    ENGINE_METHOD(b, CreateSticker);
    ENGINE_METHOD(b, DeleteAllStickers);
}

namespace {
// A uniform random point inside the unit circle. Headless runs (scripts, tests) draw
// the same points every time, so a scripted game places its stickers alike.
engine::Vec2 InsideUnitCircle() {
    static std::mt19937 rng{engine::Application::framesKeepTime() ? std::random_device{}() : 20261225u};
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    // The square root spreads points evenly by area: a draw of 0.25 gives r = 0.5, and the circle
    // of half the radius holds a quarter of the area. Without it they would crowd the centre.
    float r = std::sqrt(u(rng));
    float a = u(rng) * 6.2831853f;
    return {r * std::cos(a), r * std::sin(a)};
}
}  // namespace

void Stickers::PicturesShown(std::vector<Shown>& out) {
    DecorationTransform* tool = decorationTransform.Get();
    engine::Image* box = tool ? tool->BoxImage.Get() : nullptr;
    if (!box) return;
    const float side = DecorationTransform::kMaxDrawnSize;
    for (auto& prefab : StickerPrefabs)
        if (engine::Image* image = prefab ? prefab->GetComponent<engine::Image>() : nullptr)
            out.push_back({image->sprite, box->gameObject(), nullptr, nullptr, 1, {side, side}});
    // The frame is larger than the sticker by the tool's offset: 280 + 20 = 300 a side with the
    // defaults.
    out.push_back({box->sprite, box->gameObject(), nullptr, nullptr, 1, engine::Vec2{side, side} + tool->offsetSizeDelta});
}

void Stickers::CreateSticker(int stickerIndex) {
    DecorationTransform* tool = decorationTransform.Get();
    // The range tests come first, so the vector is indexed only with a valid stickerIndex.
    if (stickerIndex < 0 || stickerIndex >= static_cast<int>(StickerPrefabs.size()) || !StickerPrefabs[stickerIndex] ||
        !StickersHolder || !tool) {
        engine::LogError("Stickers.CreateSticker: no sticker " + std::to_string(stickerIndex));
        return;
    }
    // Must run before ActiveDecoration is overwritten below, while the tool still knows the old
    // selection.
    if (engine::GameObject* active = tool->ActiveDecoration.Get())
        if (auto* d = active->GetComponent<Decoration>()) d->DeactivateDecoration();

    engine::GameObject* sticker = engine::Instantiate(StickerPrefabs[stickerIndex].Get(), StickersHolder.Get());
    sticker->SetActive(true);
    engine::Transform* t = sticker->transform();
    t->localScale = {0.7f, 0.7f, 0.7f};
    engine::Vec2 p = InsideUnitCircle() * 100.0f;
    t->localPosition = {p.x, p.y, 0};
    if (auto* rt = dynamic_cast<engine::RectTransform*>(t)) rt->anchoredPosition = p;

    tool->bDecorationJustCreated = true;
    tool->ResetDecorationTransform();
    tool->FitFrameTo(sticker);
    if (auto* d = sticker->GetComponent<Decoration>()) d->decorationTransform = tool;
    tool->ActiveDecoration = sticker;
    tool->ShowDecorationTransformTool();
}

void Stickers::DeleteAllStickers() {
    // Counting down keeps the remaining indices valid even if a child leaves the holder during the
    // loop.
    if (StickersHolder)
        for (int i = StickersHolder->childCount() - 1; i >= 0; --i)
            engine::Destroy(StickersHolder->transform()->GetChild(i)->gameObject());
    if (DecorationTransform* tool = decorationTransform.Get()) {
        tool->ActiveDecoration = nullptr;
        tool->HideDecorationTransformTool();
    }
}
