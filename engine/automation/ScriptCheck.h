// A CHECK of an automation script: a question about the game's state now.
//
//   scene NAME                       the active scene
//   active TARGET                    active in the hierarchy (a missing object is not active)
//   inactive TARGET                  exists and is not active in the hierarchy
//   text TARGET "..."                the `text` field of the target's Text component
//   field TARGET Component.field V   a registered field (ScriptValue.h for V); a static
//                                    field reads through the class, component or not
//   pref KEY VALUE   no-pref KEY     the key-value store (VALUE: an int or a quoted text)
//   log "..."                        a log line of this run contains the text
//   url "..."                        the last link the game opened
//   quit                             the game has asked to quit
//   ad interstitial|rewarded|none    the full-screen ad on screen now
//   not CHECK
// An evaluation holds, does not hold, or cannot be made (a missing object for
// `inactive`, `text` and `field`, a missing component or field): `not` flips the
// first two and keeps the third, so a script error never passes as a negation.
#pragma once
#include <string>
#include <vector>

#include "engine/automation/DriverHost.h"
#include "engine/automation/ScriptLexer.h"
#include "engine/automation/TargetSpec.h"

namespace engine {

class ScriptCheck {
public:
    enum class Outcome { Held, NotHeld, Error };
    struct Result {
        Outcome outcome = Outcome::Error;
        std::string found;  // what was seen ("active scene is HomeScene"), the failure reason
        bool held() const { return outcome == Outcome::Held; }
    };

    // Reads tokens [begin, end). False with the reason on an unknown check or a bad argument.
    static bool Parse(const std::vector<ScriptToken>& tokens, size_t begin, size_t end, ScriptCheck& out,
                      std::string& why);
    Result Evaluate(const DriverHost& host) const;
    // The check as the script wrote it.
    const std::string& text() const { return m_text; }

private:
    enum class Kind { Scene, Active, Inactive, Text, Field, Pref, NoPref, Log, Url, Quit, Ad };
    Result EvaluatePlain(const DriverHost& host) const;
    Result EvaluateField(GameObject* go) const;

    Kind m_kind = Kind::Quit;
    bool m_negate = false;
    TargetSpec m_target;
    std::string m_arg;  // scene name, text, pref key, log text, url, component class
    std::string m_field;
    const ClassInfo* m_class = nullptr;
    Value m_expected;
    std::string m_expectedText;
    std::string m_text;
};

}  // namespace engine
