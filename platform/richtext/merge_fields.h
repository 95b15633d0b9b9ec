#pragma once
// Merge fields: a marker character followed by a field number (the key),
// replaced by a value when a letter or an e-mail is produced. The text is
// scanned once, left to right; a value is put in as it is and never
// scanned again, so a client's text that holds a marker or RTF markup
// stays that text.
//
// A key is the marker followed by the number's digits without leading
// zeros: at a marker the two-digit key is taken when its number is a field
// (at most maxKey, not starting with 0), else the one-digit key, so "#12"
// is field 12, never field 1 followed by "2", and "#05" is field 0
// followed by "5". A marker without a digit after it stays as it is.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/richtext/rich_text.h"

namespace richtext {

struct MergeSyntax {
  char marker = '#';  // '~' in the texts of mode 3
  int maxKey = 50;    // keys run from 0 to maxKey (at most 99)
};

// The value of field n (plain UTF-8 text; "\n" starts a new line), or
// nothing to leave the key in the text as it stands.
using FieldValue = std::function<std::optional<std::string>(int n)>;

// Plain text with its keys replaced.
std::string MergeText(std::string_view text, const MergeSyntax& syntax, const FieldValue& value);

// The document's text with its keys replaced, a key found across runs
// too (its value takes the format of the key's marker); a value's "\n"
// starts a new paragraph with the paragraph's alignment and tab stops.
RichText MergeRichText(const RichText& text, const MergeSyntax& syntax, const FieldValue& value);

// A stored letter (RTF or plain text, by LooksLikeRtf) with its keys
// replaced, in the same form: RTF is read, merged over its text and
// written again, so a value's \, { and } are text in the result, never
// markup. Plain text is merged as MergeText.
std::string MergeStored(std::string_view stored, const MergeSyntax& syntax, const FieldValue& value);

}  // namespace richtext
