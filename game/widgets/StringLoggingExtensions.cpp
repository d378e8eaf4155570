/*
 * Wraps text in rich-text tags by plain concatenation. The Colors overload turns the value into a
 * name and passes it to the string overload, which builds the tag. Text goes in unchanged, so a
 * result can be wrapped again to combine styles.
 */
#include "game/widgets/StringLoggingExtensions.h"

#include <array>

namespace {
// By value of Colors.
constexpr std::array<const char*, 21> kNames{"aqua",    "black",  "blue",  "brown",     "cyan",  "darkblue", "fuchsia",
                                             "green",   "grey",   "lightblue", "lime", "magenta", "maroon",  "navy",
                                             "olive",   "purple", "red",   "silver",    "teal",  "white",    "yellow"};
}  // namespace

std::string StringLoggingExtensions::ColorName(Colors color) {
    auto i = static_cast<int>(color);
    // Catches integers cast to Colors from outside the enum, which would index past the table.
    if (i < 0 || i >= static_cast<int>(kNames.size())) return std::to_string(i);
    // The table's order must match the enum: red is value 16 and entry 16.
    return kNames[static_cast<size_t>(i)];
}

std::string StringLoggingExtensions::Colored(const std::string& message, Colors color) {
    return Colored(message, ColorName(color));
}

std::string StringLoggingExtensions::Colored(const std::string& message, const std::string& colorCode) {
    return "<color=" + colorCode + ">" + message + "</color>";
}

std::string StringLoggingExtensions::Sized(const std::string& message, int size) {
    return "<size=" + std::to_string(size) + ">" + message + "</size>";
}

std::string StringLoggingExtensions::Bold(const std::string& message) { return "<b>" + message + "</b>"; }

std::string StringLoggingExtensions::Italics(const std::string& message) { return "<i>" + message + "</i>"; }
