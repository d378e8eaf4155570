/*
 * Averages per-frame rates over a real-time window and writes the result to a text. Start opens
 * the first window; Update adds one rate per frame and, once the window has run out, shows the
 * mean and starts afresh.
 */
#include "game/widgets/FPS_Counter.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

ENGINE_REGISTER(FPS_Counter)
void FPS_Counter::Bind(engine::ClassBuilder<FPS_Counter>& b) {
    ENGINE_FIELD(b, updateInterval);
    ENGINE_FIELD(b, accum);
    ENGINE_FIELD(b, frames);
    ENGINE_FIELD(b, timeleft);
    ENGINE_FIELD(b, FPS_Text);
}

std::string FPS_Counter::FormatRate(float fps) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2f FPS", static_cast<double>(fps));
    return buf;
}

void FPS_Counter::Start() {
    timeleft = updateInterval;
    FPS_Text = gameObject()->GetComponent<engine::Text>();
}

void FPS_Counter::Update() {
    float dt = engine::Time::unscaledDeltaTime;
    // A zero dt would divide by zero below.
    if (dt <= 0) return;
    timeleft -= dt;
    accum += engine::Time::timeScale / dt;
    ++frames;
    if (timeleft > 0) return;
    // A mean of rates, not frames over time: frames of 0.01 s and 0.03 s at time scale 1 give
    // 66.67, not 50.
    float fps = accum / static_cast<float>(frames);
    if (engine::Text* text = FPS_Text.Get()) {
        text->text = FormatRate(fps);
        text->color = fps < 15   ? engine::Color{1, 0, 0, 1}
                      : fps < 25 ? engine::Color{1, 1, 0, 1}
                                 : engine::Color{0, 1, 0, 1};
    }
    accum = 0;
    frames = 0;
    timeleft = updateInterval;
}
