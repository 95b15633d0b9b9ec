#include "peldll/codetables/post_code_page.h"

#include <QFormLayout>
#include <utility>

#include "helpers/pel2dll/record_helpers.h"
#include "peldll/codetables/table_keeper.h"
#include "peldll/windows/standard_buttons.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

namespace {

QLineEdit* TextField(QWidget* parent, const ColumnFormat& format) {
  auto* e = new QLineEdit(parent);
  e->setMaxLength(format.width);
  return e;
}

}  // namespace

PostCodePage::PostCodePage(QObject* owner, std::shared_ptr<Post_Code> postCodes, bool newRecord)
    : PelDataWindow(owner, (postCodes ? postCodes : (postCodes = std::make_shared<Post_Code>())).get(), {newRecord}),
      table_(postCodes.get()) {
  new TableKeeper(this, std::move(postCodes));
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
  // A new record's edits start empty: blanks to the field's width would
  // fill the edit to its length and swallow what is typed. The table pads
  // the values when they are written.
  connect(saveButton, &QPushButton::clicked, this, [this] { SaveButton(); });
  connect(cancelButton, &QPushButton::clicked, this, &PelDataWindow::CancelButton);
  PostInit();
}

void PostCodePage::GetData() {
  // Read once: a notification of the shared table keeps what was typed.
  if (loadedOnce_ || lAction || !table_) return;
  loadedOnce_ = true;
  Post_Code& t = *table_;
  if (t.eof() || t.recNo() == 0) return;
  loaded_ = t.recNo();
  for (auto [edit, field] : {std::pair{mPOSTCODE, "POSTCODE"}, {mSUBURB, "SUBURB"}, {mSTATE, "STATE"}}) {
    edit->setText(QString::fromStdString(runtime::Trim(t.fieldGet(field).text())));
  }
}

void PostCodePage::Notify(int) {}

bool PostCodePage::SaveButton() {
  Post_Code& t = *table_;
  const uint32_t wasAt = t.recNo();
  const bool held = lAction ? pel2dll::AddRecS(t) : (loaded_ != 0 && t.goTo(loaded_) && pel2dll::RecLockS(t));
  bool saved = false;
  if (held) {
    t.fieldPut("POSTCODE", runtime::Value(mPOSTCODE->text().toStdString()));
    t.fieldPut("SUBURB", runtime::Value(mSUBURB->text().toStdString()));
    t.fieldPut("STATE", runtime::Value(mSTATE->text().toStdString()));
    saved = pel2dll::DbRelease(t, lAction ? 7 : 3);
  } else {
    pel2dll::DbRelease(t);
  }
  if (!lAction && wasAt != 0 && wasAt != t.recNo()) t.goTo(wasAt);
  if (saved) close();
  return saved;
}

}  // namespace peldll
