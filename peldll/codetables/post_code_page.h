#pragma once
// PostCodePage: the form of one post code ("Post Code Details"), opened by
// the post-code list to add a post code or edit the list's current row.
//
// The form is its controls over the record-window base: the base loads the
// row in a table object of its own, appends or locks it, saves into it and
// releases it; the list shows the saved row. A save that fails (append or
// lock refused, a value that does not fit, commit failed) keeps the form
// open with its values; a saved post code closes it. AREAREF is not on the form: a new row leaves it
// empty, an edited row keeps it.
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <memory>

#include "peldll/tables/post_code.h"
#include "peldll/windows/bbrowser_color.h"
#include "peldll/windows/pel_data_window.h"

namespace peldll {

class PostCodePage : public PelDataWindow {
  Q_OBJECT

 public:
  // postCode: the form's own table on the post code (null: a new table).
  // A saved post code shows in grid, the list's.
  PostCodePage(QObject* owner, std::unique_ptr<Post_Code> postCode, bool newRecord, BBROWSERCOLOR* grid = nullptr);

  QLineEdit* mPOSTCODE = nullptr;
  QLineEdit* mSUBURB = nullptr;
  QLineEdit* mSTATE = nullptr;
  QPushButton* saveButton = nullptr;
  QPushButton* cancelButton = nullptr;

  // True when the post code was written (the form then closes).
  bool SaveButton() { return SaveAndClose(); }
  void Saved() override;

 private:
  QPointer<BBROWSERCOLOR> grid_;
};

}  // namespace peldll
