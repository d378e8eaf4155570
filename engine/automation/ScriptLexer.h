// Splits one line of an automation script into words.
//
// Words are separated by blanks. A word that starts with a double quote runs
// to the closing quote and may hold blanks (\" and \\ inside are a quote and a
// backslash); a quote in the middle of a word (`@Pick("a b")`) also protects
// blanks, and is kept in the word for whoever reads it next. A `#` that starts
// the line, or starts a word and is followed by a blank, another `#` or the end
// of the line, begins a comment; `#Name` is a word (a target by name).
#pragma once
#include <string>
#include <vector>

namespace engine {

struct ScriptToken {
    std::string text;     // the word, without its quotes when quoted
    bool quoted = false;  // the whole word was one quoted string
};

class ScriptLexer {
public:
    // False with the reason ("unterminated quote") when the line cannot be split.
    static bool Split(const std::string& line, std::vector<ScriptToken>& out, std::string& why);
    // The word as a script would write it (quoted words quoted again).
    static std::string Spell(const ScriptToken& token);
    // Words [begin, end) spelled and joined by single blanks.
    static std::string Join(const std::vector<ScriptToken>& tokens, size_t begin, size_t end);
};

}  // namespace engine
