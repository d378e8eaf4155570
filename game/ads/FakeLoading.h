// The loading overlay that covers the game while it comes back from a
// full-screen ad (or any trip out of the app). Once armed (by the first ad
// that closes), going to the background switches the overlay on; the ads
// manager removes it when the ad has closed, and it goes by itself
// fakeLoadingRemovalTimer seconds after the return at the latest.
//
// A persistent singleton. Its object's first child is the overlay panel;
// the panel's two visual children are kept one unit in front of each
// scene's camera. What the panel shows is scene content.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/render/PictureSource.h"

class FakeLoading : public engine::Behaviour, public engine::PictureSource {
    ENGINE_CLASS(FakeLoading, engine::Behaviour)
public:
    static FakeLoading* Instance();
    static inline bool showFakeLoading = false;
    static inline bool fakeLoadingCurrentlyActive = false;
    static inline int fakeLoadingRemovalTimer = 2;

    float desiredSeconds = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

    void SetShowFakeLoading(std::string message);
    void DisableFakeLoadingPopup();
    void ActivateFakeLoading(bool status);
    engine::Routine RemoveTimerWithZeroTimeScale();

    // Whether the overlay panel is on.
    bool IsShowing() const;
    // The panel's background: shown seldom, so kept small until it is.
    void PicturesShown(std::vector<Shown>& out) override;

private:
    engine::GameObject* Panel() const;
    void OnSceneLoaded();

    static inline engine::Ref<FakeLoading> instance;
};
