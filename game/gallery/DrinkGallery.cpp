#include "game/gallery/DrinkGallery.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PngInfo.h"
#include "engine/platform/Application.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Prefs.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kPrefix = "cup-";
constexpr const char* kSuffix = ".png";
constexpr int kMaxPictureSide = 4096;
constexpr int kStoreWaitMs = 1000;  // the longest a headless Finish waits for the list to reach the disk

// "cup-12.png" → 12; -1 for any other name.
int IdOfName(const std::string& name) {
    std::string p = kPrefix, s = kSuffix;
    if (name.size() <= p.size() + s.size() || name.compare(0, p.size(), p) != 0 ||
        name.compare(name.size() - s.size(), s.size(), s) != 0)
        return -1;
    std::string digits = name.substr(p.size(), name.size() - p.size() - s.size());
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::stoi(digits);
}

// The stored next id, or past every id listed; beyond kLargestId (a stored
// count from elsewhere, or a very long life) the smallest id not in use, so
// no arithmetic runs past an int and every id stays one the list can read.
int NextId(const std::vector<int>& ids) {
    long long next = std::max(engine::Prefs::GetInt(DrinkGallery::kNextKey, 1), 1);
    for (int known : ids) next = std::max(next, known + 1LL);
    if (next <= DrinkGallery::kLargestId) return static_cast<int>(next);
    int id = 1;
    while (std::find(ids.begin(), ids.end(), id) != ids.end()) ++id;
    return id;
}

std::string Join(const std::vector<int>& ids) {
    std::string out;
    for (int id : ids) out += (out.empty() ? "" : ",") + std::to_string(id);
    return out;
}

// A file that starts like a PNG of a size a picture of ours can have.
bool Showable(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    unsigned char head[64] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    engine::PngInfo info;
    std::string why;
    return engine::ReadPngInfo(head, static_cast<size_t>(in.gcount()), info, why, kMaxPictureSide);
}

}  // namespace

std::string DrinkGallery::Folder() { return engine::Application::persistentDataPath + "/gallery"; }

std::string DrinkGallery::PathOf(int id) { return Folder() + "/" + kPrefix + std::to_string(id) + kSuffix; }

std::vector<int> DrinkGallery::Ids() {
    std::vector<int> ids;
    std::stringstream in(engine::Prefs::GetString(kListKey, ""));
    std::string part;
    while (std::getline(in, part, ',')) {
        if (part.empty() || part.size() > 9 || part.find_first_not_of("0123456789") != std::string::npos) continue;
        int id = std::stoi(part);
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
    return ids;
}

std::vector<DrinkGallery::Cup> DrinkGallery::Cups() {
    Poll();
    std::vector<Cup> cups;
    std::vector<int> ids = Ids();
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        std::string path = PathOf(*it);
        if (Showable(path)) cups.push_back({*it, path});
        else engine::LogWarning("DrinkGallery: picture " + std::to_string(*it) + " is missing or unreadable, left out");
    }
    return cups;
}

bool DrinkGallery::SaveCupPicture(engine::GameObject* cupGroup) {
    engine::CanvasRenderer* rs = engine::CanvasRenderer::Current();
    engine::PixelImage picture;
    std::string why = rs ? "" : "nothing draws";
    // Drawn no wider than it is kept: a large screen's full-size picture would
    // only be scaled down again, after costing its frame the drawing and memory.
    if (rs && cupGroup && rs->CaptureObject(cupGroup, kPhotoArea, picture, why, kMaxWidth)) {
        Save(std::move(picture));
        return true;
    }
    engine::LogError("DrinkGallery: no picture of the cup: " + (cupGroup ? why : std::string("no cup")));
    return false;
}

void DrinkGallery::Save(engine::PixelImage picture) {
    Finish();
    std::vector<int> ids = Ids();
    SweepStrays(ids);
    int id = NextId(ids);
    std::error_code ec;
    fs::create_directories(Folder(), ec);
    std::string path = PathOf(id);
    s_pending = std::async(std::launch::async, [picture = std::move(picture), path, id]() {
        Written w;
        w.id = id;
        std::vector<uint8_t> png;
        w.ok = engine::EncodePng(picture, kMaxWidth, png, w.error) &&
               engine::WriteFileAtomically(path, png.data(), png.size(), w.error);
        return w;
    });
    // Headless runs step frames without real time: the save ends within its frame, as it would
    // long before a child could look at the gallery.
    if (!engine::Application::framesKeepTime()) Finish();
}

bool DrinkGallery::Poll() {
    RemoveDropped();
    if (!s_pending.valid()) return true;
    if (s_pending.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    Commit(s_pending.get());
    return true;
}

void DrinkGallery::Finish() {
    if (s_pending.valid()) {
        s_pending.wait();
        Poll();
    }
    if (!engine::Application::framesKeepTime() && !engine::Prefs::IsSaved(s_listTicket)) {
        engine::Prefs::Flush(kStoreWaitMs);
        RemoveDropped();
    }
}

void DrinkGallery::RemoveDropped() {
    if (s_dropped.empty() || !engine::Prefs::IsSaved(s_listTicket)) return;
    std::error_code ec;
    for (int id : s_dropped) fs::remove(PathOf(id), ec);
    s_dropped.clear();
}

void DrinkGallery::Commit(const Written& w) {
    if (!w.ok) {
        engine::LogError("DrinkGallery: the picture was not saved: " + w.error);
        return;
    }
    std::vector<int> ids = Ids();
    ids.push_back(w.id);
    std::vector<int> dropped;
    while (static_cast<int>(ids.size()) > kKept) {
        dropped.push_back(ids.front());
        ids.erase(ids.begin());
    }
    {
        engine::Prefs::Batch batch;  // the list and the next id, together
        engine::Prefs::SetString(kListKey, Join(ids));
        engine::Prefs::SetInt(kNextKey, w.id + 1);  // ids stay within kLargestId: no overflow
    }
    // Only once the list on disk no longer names them: the store's writer commits it
    // moments later, and Poll removes them then; while the store waits (a lock, a
    // full disk) they stay, and a later save sweeps them.
    s_dropped.insert(s_dropped.end(), dropped.begin(), dropped.end());
    s_listTicket = engine::Prefs::Written();
    engine::Prefs::Save();
    RemoveDropped();
    engine::Log("DrinkGallery: picture " + std::to_string(w.id) + " saved (" + std::to_string(ids.size()) + " kept)");
}

void DrinkGallery::SweepStrays(const std::vector<int>& ids) {
    // A list that has not reached the disk yet may still name what it no longer holds.
    if (engine::Prefs::Store() && engine::Prefs::Store()->pendingCount() > 0) return;
    std::error_code ec;
    for (auto it = fs::directory_iterator(Folder(), ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        int id = IdOfName(name);
        bool partial = it->path().extension() == engine::kPartialSuffix;
        if (partial || (id >= 0 && std::find(ids.begin(), ids.end(), id) == ids.end())) {
            std::error_code rm;
            fs::remove(it->path(), rm);
        }
    }
}
