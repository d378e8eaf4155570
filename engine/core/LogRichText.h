// Rich-text tags in log lines, as the game writes them:
//   <color=NAME> … </color>   NAME one of aqua black blue brown cyan darkblue fuchsia green grey
//                             lightblue lime magenta maroon navy olive purple red silver teal white
//                             yellow (any case), or #RGB, #RRGGBB, #RRGGBBAA
//   <b> … </b>   <i> … </i>   <size=N> … </size>   (N: 1 to 4 digits)
// Tags nest; a closing tag closes the innermost open tag of its kind. Whatever
// else looks like a tag (an unknown name or colour, a bad size, a closing tag
// with nothing of its kind open, a '<' without its '>') is text and stays as
// written.
#pragma once
#include <string>
#include <string_view>

namespace engine {

// For a terminal: the tags become ANSI styles (colours, bold, italic; sizes are
// dropped) and the line ends in the default style. ESC characters already in
// the text are shown as "^[", so a logged text cannot drive the terminal.
std::string RichTextToAnsi(std::string_view line);

// The text without its tags, as a reader of the styled line sees it.
std::string RichTextToPlain(std::string_view line);

}  // namespace engine
