/*
 * Turns the position numbers and bit masks kept in business records into the texts of shared pick
 * lists. TableExpand fetches a list from the table, adding it when absent, and the look-ups then
 * work on that array in memory, with no lock or file access. Look-ups that read an entry's second
 * element need the pair form; a plain entry has none and is skipped.
 */
#include "helpers/pel3dll/code_tables.h"

#include "helpers/pel3dll/record_edit.h"
#include "helpers/pel3dll/trace.h"
#include "helpers/pel3dll/web_record.h"
#include "peldll/tables/tables.h"
#include "platform/runtime/strfuncs.h"

namespace pel3dll {

namespace {
// The mask is a signed 64-bit number, so position 63 tests bit 62 and the shift never reaches the
// sign bit.
constexpr int kMaxBits = 63;

std::string AsText(const runtime::Value& v) { return v.isText() ? v.text() : TrapConvert(v); }

// The pointer reaches into entry's own array, so it holds only while entry lives unchanged. A
// plain text entry gives nullptr, as does a pair that is too short.
const runtime::Value* Element(const runtime::Value& entry, size_t index) {
  if (!entry.isArray() || entry.array().size() <= index) return nullptr;
  return &entry.array()[index];
}

std::string EntryText(const runtime::Value& entry) {
  if (entry.isArray()) {
    const runtime::Value* first = Element(entry, 0);
    return first ? runtime::AllTrim(AsText(*first)) : std::string();
  }
  return runtime::AllTrim(AsText(entry));
}

void Join(std::string& out, std::string_view separator, const std::string& text) {
  if (!out.empty()) out.append(separator);
  out.append(text);
}

// Adds the list of that title with its placeholder elements; the caller
// holds the file lock, which the edit's end gives back with the record. A
// list that cannot be made whole is taken back.
bool CreateList(peldll::Tables& tables, std::string_view title) {
  WebRecordEdit edit(tables, EditMode::kAppend);
  if (!edit) return false;
  edit.put("TITLE", runtime::Upper(runtime::AllTrim(title)));
  edit.put("ELEMENTS", 2);
  edit.put("A1", std::string(peldll::Tables::kPlaceholder1));
  edit.put("A2", std::string(peldll::Tables::kPlaceholder2));
  return edit.commit();
}
}  // namespace

runtime::Array TableExpand(std::string_view title, int mode) {
  if (mode != 1) mode = 2;
  if (runtime::AllTrim(title).empty()) return {};
  peldll::Tables tables;
  if (!tables.isOpen()) return {};
  tables.goTop();
  // A list already there is served without taking the file lock.
  if (tables.SeekTitle(title)) return tables.ListEntries(mode);
  if (!WebFileLockNS(tables)) return {};
  // Another workstation may have added it while we waited for the lock.
  if (tables.SeekTitle(title)) {
    WebDbRelease(tables);  // nothing written: only the file lock to give back
    return tables.ListEntries(mode);
  }
  // ListEntries takes no title, so it relies on the table standing on the record just found or
  // appended.
  if (!CreateList(tables, title)) return {};
  return tables.ListEntries(mode);
}

std::string TableGet(const runtime::Array& list, double position) {
  // The range is tested before the fraction is cut off: in a list of 3, position 2.7 gives element
  // 2, while 3.5 gives an empty text.
  if (list.empty() || position < 1 || position > static_cast<double>(list.size())) return {};
  return EntryText(list[static_cast<size_t>(position) - 1]);
}

bool IsTablePlaceholder(std::string_view text) {
  const std::string t = runtime::Upper(runtime::AllTrim(std::string(text)));
  return t == runtime::Upper(std::string(peldll::Tables::kPlaceholder1)) ||
         t == runtime::Upper(std::string(peldll::Tables::kPlaceholder2));
}

std::string TablePrintText(const runtime::Array& list, double position) {
  std::string text = TableGet(list, position);
  return IsTablePlaceholder(text) ? std::string() : text;
}

std::string TableGetP(const runtime::Array& list, double position) {
  std::string text = TableGet(list, position);
  return text.empty() ? text : text + "s";
}

// Returns a reference to one of the arguments, so both arrays must outlive its use.
const runtime::Array& RetTable(int mode, const runtime::Array& plain, const runtime::Array& pairs) {
  return mode == 2 ? pairs : plain;
}

std::string TableGetScan(const runtime::Array& pairs, double value, int column) {
  if (value == 0) return {};
  for (const runtime::Value& entry : pairs) {
    const runtime::Value* second = Element(entry, 1);
    if (second && runtime::Equal(*second, runtime::Value(value))) {
      // Column is tested before the cast, as a negative one would become a huge index. The search
      // ends at the first match even when that pair lacks the column.
      const runtime::Value* wanted = column >= 1 ? Element(entry, static_cast<size_t>(column) - 1) : nullptr;
      return wanted ? AsText(*wanted) : std::string();
    }
  }
  return {};
}

std::string TableGetScanBinary(const runtime::Array& entries, int64_t mask, std::string_view separator) {
  std::string out;
  for (const runtime::Value& entry : entries) {
    const runtime::Value* bits = Element(entry, 1);
    // One shared bit is enough: with mask 5, entries valued 1, 4 and 6 are joined and 2 is left
    // out.
    if (bits && (static_cast<int64_t>(bits->number()) & mask) != 0) Join(out, separator, EntryText(entry));
  }
  return out;
}

std::string TableGetScanInt(const runtime::Array& list, int64_t mask, std::string_view separator) {
  std::string out;
  // Here the place in the list picks the bit and a pair's second element is ignored: mask 5 joins
  // elements 1 and 3.
  for (size_t n = 1; n <= list.size() && n <= static_cast<size_t>(kMaxBits); ++n) {
    if ((mask & (int64_t{1} << (n - 1))) != 0) Join(out, separator, EntryText(list[n - 1]));
  }
  return out;
}

double TableGetScanString(const runtime::Array& pairs, std::string_view text) {
  std::string wanted = runtime::Upper(runtime::AllTrim(text));
  for (const runtime::Value& entry : pairs) {
    const runtime::Value* second = Element(entry, 1);
    // The text is compared with the second element, not with the entry's own text.
    if (second && runtime::Upper(runtime::AllTrim(AsText(*second))) == wanted) {
      return second->isNumber() ? second->number() : runtime::Val(second->text());
    }
  }
  return 0;
}

runtime::Array AIssueStatus() {
  static const char* const kKinds[] = {"Bug",      "Hardware Error", "Operating System",  "User Error", "Enhancement",
                                       "Training", "Information",    "Sales & Marketing", "Unknown"};
  runtime::Array list;
  int n = 0;
  // The order of kKinds sets the numbers, from 1 for "Bug" to 9 for "Unknown"; a kind inserted
  // midway would shift those after it.
  for (const char* kind : kKinds) list.push_back(runtime::Array{runtime::Value(kind), runtime::Value(++n)});
  return list;
}

}  // namespace pel3dll
