#pragma once
// Writes the rich-text model as RTF that this reader and the common word
// processors read back the same: a font table of the fonts used, a colour
// table of the colours used, one \pard paragraph per paragraph with its
// alignment and tab stops, each run in a group of its own with its font,
// size, bold, italic, underline and colour. The text is 7-bit: \\, \{ and
// \} escaped, tabs and line breaks as \tab and \line, other characters as
// \uN with a Windows-1252 \'hh (or "?") fallback under \uc1.
#include <string>
#include <string_view>

#include "platform/richtext/rich_text.h"

namespace richtext {

// The paragraphs are separated by \par; the last gets one only when it is
// empty (so that ReadRtf gives back the same paragraphs).
std::string WriteRtf(const RichText& text);

// Text to stand inside RTF as the characters it holds: \, { and } escaped,
// "\n" as \par, "\t" as \tab, non-ASCII as \uN?. For a value put into an
// RTF text by hand; the merge of RTF letters does its own escaping.
std::string EscapeRtfText(std::string_view utf8);

}  // namespace richtext
