#pragma once
// DataList: the data file browser the re-index facility's Edit opens on one
// table of its list, opened exclusively. Every record in an editable grid;
// the index order, a highlighted column, deleted records shown or hidden
// (this browser's own choice: no other table or window changes with it),
// add, delete, recall, pack, empty, the field dictionary view (Structure), "Remove Memo" (selected records
// rewritten into fresh ones), SDF export, CSV import, a count and total of
// a numeric column over the selection, and the bulk table commands composed
// in DataFileCommand and run by Execute Command (table_commands.h).
//
// Every change needs the Utilities right, checked here; each bulk command
// writes a log line naming the user. The users, security, counter and
// settings tables (TableDesc::administered) are read only to a user without
// the right to administer users, and a refused change says so. A hash or
// secret column (TableDesc::sealed) is never shown, exported, composed into
// a command or written, whoever the user. The browser owns its table:
// Cancel and closing close it.
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "peldll/datatools/table_commands.h"
#include "peldll/tables/table_desc.h"
#include "peldll/windows/pel_data_window.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace peldll {

class BBROWSERCOLOR;
class DataFileCommand;

class DataList : public PelDataWindowBase {
  Q_OBJECT

 public:
  // table: open (exclusively) on the file; title as the re-index list shows it.
  DataList(QObject* owner, std::unique_ptr<xbase::Table> table, const std::string& title, const TableDesc* desc,
           int dictionaryRef = 0);
  ~DataList() override;

  xbase::Table& table() const { return *table_; }
  BBROWSERCOLOR* grid() const { return grid_; }
  QComboBox* IndexBox() const { return indexBox_; }
  QComboBox* ColumnBox() const { return columnBox_; }
  QLineEdit* mCommand() const { return command_; }
  QLineEdit* mfile() const { return file_; }
  bool lDeletedHidden() const { return deletedHidden_; }
  // The columns this browser never shows or writes.
  const std::vector<std::string>& Sealed() const { return sealed_; }
  // Whether the user may change this table, and what a refusal says.
  bool MayChange() const;
  std::string RefusalText() const;
  int nCommand() const { return armed_.code; }

  // The composer's hand-back: arms the command and shows its text.
  void CommandParameters(const TableCommand& command);
  void CommandText(const QString& text);

 public slots:
  void CompileButton();
  void ExecuteButton();
  void AddRecord();
  void DeleteRecord();
  void RecallButton();
  void PackButton();
  void EmptyButton();
  void RemoveMemoButton();
  void DeletedButton();
  void ExportButton();
  void BrowseFileButton();
  void ImportButton();
  void ColumnTotal();
  // The field dictionary view of the table.
  void StructureButton();
  void SELECTAll();
  void SELECTNone();
  void CancelButton();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void IndexChosen();
  void ColumnChosen();
  CommandContext Context(QWidget* progress = nullptr) const;
  void Refresh();

  std::unique_ptr<xbase::Table> table_;
  const TableDesc* desc_;
  std::vector<std::string> sealed_;
  int dictionaryRef_;
  BBROWSERCOLOR* grid_;
  QComboBox* indexBox_;
  QComboBox* columnBox_;
  QLineEdit* command_;
  QLineEdit* file_;
  QPushButton* deletedButton_;
  bool deletedHidden_ = false;
  int columnChosen_ = 0;
  TableCommand armed_;
  QPointer<DataFileCommand> composer_;
};

}  // namespace peldll
