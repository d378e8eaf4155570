// A TARGET of an automation script: the object a command or a check is about.
//
//   Canvas/PopUps/PopUpRate       a path from a root object of the loaded scenes
//   #Name   #Name/rest            the first object of that name anywhere (depth-first in
//                                 hierarchy order, the active scene before the persistent roots)
//   [i]                           as a path segment: child number i (first segment: root number i)
//   @Operation   @Operation(arg)  the active button whose click calls that operation
//   T:Component.field             the object a reference field on T points to
//   T:Component.list/[i]          entry i of a list of references
// Path segments may follow each form after '/'. A target is parsed once, with the
// scripts, and resolved every time it is used; resolution sees inactive objects
// and tries each same-named candidate in order until the whole path matches.
#pragma once
#include <string>
#include <vector>

#include "engine/automation/DriverHost.h"

namespace engine {

struct ClassInfo;

class TargetSpec {
public:
    // False with the reason when the text is not a target. Component classes and
    // their fields must be registered.
    static bool Parse(const std::string& text, TargetSpec& out, std::string& why);
    // The object the target names now, or nullptr with why = "no object for <target>"
    // (and what stopped the search, in parentheses, when that is known).
    GameObject* Resolve(const DriverHost& host, std::string& why) const;
    const std::string& text() const { return m_text; }

private:
    enum class Start { Roots, Named, Button };
    struct Step {
        enum class Kind { Child, Index, Field } kind = Kind::Child;
        std::string name;  // Child: the name; Field: the component class
        std::string field;
        int index = 0;
        const ClassInfo* cls = nullptr;
    };
    static bool ParseHead(const std::string& head, bool first, TargetSpec& out, std::string& why);
    GameObject* Walk(GameObject* at, size_t k, std::string& detail) const;
    GameObject* FollowField(GameObject* at, size_t& k, std::string& detail) const;
    GameObject* FindNamed(GameObject* g, std::string& detail) const;

    std::string m_text;
    Start m_start = Start::Roots;
    std::string m_name;  // Named: the object name; Button: the operation
    bool m_hasArg = false;
    Value m_arg;
    std::vector<Step> m_steps;
};

}  // namespace engine
