#pragma once
// Small text builders and readers of the web side: key=value lists joined
// by a separator (the portal's replies and their nested lists: "&", then
// "~", "`" and "^"), the portal's error reply, and a file read whole.
#include <string>
#include <string_view>
#include <vector>

#include "helpers/pelweb/field_record.h"
#include "platform/runtime/value.h"

namespace pelweb {

// Every value these encoders write goes through HTMLValueEncode: "%", "&",
// "=" and the list's own separator become "%" and two hex digits, so no
// value can end its pair early or add a key to a reply. A nested list put
// in as a value is encoded with it; a reader decodes each level's values
// (HTMLValueDecode) after splitting that level.
std::string HTMLValueEncode(std::string_view value, std::string_view separator);
// "%" and two hex digits back to their character; anything else unchanged.
std::string HTMLValueDecode(std::string_view value);

// key=value (value trimmed) for each pair, joined by separator.
std::string HTMLEncode3(const PairList& pairs, std::string_view separator);
std::string HTMLEncodeS1(const PairList& pairs);  // "&"
std::string HTMLEncodeS2(const PairList& pairs);  // "~"
std::string HTMLEncodeS3(const PairList& pairs);  // "`"
std::string HTMLEncodeS4(const PairList& pairs);  // "^"
std::string HTMLEncodeS(const PairList& pairs);   // "|"
std::string HTMLEncodeS5(const PairList& pairs);  // "|"
// key i = value i (trimmed) for each key, joined by separator; a key
// without a value gets an empty one.
std::string HTMLEncode2(const std::vector<std::string>& keys, const std::vector<std::string>& values,
                        std::string_view separator);
// The values with trailing blanks removed, joined by separator.
std::string HTMLEncode1(const std::vector<std::string>& values, std::string_view separator);
// "QORTAErrorCode=<number>&QORTAErrorExplanation=<explanation>" (encoded)
// and, when extra is not empty, "&" and extra (a list built already).
std::string HTMLEncodeError(std::string_view explanation, int number, std::string_view extra = {});
// The characters strictly between the first delimiter and the next one
// that begins at least two characters after it; empty when there is none.
std::string HTMLGetString(std::string_view text, char delimiter);

// The web engine's numeric pair: the encryption they once named is not
// done, so whatever they are given, one answers an empty text and the other
// the number 0.
inline std::string NumericEncryptInt(const runtime::Value&) { return {}; }
inline double NumericDecryptInt(const runtime::Value&) { return 0; }

// The whole file as one text. Empty, with no log line, for a blank name or
// a file that does not exist; empty and the log line
// "<name> - File Open Error" when it cannot be opened (or is a folder); what was read and
// "<name> - Read Error" when the read fails part way.
std::string File2String(std::string_view fileName);

}  // namespace pelweb
