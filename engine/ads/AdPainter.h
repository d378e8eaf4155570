// How the ad layer draws: a few calls in screen pixels (origin top-left,
// y down; Rect.x/.y is the top-left corner). The runtime supplies one over
// its renderer; the ad layer never sees the renderer itself.
#pragma once
#include <string>

#include "engine/core/Math.h"

namespace engine {

class AdPainter {
public:
    virtual ~AdPainter() = default;
    virtual void Fill(const Rect& px, Color color) = 0;
    // A content picture ("art/ads/ad_close.svg") stretched over px.
    virtual void Picture(const std::string& contentPath, const Rect& px) = 0;
    // One line of text in the game's font, vertically centred in px, centred
    // or left-aligned, shrunk to fit px's width.
    virtual void Label(const std::string& text, const Rect& px, float pixelSize, Color color, bool centred) = 0;
};

}  // namespace engine
