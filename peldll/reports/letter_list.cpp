/*
 * Shows the letter templates in a browse grid and acts on the row the table stands on. AddRecord
 * and ViewForm both go through OpenForm and differ in the newRecord flag. The forms work from the
 * list's table and are handed its grid, which they refresh after a save.
 */
#include "peldll/reports/letter_list.h"

#include <string>

#include "helpers/pel2dll/message_sink.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/browser_setups.h"
#include "peldll/windows/window_services.h"
#include "platform/os/document_open.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

LetterList::LetterList(QObject* owner, const runtime::Array& extra)
    : BrowseData(owner, nullptr, extra), table_(std::make_shared<Letter>()) {
  setWindowTitle("List of Letter Templates");
  LetterBrowser(*oGrid, *table_);
  setAMenu({4, 1, 2, 996});
}

// table_ belongs to this class and is released before the base class is torn down, so a grid still
// attached could be left using a closed table.
LetterList::~LetterList() { oGrid->use(nullptr); }

LetterForm* LetterList::OpenForm(bool newRecord) {
  QObject* owner = WindowOwner(this->owner());
  auto* form = new LetterForm(owner, OwnRecordTable(table_), newRecord, oGrid);
  // The form deletes itself on closing, which is why lastForm_ is a QPointer: it then reads null.
  form->setAttribute(Qt::WA_DeleteOnClose);
  ShowChildWindow(form);
  lastForm_ = form;
  return form;
}

LetterForm* LetterList::AddRecord() { return OpenForm(true); }

void LetterList::ViewForm() {
  if (table_->eof()) return;
  OpenForm(false);
}

void LetterList::DeleteRecord() {
  DeleteRows(DeleteQuestion(runtime::AllTrim(table_->fieldGet("LETTERNAME").text()), "Letter Templates"));
}

void LetterList::ViewAttachedFile() {
  const std::string stored = runtime::Trim(table_->fieldGet("LETTERFILE").text());
  const std::string name = runtime::AllTrim(stored);
  const std::string path = os::StoredDocumentPath(stored);
  // An empty path is answered here without calling OpenDocument and gives the same warning as a
  // missing file.
  switch (path.empty() ? os::OpenStatus::kNotFound : os::OpenDocument(path)) {
    case os::OpenStatus::kNotFound:
      pel2dll::WarningMessage(name + " : File Does Not Exist");
      break;
    case os::OpenStatus::kNotDocument:
      pel2dll::WarningMessage(name + " : File Is Not A Document");
      break;
    case os::OpenStatus::kOpened:
    case os::OpenStatus::kFailed:  // the shell's answer is not examined
      break;
  }
}

}  // namespace peldll
