/*
 * Shows a list of data files and rebuilds the indexes of the selected ones, after packing them if
 * asked. Both run buttons and the Enter key end in Proceed, which turns the selected rows back
 * into positions in files_ and passes them to ReindexTables. That function makes paths from the
 * positions and leaves the work to the table layer. The run happens inside the click, so the
 * progress callback updates the bar and the two status labels and lets the window repaint between
 * steps.
 */
#include "didodevo/glassselection/windows/file_reindex.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/tables/cg_stock.h"
#include "peldll/tables/glob_set.h"
#include "peldll/tables/span1288.h"
#include "peldll/tables/supplier.h"
#include "peldll/tables/table_a4.h"
#include "peldll/tables/reindex_run.h"
#include "peldll/tables/tables.h"
#include "platform/gui/dialog_units.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/table.h"

namespace didodevo::glassselection {

// Each entry keeps only the address of its table description, so the objects behind Description()
// must outlive the list.
std::vector<ReindexFile> ReindexFiles1288() {
  return {
      {"Suppliers", "supplier", &peldll::Supplier::Description()},
      {"Corvan Universal Stock", "cgstock", &peldll::CGStock::Description()},
      {"Counters 1", "gcp", &didodevo::GCP::Description()},
      {"Counters 2", "glass", &didodevo::GLASS::Description()},
      {"System Tables", "tables", &peldll::Tables::Description()},
      {"AS 1288 Span Constants", "span1288", &peldll::Span1288::Description()},
      {"AS 1288 Table A4", "tablea4", &peldll::TableA4::Description()},
      {"Global Settings", "globset", &peldll::GlobSet::Description()},
  };
}

ReindexRun ReindexTables(const std::string& folderIn, const std::vector<ReindexFile>& files,
                         const std::vector<int>& rows, bool pack,
                         const std::function<void(int, const std::string&, const std::string&)>& progress) {
  std::string folder = folderIn;
  // "data" becomes "data/" and then "data/supplier.dbf". An empty folder gets no slash, because
  // "/supplier.dbf" would point at the root directory.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  std::vector<peldll::ReIndexTable> tables;
  for (int row : rows) {
    // A position outside the list is passed over without a warning, and the remaining files are
    // still done.
    if (row < 0 || row >= static_cast<int>(files.size())) continue;
    const ReindexFile& file = files[static_cast<size_t>(row)];
    tables.push_back({file.title, folder + file.base + ".dbf", file.desc});
  }
  peldll::ReIndexOutcome done =
      peldll::ReIndexTables(tables, pack, [&](int n, int, const std::string& shown, const std::string& tag) {
        if (progress) progress(n, shown, tag);
      });
  return {done.good, std::move(done.warnings), std::move(done.currentFile), std::move(done.currentTag)};
}

FILEREINDEX1288::FILEREINDEX1288(std::string dataFolder, QWidget* parent)
    : QWidget(parent), dataFolder_(std::move(dataFolder)), files_(ReindexFiles1288()) {
  setObjectName("FILEREINDEX1288");
  setWindowTitle("Re Index Facility");
  const gui::DialogUnits u = gui::UnitsOf(font());
  resize(gui::UnitsRect(u, 0, 0, 262, 257).size());
  list_ = new QListWidget(this);
  list_->setObjectName("DataFileBox");
  list_->setSelectionMode(QAbstractItemView::MultiSelection);
  list_->setGeometry(gui::UnitsRect(u, 6, 6, 140, 190));
  // The position in files_ travels with the item, since sorting changes the rows: "Suppliers" is
  // position 0 but lands in row 6, counted from 0, after the two AS 1288 titles, Corvan, both
  // Counters and Global Settings.
  for (size_t i = 0; i < files_.size(); ++i) {
    auto* item = new QListWidgetItem(QString::fromStdString(files_[i].title), list_);
    item->setData(Qt::UserRole, static_cast<int>(i));
  }
  list_->sortItems();
  auto button = [&](const char* name, const char* caption, double y, auto slot) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setGeometry(gui::UnitsRect(u, 150, y, 106, 16));
    connect(b, &QPushButton::clicked, this, slot);
    return b;
  };
  button("ReIndexButton", "&Re Index", 6, [this] { ReIndexButton(); })->setDefault(true);
  button("PackButton", "&Pack (Remove Deleted Records)", 26, [this] { PackButton(); });
  button("SelectAllButton", "&Select All", 56, [this] { SelectAllButton(); });
  button("ClearButton", "C&lear Selections", 76, [this] { ClearButton(); });
  button("CancelButton", "Cancel/E&xit", 180, [this] { CancelButton(); });
  bar_ = new QProgressBar(this);
  bar_->setObjectName("BAR");
  bar_->setTextVisible(false);
  bar_->setGeometry(gui::UnitsRect(u, 6, 202, 250, 10));
  auto status = [&](const char* name, double y) {
    auto* l = new QLabel(this);
    l->setObjectName(name);
    l->setStyleSheet("color: rgb(0, 0, 160); background: white;");
    l->setGeometry(gui::UnitsRect(u, 6, y, 250, 14));
    return l;
  };
  currentFile_ = status("CURRENTFILE", 217);
  currentTag_ = status("CURRENTTAG", 235);
  // All files start selected, so pressing Enter at once re-indexes the whole set.
  SelectAllButton();
  list_->setFocus();
}

QStringList FILEREINDEX1288::titles() const {
  QStringList out;
  for (int i = 0; i < list_->count(); ++i) out << list_->item(i)->text();
  return out;
}

QStringList FILEREINDEX1288::selectedTitles() const {
  QStringList out;
  for (int i = 0; i < list_->count(); ++i) {
    if (list_->item(i)->isSelected()) out << list_->item(i)->text();
  }
  return out;
}

// The window is a plain QWidget, and Qt's default button answers Enter only in a dialog, so the
// key is handled here.
void FILEREINDEX1288::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    ReIndexButton();
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void FILEREINDEX1288::SelectAllButton() {
  for (int i = 0; i < list_->count(); ++i) list_->item(i)->setSelected(true);
}

void FILEREINDEX1288::ClearButton() { list_->clearSelection(); }

void FILEREINDEX1288::Proceed(bool pack) {
  std::vector<int> rows;
  for (int i = 0; i < list_->count(); ++i) {
    // The stored position is taken and not i, which is the sorted row and would name another file.
    if (list_->item(i)->isSelected()) rows.push_back(list_->item(i)->data(Qt::UserRole).toInt());
  }
  // With nothing selected the range would be 0 to 0, which QProgressBar shows as an endless busy
  // animation, hence at least 1.
  bar_->setRange(0, std::max<int>(1, static_cast<int>(rows.size())));
  bar_->setValue(0);
  const ReindexRun run =
      ReindexTables(dataFolder_, files_, rows, pack, [this](int done, const std::string& file, const std::string& tag) {
        bar_->setValue(done);
        currentFile_->setText(QString::fromStdString(file));
        currentTag_->setText(QString::fromStdString(tag));
        // Lets the labels and the bar repaint during the run. User input stays queued meanwhile,
        // so a click cannot start a second run or close the window while this one still uses its
        // members.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      });
  // The outcome's own two lines replace whatever the last progress call left in the labels.
  currentFile_->setText(QString::fromStdString(run.currentFile));
  currentTag_->setText(QString::fromStdString(run.currentTag));
  for (const std::string& w : run.warnings) pel2dll::WarningMessage(w);
}

}  // namespace didodevo::glassselection
