/*
 * Cuts a script line into words in one left-to-right pass and can write words back as text. Split
 * takes a word that is wholly quoted without its quotes and escapes and marks it quoted; every
 * other word keeps its characters, inner quotes included. Spell reverses that for one word and
 * Join for a range, so a joined range can be split again. Nothing is kept between calls.
 */
#include "engine/automation/ScriptLexer.h"

namespace engine {
namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

bool ScriptLexer::Split(const std::string& line, std::vector<ScriptToken>& out, std::string& why) {
    out.clear();
    size_t i = 0, n = line.size();
    while (i < n) {
        while (i < n && IsBlank(line[i])) ++i;
        if (i >= n) break;
        // With no word before it, `#Name` is a comment; after one, as in `tap #Name`, it is a
        // word.
        if (line[i] == '#' && (out.empty() || i + 1 >= n || IsBlank(line[i + 1]) || line[i + 1] == '#')) break;

        ScriptToken tok;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < n) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\' && i < n && (line[i] == '"' || line[i] == '\\')) c = line[i++];
                tok.text += c;
            }
            if (!closed) {
                why = "unterminated quote";
                return false;
            }
            // The flag keeps an empty string, written as two quotes, a real word with empty text.
            // Unquoted words hold at least one character.
            tok.quoted = true;
            if (i < n && !IsBlank(line[i])) {
                // Something glued to the closing quote: an ordinary word after all.
                tok.text = "\"" + tok.text + "\"";
                tok.quoted = false;
            } else {
                out.push_back(std::move(tok));
                continue;
            }
        }
        while (i < n && !IsBlank(line[i])) {
            char c = line[i++];
            tok.text += c;
            if (c != '"') continue;
            bool closed = false;
            while (i < n) {
                char q = line[i++];
                tok.text += q;
                // The backslash and the character after it are both copied, so an escaped quote
                // does not end the protected stretch and a later reader can still undo the escape.
                if (q == '\\' && i < n) {
                    tok.text += line[i++];
                    continue;
                }
                if (q == '"') {
                    closed = true;
                    break;
                }
            }
            if (!closed) {
                why = "unterminated quote";
                return false;
            }
        }
        out.push_back(std::move(tok));
    }
    return true;
}

std::string ScriptLexer::Spell(const ScriptToken& token) {
    if (!token.quoted) return token.text;
    std::string r = "\"";
    for (char c : token.text) {
        if (c == '"' || c == '\\') r += '\\';
        r += c;
    }
    return r + "\"";
}

std::string ScriptLexer::Join(const std::vector<ScriptToken>& tokens, size_t begin, size_t end) {
    std::string r;
    // An end past the last word is cut to the word count.
    for (size_t k = begin; k < end && k < tokens.size(); ++k) r += (k > begin ? " " : "") + Spell(tokens[k]);
    return r;
}

}  // namespace engine
