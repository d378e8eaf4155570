// A picture (or, without one, a plain colour rectangle) filling its rect.
//
// `sprite` is a content path ("art/ui/btn_play.svg"). fillMethod draws only a
// part of the picture: horizontal (fillOrigin 0 left, 1 right), vertical
// (0 bottom, 1 top) or radial (fillOrigin 0 bottom, 1 right, 2 top, 3 left;
// sweeping clockwise unless fillClockwise is false), fillAmount 0..1.
// preserveAspect fits the picture inside the rect, centred. aspectFill keeps
// the picture's aspect at the rect's full height, centred, and covers the
// rect: a wider rect shows mirrored copies at the sides (their edges meet the
// picture's), a narrower one crops the sides. It is for backgrounds, which
// then fill a window of any shape without being squashed.
#pragma once
#include <functional>
#include <string>

#include "engine/ui/Graphic.h"

struct SDL_Texture;

namespace engine {

class Image : public Graphic {
    ENGINE_CLASS(Image, Graphic)
public:
    enum FillMethod { FillNone = 0, FillHorizontal = 1, FillVertical = 2, FillRadial360 = 3 };

    std::string sprite;
    float fillAmount = 1;
    int fillMethod = FillNone;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    bool aspectFill = false;
    // Extra hit test for touches, given the point in rect coordinates
    // (e.g. a round button that ignores its corners). Empty: the whole rect.
    std::function<bool(Vec2 localPoint)> raycastFilter;

    void Draw(DrawContext& ctx) override;
    void Prewarm(DrawContext& ctx) override;
    std::string* ShownPicture() override { return &sprite; }
    bool AcceptsHit(Vec2 localPoint) const override { return !raycastFilter || raycastFilter(localPoint); }

    // Sizes the rect to the picture's own size (needs a live RenderSystem).
    void SetNativeSize();

private:
    Rect DrawRect(DrawContext& ctx) const;
    // aspectFill: the centred copy's rect, or false when the picture has no size.
    bool FillRect(DrawContext& ctx, Rect& centred) const;
    void DrawFilled(DrawContext& ctx, Color c);
    void DrawRadial(DrawContext& ctx, SDL_Texture* tex, const Rect& r, Color c) const;
};

}  // namespace engine
