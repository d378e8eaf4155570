// A component that will show pictures it does not hold yet: it sets an
// Image's sprite while the scene plays (the chosen background, a spawned
// piece, a store icon that takes its turn). It names each picture with the
// Image that will show it, so that the scene's load rasterises the picture
// at the size that Image draws it (RenderSystem::Prewarm) and no play frame
// has to.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

class PictureSource {
public:
    struct Shown {
        std::string sprite;
        // The Image that shows it, drawn as it would be now (hidden pieces at
        // scale 0 count as scale 1), with its own fit settings.
        GameObject* image = nullptr;
        // For an Image of a template that is copied elsewhere: the template's
        // root (image itself or an ancestor), the object its copies are placed
        // under, and the scale the copies get there.
        GameObject* instanceRoot = nullptr;
        GameObject* placedUnder = nullptr;
        float instanceScale = 1;
        // A size the Image's rect will be given at its largest (0: its own).
        Vec2 size;
    };
    virtual void PicturesShown(std::vector<Shown>& out) = 0;

protected:
    ~PictureSource() = default;
};

}  // namespace engine
