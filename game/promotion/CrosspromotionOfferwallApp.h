// One entry of the offerwall's rows (a copy of the offerwall's appPrefab):
// tapping its button opens the entry's store page.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

class CrosspromotionOfferwallApp : public engine::Behaviour {
    ENGINE_CLASS(CrosspromotionOfferwallApp, engine::Behaviour)
public:
    engine::Ref<engine::Text> appName;
    std::string referral = "&amp;referrer=utm_source=";
    std::string bundleID;

    const std::string& bundle() const { return bundleID; }
    void SetBundle(std::string b) { bundleID = std::move(b); }

    void Awake() override;
    void OnDestroy() override;
    void OpenApp();
};
