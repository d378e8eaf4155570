/*
 * Keeps a stack of text entries and turns a back-key press into the operation named on top. Update
 * reads the top entry, sends it to the pop-up controller, the daily reward or the object
 * "MainCamera", and blocks further presses until DisableEsc ends. Who removes an entry depends on
 * its kind: closing a pop-up or collecting the reward removes its own, the others are popped here.
 */
#include "game/shell/EscapeButtonManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "game/ads/DailyRewards.h"
#include "game/shell/MenuManager.h"

ENGINE_REGISTER(EscapeButtonManager)
void EscapeButtonManager::Bind(engine::ClassBuilder<EscapeButtonManager>& b) {
    ENGINE_STATIC(b, EscapeButonFunctionStack);
    ENGINE_FIELD(b, bDisableEsc);
}

void EscapeButtonManager::AddEscapeButonFunction(const std::string& functionName, const std::string& parameter) {
    // "ClosePopUpMenuEsc" with "PopUpRate" is stored as "ClosePopUpMenuEsc*PopUpRate", so a
    // function name must not contain a star.
    EscapeButonFunctionStack.push_back(parameter.empty() ? functionName : functionName + "*" + parameter);
}

void EscapeButtonManager::PopTop() {
    if (!EscapeButonFunctionStack.empty()) EscapeButonFunctionStack.pop_back();
}

bool EscapeButtonManager::TopIs(const std::string& entry) {
    // Compares the whole stored text, including the star and parameter if the entry has them.
    return !EscapeButonFunctionStack.empty() && EscapeButonFunctionStack.back() == entry;
}

void EscapeButtonManager::Awake() {
    engine::ClaimFirstInstance(this, instance, instance.Get());  // it survives loads from Start
}

void EscapeButtonManager::OnEnable() {
    engine::Engine::Current()->AddSceneLoadedListener(this, [this](const std::string& n) { OnSceneLoaded(n); });
}

void EscapeButtonManager::OnDisable() {
    if (engine::Engine* e = engine::Engine::Current()) e->RemoveSceneLoadedListener(this);
}

void EscapeButtonManager::Start() {
    if (instance.Get() == this) engine::DontDestroyOnLoad(gameObject());
}

void EscapeButtonManager::OnSceneLoaded(const std::string& sceneName) {
    if (instance.Get() != this) return;
    // The entries name operations of the scene just left, so none may carry over.
    EscapeButonFunctionStack.clear();
    bDisableEsc = false;
    if (sceneName == "HomeScene") AddEscapeButonFunction("ExitGame");
}

void EscapeButtonManager::DeliverToSceneController(const std::string& name, const std::string* parameter) {
    engine::GameObject* camera = engine::GameObject::Find("MainCamera");
    if (!camera) return;
    camera->SendMessage(name, parameter ? engine::Value(*parameter) : engine::Value(), false);
}

void EscapeButtonManager::Update() {
    if (bDisableEsc || !engine::Input::GetBackKeyDown()) return;
    // An open promotion panel takes the press: its exit button closes it.
    if (MenuManager::PromotionTakesBackKey()) return;
    if (!EscapeButonFunctionStack.empty()) {
        // Set before anything is delivered, so a second press cannot reach the next entry during
        // the rest.
        bDisableEsc = true;
        std::string top = EscapeButonFunctionStack.back();
        size_t star = top.find('*');
        if (star != std::string::npos) {
            std::string name = top.substr(0, star), parameter = top.substr(star + 1);
            if (name == "ClosePopUpMenuEsc") {
                // The entry stays: closing the pop-up removes it.
                if (engine::GameObject* menus = engine::GameObject::Find("Canvas/Menus"))
                    if (engine::GameObject* controller = menus->parent())
                        controller->SendMessage(name, engine::Value(parameter), false);
            } else {
                DeliverToSceneController(name, &parameter);
                PopTop();
            }
        } else if (top == "CloseDailyReward") {
            // The entry stays: collecting removes it.
            if (engine::GameObject* panel = engine::GameObject::Find("PopUps/DailyReward"))
                if (auto* reward = panel->GetComponent<DailyRewards>()) reward->Collect();
        } else {
            // Popped before delivery, so an entry that the operation pushes itself stays on the
            // stack.
            PopTop();
            DeliverToSceneController(top, nullptr);
        }
    }
    ENGINE_START_ROUTINE(DisableEsc);
}

engine::Routine EscapeButtonManager::DisableEsc() {
    // Ends the rest that Update began.
    co_await engine::WaitForSeconds(2);
    bDisableEsc = false;
}
