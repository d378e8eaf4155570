// Values as automation scripts write them, and how a check compares them.
//
// Expected values (the VALUE of `field` checks):
//   "text"           a text (quotes required)
//   true | false     a flag
//   null             an empty object reference
//   1.5              a number; ints and floats compare equal within 1e-3
//   x,y  x,y,z       a vector; x,y against a three-component vector checks x and y
//   r,g,b,a  r,g,b   a colour; r,g,b leaves alpha unchecked
//   [a,b,...]        a list, compared entry by entry with the same rules
//                    (vectors inside a list are written in brackets: [[1,2],[3,4]]);
//                    lists nest at most kMaxListDepth deep
#pragma once
#include <string>

#include "engine/automation/ScriptLexer.h"
#include "engine/core/Value.h"

namespace engine {

class ScriptValue {
public:
    static constexpr float kTolerance = 1e-3f;
    static constexpr int kMaxListDepth = 16;

    // Reads an expected value. False with the reason on anything else.
    static bool ParseExpected(const ScriptToken& token, Value& out, std::string& why);
    // Reads an operation argument: int, float, true/false, else a text
    // (a quoted one loses its quotes).
    static Value ParseArgument(const std::string& text);
    // Whether a field's current value equals the expected one.
    static bool Matches(const Value& actual, const Value& expected);
    // For messages and dumps: texts quoted, references as the referenced object's path.
    static std::string Describe(const Value& v);

    // Whole-word number readers (no trailing characters, finite).
    static bool ParseNumber(const std::string& text, double& out);
    static bool ParseInt(const std::string& text, int& out);
};

}  // namespace engine
