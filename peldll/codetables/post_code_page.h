#pragma once
// PostCodePage: the form of one post code ("Post Code Details"), opened by
// the post-code list to add a post code or edit the list's current row.
//
// The form is its controls over the record-window base: the base loads the
// row, appends or locks it, saves into the row it loaded even when the list
// has moved the shared table object since (and gives the position back),
// and releases it. A save that fails (append or lock refused, a value that
// does not fit, commit failed) keeps the form open with its values; a saved
// post code closes it. AREAREF is not on the form: a new row leaves it
// empty, an edited row keeps it.
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "peldll/tables/post_code.h"
#include "peldll/windows/pel_data_window.h"

namespace peldll {

class PostCodePage : public PelDataWindow {
  Q_OBJECT

 public:
  // postCodes: the list's table object (shared); null: one of its own.
  PostCodePage(QObject* owner, std::shared_ptr<Post_Code> postCodes, bool newRecord);

  QLineEdit* mPOSTCODE = nullptr;
  QLineEdit* mSUBURB = nullptr;
  QLineEdit* mSTATE = nullptr;
  QPushButton* saveButton = nullptr;
  QPushButton* cancelButton = nullptr;

  // True when the post code was written (the form then closes).
  bool SaveButton() { return SaveAndClose(); }
};

}  // namespace peldll
