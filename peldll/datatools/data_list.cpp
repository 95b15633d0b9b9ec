/*
 * Browses one table in a grid and runs maintenance on it: adding, deleting, recalling, packing,
 * emptying, import, export and composed commands. The window owns the table, and the grid, the
 * composer and the structure window work on that same object, so handlers that change records
 * reload the grid afterwards. The right to change is judged at the click, by the handler itself or
 * through the Context it passes to the command runner. Sealed columns stay out of the grid and the
 * column box, and ExportButton and ImportButton refuse a table that has them.
 */
#include "peldll/datatools/data_list.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/scoped_change.h"
#include "helpers/pel3dll/output_door.h"
#include "helpers/pel3dll/record_lock.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/palette.h"
#include "peldll/codetables/import_csv.h"
#include "peldll/datatools/data_file_command.h"
#include "peldll/datatools/data_file_structure.h"
#include "peldll/windows/bbrowser_color.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/windows/window_services.h"
#include "platform/gui/progress_dialog.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

namespace {

QString Proper(const std::string& name) { return QString::fromStdString(runtime::Proper(name)); }

// Six decimals are written and the idle ones cut: 12.500000 becomes 12.5 and 3.000000 becomes 3.
// The test for a point ends the cutting there, so 100.000000 gives 100 and not 1.
QString NumberText(double n) {
  QString t = QString::number(n, 'f', 6);
  while (t.contains('.') && (t.endsWith('0') || t.endsWith('.'))) t.chop(1);
  return t;
}

}  // namespace

DataList::DataList(QObject*, std::unique_ptr<xbase::Table> table, const std::string& title, const TableDesc* desc,
                   int dictionaryRef)
    : PelDataWindowBase(nullptr),
      table_(std::move(table)),
      desc_(desc),
      dictionaryRef_(dictionaryRef),
      grid_(new BBROWSERCOLOR(this)),
      indexBox_(new QComboBox(this)),
      columnBox_(new QComboBox(this)),
      command_(new QLineEdit(this)),
      file_(new QLineEdit(this)),
      deletedButton_(new ButtonBase(this, "Show Deleted")) {
  setObjectName("DataList");
  // The caption is at most seven characters: CUSTOMERS shows as CUSTOME. It also fills the File
  // box below, the name that exports start from.
  const QString caption = QString::fromStdString(title).left(7);
  setWindowTitle(caption);
  indexBox_->setObjectName("IndexBox");
  columnBox_->setObjectName("ColumnBox");
  command_->setObjectName("mCommand");
  command_->setReadOnly(true);
  file_->setObjectName("mfile");
  grid_->setObjectName("DataGrid");

  auto* top = new QGridLayout;
  auto label = [this](const char* text) {
    auto* l = new QLabel(text, this);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
  };
  auto button = [this](const char* caption, const char* name, void (DataList::*slot)()) {
    auto* b = new ButtonBase(this, caption);
    b->setObjectName(name);
    connect(b, &QPushButton::clicked, this, slot);
    return b;
  };
  top->addWidget(label("Index:"), 0, 0);
  top->addWidget(indexBox_, 0, 1, 1, 2);
  top->addWidget(label("Column:"), 1, 0);
  top->addWidget(columnBox_, 1, 1);
  auto* deletedBox = new QHBoxLayout;
  deletedButton_->setObjectName("DeletedButton");
  connect(deletedButton_, &QPushButton::clicked, this, &DataList::DeletedButton);
  deletedBox->addWidget(deletedButton_);
  deletedBox->addWidget(button("Recall", "RecallButton", &DataList::RecallButton));
  deletedBox->addWidget(button("Add", "AddButton", &DataList::AddRecord));
  deletedBox->addWidget(button("Delete", "DeleteButton", &DataList::DeleteRecord));
  top->addLayout(deletedBox, 1, 2);
  top->addWidget(label("Command:"), 0, 3);
  top->addWidget(command_, 0, 4, 1, 3);
  top->addWidget(button("Compose Command", "CompileButton", &DataList::CompileButton), 1, 4);
  top->addWidget(button("Execute Command", "ExecuteButton", &DataList::ExecuteButton), 1, 5);
  top->addWidget(button("Import From CSV", "ImportButton", &DataList::ImportButton), 1, 6);
  auto* structure = new ButtonBase(this, "Structure");
  structure->setObjectName("StructureButton");
  connect(structure, &QPushButton::clicked, this, &DataList::StructureButton);
  top->addWidget(structure, 2, 4);
  top->addWidget(button("Column Totals", "ColumnTotal", &DataList::ColumnTotal), 2, 5);
  top->addWidget(label("File:"), 3, 3);
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(file_);
  fileRow->addWidget(button("...", "BrowseFileButton", &DataList::BrowseFileButton));
  top->addLayout(fileRow, 3, 4, 1, 3);
  auto* right = new QVBoxLayout;
  right->addWidget(button("Remove Memo", "RemoveMemoButton", &DataList::RemoveMemoButton));
  right->addWidget(button("Pack", "PackButton", &DataList::PackButton));
  right->addWidget(button("Empty", "EmptyButton", &DataList::EmptyButton));
  right->addWidget(button("SDF", "ExportButton", &DataList::ExportButton));
  auto* cancel = new ButtonCancel(this);
  cancel->setObjectName("CancelButton");
  connect(cancel, &QPushButton::clicked, this, &DataList::CancelButton);
  right->addWidget(cancel);
  top->addLayout(right, 0, 7, 4, 1);
  top->setColumnStretch(2, 1);
  top->setColumnStretch(4, 1);

  auto* box = new QVBoxLayout(this);
  box->addLayout(top);
  box->addWidget(grid_, 1);

  // The grid: one column per field, captions in proper case, editable for
  // a user who may change the table.
  grid_->setSelectionMode(grid::SelectionMode::kMultiple);
  if (desc_ != nullptr)
    for (std::string_view s : desc_->sealed) sealed_.emplace_back(s);
  std::vector<std::string> shown;
  for (const auto& f : table_->fields())
    if (!IsSealed(sealed_, f.name)) shown.push_back(f.name);
  grid_->use(table_.get(), shown);
  const bool editable = MayChange();
  for (const auto& f : table_->fields()) {
    if (IsSealed(sealed_, f.name)) continue;
    if (grid::GridColumn* c = grid_->getColumn(f.name)) {
      c->setCaption(Proper(f.name));
      c->setEditable(editable);
      columnBox_->addItem(Proper(f.name));
    }
  }
  // Sorted first and the blank put in afterwards, so the blank stays on top; it stands for no
  // column chosen.
  columnBox_->model()->sort(0);
  columnBox_->insertItem(0, QString());
  columnBox_->setCurrentIndex(0);
  // Records marked deleted stand out while they are shown.
  grid_->addColorCondition(
      grid::ColorCondition([](grid::RowInfo& row) { return row.server.deleted(); }, G4ToColor(128)));
  if (grid::GridColumn* first = grid_->getColumn(table_->fields().front().name))
    first->setFooter(QString::number(table_->recCount()));

  // The item data is the order number handed to setOrder: 0 for natural order, then 1, 2, 3 as the
  // description lists the orders. That list must therefore follow the table's own numbering of its
  // orders.
  indexBox_->addItem("Natural Order", 0);
  if (desc_ != nullptr && !desc_->indexes.empty()) {
    int n = 0;
    for (const OrderDesc& o : desc_->indexes.front().orders)
      indexBox_->addItem(QString::fromStdString(std::string(o.tag) + " : " + std::string(o.key)), ++n);
  }
  connect(indexBox_, &QComboBox::activated, this, &DataList::IndexChosen);
  connect(columnBox_, &QComboBox::activated, this, &DataList::ColumnChosen);
  table_->setOrder(0);
  table_->goTop();
  file_->setText(caption);
  // DeletedButton flips the flag, so false here makes the window open with deleted records hidden
  // and the button offering Show Deleted.
  deletedHidden_ = false;
  DeletedButton();
  ButtonSet();
  cancel->setText("Cancel");
  resize(1000, 560);
}

// The grid is a child widget and is destroyed by the base class, after table_ is gone, so it has
// to drop its pointer to the table first.
DataList::~DataList() {
  grid_->use(nullptr, {});
  if (table_) table_->close();
}

namespace {
bool Administered(const TableDesc* desc) { return desc != nullptr && desc->administered; }
bool AdministersUsers() { return (UserRights() & kUserAdministrationRight) != 0; }
}  // namespace

// Two rights may be needed. With the utilities right alone an ordinary table can be changed but an
// administered one cannot; without it nothing can, even by a user who administers users.
bool DataList::MayChange() const {
  if ((UserRights() & kUtilitiesModuleRight) == 0) return false;
  return !Administered(desc_) || AdministersUsers();
}

// The long text is for a user who lacks just the second right; whoever lacks the utilities right
// gets the short one. It returns a refusal in every case, so MayChange() must be asked separately.
std::string DataList::RefusalText() const {
  if ((UserRights() & kUtilitiesModuleRight) != 0 && Administered(desc_) && !AdministersUsers())
    return "Access Denied - " + table_->name() + " Is Read Only Without The Right To Update Employee Details";
  return "Access Denied";
}

// Carries the right, the user, the refusal text and the sealed columns to the command runner.
// qobject_cast gives null for a null pointer or another kind of widget, and then no step callback
// is set. The callback holds a bare pointer to the dialog, so the dialog must outlive the context.
CommandContext DataList::Context(QWidget* progress) const {
  CommandContext c{MayChange(), SysUser(), {}, RefusalText(), sealed_};
  if (auto* p = qobject_cast<gui::ProgressDialog*>(progress)) {
    c.step = [p](int position, int count) {
      p->bar()->setRange(0, count);
      return p->advance(position);
    };
  }
  return c;
}

void DataList::Refresh() {
  grid_->reload();
  grid_->refresh();
}

void DataList::IndexChosen() {
  table_->setOrder(indexBox_->currentData().toInt());
  table_->goTop();
  Refresh();
}

// In one pass each open column loses its marking, so an earlier choice disappears, and the one
// with the chosen caption is marked. Positions count from 1; the blank entry leaves columnChosen_
// at 0, which sends ColumnTotal to the grid's current column.
void DataList::ColumnChosen() {
  const QString caption = columnBox_->currentText();
  columnChosen_ = 0;
  for (int pos = 1; pos <= grid_->openColumnCount(); ++pos) {
    grid::GridColumn* c = grid_->getOpenColumn(pos);
    if (c == nullptr) continue;
    c->setCaptionView(std::nullopt);
    if (!caption.isEmpty() && c->caption() == caption) {
      columnChosen_ = pos;
      grid::ViewStyle marked;
      marked.background = QBrush(QColor(255, 255, 160));
      marked.foreground = QColor(Qt::black);
      c->setCaptionView(marked);
      grid_->setCurrentColumn(pos);
    }
  }
  grid_->refresh();
}

// The button's text names what the next click does, not the present state. The table goes to the
// top because the current record may just have become hidden.
void DataList::DeletedButton() {
  deletedHidden_ = !deletedHidden_;
  table_->setDeletedHidden(deletedHidden_);
  deletedButton_->setText(deletedHidden_ ? "Show Deleted" : "Hide Deleted");
  table_->goTop();
  Refresh();
}

void DataList::AddRecord() {
  if (!MayChange()) {
    pel2dll::WarningMessage(RefusalText());
    return;
  }
  if (!pel3dll::TryLock(*table_, pel3dll::LockKind::kAppend, false)) {
    pel2dll::WarningMessage(
        pel3dll::LockFailureText(pel3dll::LockKind::kAppend, table_->name(), true, table_->status()));
    return;
  }
  (void)pel3dll::ReleaseTable(*table_, 0);
  Refresh();
  grid_->followServer();
}

void DataList::DeleteRecord() {
  if (!MayChange()) {
    pel2dll::WarningMessage(RefusalText());
    return;
  }
  if (!AskDeleteRecords("Confirm Delete Selected Record(s)")) return;
  std::vector<uint32_t> recnos = grid_->selectedRecnos();
  // With nothing selected the current row is taken; record number 0 means there is none, and then
  // nothing is deleted.
  if (recnos.empty() && grid_->currentRecno() != 0) recnos.push_back(grid_->currentRecno());
  grid_->suspendNotification();
  {
    // The selection is deleted whole or not at all: a record held elsewhere
    // refuses it, told, and a stop part way leaves none of it deleted.
    pel2dll::ScopedChange change;
    for (const uint32_t rec : recnos)
      if (change.lock(*table_, rec) == 0) break;
    for (const uint32_t rec : recnos)
      if (!change.deleteRecord(*table_, rec)) break;
    (void)change.commit();  // told when refused
  }
  grid_->resetNotification();
  table_->goTop();
  Refresh();
}

void DataList::RecallButton() {
  if (!MayChange()) {
    pel2dll::WarningMessage(RefusalText());
    return;
  }
  const uint32_t rec = grid_->currentRecno();
  if (rec == 0 || !table_->goTo(rec)) return;
  {
    // Through a change, so the file's commit rule judges the record coming
    // back (an order's money its account no longer holds).
    pel2dll::ScopedChange change;
    // goTo is repeated once the lock is held, so recall() acts on this record; if either fails,
    // wrote() receives false. Without the lock nothing is recalled.
    if (change.lock(*table_, rec) != 0) (void)change.wrote(table_->goTo(rec) && table_->recall(), *table_);
    (void)change.commit();  // told when refused
  }
  Refresh();
}

// There is no MayChange() test here: Context carries the right and the refusal text, and a failure
// is told from r.message. Packing renumbers records, so the grid is reloaded before the message
// appears.
void DataList::PackButton() {
  const CommandResult r = RunTableCommand(*table_, {kPack, {}}, Context());
  Refresh();
  if (r.ok) {
    pel2dll::InfoMessage("Pack Complete");
  } else {
    pel2dll::WarningMessage("Not Able To Pack - " + r.message);
  }
}

void DataList::EmptyButton() {
  if (!AskDeleteRecords("Confirm Empty Table")) return;
  const CommandResult r = RunTableCommand(*table_, {kZap, {}}, Context());
  Refresh();
  if (r.ok) {
    pel2dll::InfoMessage("Empty Complete");
  } else {
    pel2dll::WarningMessage("Not Able To Empty - " + r.message);
  }
}

// Works on the selected rows alone; unlike DeleteRecord it does not fall back on the current row.
void DataList::RemoveMemoButton() {
  if (!AskDeleteRecords("Confirm Remove Selected Memo(s)")) return;
  grid_->suspendNotification();
  const CommandResult r = RemoveMemos(*table_, grid_->selectedRecnos(), Context());
  grid_->resetNotification();
  Refresh();
  if (r.ok) {
    pel2dll::InfoMessage(r.message);
  } else {
    pel2dll::WarningMessage(r.message);
  }
}

void DataList::BrowseFileButton() {
  // The dialog asks before it names a file that exists.
  const QString name = QFileDialog::getSaveFileName(this, "SDF Export", file_->text());
  if (!name.isEmpty()) file_->setText(name);
}

void DataList::ExportButton() {
  // Every column goes out: never a hash or a secret.
  if (!sealed_.empty()) {
    pel2dll::WarningMessage("Not Able To Export - " + table_->name() + " Holds Protected Columns");
    return;
  }
  const QString name = file_->text().trimmed();
  if (name.isEmpty()) {
    pel2dll::WarningMessage("Name Not Specified");
    return;
  }
  const QFileInfo info(name);
  if (info.isSymLink() || info.isDir()) {
    pel2dll::WarningMessage(name.toStdString() + " Is Not A File That Can Be Written - Choose Another Name");
    return;
  }
  if (info.exists() && !pel2dll::CurrentMessageSink().AskDecision(
                           "File Exists", name.toStdString() + " Already Exists - Replace It?", "Replace", "Cancel"))
    return;
  if (const std::string refused = pel3dll::OutputRefused(); !refused.empty()) {
    pel2dll::WarningMessage(refused);
    return;
  }
  const xbase::Status s = table_->copySdf(info.absoluteFilePath().toStdString());
  if (s.ok()) {
    pel2dll::InfoMessage(name.toStdString() + " Done");
  } else {
    pel2dll::WarningMessage("Error - " + s.message());
  }
}

void DataList::ImportButton() {
  if (!MayChange()) {
    pel2dll::WarningMessage(RefusalText());
    return;
  }
  if (!sealed_.empty()) {
    pel2dll::WarningMessage("Not Able To Import - " + table_->name() + " Holds Protected Columns");
    return;
  }
  auto* import = new ImportCSV(this, table_.get(), UserRights());
  import->setAttribute(Qt::WA_DeleteOnClose);
  // The import window is opened with show(), which returns before anything is imported; its
  // destruction is the moment to reload the grid.
  connect(import, &QObject::destroyed, this, &DataList::Refresh);
  import->show();
}

void DataList::StructureButton() {
  // The File box's text becomes the title of the structure window, and so the name of the .csv
  // file it writes.
  auto* view = new DataFileStructure(this, *table_, file_->text(), dictionaryRef_);
  view->setAttribute(Qt::WA_DeleteOnClose);
  view->show();
}

void DataList::ColumnTotal() {
  const int column = columnChosen_ != 0 ? columnChosen_ : grid_->currentColumn();
  grid::GridColumn* c = column > 0 ? grid_->getOpenColumn(column) : nullptr;
  if (c == nullptr) {
    pel2dll::InfoMessage("Column Not Selected");
    return;
  }
  const std::vector<uint32_t> recnos = grid_->selectedRecnos();
  std::string message = "Selected Records = " + std::to_string(recnos.size());
  const int pos = table_->fieldPos(c->fieldName());
  // Only type N is summed; for other columns the message gives just the count of selected records.
  // Values of 10.25 and 2.25 show as Total = 12.5, and a record that cannot be reached adds
  // nothing.
  if (pos > 0 && table_->field(pos).type == 'N') {
    double total = 0;
    for (uint32_t rec : recnos)
      if (table_->goTo(rec)) total += table_->fieldGet(pos).number();
    message += "\r\n" + c->caption().trimmed().toStdString() + " Total = " + NumberText(total).toStdString();
  }
  pel2dll::InfoMessage(message);
}

void DataList::SELECTAll() { grid_->selectAll(); }
void DataList::SELECTNone() { grid_->selectNone(); }

// Changes the display alone; the command that Execute runs is set by CommandParameters.
void DataList::CommandText(const QString& text) { command_->setText(text); }

void DataList::CommandParameters(const TableCommand& command) {
  armed_ = command;
  // The peldll:: is needed: inside the class the member CommandText hides the free function that
  // turns a command into text.
  command_->setText(QString::fromStdString(peldll::CommandText(command)));
}

void DataList::CompileButton() {
  if (composer_) {
    composer_->raise();
    return;
  }
  composer_ = new DataFileCommand(this, *table_);
  composer_->setAttribute(Qt::WA_DeleteOnClose);
  composer_->show();
}

void DataList::ExecuteButton() {
  // Code 0 means the composer has not saved a command yet, so the click opens it. armed_ is left
  // as it is after a run, so the next click runs the same command again.
  if (armed_.code == 0) {
    CompileButton();
    return;
  }
  gui::ProgressDialog progress(this);
  progress.setWindowTitle("Executing Command - Processing.....");
  progress.start();
  grid_->suspendNotification();
  const CommandResult r = RunTableCommand(*table_, armed_, Context(&progress));
  grid_->resetNotification();
  progress.close();
  Refresh();
  if (r.ok) {
    pel2dll::InfoMessage(r.message);
  } else {
    pel2dll::WarningMessage(r.message);
  }
}

void DataList::CancelButton() { close(); }

// The composer holds the table by reference and calls back into this window, so it is closed
// first.
void DataList::closeEvent(QCloseEvent* event) {
  if (composer_) composer_->close();
  PelDataWindowBase::closeEvent(event);
}

}  // namespace peldll
