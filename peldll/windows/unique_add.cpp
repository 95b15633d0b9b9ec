#include "peldll/windows/unique_add.h"

#include <string>

namespace peldll {

namespace {

// The edit's teller: what it told, kept for the status.
thread_local std::string* g_told = nullptr;
void Keep(const std::string& text, bool) {
  if (g_told && g_told->empty()) *g_told = text;
}

struct Telling {
  explicit Telling(std::string& into) : was(g_told) { g_told = &into; }
  ~Telling() { g_told = was; }
  std::string* was;
};

}  // namespace

xbase::Status AddUnique(const pel3dll::TableRef& table, const std::function<xbase::Status()>& clash,
                        const std::function<void(pel3dll::RecordEdit&)>& fill) {
  if (!pel3dll::TryLock(table, pel3dll::LockKind::kFile, false)) {
    return {xbase::Code::kLocked, pel3dll::LockFailureText(pel3dll::LockKind::kFile, table.name(), true)};
  }
  // The file lock alone is given back on a refusal; from the append on, the
  // edit gives back the record and the file together.
  auto giveBack = [&](xbase::Status why) {
    const pel3dll::ReleaseResult r = pel3dll::ReleaseTable(table, 0);
    if (why.ok() && !r.ok) return xbase::Status(xbase::Code::kFailed, table.name() + " - Unlock Failed");
    return why;
  };
  if (xbase::Status refused = clash(); !refused.ok()) return giveBack(refused);
  std::string told;
  Telling telling(told);
  pel3dll::RecordEdit edit(table, pel3dll::EditMode::kAppend, &Keep);
  if (!edit) return giveBack({xbase::Code::kLocked, told});
  fill(edit);
  if (!edit.commit(xbase::kNotifyAppend)) {
    return {xbase::Code::kFailed, told.empty() ? table.name() + " - The Record Could Not Be Written" : told};
  }
  return {};
}

}  // namespace peldll
