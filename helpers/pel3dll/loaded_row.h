#pragma once
// LoadedRow: a record as a window loaded it, so that its save writes only
// what the user changed and never over what another workstation saved:
//
//   pel3dll::LoadedRow row_;                  // the window's
//   row_.take(server);                        // at each load of the record
//   ...
//   pel2dll::RecordEdit edit(table, pel3dll::EditMode::kLock);
//   if (!edit.loadedAs(&row_)) ...            // deleted since: refused
//   edit.put("DESCRIPT", typed);              // every field the form shows
//   return edit.commit();                     // compared here, or told why not
//
// A RecordEdit or a ScopedChange handed the row (loadedAs, right after the
// record is locked and before it is written) refuses at once a record
// deleted since the load (kDeletedElsewhereText). At its commit each field
// is compared three ways: as loaded, as the record held when locked (what
// another workstation saved last) and as this save leaves it:
//   - left as loaded: the user did not change it, and the record keeps
//     what it held when locked, so another workstation's save stays;
//   - changed here, and elsewhere to something else: nothing is written,
//     the save is refused in words naming the fields by their captions
//     (ChangedElsewhereText), and those fields now count the record's
//     values as loaded, so that saving again writes the user's;
//   - otherwise written.
// After a commit the record as written counts as loaded.
//
// A window's save that commits the record the window loaded without
// handing over the row goes around the rule: while a window's save runs
// (WindowSaveMark), such a commit calls the check tests install
// (SetUnloadedSaveCheck), so the suite finds every such path.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/value.h"
#include "platform/xbase/data_server.h"

namespace pel3dll {

// "Changed By Another Workstation While You Edited It: <fields> - Nothing
// Saved. Save Again To Replace It With Yours".
std::string ChangedElsewhereText(std::string_view fields);
// Two values of one column are the same (texts without trailing blanks).
bool SameFieldValue(const runtime::Value& a, const runtime::Value& b);

class LoadedRow {
 public:
  // The server's current record as loaded (nothing at EOF).
  void take(xbase::DataServer& server);
  // Nothing loaded (a new record).
  void clear();
  bool empty() const { return values_.empty(); }
  // The record was deleted already when loaded.
  bool deleted() const { return deleted_; }
  // Field's value as loaded (nil when not loaded or unknown).
  runtime::Value value(int pos) const;
  // Field as loaded by another load of the same record (a page loaded
  // later than its window): other's value of it, when other was loaded
  // later than this row (or this row holds nothing).
  void adopt(const LoadedRow& other, int pos);
  // The record loaded again over this row (a refresh that keeps what the
  // user typed): the fields at positions take fresh's values, the others
  // stay as loaded before; the row counts as loaded when fresh was. An
  // empty row takes fresh whole.
  void refresh(const LoadedRow& fresh, const std::vector<int>& positions);
  // What the user reads for field in a refusal (its label); the field's
  // own name when none is given.
  void name(std::string_view field, std::string caption);
  // A field the save decides itself under the lock (a stamp): written
  // whatever was loaded, never a conflict.
  void decides(std::string_view field);
  // Every field other decides, decided here too.
  void decidesAs(const LoadedRow& other);
  // The fields the last refused commit found changed both here and
  // elsewhere (upper case), for the window to put the focus on.
  const std::vector<std::string>& conflicts() const { return conflicts_; }

  // --- for the edits
  // Under the lock, before any write: why the save is refused (the record
  // deleted since the load), empty when it may go on.
  std::string refusal(xbase::DataServer& record) const;
  // At the commit, record standing on the record as the save leaves it,
  // locked its values as locked: puts back each field left as loaded;
  // the refusal text when a field changed both here and elsewhere (the
  // record then as locked again), else empty. False from a put back is
  // told as the server's status.
  std::string settle(xbase::DataServer& record, const std::vector<runtime::Value>& locked);
  // After the commit: the record as written counts as loaded.
  void committed(xbase::DataServer& record) { take(record); }

 private:
  std::string captionOf(const std::string& field) const;
  bool decided(const std::string& field) const;

  std::vector<runtime::Value> values_;
  bool deleted_ = false;
  uint64_t taken_ = 0;  // when it was loaded (a count of the process's loads)
  std::vector<std::pair<std::string, std::string>> captions_;
  std::vector<std::string> decided_;
  std::vector<std::string> conflicts_;
};

// The values of the server's current record, field by field.
std::vector<runtime::Value> RecordValues(xbase::DataServer& server);

// --- the test mode

// While a window's save runs, the record it loaded (its file's path and
// number); marks nest. mark() before the save, unmark() after it.
void MarkWindowSave(const std::string& path, uint32_t rec);
void UnmarkWindowSave(const std::string& path, uint32_t rec);
// What runs when a commit writes a record a window's save is marked for
// without the row that window loaded (its path and number): the test build
// fails the running test there. An empty function (the default) does
// nothing. Returns the check set before.
using UnloadedSaveCheck = std::function<void(const std::string& path, uint32_t rec)>;
UnloadedSaveCheck SetUnloadedSaveCheck(UnloadedSaveCheck check);
// For the edits, at each commit of record rec of the file at path that was
// locked (not appended): given is whether the row it was loaded as was
// handed over.
void CheckLoadedGiven(const std::string& path, uint32_t rec, bool given);

}  // namespace pel3dll
