#pragma once
// TableList: the list of all code tables ("System Tables"), where lists are
// added, opened in the element editor and deleted. The list and the editors
// it opens share one Tables object; an editor keeps it alive after the list
// has closed.
//
// Deleting skips the lists the system generated (SYSGEN true), which the
// program relies on, and tells the user which were kept.
#include <QPointer>
#include <memory>

#include "peldll/codetables/table_elements.h"
#include "peldll/tables/tables.h"
#include "peldll/windows/browse_data.h"

namespace peldll {

inline constexpr std::string_view kSystemTablesKept = "System Tables Cannot Be Deleted: ";

class TableList : public BrowseData {
  Q_OBJECT

 public:
  explicit TableList(QObject* owner, const runtime::Array& extra = {});
  // The grid lets go of the table before the table closes.
  ~TableList() override;

  // Opens the editor in add mode; it is returned (also shown).
  Q_INVOKABLE TableElements* AddRecord();
  // Opens the editor on the grid's current row (none at the end of the list).
  void ViewForm() override;
  // "Details": the record's window, as a double click opens it.
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }
  // Deletes the selected lists after the user agrees, each under its own
  // lock; locked rows and system lists stay. Ends on the first row.
  Q_INVOKABLE void DeleteRecord() override;

  Tables& tables() { return *tables_; }
  // The editor opened last (null once it closed).
  TableElements* lastEditor() const { return lastEditor_; }

 private:
  TableElements* OpenEditor(bool newRecord);

  std::shared_ptr<Tables> tables_;
  QPointer<TableElements> lastEditor_;
};

}  // namespace peldll
