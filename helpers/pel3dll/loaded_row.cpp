#include "helpers/pel3dll/loaded_row.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>

#include "helpers/pel3dll/record_lock.h"
#include "platform/runtime/strfuncs.h"

namespace pel3dll {

namespace {
std::mutex g_mutex;
UnloadedSaveCheck g_check;
thread_local std::vector<std::pair<std::string, uint32_t>> t_marks;
std::atomic<uint64_t> g_loads{0};

std::string FieldKey(std::string_view field) { return runtime::Upper(runtime::AllTrim(field)); }
}  // namespace

std::string ChangedElsewhereText(std::string_view fields) {
  return "Changed By Another Workstation While You Edited It: " + std::string(fields) +
         " - Nothing Saved. Save Again To Replace It With Yours";
}

bool SameFieldValue(const runtime::Value& a, const runtime::Value& b) {
  if (a.isNil() || b.isNil()) return a.isNil() && b.isNil();
  if (a.kind() != b.kind()) return false;
  if (a.isText()) return runtime::Trim(a.text()) == runtime::Trim(b.text());
  if (a.isNumber()) return a.number() == b.number();
  if (a.isLogic()) return a.logic() == b.logic();
  if (a.isDate()) return a.date() == b.date();
  return false;
}

std::vector<runtime::Value> RecordValues(xbase::DataServer& server) {
  std::vector<runtime::Value> out;
  out.reserve(static_cast<size_t>(std::max(0, server.fieldCount())));
  for (int pos = 1; pos <= server.fieldCount(); ++pos) out.push_back(server.fieldGet(pos));
  return out;
}

void LoadedRow::take(xbase::DataServer& server) {
  conflicts_.clear();
  if (!server.isOpen() || server.eof()) {
    values_.clear();
    deleted_ = false;
    return;
  }
  values_ = RecordValues(server);
  deleted_ = server.deleted();
  taken_ = ++g_loads;
}

void LoadedRow::clear() {
  values_.clear();
  deleted_ = false;
  conflicts_.clear();
}

runtime::Value LoadedRow::value(int pos) const {
  return pos >= 1 && static_cast<size_t>(pos) <= values_.size() ? values_[static_cast<size_t>(pos) - 1]
                                                                : runtime::Value();
}

void LoadedRow::adopt(const LoadedRow& other, int pos) {
  if (pos < 1 || static_cast<size_t>(pos) > other.values_.size()) return;
  if (values_.empty()) {
    values_ = other.values_;
    deleted_ = other.deleted_;
    taken_ = other.taken_;
    return;
  }
  if (other.taken_ <= taken_) return;
  if (static_cast<size_t>(pos) <= values_.size()) values_[static_cast<size_t>(pos) - 1] = other.values_[pos - 1];
}

void LoadedRow::refresh(const LoadedRow& fresh, const std::vector<int>& positions) {
  if (values_.empty() || values_.size() != fresh.values_.size()) {
    values_ = fresh.values_;
    deleted_ = fresh.deleted_;
  } else {
    for (int pos : positions) {
      if (pos >= 1 && static_cast<size_t>(pos) <= values_.size()) values_[pos - 1] = fresh.values_[pos - 1];
    }
  }
  taken_ = fresh.taken_;
}

void LoadedRow::name(std::string_view field, std::string caption) {
  const std::string key = FieldKey(field);
  for (auto& [f, c] : captions_) {
    if (f == key) {
      c = std::move(caption);
      return;
    }
  }
  captions_.emplace_back(key, std::move(caption));
}

void LoadedRow::decides(std::string_view field) {
  const std::string key = FieldKey(field);
  if (!decided(key)) decided_.push_back(key);
}

void LoadedRow::decidesAs(const LoadedRow& other) {
  for (const std::string& f : other.decided_) decides(f);
}

std::string LoadedRow::captionOf(const std::string& field) const {
  for (const auto& [f, c] : captions_) {
    if (f == field && !c.empty()) return c;
  }
  return field;
}

bool LoadedRow::decided(const std::string& field) const {
  return std::find(decided_.begin(), decided_.end(), field) != decided_.end();
}

std::string LoadedRow::refusal(xbase::DataServer& record) const {
  if (!deleted_ && !record.eof() && record.deleted()) return kDeletedElsewhereText;
  return {};
}

std::string LoadedRow::settle(xbase::DataServer& record, const std::vector<runtime::Value>& locked) {
  conflicts_.clear();
  const size_t n = std::min({values_.size(), locked.size(), static_cast<size_t>(std::max(0, record.fieldCount()))});
  std::string names;
  for (size_t i = 0; i < n; ++i) {
    const int pos = static_cast<int>(i) + 1;
    const std::string field = FieldKey(record.field(pos).name);
    const runtime::Value now = record.fieldGet(pos);
    if (SameFieldValue(now, values_[i]) || decided(field)) continue;
    // Changed here; elsewhere too, and to something else?
    if (SameFieldValue(locked[i], values_[i]) || SameFieldValue(locked[i], now)) continue;
    conflicts_.push_back(field);
    names += (names.empty() ? "" : ", ") + captionOf(field);
  }
  if (!conflicts_.empty()) {
    for (const std::string& field : conflicts_) {
      const int pos = record.fieldPos(field);
      if (pos >= 1 && static_cast<size_t>(pos) <= n) values_[static_cast<size_t>(pos) - 1] = locked[pos - 1];
    }
    // Later than any other load of it so far: a page's older load does not
    // take these back.
    taken_ = ++g_loads;
    return ChangedElsewhereText(names);
  }
  // What the user left as loaded keeps what another workstation saved.
  for (size_t i = 0; i < n; ++i) {
    const int pos = static_cast<int>(i) + 1;
    if (decided(FieldKey(record.field(pos).name))) continue;
    const runtime::Value now = record.fieldGet(pos);
    if (!SameFieldValue(now, values_[i]) || SameFieldValue(now, locked[i])) continue;
    if (!record.fieldPut(pos, locked[i])) {
      const std::string why = record.status().message();
      return why.empty() ? std::string("Field Refused") : why;
    }
  }
  return {};
}

void MarkWindowSave(const std::string& path, uint32_t rec) { t_marks.emplace_back(path, rec); }

void UnmarkWindowSave(const std::string& path, uint32_t rec) {
  for (auto it = t_marks.rbegin(); it != t_marks.rend(); ++it) {
    if (it->first == path && it->second == rec) {
      t_marks.erase(std::next(it).base());
      return;
    }
  }
}

UnloadedSaveCheck SetUnloadedSaveCheck(UnloadedSaveCheck check) {
  std::lock_guard<std::mutex> lock(g_mutex);
  std::swap(g_check, check);
  return check;
}

void CheckLoadedGiven(const std::string& path, uint32_t rec, bool given) {
  if (given || t_marks.empty()) return;
  const bool marked =
      std::any_of(t_marks.begin(), t_marks.end(), [&](const auto& m) { return m.second == rec && m.first == path; });
  if (!marked) return;
  UnloadedSaveCheck check;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    check = g_check;
  }
  if (check) check(path, rec);
}

}  // namespace pel3dll
