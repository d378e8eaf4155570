// Rich-text wrappers for log messages: the engine's log shows the tags as
// colours and styles on a terminal and keeps them as written in its file
// (engine/core/LogRichText.h).
//
//   StringLoggingExtensions::Colored("Not found", Colors::red)  → "<color=red>Not found</color>"
//   StringLoggingExtensions::Bold("")                           → "<b></b>"
#pragma once
#include <string>

// The colour names Colored accepts; the name of the value goes into the tag.
enum class Colors {
    aqua = 0, black, blue, brown, cyan, darkblue, fuchsia, green, grey, lightblue, lime,
    magenta, maroon, navy, olive, purple, red, silver, teal, white, yellow
};

class StringLoggingExtensions {
public:
    // The value's name; a value outside the list gives its number.
    static std::string ColorName(Colors color);

    static std::string Colored(const std::string& message, Colors color);
    // colorCode: a colour name or a code such as "#FF8800".
    static std::string Colored(const std::string& message, const std::string& colorCode);
    static std::string Sized(const std::string& message, int size);
    static std::string Bold(const std::string& message);
    static std::string Italics(const std::string& message);
};
