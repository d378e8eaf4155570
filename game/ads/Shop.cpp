/*
 * Counts numbers up in text fields with a coin sound and passes the end of a rewarded video on to
 * the active scene. The two Animiranje methods store start and amount in fields and start a
 * routine; each routine supplies a write callback, and CountUp does the stepping for all of them.
 * The start fields are read again at each write, while the amount is read once when the count
 * begins.
 */
#include "game/ads/Shop.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "game/audio/SoundManager.h"
#include "game/shell/MenuManager.h"
#include "game/state/GameData.h"

ENGINE_REGISTER(Shop)
void Shop::Bind(engine::ClassBuilder<Shop>& b) {
    ENGINE_FIELD(b, StarsToAdd);
    ENGINE_FIELD(b, StarsToAddStart);
    ENGINE_FIELD(b, txtDispalyStars);
    ENGINE_FIELD(b, txtFields);
    ENGINE_FIELD(b, StartVal);
    ENGINE_FIELD(b, ValToAdd);
    ENGINE_METHOD(b, FinishWatchingVideo);
    ENGINE_METHOD(b, FinishWatchingVideoError);
}

void Shop::Awake() {
    engine::KeepFirstInstance(this, Instance, Instance.Get());
    GameData::Init();
}

static void RestartCoins() {
    SoundManager* sm = SoundManager::Instance();
    if (!sm || !sm->Coins) return;
    // Play_Sound ignores a source that is still playing, so without this stop a second count would
    // not restart the sound.
    sm->Coins->Stop();
    sm->Play_Sound(sm->Coins.Get());
}

std::pair<int, int> Shop::StepLimits(int amount, float f) {
    // An amount of 30 with f 0.22 gives floor(5.25) = 5 and floor(6.6) = 6. Small amounts such as
    // 3 would round down to 0 and the count would never advance, hence the minimum of 1. Negative
    // amounts round away from zero, so -3 already gives -1.
    int ul = static_cast<int>(std::floor(static_cast<float>(amount) * 0.175f));
    int ll = static_cast<int>(std::floor(static_cast<float>(amount) * f));
    if (ul == 0) ul = 1;
    if (ll == 0) ll = 1;
    return {ul, ll};
}

int Shop::DrawStep(int stepUL, int stepLL) {
    if (stepUL == stepLL) return stepLL;
    // From stepLL (included) towards stepUL (excluded), whichever way that runs.
    int lo = std::min(stepLL, stepUL), hi = std::max(stepLL, stepUL);
    // The limits differ here, so both ranges hold at least one value, as the distribution
    // requires. With stepLL 6 and stepUL 5 the second line draws from 6 to 6.
    if (stepLL < stepUL) return std::uniform_int_distribution<int>(lo, hi - 1)(m_random);
    return std::uniform_int_distribution<int>(lo + 1, hi)(m_random);
}

void Shop::AnimiranjeDodavanjaZvezdica(int _StarsToAdd, engine::Text* txtStars, const std::string& message) {
    RestartCoins();
    StarsToAdd = _StarsToAdd;
    if (txtStars)
        ENGINE_START_ROUTINE(animShopCoins, txtStars, message);
    else
        ENGINE_START_ROUTINE(animShopStarsAllTextFilds);
}

void Shop::AnimiranjeDodavanjaVrednosti(int _Start, int _Add, const std::string& message) {
    RestartCoins();
    StartVal = _Start;
    ValToAdd = _Add;
    if (!txtFields.empty()) ENGINE_START_ROUTINE(animValue, message);
}

// The common stepping: ticks of 0.05 s, the first with a step of 0, the others
// drawn between the limits, until the amount is reached. write(progress) shows
// a running value; the last call gets the amount itself.
engine::Routine Shop::CountUp(int amount, float f, std::function<void(int)> write) {
    auto [ul, ll] = StepLimits(amount, f);
    int progress = 0, step = 0;
    for (;;) {
        // Magnitudes are compared so that negative amounts count down the same way. For 30 with f
        // 0.22 the step is 6 each time and the writes are 0, 6, 12, 18, 24 and then 30 itself. An
        // amount of 0 writes once and ends.
        if (std::abs(progress) + std::abs(step) >= std::abs(amount)) {
            write(amount);
            co_return;
        }
        progress += step;
        write(progress);
        co_await engine::WaitForSeconds(0.05f);
        step = DrawStep(ul, ll);
    }
}

engine::Routine Shop::animShopCoins(engine::Ref<engine::Text> txtStars, std::string message) {
    // Named, not a temporary inside the co_await: GCC 12 destroys such temporaries twice.
    std::function<void(int)> write = [this, txtStars, message](int progress) {
        if (txtStars) txtStars->text = message + std::to_string(StarsToAddStart + progress);
    };
    co_await CountUp(StarsToAdd, 0.19f, write);
}

// A text with a "/" keeps what follows it ("12/50": the count before the slash runs).
static std::string StarText(const std::string& current, int value) {
    size_t slash = current.find('/');
    if (slash == std::string::npos) return std::to_string(value);
    size_t next = current.find('/', slash + 1);
    // Only the part between the first two slashes is kept: "12/50/3" with the value 7 becomes
    // "7/50".
    std::string total = current.substr(slash + 1, next == std::string::npos ? std::string::npos : next - slash - 1);
    return std::to_string(value) + "/" + total;
}

engine::Routine Shop::animShopStarsAllTextFilds() {
    if (txtDispalyStars.empty()) co_return;
    std::function<void(int)> write = [this](int progress) {
        for (auto& t : txtDispalyStars)
            if (t && !t->text.empty()) t->text = StarText(t->text, StarsToAddStart + progress);
    };
    co_await CountUp(StarsToAdd, 0.22f, write);
}

engine::Routine Shop::animValue(std::string message) {
    if (txtFields.empty()) co_return;
    std::function<void(int)> write = [this, message](int progress) {
        for (auto& t : txtFields)
            if (t) t->text = message + std::to_string(progress + StartVal);
    };
    co_await CountUp(ValToAdd, 0.22f, write);
}

void Shop::FinishWatchingVideo() {
    std::string scene = engine::SceneManager::ActiveSceneName();
    if (scene != "CupDecoration" && scene != "MixSmoothie") return;
    // The receiver is found by object name and method name, so renaming either the camera object
    // or UnlockItem breaks the relay.
    if (engine::GameObject* camera = engine::GameObject::Find("MainCamera"))
        camera->SendMessage("UnlockItem", {}, false);
}

void Shop::FinishWatchingVideoError() {
    if (!MenuManager::Instance) return;
    MenuManager::Instance->ShowPopUpDialogTitleText("Video not available");
    MenuManager::Instance->ShowPopUpDialogCustomMessageText(
        "Video is not available at this moment. Thank you for understanding.");
}
