#include "peldll/windows/reindex_window.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QVBoxLayout>

#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/log_file.h"
#include "peldll/app/app_accessors.h"
#include "peldll/datatools/structure_check.h"
#include "peldll/windows/window_services.h"
#include "platform/gui/shell_frame.h"
#include "peldll/windows/standard_buttons.h"

namespace peldll {

namespace {

QLabel* StatusLine(QWidget* owner, const char* name) {
  auto* l = new QLabel(owner);
  l->setObjectName(name);
  l->setStyleSheet("color: rgb(0, 0, 160);");
  l->setMinimumWidth(220);
  return l;
}

DataFileOpener& Opener() {
  static DataFileOpener opener;
  return opener;
}

}  // namespace

void SetDataFileOpener(DataFileOpener opener) { Opener() = std::move(opener); }

ReIndexWindow::ReIndexWindow(QObject*, std::vector<ReIndexTable> tables)
    : PelDataWindowBase(nullptr),
      tables_(std::move(tables)),
      list_(new QListWidget(this)),
      bar_(new QProgressBar(this)),
      currentFile_(StatusLine(this, "CURRENTFILE")),
      currentTag_(StatusLine(this, "CURRENTTAG")) {
  setObjectName("ReIndexWindow");
  setWindowTitle("Re Index Facility");
  list_->setObjectName("DataFileBox");
  list_->setSelectionMode(QAbstractItemView::MultiSelection);
  for (size_t i = 0; i < tables_.size(); ++i) {
    auto* item = new QListWidgetItem(QString::fromStdString(tables_[i].title), list_);
    item->setData(Qt::UserRole, static_cast<int>(i + 1));
  }
  list_->sortItems();
  bar_->setObjectName("BAR");
  bar_->setTextVisible(false);

  auto* grid = new QGridLayout(this);
  grid->addWidget(list_, 0, 0);
  auto* buttons = new QVBoxLayout;
  auto add = [&](QPushButton* b, const char* name) {
    b->setObjectName(name);
    buttons->addWidget(b);
    return b;
  };
  connect(add(new ButtonBase(this, "Re Index"), "ReIndexButton"), &QPushButton::clicked, this,
          &ReIndexWindow::ReIndexButton);
  QPushButton* pack = add(new ButtonBase(this, "Pack (Remove Deleted Records)"), "PackButton");
  pack->setStatusTip("Remove Records Marked For Deletion");
  connect(pack, &QPushButton::clicked, this, &ReIndexWindow::PackButton);
  connect(add(new ButtonBase(this, "Structure Integrity Check"), "StructureButton"), &QPushButton::clicked, this,
          &ReIndexWindow::StructureButton);
  connect(add(new ButtonBase(this, "Select All"), "SelectAllButton"), &QPushButton::clicked, this,
          &ReIndexWindow::SelectAllButton);
  connect(add(new ButtonBase(this, "Clear Selections"), "ClearButton"), &QPushButton::clicked, this,
          &ReIndexWindow::ClearButton);
  QPushButton* edit = add(new ButtonBase(this, "Edit"), "EditButton");
  edit->setDefault(true);
  connect(edit, &QPushButton::clicked, this, &ReIndexWindow::EditButton);
  buttons->addStretch();
  QPushButton* cancel = add(new ButtonCancel(this), "CancelButton");
  connect(cancel, &QPushButton::clicked, this, &ReIndexWindow::CancelButton);
  grid->addLayout(buttons, 0, 1);
  grid->addWidget(currentFile_, 1, 0, 1, 2);
  grid->addWidget(currentTag_, 2, 0, 1, 2);
  grid->addWidget(bar_, 3, 0, 1, 2);
  grid->setColumnStretch(0, 1);
  ButtonSet();
  cancel->setText("Cancel/Exit");  // the standard caption is "Cancel"
  SelectAllButton();
  setFocusProxy(list_);
  resize(520, 420);
}

void ReIndexWindow::showEvent(QShowEvent* event) {
  PelDataWindowBase::showEvent(event);
  list_->setFocus();
}

void ReIndexWindow::SelectAllButton() { list_->selectAll(); }

void ReIndexWindow::ClearButton() { list_->clearSelection(); }

void ReIndexWindow::CancelButton() { close(); }

void ReIndexWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    CancelButton();
    return;
  }
  PelDataWindowBase::keyPressEvent(event);
}

bool ReIndexWindow::MayRun(const char* what) const {
  // The window checks the right itself: it can be opened from other windows too.
  if ((UserRights() & kUtilitiesModuleRight) == 0) {
    pel2dll::WarningMessage("Access Denied");
    return false;
  }
  std::string titles;
  for (const ReIndexTable& t : Chosen()) titles += (titles.empty() ? "" : ", ") + t.title;
  pel3dll::LogMessage(std::string(what) + " by " + SysUser() + ": " + titles);
  return true;
}

std::vector<ReIndexTable> ReIndexWindow::Chosen() const {
  std::vector<ReIndexTable> chosen;
  for (int i = 0; i < list_->count(); ++i) {
    const QListWidgetItem* item = list_->item(i);
    if (!item->isSelected()) continue;
    const int n = item->data(Qt::UserRole).toInt();
    if (n >= 1 && n <= static_cast<int>(tables_.size())) chosen.push_back(tables_[static_cast<size_t>(n - 1)]);
  }
  return chosen;
}

ReIndexOutcome ReIndexWindow::Proceed(bool pack) {
  if (!MayRun(pack ? "Pack" : "Re-Index")) return {false, 0, {"Access Denied"}, {}, {}};
  const std::vector<ReIndexTable> chosen = Chosen();
  bar_->setRange(0, static_cast<int>(chosen.size()));
  bar_->setValue(0);
  // No second run from the buttons while the events of this one are handled.
  setEnabled(false);
  const ReIndexOutcome out =
      ReIndexTables(chosen, pack, [this](int n, int, const std::string& file, const std::string& tag) {
        bar_->setValue(n);
        currentFile_->setText(QString::fromStdString(file));
        currentTag_->setText(QString::fromStdString(tag));
        QApplication::processEvents();
      });
  setEnabled(true);
  currentFile_->setText(QString::fromStdString(out.currentFile));
  currentTag_->setText(QString::fromStdString(out.currentTag));
  for (const std::string& w : out.warnings) pel2dll::WarningMessage(w);
  return out;
}

void ReIndexWindow::EditButton() {
  const std::vector<ReIndexTable> chosen = Chosen();
  if (chosen.empty() || !Opener()) return;
  if ((UserRights() & kUtilitiesModuleRight) == 0) {
    pel2dll::WarningMessage("Access Denied");
    return;
  }
  const ReIndexTable& row = chosen.front();
  auto table = std::make_unique<xbase::Table>();
  // Exclusive: a table another window or workstation holds is refused, never closed under it.
  if (!table->open(row.file, {.shared = false}).ok()) {
    pel2dll::WarningMessage("Exclusive Use of " + row.title + " Not Available");
    return;
  }
  pel3dll::LogMessage("Data file browser by " + SysUser() + ": " + row.title);
  QWidget* browser = Opener()(this, std::move(table), row);
  if (browser == nullptr) return;
  browser->setAttribute(Qt::WA_DeleteOnClose);
  if (gui::ShellFrame* shell = gui::ShellFrame::current()) {
    shell->addChildWindow(browser);
  } else {
    browser->show();
  }
}

StructureOutcome ReIndexWindow::StructureButton() {
  if (!MayRun("Structure Integrity Check")) return {false, 0, {"Access Denied"}, {}, {}};
  const std::vector<ReIndexTable> chosen = Chosen();
  bar_->setRange(0, static_cast<int>(chosen.size()));
  bar_->setValue(0);
  setEnabled(false);
  const StructureOutcome out =
      CheckStructures(chosen, [this](int n, int, const std::string& file, const std::string& tag) {
        bar_->setValue(n);
        currentFile_->setText(QString::fromStdString(file));
        currentTag_->setText(QString::fromStdString(tag.empty() ? std::string(" ") : tag));
        QApplication::processEvents();
      });
  setEnabled(true);
  currentFile_->setText(QString::fromStdString(out.currentFile));
  currentTag_->setText(QString::fromStdString(out.currentTag));
  for (const std::string& w : out.warnings) pel2dll::WarningMessage(w);
  return out;
}

}  // namespace peldll
