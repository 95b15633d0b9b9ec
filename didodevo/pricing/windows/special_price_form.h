#pragma once
// SpecialPriceForm: what the special stock and service price forms share.
// Each edits one client's row of a special price table (live or pending)
// on a table of its own, as a record form: its controls are bound to their
// columns, and a save writes only what the user changed. The client keeps
// one row per item (product or service): a new row is looked up, appended
// and keyed under the table's file lock, and an edited row is checked under
// its lock; a row of a pair the client has already is refused with the
// table's duplicate warning, nothing is kept and the form stays open with
// what was typed, as after a refused lock. A saved row closes the form.
#include <functional>
#include <memory>
#include <string>

#include "peldll/tables/table_object.h"
#include "peldll/windows/pel_data_window.h"

namespace didodevo::pricing {

class SpecialPriceForm : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  // The record the form stands on after a save (0 before).
  uint32_t savedRecord() const { return saved_; }
  // The line each save writes into the client's history, in the save's
  // change (empty: none).
  std::string historyText;
  // Called with the client after each save that wrote the row.
  std::function<void(double client)> saved;

 public slots:
  // True when written; the form then closes.
  bool SAVEBUTTON() { return SaveAndClose(); }

 protected:
  // view: the form's own table of the file, on the row to change (kept for
  // the form's life); adding: a new row for the client. The subclass binds
  // its controls and calls PostInit.
  SpecialPriceForm(std::unique_ptr<peldll::TableObject> view, bool adding, double clientRef);
  // The item the form's chooser holds.
  virtual double Item() const = 0;
  bool CheckHeld(xbase::DataServer& server) override;
  // A new row is added with its pair decided under the table's file lock.
  bool WriteRecord(xbase::DataServer& s) override;
  // Every save writes its row and the history line in one change.
  bool SavesInOneChange() override { return true; }
  bool SaveBeside(pel3dll::ScopedChange& change) override;
  void Saved() override;
  double client() const { return client_; }

 private:
  peldll::TableObject& view_;
  double client_;
  uint32_t saved_ = 0;
};

}  // namespace didodevo::pricing
