/*
 * Covers the game with a panel when the application goes to the background and takes it off again
 * after a delay or on request. A pause does nothing until SetShowFakeLoading has set the static
 * showFakeLoading, which no method here clears again. The removals made here all end in
 * DisableFakeLoadingPopup, so the panel and fakeLoadingCurrentlyActive go down together. The time
 * scale picks the timer: at 1 the pause schedules a named delayed call, otherwise the resume
 * starts a routine that waits in real time.
 */
#include "game/ads/FakeLoading.h"

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"

ENGINE_REGISTER(FakeLoading)
void FakeLoading::Bind(engine::ClassBuilder<FakeLoading>& b) {
    ENGINE_STATIC(b, showFakeLoading);
    ENGINE_STATIC(b, fakeLoadingCurrentlyActive);
    ENGINE_STATIC(b, fakeLoadingRemovalTimer);
    ENGINE_FIELD(b, desiredSeconds);
    ENGINE_METHOD(b, SetShowFakeLoading);
    ENGINE_METHOD(b, DisableFakeLoadingPopup);
    ENGINE_METHOD(b, ActivateFakeLoading);
    ENGINE_METHOD(b, RemoveTimerWithZeroTimeScale);
}

FakeLoading* FakeLoading::Instance() {
    if (!instance) instance = engine::FindObjectOfType<FakeLoading>();
    return instance.Get();
}

void FakeLoading::Awake() {
    engine::KeepFirstInstance(this, instance, Instance());
}

void FakeLoading::OnEnable() {
    // A duplicate must not listen, or its own panel would be moved on each scene load too.
    if (instance.Get() != this) return;
    engine::Engine::Current()->AddSceneLoadedListener(this, [this](const std::string&) { OnSceneLoaded(); });
}

void FakeLoading::OnDisable() {
    if (engine::Engine* e = engine::Engine::Current()) e->RemoveSceneLoadedListener(this);
}

void FakeLoading::PicturesShown(std::vector<Shown>& out) {
    engine::GameObject* p = Panel();
    if (!p) return;
    for (auto& child : p->children())
        if (auto* image = child->GetComponent<engine::Image>(); image && !image->sprite.empty())
            out.push_back({image->sprite, child.get()});
}

engine::GameObject* FakeLoading::Panel() const {
    return gameObject()->childCount() > 0 ? gameObject()->GetChild(0) : nullptr;
}

bool FakeLoading::IsShowing() const {
    engine::GameObject* p = Panel();
    return p && p->activeSelf();
}

void FakeLoading::ActivateFakeLoading(bool status) {
    if (engine::GameObject* p = Panel()) p->SetActive(status);
}

void FakeLoading::DisableFakeLoadingPopup() {
    fakeLoadingCurrentlyActive = false;
    ActivateFakeLoading(false);
}

// Arms the overlay even while the panel is down. If it is up, the pending removal is replaced: an
// empty message removes it now, "1.5" after 1.5 seconds.
void FakeLoading::SetShowFakeLoading(std::string message) {
    showFakeLoading = true;
    if (!IsShowing()) return;
    CancelInvoke("DisableFakeLoadingPopup");
    if (message.empty()) {
        DisableFakeLoadingPopup();
        return;
    }
    char* end = nullptr;
    float seconds = std::strtof(message.c_str(), &end);
    // For "2s" strtof stops at the "s", so end is not at the terminator and the text is refused.
    // The range test is negated so that NaN, which fails both comparisons, is refused as well.
    if (*end != '\0' || !(seconds >= 0 && seconds < 3600)) {
        // Not a number of seconds: the overlay must not stay up, so it goes now.
        engine::LogWarning("SetShowFakeLoading: '" + message + "' is not a number of seconds");
        DisableFakeLoadingPopup();
        return;
    }
    Invoke("DisableFakeLoadingPopup", seconds);
}

void FakeLoading::OnApplicationPause(bool paused) {
    if (paused) {
        if (!showFakeLoading) return;
        CancelInvoke("DisableFakeLoadingPopup");
        ActivateFakeLoading(true);
        fakeLoadingCurrentlyActive = true;
        if (engine::Time::timeScale == 1)
            Invoke("DisableFakeLoadingPopup", static_cast<float>(fakeLoadingRemovalTimer));
        return;
    }
    if (engine::Time::timeScale == 1) return;  // the delayed call from the pause removes it
    ENGINE_START_ROUTINE(RemoveTimerWithZeroTimeScale);
}

engine::Routine FakeLoading::RemoveTimerWithZeroTimeScale() {
    desiredSeconds = static_cast<float>(engine::Time::realtimeSinceStartup) + static_cast<float>(fakeLoadingRemovalTimer);
    while (engine::Time::realtimeSinceStartup < desiredSeconds) co_await engine::NextFrame();
    // The panel may have been taken down by another route during the wait.
    if (IsShowing()) DisableFakeLoadingPopup();
}

void FakeLoading::OnSceneLoaded() {
    engine::GameObject* p = Panel();
    engine::Camera* cam = engine::Camera::main();
    if (!p || !cam || p->childCount() < 2) return;
    float z = cam->transform()->position().z + 1;
    engine::GameObject* first = p->GetChild(0);
    engine::GameObject* second = p->GetChild(1);
    // Only the first child's depth is compared, because both are moved together. A camera at z -10
    // gives -9, and x and y return to 0.
    if (first->transform()->position().z != z) {
        second->transform()->SetPosition({0, 0, z});
        first->transform()->SetPosition({0, 0, z});
    }
}
