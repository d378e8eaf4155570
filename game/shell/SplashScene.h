// The splash scene: counts application starts and fills the progress bar,
// then loads the home scene directly (no curtain).
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"

class SplashScene : public engine::Behaviour {
    ENGINE_CLASS(SplashScene, engine::Behaviour)
public:
    // A scene's timeout outside 0..kLongestTimeout s is an error line, and the
    // splash then waits kDefaultTimeout.
    static constexpr float kDefaultTimeout = 4;
    static constexpr float kLongestTimeout = 3600;

    int appStartedNumber = 0;
    engine::Ref<engine::Image> progressBar;
    std::string sceneToLoad;
    float timeout = kDefaultTimeout;
    float time = 0;
    float step = 0;

    void Start() override;
    engine::Routine LoadScene();

    // The start counter after this start: 1 on a first start, else the stored
    // count plus one, held at the largest int; a negative stored count is
    // corrupt and starts again at 1.
    static int NextStartCount();
};
