// whole_game: a whole scripted game (bench/kitchen_game.script), headless,
// every frame drawn, in a process of its own so that its peak memory is the
// game's alone. frame_bench's Game/Kitchen/<size> runs it once per size and
// reads what it prints; it runs on its own as well.
//
//   whole_game [--size WIDTHxHEIGHT] [--script FILE] [--list-rasters]
//       default 540x960, the kitchen game; --list-rasters also prints each
//       picture rasterised in a play frame (raster=VISIT SCENE FRAME PATH WxH)
//
// The game is split into visits of a scene. A visit starts with its load
// frame: the frame at the end of which the scene became the active one, whose
// drawing prewarms the scene's pictures (for the boot scene: the start-up and
// the first frame). Its other frames are play frames. Counted per visit:
// pictures decoded or rasterised (TextureCache::RasterCount) and text elements
// rendered to a texture (the sum of Text::renderCount over the texts alive
// after each frame), at the load and in play frames; the play frames that
// rasterised and the slowest of them; frame times in F, the clear + present
// of an empty surface of the same size.
//
// Output, one line each, as key=value words:
//   floor_us=…
//   visit=N scene=NAME frames=… load_rasters=… load_texts=… play_rasters=… play_texts=…
//       raster_frames=… slowest_raster_frame_ms=… median_F=… p99_F=… max_F=… picture_MB=… copy_MB=…
//       rss_MB=… (the most the texture cache held in pictures and in prepared copies, and the
//       process's resident memory, after a frame of the visit)
//   total frames=… load_rasters=… load_texts=… play_rasters=… play_texts=… raster_frames=…
//       slowest_raster_frame_ms=… peak_kB=…
//   result=OK, or result=FAILED followed by the driver's report
// Exit status 0 when every check of the script held.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/PlayRuntime.h"
#include "engine/platform/ProcessMemory.h"
#include "engine/render/RenderSystem.h"

namespace {

using playbench::FrameRecord;

struct Visit {
    std::string scene;
    int loadRasters = 0, loadTexts = 0, playRasters = 0, playTexts = 0, rasterFrames = 0;
    double slowestRasterFrameNs = 0;
    size_t pictureBytes = 0, copyBytes = 0;  // the most the texture cache held after a frame of the visit
    long rssKb = 0;                          // the most resident memory after a frame of the visit
    std::vector<double> playNs;
    int frames = 0;
};

// VmHWM: the largest resident set of this process so far, in kB.
long PeakKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

std::vector<Visit> SplitIntoVisits(const std::vector<FrameRecord>& frames, const std::string& bootScene,
                                   int startRasters) {
    std::vector<Visit> visits;
    std::string scene;
    for (size_t i = 0; i < frames.size(); ++i) {
        const FrameRecord& f = frames[i];
        bool load = i == 0 || f.sceneAfter != scene;
        if (load) {
            visits.push_back({});
            visits.back().scene = i == 0 ? bootScene : f.sceneAfter;
            if (i == 0) visits.back().loadRasters = startRasters;
            scene = f.sceneAfter;
        }
        Visit& v = visits.back();
        ++v.frames;
        v.pictureBytes = std::max(v.pictureBytes, f.pictureBytes);
        v.copyBytes = std::max(v.copyBytes, f.copyBytes);
        v.rssKb = std::max(v.rssKb, f.rssKb);
        if (load) {
            v.loadRasters += f.rasters;
            v.loadTexts += f.texts;
            continue;
        }
        v.playRasters += f.rasters;
        v.playTexts += f.texts;
        v.playNs.push_back(f.ns);
        if (f.rasters > 0) {
            ++v.rasterFrames;
            v.slowestRasterFrameNs = std::max(v.slowestRasterFrameNs, f.ns);
        }
    }
    return visits;
}

}  // namespace

int main(int argc, char** argv) {
    engine::ReturnLargeBlocksWhenFreed();  // as the game does
    int width = 540, height = 960;
    std::string scriptPath = SMOOTHIE_SOURCE_DIR "/bench/kitchen_game.script";
    bool listRasters = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--list-rasters") {
            listRasters = true;
        } else if (a == "--size" && i + 1 < argc && std::sscanf(argv[i + 1], "%dx%d", &width, &height) == 2) {
            ++i;
        } else if (a == "--script" && i + 1 < argc) {
            scriptPath = argv[++i];
        } else {
            std::cerr << "usage: whole_game [--size WIDTHxHEIGHT] [--script FILE] [--list-rasters]\n";
            return 2;
        }
    }
    std::ifstream in(scriptPath);
    std::stringstream script;
    script << in.rdbuf();
    if (!in) {
        std::cerr << "whole_game: cannot read " << scriptPath << "\n";
        return 2;
    }

    const double floorNs = playbench::FloorNs(width, height);
    std::vector<FrameRecord> frames;
    int startRasters = 0;
    std::string error;
    bool ok = false;
    {
        playbench::PlayLaunch launch("Intro", width, height);
        if (!launch.ok) {
            std::cout << "result=FAILED\nstart: " << launch.error << "\n";
            return 1;
        }
        startRasters = launch.runtime.renderer()->Textures().RasterCount();
        launch.runtime.Record();
        ok = launch.Play(script.str(), error);
        frames = std::move(launch.runtime.frames);
        launch.runtime.recording = false;
    }
    const long peakKb = PeakKb();

    std::printf("floor_us=%.1f\n", floorNs / 1000);
    Visit total;
    int n = 0;
    for (const Visit& v : SplitIntoVisits(frames, "Intro", startRasters)) {
        std::printf(
            "visit=%d scene=%s frames=%d load_rasters=%d load_texts=%d play_rasters=%d play_texts=%d "
            "raster_frames=%d slowest_raster_frame_ms=%.2f median_F=%.2f p99_F=%.2f max_F=%.2f picture_MB=%.1f "
            "copy_MB=%.1f rss_MB=%.1f\n",
            ++n, v.scene.c_str(), v.frames, v.loadRasters, v.loadTexts, v.playRasters, v.playTexts, v.rasterFrames,
            v.slowestRasterFrameNs / 1e6, playbench::Percentile(v.playNs, 50) / floorNs,
            playbench::Percentile(v.playNs, 99) / floorNs, playbench::Percentile(v.playNs, 100) / floorNs,
            static_cast<double>(v.pictureBytes) / 1e6, static_cast<double>(v.copyBytes) / 1e6,
            static_cast<double>(v.rssKb) / 1024);
        total.frames += v.frames;
        total.loadRasters += v.loadRasters;
        total.loadTexts += v.loadTexts;
        total.playRasters += v.playRasters;
        total.playTexts += v.playTexts;
        total.rasterFrames += v.rasterFrames;
        total.slowestRasterFrameNs = std::max(total.slowestRasterFrameNs, v.slowestRasterFrameNs);
    }
    std::printf(
        "total frames=%d load_rasters=%d load_texts=%d play_rasters=%d play_texts=%d raster_frames=%d "
        "slowest_raster_frame_ms=%.2f peak_kB=%ld\n",
        total.frames, total.loadRasters, total.loadTexts, total.playRasters, total.playTexts, total.rasterFrames,
        total.slowestRasterFrameNs / 1e6, peakKb);
    if (listRasters) {
        std::string scene;
        int visit = 0, frame = 0;
        for (size_t i = 0; i < frames.size(); ++i) {
            if (i == 0 || frames[i].sceneAfter != scene) {
                scene = frames[i].sceneAfter;
                ++visit;
                frame = 0;
                continue;  // the load frame
            }
            ++frame;
            for (const std::string& name : frames[i].rasterNames)
                std::printf("raster=%d %s %d %s\n", visit, scene.c_str(), frame, name.c_str());
        }
    }
    std::printf("result=%s\n", ok ? "OK" : "FAILED");
    if (!ok) std::printf("%s\n", error.c_str());
    std::fflush(stdout);
    return ok ? 0 : 1;
}
