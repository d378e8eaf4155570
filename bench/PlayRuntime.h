// The game as a player sees it, for the benchmarks that measure play: a
// headless runtime that draws every frame it steps (as a window does), at a
// size of the caller's, timing each frame and counting what it rasterised.
//
//   PlayRuntime    Runtime whose StepFrame also renders; the automation
//                  driver steps it like any host, so scripts play it
//   PlayLaunch     one launch on a fresh data folder (process-wide state reset first)
//   FloorNs        clear + present of an empty surface of a size: the unit F
//   Percentile     nearest-rank percentile of frame times
//
// A frame is Runtime::StepFrame, then RenderSystem::Render and a flush, as the
// draw benchmarks of FrameBench.cpp time it. The counting that follows a
// frame (text renders: a walk over the loaded scenes) is not in its time.
#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/runtime/Runtime.h"

namespace playbench {

struct FrameRecord {
    double ns = 0;            // the frame's time
    int rasters = 0;          // pictures decoded or rasterised in it (TextureCache::RasterCount)
    int texts = 0;            // text elements rendered to a texture in it (Text::renderCount)
    std::string sceneAfter;   // the active scene once it ended
    std::vector<std::string> rasterNames;  // "path WxH" of each picture rasterised in it
    size_t pictureBytes = 0, copyBytes = 0;  // the texture cache's pictures and prepared copies after it
    long rssKb = 0;                          // the process's resident memory after it
};

class PlayRuntime : public engine::Runtime {
public:
    void StepFrame() override;
    // From now on every frame is kept in `frames` (cleared first).
    void Record();
    bool recording = false;
    std::vector<FrameRecord> frames;
    // Text renders since the last call, over every text element alive now.
    int TextRendersSinceLastCount();

private:
    std::unordered_map<uint64_t, int> m_textRenders;  // object id → renderCount last seen
};

class PlayLaunch {
public:
    // Starts in `scene` at width × height, on a fresh data folder.
    PlayLaunch(const std::string& scene, int width, int height);
    ~PlayLaunch();
    PlayLaunch(const PlayLaunch&) = delete;
    PlayLaunch& operator=(const PlayLaunch&) = delete;

    // Runs a script (ScriptDriver commands, one a line) on this launch; false with
    // the driver's report when a check failed.
    bool Play(const std::string& script, std::string& error);
    void Frames(int n);

    PlayRuntime runtime;
    bool ok = false;
    std::string error;

private:
    std::filesystem::path m_dir;
};

std::filesystem::path FreshDataDir(const std::string& tag);
// The floor's frame: clear, flush (so the pixel work stays in this frame should
// the renderer batch its commands) and present.
void ClearAndPresent(engine::Backend& backend);
// ns per frame of clear + present on a headless surface of that size,
// measured once a process (or given by Floor/ClearPresent/<size>).
double FloorNs(int width, int height);
void SetFloorNs(int width, int height, double ns);
// Nearest rank: the smallest value with at least p % of the values at or below it.
double Percentile(std::vector<double> values, double p);
double NowNs();
long ResidentKb();  // the process's resident memory now

}  // namespace playbench
