#pragma once
// DataFileStructure: the data file browser's "Structure" window. It shows
// the browsed table's rows of the field dictionary (DICTION) - name, type,
// length, decimals, the export flag, the export heading and the code table -
// or, while the dictionary holds none, one row per field with every field
// exported under its own name. Save writes the rows into the dictionary
// (a cleared heading or table is stored cleared). Export writes the
// structure and Export Data the exported fields of every record, each as
// comma-separated lines into the temporary files folder under the window's
// caption with ".csv", asking before it replaces a file; a text a
// spreadsheet would take for a formula is written as text.
#include <QDialog>
#include <string>
#include <vector>

#include "peldll/tables/diction.h"
#include "platform/xbase/table.h"

class QTableWidget;

namespace peldll {

class DataFileStructure : public QDialog {
  Q_OBJECT

 public:
  DataFileStructure(QWidget* owner, xbase::Table& table, const QString& caption, int dictionaryRef);

  QTableWidget* grid() const { return grid_; }
  // The rows as the view holds them.
  std::vector<DictRow> Rows() const;
  // The export file: temporary files folder + caption + ".csv".
  std::string ExportFile() const;

 public slots:
  void SaveData();
  void ExportButton();
  void ExportDataButton();

 private:
  bool Write(const std::vector<std::string>& lines);

  xbase::Table& table_;
  int dictionaryRef_;
  QTableWidget* grid_;
};

}  // namespace peldll
