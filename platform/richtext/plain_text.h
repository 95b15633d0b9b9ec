#pragma once
// The visible text of a stored note or letter, as a rich-edit control
// shows it: RTF (text that LooksLikeRtf) without its markup, paragraphs
// and line breaks as "\n"; any other text unchanged.
#include <string>
#include <string_view>

namespace richtext {

std::string PlainText(std::string_view stored);

}  // namespace richtext

namespace richtext {

// The note with text added once at the end of its last paragraph, in the
// format of its last characters: RTF is read and written again (so the
// text never lands inside the font table or any other group), plain text
// gets text appended. A note whose visible text already holds text comes
// back unchanged.
std::string AppendOnce(std::string_view stored, std::string_view text);

}  // namespace richtext
