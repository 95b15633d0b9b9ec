#pragma once
// TableElements: the editor of one code table (a row of Tables): its 99
// element texts and its maximum. Opened by the code-table list in edit mode
// on the list's current row (in a table object of its own), or in add mode
// for a new list.
//
// The window is its controls and its rules over the record-window base,
// which loads the record, appends or locks it, saves into the record it
// loaded and releases it. A save that fails (append or lock
// refused, a value that does not fit, commit failed) keeps the window open
// with its values; only a successful save reminds the user that the program
// must restart, and closes the window. A record notification refills only
// the fields the user has not changed: what the user typed stays.
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <array>
#include <memory>

#include "peldll/tables/tables.h"
#include "peldll/windows/bbrowser_color.h"
#include "peldll/windows/pel_data_window.h"

namespace peldll {

inline constexpr int kTableElementCount = 99;
inline constexpr std::string_view kTableChangeReminder =
    "Please Note: Exit Program And Re-Start To Incorporate Table Changes";

class TableElements : public PelDataWindow {
  Q_OBJECT

 public:
  // table: the window's own table on the row to edit (null: a new table).
  // newRecord: add a new list instead of editing that row.
  // A saved table shows in grid, the list's.
  TableElements(QObject* owner, std::unique_ptr<Tables> table, bool newRecord, BBROWSERCOLOR* grid = nullptr);

  QLineEdit* mTITLE = nullptr;
  QLineEdit* mELEMENTS = nullptr;
  QLineEdit* mMaxELEM = nullptr;
  std::array<QLineEdit*, kTableElementCount> elements{};  // element i at i - 1
  QPushButton* saveButton = nullptr;
  QPushButton* cancelButton = nullptr;

  // Enables elements 1 to the maximum and disables the rest; a maximum
  // outside 1 to 99 changes nothing.
  void ElementDisable();
  // The Save handler; true when the list was written.
  bool SaveButton() { return SaveAndClose(); }

  // The title, the counts and the elements (the base loads the elements).
  void GetData() override;
  // The elements, the title of a new list, the maximum typed and the count
  // of elements in use.
  bool SaveData(xbase::DataServer& server) override;
  // The restart reminder.
  void Saved() override;
  Q_INVOKABLE void ViewTable() { close(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int MaximumTyped() const;
  QPointer<BBROWSERCOLOR> grid_;
};

}  // namespace peldll
