/*
 * Shows a table's field descriptions in a grid and saves or exports them as the grid holds them.
 * The constructor fills the grid from the dictionary or from the table's own fields; after that
 * Rows() reads everything back from the cells, so unsaved changes count in both exports. Both
 * exports build their lines first and then share Write, and with it the same file name, so one
 * replaces the other. The table is borrowed from the caller, and exporting data moves its record
 * position.
 */
#include "peldll/datatools/data_file_structure.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/tables/csv_cell.h"
#include "peldll/windows/standard_buttons.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

namespace {

// Grid column numbers; they must keep the order of the header labels and stay within the column
// count of 7 set in the constructor.
enum Column { kName, kType, kLength, kDecimals, kExport, kLabel, kTable };

QTableWidgetItem* Fixed(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  return item;
}

// A formula-like text is quoted, its own quotes doubled and an apostrophe put in front: =A1&"x"
// would become "'=A1&""x""". Other text passes unchanged.
std::string Cell(const std::string& text) {
  return LooksLikeFormula(text) ? "\"'" + runtime::StrTran(text, "\"", "\"\"") + "\"" : text;
}

}  // namespace

DataFileStructure::DataFileStructure(QWidget* owner, xbase::Table& table, const QString& caption, int dictionaryRef)
    : QDialog(owner), table_(table), dictionaryRef_(dictionaryRef), grid_(new QTableWidget(this)) {
  setObjectName("DataFileStructure");
  setWindowTitle(caption.trimmed());
  grid_->setObjectName("StructureGrid");
  grid_->setColumnCount(7);
  grid_->setHorizontalHeaderLabels({"Name", "Type", "Length", "Decimals", "Export", "Label", "Table"});
  std::vector<DictRow> rows;
  {
    DICTION dictionary;
    if (dictionary.isOpen()) rows = dictionary.ReadRows(dictionaryRef_);
  }
  if (rows.empty()) {
    for (const auto& f : table_.fields())
      rows.push_back({f.name, std::string(1, f.type), f.length, f.decimals, true, f.name, ""});
  }
  grid_->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const DictRow& d = rows[static_cast<size_t>(r)];
    grid_->setItem(r, kName, Fixed(QString::fromStdString(d.fldname).trimmed()));
    grid_->setItem(r, kType, Fixed(QString::fromStdString(d.ftype)));
    grid_->setItem(r, kLength, Fixed(QString::number(d.flength)));
    grid_->setItem(r, kDecimals, Fixed(QString::number(d.decimals)));
    // The flags leave out ItemIsEditable: the cell can be ticked but takes no text.
    auto* flag = new QTableWidgetItem;
    flag->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    flag->setCheckState(d.eflag ? Qt::Checked : Qt::Unchecked);
    grid_->setItem(r, kExport, flag);
    grid_->setItem(r, kLabel, new QTableWidgetItem(QString::fromStdString(d.label).trimmed()));
    grid_->setItem(r, kTable, new QTableWidgetItem(QString::fromStdString(d.ddtable).trimmed()));
  }
  grid_->horizontalHeader()->setStretchLastSection(true);
  auto* box = new QVBoxLayout(this);
  box->addWidget(grid_, 1);
  auto* buttons = new QHBoxLayout;
  auto button = [this, buttons](const char* caption, const char* name, void (DataFileStructure::*slot)()) {
    auto* b = new ButtonBase(this, caption);
    b->setObjectName(name);
    connect(b, &QPushButton::clicked, this, slot);
    buttons->addWidget(b);
  };
  button("Save", "SaveButton", &DataFileStructure::SaveData);
  button("Export", "ExportButton", &DataFileStructure::ExportButton);
  button("Export Data", "ExportDataButton", &DataFileStructure::ExportDataButton);
  auto* cancel = new ButtonCancel(this);
  cancel->setObjectName("CancelButton");
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(cancel);
  box->addLayout(buttons);
  resize(640, 420);
}

// A missing cell reads as empty text, and a length or decimals that is no number as 0, so every
// grid row yields a DictRow.
std::vector<DictRow> DataFileStructure::Rows() const {
  std::vector<DictRow> rows;
  for (int r = 0; r < grid_->rowCount(); ++r) {
    auto text = [this, r](int c) { return grid_->item(r, c) ? grid_->item(r, c)->text().trimmed().toStdString() : ""; };
    rows.push_back({text(kName), text(kType), std::atoi(text(kLength).c_str()), std::atoi(text(kDecimals).c_str()),
                    grid_->item(r, kExport) && grid_->item(r, kExport)->checkState() == Qt::Checked, text(kLabel),
                    text(kTable)});
  }
  return rows;
}

// Trailing slashes are stripped, then one is added: /tmp// and the caption ORDERS give
// /tmp/ORDERS.csv. A folder of just / becomes empty and still gives /ORDERS.csv.
std::string DataFileStructure::ExportFile() const {
  std::string folder = runtime::AllTrim(pel3dll::SetTempPath());
  while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder + "/" + windowTitle().trimmed().toStdString() + ".csv";
}

void DataFileStructure::SaveData() {
  DICTION dictionary;
  if (!dictionary.isOpen() || !dictionary.SaveRows(dictionaryRef_, table_.name(), Rows())) {
    pel2dll::WarningMessage("The Field Dictionary Could Not Be Saved");
    return;
  }
  pel2dll::InfoMessage("Field Dictionary Saved");
}

bool DataFileStructure::Write(const std::vector<std::string>& lines) {
  const std::string file = ExportFile();
  const QFileInfo info(QString::fromStdString(file));
  // Looked at before exists(), which follows a link and reports false when its target is gone;
  // opening the name would then write through the link.
  if (info.isSymLink()) {
    pel2dll::WarningMessage("ERROR CREATING " + file + ".....DOS ERROR " + std::to_string(ELOOP));
    return false;
  }
  if (info.exists() &&
      !pel2dll::CurrentMessageSink().AskDecision("Warning", file + " Already Exists - Overwrite?", "Yes", "No"))
    return false;
  // Binary mode keeps the \r\n written below as it is; text mode on Windows would turn it into
  // \r\r\n.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) {
    pel2dll::WarningMessage("ERROR CREATING " + file + ".....DOS ERROR " + std::to_string(errno));
    return false;
  }
  for (const std::string& l : lines) out << l << "\r\n";
  // Lines may still sit in the stream's buffer, so the result is tested after close(), when a
  // failed last write has shown up.
  out.close();
  if (!out) {
    pel2dll::WarningMessage("ERROR WRITING " + file + ".....DOS ERROR " + std::to_string(errno));
    return false;
  }
  pel2dll::InfoMessage(file + " written successfully");
  return true;
}

void DataFileStructure::ExportButton() {
  std::vector<std::string> lines;
  for (const DictRow& r : Rows())
    lines.push_back(Cell(r.fldname) + "," + Cell(r.ftype) + "," + std::to_string(r.flength) + "," +
                    std::to_string(r.decimals));
  (void)Write(lines);
}

// The rows come from the grid, so export flags changed but not yet saved already count. An empty
// heading adds no line, which keeps the file from starting with a blank one. The table is left on
// its first record.
void DataFileStructure::ExportDataButton() {
  const std::vector<DictRow> rows = Rows();
  std::vector<std::string> lines;
  const std::string heading = DICTION::HeadingLine(rows);
  if (!heading.empty()) lines.push_back(heading);
  // The records the browser shows: deleted ones as its own choice says.
  for (table_.goTop(); !table_.eof(); table_.skip()) lines.push_back(DICTION::ExportLine(rows, table_));
  table_.goTop();
  (void)Write(lines);
}

}  // namespace peldll
