/*
 * Opens shared libraries on demand and hands out their function addresses. Symbol opens the
 * library if needed, while OpenAllInBackground does the same ahead of time on one worker thread.
 * Both go through Open, where a single lock and the stored handle make sure each library is opened
 * once.
 */
#include "engine/core/LateLibrary.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace engine {
namespace {
// One lock for every library: dlopen serialises on the loader's own lock anyway.
std::mutex& OpenLock() {
    static std::mutex m;
    return m;
}

struct Background {
    std::mutex lock;
    std::thread worker;
    bool started = false;
    std::atomic<bool> stop{false};  // shutdown: the libraries not open yet stay so
    // Destroying a thread that is still joinable would terminate the program.
    ~Background() {
        if (worker.joinable()) worker.join();
    }
};
Background& TheBackground() {
    static Background b;
    return b;
}
}  // namespace

LateLibrary::LateLibrary(const char* soname) : m_soname(soname) {}

void LateLibrary::Open() {
    std::lock_guard<std::mutex> hold(OpenLock());
    // A caller that waited for the lock finds the handle already set by the other thread.
    if (m_handle) return;
    void* h = dlopen(m_soname, RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        std::fprintf(stderr, "smoothie: cannot open %s: %s\n", m_soname, dlerror());
        std::abort();
    }
    // Pairs with the acquire load in IsOpen, which reads the handle without the lock: a thread
    // that sees it non-null also sees the finished load.
    __atomic_store_n(&m_handle, h, __ATOMIC_RELEASE);
}

bool LateLibrary::IsOpen() const { return __atomic_load_n(&m_handle, __ATOMIC_ACQUIRE) != nullptr; }

void* LateLibrary::Symbol(const char* name) {
    if (!IsOpen()) Open();
    void* f = dlsym(__atomic_load_n(&m_handle, __ATOMIC_ACQUIRE), name);
    if (!f) {
        std::fprintf(stderr, "smoothie: %s has no function %s\n", m_soname, name);
        std::abort();
    }
    return f;
}

void LateLibrary::OpenAllInBackground() {
    Background& b = TheBackground();
    std::lock_guard<std::mutex> hold(b.lock);
    if (b.started) return;
    // Stays true after JoinBackground, so there is no second worker.
    b.started = true;
    b.worker = std::thread([&b] {
        // SDL_image first: the frames right after the first rasterise the
        // pictures it did not show.
        for (LateLibrary* lib : {&ImageLibrary(), &MixerLibrary(), &CurlLibrary(), &ZipLibrary()})
            if (!b.stop) lib->Open();
    });
}

void LateLibrary::JoinBackground() {
    Background& b = TheBackground();
    std::lock_guard<std::mutex> hold(b.lock);
    // Set before the join, so the worker skips the libraries it has not reached. The worker never
    // takes b.lock, so joining while holding it cannot deadlock.
    b.stop = true;
    if (b.worker.joinable()) b.worker.join();
}

LateLibrary& CurlLibrary() {
    static LateLibrary lib("libcurl.so.4");
    return lib;
}

LateLibrary& ZipLibrary() {
    static LateLibrary lib("libzip.so.4");
    return lib;
}

LateLibrary& ImageLibrary() {
    static LateLibrary lib("libSDL2_image-2.0.so.0");
    return lib;
}

LateLibrary& MixerLibrary() {
    static LateLibrary lib("libSDL2_mixer-2.0.so.0");
    return lib;
}

}  // namespace engine
