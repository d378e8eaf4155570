// The back key. Each screen state that the back key should undo pushes an
// entry: an operation name, or a name, "*" and one text parameter. One press
// carries out the top entry; then the key rests for 2 seconds.
// One manager lives for the whole run.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

class EscapeButtonManager : public engine::Behaviour {
    ENGINE_CLASS(EscapeButtonManager, engine::Behaviour)
public:
    // Last entry = top of the stack.
    static inline std::vector<std::string> EscapeButonFunctionStack;
    static inline engine::Ref<EscapeButtonManager> instance;
    bool bDisableEsc = false;

    static void AddEscapeButonFunction(const std::string& functionName, const std::string& parameter = "");
    // Pops the top entry if there is one (closing a pop-up does this).
    static void PopTop();
    static bool TopIs(const std::string& entry);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    engine::Routine DisableEsc();

private:
    void OnSceneLoaded(const std::string& sceneName);
    static void DeliverToSceneController(const std::string& name, const std::string* parameter);
};
