// The persistent shop: loads the item-unlock lists when it is created, counts
// numbers up in texts with the coins sound, and relays the end of a rewarded
// video to the active game scene.
#pragma once
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

class Shop : public engine::Behaviour {
    ENGINE_CLASS(Shop, engine::Behaviour)
public:
    static inline engine::Ref<Shop> Instance;

    int StarsToAdd = 0;
    int StarsToAddStart = 0;
    std::vector<engine::Ref<engine::Text>> txtDispalyStars;
    std::vector<engine::Ref<engine::Text>> txtFields;
    int StartVal = 0;
    int ValToAdd = 0;

    void Awake() override;

    // Star counter on one text, or on every text of txtDispalyStars when txtStars is null.
    void AnimiranjeDodavanjaZvezdica(int _StarsToAdd, engine::Text* txtStars, const std::string& message);
    // Value counter on every text of txtFields.
    void AnimiranjeDodavanjaVrednosti(int _Start, int _Add, const std::string& message);
    void FinishWatchingVideo();
    void FinishWatchingVideoError();

    engine::Routine animShopCoins(engine::Ref<engine::Text> txtStars, std::string message);
    engine::Routine animShopStarsAllTextFilds();
    engine::Routine animValue(std::string message);
    engine::Routine CountUp(int amount, float f, std::function<void(int)> write);

    // The step limits for an amount: {stepUL, stepLL}, each at least 1 in size.
    static std::pair<int, int> StepLimits(int amount, float f);
    // A step drawn from [stepLL, stepUL) (either direction); the limit itself when they are equal.
    int DrawStep(int stepUL, int stepLL);

private:
    std::mt19937 m_random{20261223};
};
