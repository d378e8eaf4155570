/*
 * Runs the game headless for benchmarks and measures each frame it steps. A launch resets
 * process-wide state, starts the runtime on its own temporary folder, and is then driven by a
 * script or by a plain frame count; both end up in StepFrame. While recording is on, each step
 * appends one FrameRecord, built from counter differences taken around the frame. The raster hook
 * and name list, and the table of floor times, are shared by the whole process and have no
 * locking.
 */
#include "bench/PlayRuntime.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <map>
#include <sstream>

#include "engine/automation/ScriptDriver.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Text.h"
#include "game/promotion/Crosspromotion.h"
#include "game/shell/SmoothieIdentity.h"
#include "game/state/ProcessState.h"

namespace playbench {

using namespace engine;

// A steady clock cannot be set back, so differences between two readings are valid; a single
// reading means nothing by itself.
double NowNs() {
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// ---- the runtime ------------------------------------------------------------------------

namespace {
std::vector<std::string> g_rasterNames;  // the frame's rasterisations, as TextureCache::onRaster names them
void NoteRaster(const std::string& path, int w, int h) {
    g_rasterNames.push_back(path + " " + std::to_string(w) + "x" + std::to_string(h));
}
}  // namespace

// The second number in statm is resident pages. With 4096-byte pages the factor is 4, so 1000
// pages give 4000 kB. An unreadable file gives 0.
long ResidentKb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void PlayRuntime::StepFrame() {
    // After a quit request no frame is stepped or recorded, so Frames(n) can add fewer than n
    // records.
    if (QuitRequested()) return;
    RenderSystem* rs = renderer();
    // RasterCount is a running total, so the frame's share is the difference from this reading.
    int rasters0 = rs->Textures().RasterCount();
    g_rasterNames.clear();
    TextureCache::onRaster = NoteRaster;
    double t0 = NowNs();
    Runtime::StepFrame();
    rs->Render();
    // SDL may batch draw commands; flushing before the clock is read charges them to this frame.
    SDL_RenderFlush(rs->Renderer());
    double ns = NowNs() - t0;
    if (!recording) return;
    FrameRecord f;
    f.ns = ns;
    f.rasters = rs->Textures().RasterCount() - rasters0;
    f.texts = TextRendersSinceLastCount();
    f.sceneAfter = SceneManager::ActiveSceneName();
    f.rasterNames = std::move(g_rasterNames);
    f.pictureBytes = rs->Textures().PictureBytes();
    f.copyBytes = rs->Textures().CopyBytes();
    f.rssKb = ResidentKb();
    frames.push_back(std::move(f));
}

void PlayRuntime::Record() {
    frames.clear();
    // The result is dropped on purpose: the call moves the baseline, so the first recorded frame
    // doesn't inherit earlier renders.
    TextRendersSinceLastCount();
    recording = true;
}

// Sums each text's growth since the last call: one last seen at 3 and now at 5 adds 2, and a new
// one at 1 adds 1.
int PlayRuntime::TextRendersSinceLastCount() {
    std::vector<Text*> texts;
    engine().ForEachRoot([&](GameObject* root) { root->GetComponentsInChildren<Text>(texts, true); });
    std::unordered_map<uint64_t, int> seen;
    seen.reserve(texts.size());
    int renders = 0;
    for (Text* t : texts) {
        ObjectId id = t->Id();
        // Slot in the high half, generation in the low: ids that share a slot but differ in
        // generation count as separate texts.
        uint64_t key = (static_cast<uint64_t>(id.slot) << 32) | id.generation;
        auto it = m_textRenders.find(key);
        renders += t->renderCount() - (it == m_textRenders.end() ? 0 : it->second);
        seen[key] = t->renderCount();
    }
    m_textRenders = std::move(seen);  // texts that are gone are forgotten
    return renders;
}

// ---- a launch ---------------------------------------------------------------------------

std::filesystem::path FreshDataDir(const std::string& tag) {
    static int counter = 0;
    auto dir = std::filesystem::temp_directory_path() /
               ("smoothie_play_" + std::to_string(::getpid()) + "_" + tag + "_" + std::to_string(counter++));
    // Clears what an earlier process with the same pid may have left; the folder itself is not
    // created here.
    std::filesystem::remove_all(dir);
    return dir;
}

PlayLaunch::PlayLaunch(const std::string& scene, int width, int height) : m_dir(FreshDataDir(scene)) {
    // The process-wide state a new launch starts from, as FrameBench's launches reset it.
    ProcessState::Reset();
    Crosspromotion::hasInternet = false;
    Crosspromotion::hasConnectionWithServer = true;
    LogSink::ClearHistory();
    Input::Reset();
    RuntimeOptions o;
    o.game = SmoothieIdentity();
    o.headless = true;
    o.quiet = true;
    o.fps = 60;
    o.width = width;
    o.height = height;
    o.scene = scene;
    o.dataDir = m_dir.string();
    // A failed start does not throw here, so callers check ok before using the runtime.
    ok = runtime.Start(o, error);
}

PlayLaunch::~PlayLaunch() {
    runtime.Shutdown();
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
}

bool PlayLaunch::Play(const std::string& script, std::string& err) {
    ScriptDriver driver;
    if (!driver.Parse(script, err)) return false;
    std::ostringstream out;
    if (driver.Run(runtime, out) == 0) return true;
    err = out.str();
    return false;
}

void PlayLaunch::Frames(int n) {
    for (int i = 0; i < n; ++i) runtime.StepFrame();
}

// ---- the floor --------------------------------------------------------------------------

namespace {
std::map<std::pair<int, int>, double> g_floors;
}

void SetFloorNs(int width, int height, double ns) { g_floors[{width, height}] = ns; }

void ClearAndPresent(engine::Backend& backend) {
    SDL_Renderer* r = backend.Renderer();
    SDL_SetRenderDrawColor(r, 252, 242, 224, 255);
    SDL_RenderClear(r);
    SDL_RenderFlush(r);
    backend.Present();
}

double FloorNs(int width, int height) {
    auto it = g_floors.find({width, height});
    if (it != g_floors.end()) return it->second;
    HeadlessBackend backend;
    BackendConfig cfg;
    cfg.width = width;
    cfg.height = height;
    std::string error;
    // A failure returns 0 and is not stored, so the next call tries again.
    if (!backend.Init(cfg, error)) return 0;
    // Ten untimed frames keep first-use costs out of the mean.
    for (int i = 0; i < 10; ++i) ClearAndPresent(backend);
    constexpr int n = 200;
    double t0 = NowNs();
    for (int i = 0; i < n; ++i) ClearAndPresent(backend);
    double ns = (NowNs() - t0) / n;
    backend.Shutdown();
    SetFloorNs(width, height, ns);
    return ns;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // For 200 values, p = 99 gives rank 198, which is index 197 after sorting.
    size_t rank = static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(values.size())));
    // p = 0 gives rank 0; the clamp raises it to 1, so the subtraction cannot wrap.
    return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

}  // namespace playbench
