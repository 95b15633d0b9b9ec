#pragma once
// Reads RTF into the rich-text model: paragraphs (\par, \sect, \page,
// \row), line breaks (\line), tabs (\tab, \cell) and tab stops (\tx),
// alignment (\ql \qc \qr \qj, reset by \pard), bold, italic, underline,
// fonts by the font table (\f), sizes (\fs), colours by the colour table
// (\cf), all reset by \plain; \'hh in the code page of the current font's
// \fcharset or else the document's \ansicpg, \mac, \pc or \pca
// (Windows-1252 without one);
// \uN with its \ucN fallback skipped; the usual named characters (\emdash,
// \lquote, \~ ...). Destinations it does not show (the info block, the
// style sheet, pictures, objects, headers, footers, footnotes, field
// instructions, any \* group) and hidden text (\v) are skipped, never
// shown as text; any other control word is ignored.
//
// Bad RTF is read as far as it goes, never thrown: a file cut short keeps
// what came before the cut; a stray closing brace is passed over; groups
// nested deeper than kMaxDepth end the reading there. The status says what
// was wrong (kCorrupt), or is ok.
#include <string_view>

#include "platform/richtext/rich_text.h"
#include "platform/status/status.h"

namespace richtext {

inline constexpr int kMaxDepth = 256;

struct ReadResult {
  RichText text;  // normalized; paragraphs as the \par marks end them
  platform::Status status;
};

// A text closed by a last \par ends with that paragraph; text after the
// last \par makes one more paragraph only when it holds characters.
ReadResult ReadRtf(std::string_view rtf);

// Whether text is to be read as RTF: its first two characters are "{\"
// (the rule the notes and letters have always been stored by).
bool LooksLikeRtf(std::string_view text);

}  // namespace richtext
