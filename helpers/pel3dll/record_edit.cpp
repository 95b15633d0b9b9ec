#include "helpers/pel3dll/record_edit.h"

#include "helpers/pel3dll/loaded_row.h"
#include "helpers/pel3dll/scoped_change.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/change_journal.h"

namespace pel3dll {

RecordEdit::RecordEdit(const TableRef& table, EditMode mode, EditTeller tell, bool suspend)
    : table_(table), mode_(mode), tell_(tell) {
  const LockKind kind = mode == EditMode::kAppend ? LockKind::kAppend : LockKind::kRecord;
  xbase::Table& t = table_.table();
  const bool possible = t.isOpen() && (mode == EditMode::kAppend || !t.eof());
  // Suspended before the append too: the attached windows hear of the new
  // record once, at the commit, not first as a blank one.
  const bool wasSuspended = table_.server().notificationSuspended();
  if (suspend) table_.server().suspendNotification();
  held_ = possible && TryLock(table_, kind, false);
  if (!held_) {
    if (suspend && !wasSuspended) table_.server().resetNotification();
    // A record that could not be written (a full disk) is no lock another
    // workstation holds: told as what failed, as a change tells it.
    const xbase::Status why = possible ? t.status() : xbase::Status::Ok();
    if (tell_ && !t.isOpen()) {
      // A table that did not open is not in use elsewhere: its words say why.
      tell_(NotOpenText(table_), false);
    } else if (tell_ && why.code() == xbase::Code::kIo) {
      tell_(runtime::AllTrim(table_.name()) + " - " + why.message(), false);
    } else if (tell_) {
      tell_(LockFailureText(kind, table_.name(), true, why), false);
    }
    return;
  }
  recNo_ = t.recNo();
  observed_ = CommitsObserved();
  if (observed_ && mode == EditMode::kLock) observedBefore_ = t.recordBytes();
  if (mode == EditMode::kLock) {
    // Read under the lock: what another workstation saved last is what an
    // undo restores.
    before_.reserve(static_cast<size_t>(t.fieldCount()));
    for (int pos = 1; pos <= t.fieldCount(); ++pos) before_.push_back(t.fieldGet(pos));
    beforeBytes_ = t.recordBytes();
  }
  if (t.recordCrossesPage(recNo_)) {
    // On the disk (at the first write) before any part of the record moves.
    journal_ = std::make_unique<xbase::ChangeJournal>();
    journal_->add(t.path(), recNo_, mode == EditMode::kLock ? t.recordBytes() : std::string(),
                  mode == EditMode::kAppend);
  }
}

xbase::Status RecordEdit::endJournal(bool whole) {
  if (!journal_) return xbase::Status::Ok();
  xbase::Table& t = table_.table();
  xbase::Status s = t.commit();
  if (s.ok()) s = t.sync();
  if (s.ok() && whole) s = journal_->remove();
  if (!s.ok() || !whole) journal_->keep();
  journal_.reset();
  return s;
}

RecordEdit::~RecordEdit() { abandon(); }

bool RecordEdit::loadedAs(LoadedRow* row) {
  if (!held_ || mode_ != EditMode::kLock || row == nullptr) return ok();
  loaded_ = row;
  xbase::Table& t = table_.table();
  if (t.recNo() != recNo_) t.goTo(recNo_);
  const std::string why = row->refusal(t);
  if (!why.empty() && refused_.ok()) refused_ = xbase::Status(xbase::Code::kFailed, why);
  return ok();
}

bool RecordEdit::put(std::string_view field, const runtime::Value& value) {
  const int pos = table_.table().fieldPos(field);
  if (pos == 0) {
    if (held_ && refused_.ok()) {
      refused_ = xbase::Status(xbase::Code::kInvalidArgument, "No Field " + std::string(field));
      refusedField_ = std::string(field);
    }
    return false;
  }
  return put(pos, value);
}

bool RecordEdit::put(int pos, const runtime::Value& value) {
  if (!held_ || !refused_.ok()) return false;
  xbase::Table& t = table_.table();
  // The list may have moved the shared table object since the edit began.
  if (t.recNo() != recNo_) t.goTo(recNo_);
  if (t.fieldPut(pos, value)) return true;
  refused_ = t.status();
  if (refused_.ok()) refused_ = xbase::Status(xbase::Code::kInvalidArgument, "Field Refused");
  refusedField_ = pos >= 1 && pos <= t.fieldCount() ? t.field(pos).name : std::to_string(pos);
  return false;
}

bool RecordEdit::deleteRecord() {
  if (!held_ || !refused_.ok()) return false;
  xbase::Table& t = table_.table();
  if (t.recNo() != recNo_) t.goTo(recNo_);
  deleted_ = t.deleteRecord();
  return wrote(deleted_);
}

bool RecordEdit::wrote(bool written) {
  if (!written && held_ && refused_.ok()) {
    refused_ = table_.table().status();
    if (refused_.ok()) refused_ = xbase::Status(xbase::Code::kInvalidArgument, "Field Refused");
  }
  return ok();
}

bool RecordEdit::commit(int notifyKind) {
  if (!held_) return false;
  xbase::Table& t = table_.table();
  if (t.recNo() != recNo_) t.goTo(recNo_);
  if (mode_ == EditMode::kLock) CheckLoadedGiven(t.path(), recNo_, loaded_ != nullptr);
  if (loaded_ != nullptr && refused_.ok()) {
    const std::string why = loaded_->settle(t, before_);
    if (!why.empty()) refused_ = xbase::Status(xbase::Code::kFailed, why);
  }
  if (refused_.ok()) {
    const std::string why = JudgedCommit(t, recNo_, beforeBytes_);
    if (!why.empty()) refused_ = xbase::Status(xbase::Code::kFailed, why);
  }
  const std::function<void()> follow = refused_.ok() ? FollowedCommit(t, recNo_, beforeBytes_) : nullptr;
  if (!refused_.ok()) {
    if (tell_) tell_(refused_.message(), false);
    abandon();
    return false;
  }
  // Nothing is written on rows a failed read of the command never gave.
  if (const std::string why = ReadFailureText(); !why.empty()) {
    commitFailure_ = xbase::Status(xbase::Code::kFailed, why);
    if (tell_) tell_(why, false);
    abandon();
    return false;
  }
  if (journal_) {
    const xbase::Status s = endJournal(true);
    if (!s.ok()) {
      commitFailure_ = s;
      // No help context exists on this platform: its place stays empty.
      if (tell_)
        tell_(table_.name() + " - Commit Failed : " + runtime::AllTrim(s.caption()) + ":" +
                  runtime::AllTrim(s.message()) + ":",
              false);
      // The journal kept puts the record back at the next opening too.
      undoTold();
      (void)t.commit();
      ReleaseTable(table_, 0);
      held_ = false;
      return false;
    }
  }
  ReleaseResult r = ReleaseTable(table_, notifyKind);
  held_ = false;
  if (!r.commitFailure.empty()) {
    commitFailure_ = r.commit;
    if (tell_) tell_(r.commitFailure, false);
    // What could not be written must not reach the file at a later write.
    if (TryLock(table_, LockKind::kRecord, false)) {
      undoTold();
      ReleaseTable(table_, 0);
    }
    return false;
  }
  if (r.unlockFailed && tell_) tell_(table_.name() + " - Unlock Failed", false);
  if (r.ok && loaded_ != nullptr) {
    if (t.recNo() != recNo_) t.goTo(recNo_);
    loaded_->committed(t);
  }
  if (r.ok && follow) follow();
  if (r.ok && observed_) ObserveCommitted({{t.path(), recNo_, observedBefore_, mode_ == EditMode::kAppend}});
  return r.ok;
}

bool RecordEdit::undo() {
  xbase::Table& t = table_.table();
  if (t.recNo() != recNo_) t.goTo(recNo_);
  if (mode_ == EditMode::kAppend) return t.deleteRecord();
  bool restored = true;
  if (!beforeBytes_.empty()) {
    // Byte for byte first: a blank number written and put back as a value
    // would read the same but not be the same row. A memo written since may
    // have been written where it stood: its value is put back below.
    restored = t.recordBytes() == beforeBytes_ || t.putRecordBytes(beforeBytes_);
  } else {
    restored = !deleted_ || t.recall();
  }
  deleted_ = false;
  for (size_t i = 0; i < before_.size(); ++i) {
    const int pos = static_cast<int>(i) + 1;
    if (!runtime::ExactEqual(t.fieldGet(pos), before_[i])) restored = t.fieldPut(pos, before_[i]) && restored;
  }
  return restored;
}

void RecordEdit::undoTold() {
  // The refusal that led here was told already; a record left half changed
  // is told besides, so that nobody takes it for the old one.
  if (!undo() && tell_) tell_(table_.name() + " - The Record Could Not Be Put Back As It Was", false);
}

void RecordEdit::abandon() {
  if (!held_) return;
  const bool whole = undo();
  if (!whole && tell_) tell_(table_.name() + " - The Record Could Not Be Put Back As It Was", false);
  if (journal_ && !endJournal(whole).ok() && whole && tell_)
    tell_(table_.name() + " - The Record Is Kept In Its Change Journal For The Next Opening", false);
  ReleaseTable(table_, 0);
  held_ = false;
}

}  // namespace pel3dll
