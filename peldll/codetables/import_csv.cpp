#include "peldll/codetables/import_csv.h"

#include <QGridLayout>
#include <optional>

#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel2dll/record_helpers.h"
#include "helpers/pel2dll/scoped_change.h"
#include "peldll/app/progress.h"
#include "peldll/app/shell_window.h"
#include "peldll/codetables/csv_values.h"
#include "peldll/windows/server_tables.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/windows/styled_labels.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

namespace {

constexpr int kReportedProblems = 5;

std::string TableName(xbase::DataServer& server) {
  const std::optional<pel3dll::TableRef> ref = LockTargetOf(server);
  return ref ? ref->name() : std::string();
}

}  // namespace

bool SaveImportedRows(const pel3dll::TableRef& target, impcsv& work,
                      const std::vector<std::pair<std::string, int>>& columns, const std::function<void()>& advance) {
  xbase::DataServer& server = target.server();
  pel2dll::ScopedChange change;
  if (change.holdFile(target)) {
    for (work.goTop(); !work.eof() && change; work.skip(1)) {
      if (work.deleted()) continue;
      if (advance) advance();
      if (!change.append(target)) break;
      for (const auto& [name, pos] : columns) {
        if (!change) break;
        const std::string cell = runtime::Trim(work.fieldGet(name).text());
        const std::optional<runtime::Value> value = CellValue(server.field(pos), cell);
        if (!value) {
          change.fail({xbase::Code::kInvalidArgument, server.field(pos).name + ": \"" + cell + "\" Cannot Be Read"});
          break;
        }
        (void)change.wrote(server.fieldPut(pos, *value), target);
      }
    }
  }
  return change.commit();
}

ImportCSV::ImportCSV(QObject* owner, xbase::DataServer* target, int64_t rights)
    : PelDataDialog(owner, target), target_(target) {
  setWindowTitle("Import From A CSV File");
  auto* layout = new QGridLayout(this);
  mFile = new quil::pbFileSLE(this);
  mFile->Filters({"*.csv", "*.*"});
  loadButton = new QPushButton("Load CSV File", this);
  saveButton = new QPushButton(target ? "Save To Disk" : "Save To Client", this);
  deleteButton = new QPushButton("Delete", this);
  cancelButton = new ButtonCancel(this);
  oGrid = new BBROWSERCOLOR(this);
  // A column must be current for the assignment: one row at a time, the
  // cursor moving between cells, nothing edited in place.
  oGrid->setSelectionMode(grid::SelectionMode::kSingle);
  oGrid->setCaptionClicks(true);
  oGrid->setLogicAsCheckBox(true);
  FieldBox = new QListWidget(this);
  FieldBox->setSortingEnabled(true);
  hint = new PelFixedText(this, "Click On A Column Then On The Field to Assign Fields");
  QFont bold("Microsoft Sans Serif", 10);
  bold.setBold(true);
  hint->setFont(bold);
  layout->addWidget(new QLabel("File To Import:", this), 0, 0);
  layout->addWidget(mFile, 0, 1, 1, 3);
  layout->addWidget(loadButton, 1, 0);
  layout->addWidget(saveButton, 1, 1);
  layout->addWidget(deleteButton, 1, 2);
  layout->addWidget(cancelButton, 1, 3);
  layout->addWidget(hint, 2, 0, 1, 4);
  layout->addWidget(oGrid, 3, 0, 1, 3);
  layout->addWidget(FieldBox, 3, 3);
  if (target_) {
    for (const auto& [name, pos] : GetFields()) {
      auto* item = new QListWidgetItem(QString::fromStdString(name));
      item->setData(Qt::UserRole, pos);
      FieldBox->addItem(item);
    }
    allowed_ = ImportAllowed(rights, TableName(*target_), *target_);
  } else {
    FieldBox->hide();
    hint->hide();
  }
  deleteButton->setEnabled(false);
  saveButton->setEnabled(false);
  if (!allowed_) {
    loadButton->setEnabled(false);
    pel2dll::WarningMessage("You Are Not Allowed To Import Into " + TableName(*target_));
  }
  connect(loadButton, &QPushButton::clicked, this, [this] { ImportButton(); });
  connect(saveButton, &QPushButton::clicked, this, [this] { SaveButton(); });
  connect(deleteButton, &QPushButton::clicked, this, [this] { DeleteRecord(); });
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(FieldBox, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    PelDataDialog::ListBoxSelect(FieldBox);
    AssignField(item->data(Qt::UserRole).toInt());
  });
  SetMenu({4, 1});
}

ImportCSV::~ImportCSV() { oGrid->use(nullptr); }

std::vector<std::pair<std::string, int>> ImportCSV::GetFields() const {
  std::vector<std::pair<std::string, int>> fields;
  if (!target_) return fields;
  for (int i = 1; i <= target_->fieldCount(); ++i) fields.emplace_back(target_->field(i).name, i);
  return fields;
}

bool ImportCSV::ImportButton() { return Populate(mFile->text().toStdString()); }

bool ImportCSV::Populate(const std::string& path) {
  if (!allowed_) return false;
  oGrid->use(nullptr);
  // The work table is exclusive: the previous one goes before the next opens.
  work_.reset();
  work_ = std::make_unique<impcsv>();
  deleteButton->setEnabled(false);
  saveButton->setEnabled(false);
  if (path.empty()) {
    pel2dll::WarningMessage("Please Select A File To Import");
    return false;
  }
  if (!work_->isOpen()) {
    // The buffer is the report folder's, filled by one workstation at a time.
    const xbase::Status& opened = work_->table().openStatus();
    pel2dll::WarningMessage("Unable To Load " + path + " - " +
                            (opened.code() == xbase::Code::kLocked ? std::string(kImportBufferInUseText)
                                                                   : runtime::AllTrim(opened.message())));
    return false;
  }
  if (const xbase::Status read = work_->AppendDelimited(path); !read.ok()) {
    // A refused line is named; a file that cannot be read is only named.
    const bool named = read.code() == xbase::Code::kInvalidArgument;
    pel2dll::WarningMessage("Unable To Load " + path + (named ? " - " + read.message() : std::string()));
    return false;
  }
  loaded_ = path;
  oGrid->use(work_.get());
  oGrid->suspendNotification();
  std::vector<grid::GridColumn*> empty;
  for (int n = 1; n <= oGrid->openColumnCount(); ++n) {
    grid::GridColumn* column = oGrid->getOpenColumn(n);
    bool found = false;
    for (work_->goTop(); !work_->eof() && !found; work_->skip(1)) {
      found = !runtime::AllTrim(work_->fieldGet(column->name()).text()).empty();
    }
    if (found) {
      column->setWidth(100);
    } else {
      empty.push_back(column);
    }
  }
  for (grid::GridColumn* column : empty) oGrid->closeColumn(column);
  work_->goTop();
  oGrid->resetNotification();
  oGrid->setColorConditions({});
  oGrid->SetColorCondition({});
  oGrid->recalculate();
  oGrid->refresh();
  deleteButton->setEnabled(true);
  saveButton->setEnabled(true);
  return true;
}

bool ImportCSV::AssignField(int fieldPos) {
  if (!work_ || !oGrid->server()) {
    pel2dll::WarningMessage("CSV File Must Be Loaded To Assign Fields");
    return false;
  }
  grid::GridColumn* column = oGrid->getOpenColumn(oGrid->currentColumn());
  if (!column || !target_ || fieldPos < 1 || fieldPos > target_->fieldCount()) return false;
  column->setCaption(QString::fromStdString(target_->field(fieldPos).name));
  column->propertyPut(kFieldPointer, runtime::Value(fieldPos));
  oGrid->refresh();
  return true;
}

int ImportCSV::Assignment(const std::string& column) const {
  const grid::GridColumn* c = oGrid->getOpenColumn(std::string_view(column));
  if (!c || !c->propertyExist(kFieldPointer)) return 0;
  return static_cast<int>(c->propertyGet(kFieldPointer).number());
}

void ImportCSV::DeleteRecord() {
  if (!work_ || !AskDeleteRecords("Confirm Delete?")) return;
  if (!work_->goTo(oGrid->currentRecno())) return;
  {
    pel2dll::RecordEdit edit(*work_, pel2dll::EditMode::kLock);
    if (edit.deleteRecord()) (void)edit.commit(xbase::kNotifyDelete);  // a refusal is told; the row stays
  }
  oGrid->refresh();
}

bool ImportCSV::SaveButton() {
  if (!allowed_ || !work_ || !target_) return false;
  const std::optional<pel3dll::TableRef> ref = LockTargetOf(*target_);
  if (!ref) return false;
  // The columns in grid order, so that the one further right wins.
  std::vector<std::pair<std::string, int>> columns;
  for (int n = 1; n <= oGrid->openColumnCount(); ++n) {
    const std::string name = oGrid->getOpenColumn(n)->name();
    if (const int pos = Assignment(name)) columns.emplace_back(name, pos);
  }
  // Check every cell first: nothing is written when one is refused.
  std::vector<std::string> problems;
  int rows = 0;
  oGrid->suspendNotification();
  for (work_->goTop(); !work_->eof(); work_->skip(1)) {
    if (work_->deleted()) continue;
    ++rows;
    for (const auto& [name, pos] : columns) {
      const std::string cell = runtime::Trim(work_->fieldGet(name).text());
      if (const std::string problem = CellProblem(target_->field(pos), cell); !problem.empty()) {
        problems.push_back("Row " + std::to_string(rows) + ", " + target_->field(pos).name + ": \"" + cell + "\" " +
                           problem);
      }
    }
  }
  if (!problems.empty()) {
    std::string text = "Nothing Saved:";
    for (size_t i = 0; i < problems.size() && i < static_cast<size_t>(kReportedProblems); ++i)
      text += "\n" + problems[i];
    if (problems.size() > static_cast<size_t>(kReportedProblems)) {
      text += "\n... " + std::to_string(problems.size()) + " Values In All";
    }
    pel2dll::WarningMessage(text);
    oGrid->resetNotification();
    return false;
  }
  if (rows == 0) {
    pel2dll::WarningMessage("No Rows Found In " + loaded_);
    oGrid->resetNotification();
    return false;
  }
  QWidget* shell = MainShell();
  auto progress = std::make_unique<Progress>(shell ? shell : static_cast<QWidget*>(this), 1,
                                             static_cast<int>(work_->recCount()), "Saving.....");
  // The rows go in as one change under the file lock: stopped half-way (or
  // the workstation lost), the change's journal takes them all back out.
  progress->abortButton()->hide();
  progress->Show();
  const bool saved = SaveImportedRows(*ref, *work_, columns, [&] { progress->Advance(); });
  progress.reset();
  oGrid->resetNotification();
  if (saved) {
    pel2dll::InfoMessage("Saved!");
    saveButton->setEnabled(false);  // the same rows are not appended twice
  }
  return saved;
}

}  // namespace peldll
