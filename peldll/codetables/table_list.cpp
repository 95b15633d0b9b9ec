#include "peldll/codetables/table_list.h"

#include <string>
#include <vector>

#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/browser_setups.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/data_server.h"

namespace peldll {

TableList::TableList(QObject* owner, const runtime::Array& extra)
    : BrowseData(owner, nullptr, extra), tables_(std::make_shared<Tables>()) {
  setWindowTitle("System Tables");
  TablesBrowser(*oGrid, *tables_);
  setAMenu({4, 2, 1});
}

TableList::~TableList() { oGrid->use(nullptr); }

TableElements* TableList::OpenEditor(bool newRecord) {
  auto* editor = new TableElements(WindowOwner(owner()), OwnRecordTable(tables_), newRecord, oGrid);
  editor->setAttribute(Qt::WA_DeleteOnClose);
  ShowChildWindow(editor);
  lastEditor_ = editor;
  return editor;
}

TableElements* TableList::AddRecord() { return OpenEditor(true); }

void TableList::ViewForm() {
  // An empty list has no row to edit.
  if (tables_->eof()) return;
  OpenEditor(false);
}

void TableList::DeleteRecord() {
  if (!AskDeleteRecords("Confirm Delete Selected Tables(s)")) return;
  const std::vector<uint32_t> rows = oGrid->selectedRecnos();
  Tables& t = *tables_;
  std::string kept;
  for (uint32_t r : rows) {
    if (!t.goTo(r)) continue;
    if (t.fieldGet("SYSGEN").logic()) {
      kept += (kept.empty() ? "" : ", ") + runtime::Trim(t.fieldGet("TITLE").text());
      continue;
    }
    pel2dll::RecordEdit edit(t, pel2dll::EditMode::kLock);
    if (edit.deleteRecord()) (void)edit.commit(xbase::kNotifyDelete);  // a refusal is told; the row stays
  }
  if (!kept.empty()) pel2dll::WarningMessage(std::string(kSystemTablesKept) + kept);
  oGrid->selectNone();
  t.goTop();
  oGrid->refresh();
}

}  // namespace peldll
