#pragma once
// RecordEdit: one scoped change of one record of a shared table, the way
// every change is made:
//
//   pel2dll::RecordEdit edit(table, pel3dll::EditMode::kLock);  // or kAppend
//   if (!edit) return false;          // refused: already told
//   edit.put("SUBURB", suburb);       // a refused put is kept, later ones skipped
//   edit.put("STATE", state);
//   return edit.commit(xbase::kNotifyRecordChange);   // saved, or told why not
//
// Construction locks the current record or appends a blank record (current
// and held), tried as TryLock tries; a refusal is told at once. commit()
// writes the record and releases it (notifying once with the kind given,
// when not 0); when a put was refused it tells that put's reason instead and
// undoes the change. Without a successful commit the change is undone when
// the edit ends (also on an early return): the record gets back the values
// it had when the edit began, an appended record is deleted again, and the
// lock is released. Either way nothing stays locked or suspended.
//
// Code that writes the held record itself (a window's SaveData through its
// data server) reports the outcome with wrote(), so that its refusal counts
// as a refused put.
//
// A record that crosses a page boundary of its file can be cut there by a
// kill while it is written (the kernel may stop a write between pages):
// such a record changes under a rollback journal of its own
// (xbase::ChangeJournal), ended once the record is on the disk, so the next
// opener puts back a record a kill left half written. A record within one
// page is written in one piece and keeps no journal.
//
// A window's save hands the edit the row as the window loaded it
// (loadedAs, loaded_row.h): a record deleted since is refused, and the
// commit writes only what the user changed, refusing a field changed both
// here and by another workstation meanwhile.
//
// The families differ only in how they tell: pel2dll::RecordEdit in a box
// of the main window, WebRecordEdit (web_record.h) in the log file.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "helpers/pel3dll/record_lock.h"
#include "platform/runtime/value.h"

namespace xbase {
class ChangeJournal;
}

namespace pel3dll {

class LoadedRow;

enum class EditMode { kLock, kAppend };

// Tells a failure text; information is true for the texts the interactive
// family shows as an information rather than a warning (a file lock).
using EditTeller = void (*)(const std::string& text, bool information);

class RecordEdit {
 public:
  // suspend: the table's notification is suspended while the edit lasts,
  // so that attached windows refresh once, at the commit.
  RecordEdit(const TableRef& table, EditMode mode, EditTeller tell, bool suspend = true);
  ~RecordEdit();
  RecordEdit(const RecordEdit&) = delete;
  RecordEdit& operator=(const RecordEdit&) = delete;

  // The record is held (locked or appended) and no edit has ended yet.
  bool held() const { return held_; }
  explicit operator bool() const { return held_; }
  // Held and no put refused.
  bool ok() const { return held_ && refused_.ok(); }
  EditMode mode() const { return mode_; }
  // The record edited (0 when nothing is held).
  uint32_t recNo() const { return recNo_; }

  // The held record as the window loaded it (see loaded_row.h), kept by
  // the caller until the edit ends; asked before the first write. Ok()
  // after it: a record deleted since counts as a refused put. The commit
  // compares and updates row.
  bool loadedAs(LoadedRow* row);

  // Writes a field of the held record. False when nothing is held, or this
  // or an earlier put was refused (then nothing is written); the first
  // refusal is kept with its field.
  bool put(std::string_view field, const runtime::Value& value);
  bool put(int pos, const runtime::Value& value);
  // Marks the held record deleted; a refusal counts as a refused put. An
  // undo recalls it.
  bool deleteRecord();
  // Counts a write made past the edit into the held record: false keeps the
  // table's status as the refusal (unless one is kept already). Returns ok.
  bool wrote(bool written);
  const xbase::Status& refused() const { return refused_; }
  const std::string& refusedField() const { return refusedField_; }

  // Writes and releases the record; true when saved. A refused put, a
  // failed commit or a failed unlock is told, and false returned; after a
  // refused put or a failed commit the change is undone first. While a read
  // of the command running failed (ReadFailureText) nothing is written:
  // undone and told with that text. A record its file's commit rule
  // refuses (SetCommitRule, scoped_change.h; an edit vouches nothing) is
  // undone and told with the rule's text.
  [[nodiscard]] bool commit(int notifyKind = 0);
  // Why the last commit() could not write the record (ok when it did or
  // when it failed otherwise), for a caller that names it in its own text.
  const xbase::Status& commitFailure() const { return commitFailure_; }
  // Undoes the change and releases the record now (as the destructor does).
  void abandon();

 private:
  // Puts the record back as it was; false when a part of it could not be.
  bool undo();
  // undo(), telling a record it could not put back.
  void undoTold();
  void release();
  // With a journal: the record written and on the disk, then the journal
  // ended; kept (for the next opener) when that fails. Ok without one.
  xbase::Status endJournal(bool whole);

  TableRef table_;
  EditMode mode_;
  EditTeller tell_;
  bool held_ = false;
  uint32_t recNo_ = 0;
  xbase::Status refused_;
  xbase::Status commitFailure_;
  std::string refusedField_;
  bool deleted_ = false;
  std::vector<runtime::Value> before_;             // the locked record's values, field by field
  std::string beforeBytes_;                        // and its bytes, which an undo puts back
  bool observed_ = false;                          // the commit observer is told of the commit
  std::string observedBefore_;                     // the record's bytes as locked, for it
  std::unique_ptr<xbase::ChangeJournal> journal_;  // a record across a page boundary only
  LoadedRow* loaded_ = nullptr;                    // the row as the window loaded it
};

}  // namespace pel3dll
