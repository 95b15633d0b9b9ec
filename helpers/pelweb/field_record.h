#pragma once
// The field-encoded record: lists of {key, value} pairs written as named
// blocks of <E> elements, in which orders, items, services and actions
// travel between this system and the web engines, and inside ".csi" and
// ".csr" files. A block is exactly
//   "<" name ">", then "<E>" key "=" value "</E>" per pair, "</" name ">", CR LF
// with no blank or line break elsewhere. A message is several blocks, one
// per line.
//
// Keys are the record's vocabulary "G000" to "G143". Values are trimmed of
// blanks; the characters that could end an element or a line ("<", ">",
// CR, LF) and "%" are written as "%3C", "%3E", "%0D", "%0A" and "%25" and
// read back as they were, so no value can add an element or a block.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pelweb {

using PairList = std::vector<std::pair<std::string, std::string>>;

// A value as an element carries it: "%", "<", ">", CR and LF escaped as
// above; and back. Other text, malformed escapes included, stays as it is.
std::string EncodeFieldValue(std::string_view value);
std::string DecodeFieldValue(std::string_view text);

// True for the keys "G000" to "G143".
bool IsRecordKey(std::string_view key);

// The block text of the pairs under the name (trimmed). Empty when the name
// is not letters and digits only or a key is outside the vocabulary. No
// pairs give the two tags alone, and CR LF.
std::optional<std::string> EncodeElement(const PairList& pairs, std::string_view blockName);
std::optional<std::string> EncodeHeader(const PairList& pairs);   // "GHeader"
std::optional<std::string> EncodeItem(const PairList& pairs);     // "GItem"
std::optional<std::string> EncodeService(const PairList& pairs);  // "GService"
std::optional<std::string> EncodeAction(const PairList& pairs);   // "GAct"

// The text between the first "<name>" and the first "</name>"; empty when a
// tag is missing or the closing one does not follow the opening one. Tags
// match with exact case.
std::string DeCodeString(std::string_view text, std::string_view name);

// The first block of that name as rows {key, value}, one row per "<E>" in
// the whole text. Rows no element of the block fills stay empty pairs: rows
// past the block's last element, and the rows of elements without "=" or
// with a key outside the vocabulary (which keep their places).
PairList DeCodeElements(std::string_view text, std::string_view blockName);

// The value of the first row whose key equals the key sought or begins with
// it (empty rows never match); empty when none does.
std::string DeCodeValue(std::string_view key, const PairList& record);

}  // namespace pelweb
