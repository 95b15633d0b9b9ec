#include "peldll/codetables/post_code_page.h"

#include <QFormLayout>
#include <utility>

#include "peldll/windows/standard_buttons.h"

namespace peldll {

namespace {

QLineEdit* TextField(QWidget* parent, const ColumnFormat& format) {
  auto* e = new QLineEdit(parent);
  e->setMaxLength(format.width);
  return e;
}

}  // namespace

PostCodePage::PostCodePage(QObject* owner, std::unique_ptr<Post_Code> postCode, bool newRecord, BBROWSERCOLOR* grid)
    : PelDataWindow(owner, postCode ? std::move(postCode) : std::make_unique<Post_Code>(), {newRecord}), grid_(grid) {
  setWindowTitle("Post Code Details");
  auto* form = new QFormLayout(this);
  mPOSTCODE = TextField(this, Post_Code_POSTCODE);
  mSUBURB = TextField(this, Post_Code_SUBURB);
  mSTATE = TextField(this, Post_Code_STATE);
  saveButton = new ButtonSaveExit(this, QStringLiteral("Save"));
  cancelButton = new ButtonCancel(this);
  form->addRow("Postcode:", mPOSTCODE);
  form->addRow("Suburb:", mSUBURB);
  form->addRow("State:", mSTATE);
  form->addRow(saveButton, cancelButton);
  Bind(mPOSTCODE, "POSTCODE");
  Bind(mSUBURB, "SUBURB");
  Bind(mSTATE, "STATE");
  // The post code is the list's key.
  Require({mPOSTCODE}, "Postcode");
  // A new record's edits start empty: blanks to the field's width would
  // fill the edit to its length and swallow what is typed. The table pads
  // the values when they are written.
  connect(saveButton, &QPushButton::clicked, this, [this] { SaveButton(); });
  connect(cancelButton, &QPushButton::clicked, this, &PelDataWindow::CancelButton);
  PostInit();
}

void PostCodePage::Saved() {
  if (grid_) grid_->refresh();
}

}  // namespace peldll
