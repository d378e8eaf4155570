// Shows the frame rate in the text on its object, "60.00 FPS", refreshed every
// updateInterval seconds with the mean of the frames' rates in that window:
// red below 15, yellow below 25, green otherwise.
//
// A frame's rate is the time scale over the frame's unscaled time, so a game
// at time scale 0 shows 0.00 FPS and the windows keep their length in real
// time. A frame of no time adds nothing.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

class FPS_Counter : public engine::Behaviour {
    ENGINE_CLASS(FPS_Counter, engine::Behaviour)
public:
    float updateInterval = 0.5f;
    float accum = 0;   // sum of the frames' rates since the last refresh
    int frames = 0;    // frames since the last refresh
    float timeleft = 0;
    engine::Ref<engine::Text> FPS_Text;

    void Start() override;
    void Update() override;

    // "12.34 FPS"
    static std::string FormatRate(float fps);
};
