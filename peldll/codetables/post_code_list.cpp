#include "peldll/codetables/post_code_list.h"

#include <string>

#include "peldll/app/shell_window.h"
#include "peldll/codetables/post_code_import.h"
#include "peldll/windows/browser_setups.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

wpostcode::wpostcode(QObject* owner, const runtime::Array& extra)
    : BrowseData(owner, nullptr, extra), table_(std::make_shared<Post_Code>()) {
  setWindowTitle("Post Codes");
  PostCodeBrowser(*oGrid, *table_, true);
  setAMenu({4, 1, 2, 999});
}

wpostcode::~wpostcode() { oGrid->use(nullptr); }

PostCodePage* wpostcode::OpenForm(bool newRecord) {
  auto* form = new PostCodePage(WindowOwner(owner()), OwnRecordTable(table_), newRecord, oGrid);
  form->setAttribute(Qt::WA_DeleteOnClose);
  ShowChildWindow(form);
  lastForm_ = form;
  return form;
}

PostCodePage* wpostcode::AddRecord() { return OpenForm(true); }

void wpostcode::ViewForm() {
  // An empty list has no row to edit.
  if (!table_ || table_->eof()) return;
  OpenForm(false);
}

void wpostcode::DeleteRecord() {
  DeleteRows(DeleteQuestion(runtime::AllTrim(table_->fieldGet("SUBURB").text()), "Post Codes"));
}

void wpostcode::ReleaseTable() {
  oGrid->use(nullptr);
  table_.reset();
}

void wpostcode::ReopenTable() {
  table_ = std::make_shared<Post_Code>();
  PostCodeBrowser(*oGrid, *table_, false);
}

void wpostcode::ImportButton() {
  ReleaseTable();
  PostCodeImport dialog(WindowOwner(this));
  dialog.exec();
  ReopenTable();
}

}  // namespace peldll
