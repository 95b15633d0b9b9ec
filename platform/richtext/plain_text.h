#pragma once
// The visible text of a stored note or letter, as a rich-edit control
// shows it: RTF (text that LooksLikeRtf) without its markup, paragraphs
// and line breaks as "\n"; any other text unchanged.
#include <string>
#include <string_view>

namespace richtext {

std::string PlainText(std::string_view stored);

}  // namespace richtext
