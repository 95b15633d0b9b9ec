#include "peldll/tables/tables.h"

#include "helpers/pel3dll/record_edit.h"
#include "peldll/tables/row_lock.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

namespace {
constexpr int kTitleWidth = 25;
constexpr int kMaxSlots = 99;

std::string Slot(int n) { return "A" + std::to_string(n); }
}  // namespace

bool Tables::SeekTitle(std::string_view title) {
  std::string key = runtime::PadR(runtime::Upper(runtime::AllTrim(title)), kTitleWidth);
  return setOrder("title") && seek(runtime::Value(key));
}

runtime::Array Tables::ListEntries(int mode) {
  runtime::Array list;
  if (!isOpen() || eof()) return list;
  int n = static_cast<int>(fieldGet("ELEMENTS").number());
  if (n > kMaxSlots) n = kMaxSlots;
  for (int i = 1; i <= n; ++i) {
    runtime::Value text = fieldGet(Slot(i));
    if (mode == 1) {
      list.push_back(text);
    } else {
      list.push_back(runtime::Array{text, runtime::Value(i)});
    }
  }
  return list;
}

runtime::Array Tables::Lookup(std::string_view title, int mode) {
  if (SeekTitle(title)) return ListEntries(mode);
  xbase::Table& t = table();
  if (!LockWholeFile(t)) return {};
  // Another workstation may have added it while we waited for the lock.
  if (SeekTitle(title)) {
    if (!Release(t)) return {};
    return ListEntries(mode);
  }
  {
    // The edit's end gives back the file lock with the record; a list that
    // cannot be made whole is taken back.
    pel3dll::RecordEdit edit(*this, pel3dll::EditMode::kAppend, nullptr, false);
    if (!edit) {
      (void)Release(t);  // only the file lock to give back
      return {};
    }
    edit.put("TITLE", runtime::Upper(runtime::AllTrim(title)));
    edit.put("ELEMENTS", 2);
    edit.put("A1", std::string(kPlaceholder1));
    edit.put("A2", std::string(kPlaceholder2));
    if (!edit.commit()) return {};
  }
  return ListEntries(mode);
}

bool Tables::AddMissingElement(std::string_view text) {
  if (!isOpen() || eof()) return false;
  int n = static_cast<int>(fieldGet("ELEMENTS").number());
  if (n > kMaxSlots) n = kMaxSlots;
  int blank = 0;
  for (int i = 1; i <= n; ++i) {
    runtime::Value v = fieldGet(Slot(i));
    if (runtime::AllTrim(v.text()) == runtime::AllTrim(text)) return true;
    if (blank == 0 && v.isEmpty()) blank = i;
  }
  if (blank == 0) return false;
  // Quiet: the look-up's caller tells a failure.
  pel3dll::RecordEdit edit(*this, pel3dll::EditMode::kLock, nullptr, false);
  edit.put(Slot(blank), std::string(text));
  return edit.commit();
}

}  // namespace peldll
