/*
 * Shows one record of the layout register for editing, and can clone it into a new record with its
 * own layout file. The constructor reads the table's current row and remembers its number in
 * loaded_; saving and cloning go back to that row by number, since the shared table may have moved
 * meanwhile. KeepPosition puts the table back after each such visit. Saving writes printer, tray
 * and title; cloning appends a record, copies the layout file if the new name has none, and opens
 * it in the designer.
 */
#include "peldll/reports/report_layout_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <string>

#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "peldll/app/report_print.h"
#include "peldll/reports/printer_device.h"
#include "peldll/reports/report_layout_files.h"
#include "peldll/tables/reports.h"
#include "platform/report/designer/designer_window.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

namespace {

// The edits hold what their columns of the layout register hold.
constexpr int kTitleWidth = Reports_TITLE.width;
constexpr int kOrigNameWidth = Reports_ORIGNAME.width;
constexpr int kPrinterWidth = Reports_PNAME.width;
constexpr int kBinWidth = Reports_PBIN.width;

PelcomboBox* NameBox(QWidget* parent) {
  auto* box = new PelcomboBox(parent);
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  return box;
}

// Goes back to the row the list was on, when a handler moved the table.
class KeepPosition {
 public:
  explicit KeepPosition(Reports& r) : r_(r), at_(r.recNo()) {}
  ~KeepPosition() {
    if (r_.recNo() != at_) r_.goTo(at_);
  }

 private:
  Reports& r_;
  uint32_t at_;
};

}  // namespace

ReportAddPrinter::ReportAddPrinter(QObject* owner, std::shared_ptr<Reports> registry)
    : PelDataDialog(owner, nullptr), registry_(std::move(registry)) {
  setModal(true);
  auto* grid = new QGridLayout(this);
  mtitle = new QLineEdit(this);
  mtitle->setMaxLength(kTitleWidth);
  morigname = new QLineEdit(this);
  morigname->setMaxLength(kOrigNameWidth);
  PrinterBox = NameBox(this);
  PaperBox = NameBox(this);
  PrinterBox->lineEdit()->setMaxLength(kPrinterWidth);
  PaperBox->lineEdit()->setMaxLength(kBinWidth);
  saveButton = new ButtonSaveExit(this, QStringLiteral("Save"));
  cloneButton = new ButtonBase(this, QStringLiteral("Clone"));
  cancelButton = new ButtonCancel(this);
  grid->addWidget(new QLabel("Report Title:", this), 0, 0);
  grid->addWidget(mtitle, 0, 1);
  grid->addWidget(new QLabel("File Name:", this), 1, 0);
  grid->addWidget(morigname, 1, 1);
  grid->addWidget(new QLabel("Printer:", this), 2, 0);
  grid->addWidget(PrinterBox, 2, 1);
  grid->addWidget(new QLabel("Paper Tray:", this), 3, 0);
  grid->addWidget(PaperBox, 3, 1);
  grid->addWidget(new QLabel("Title And File Name Are Required For Cloning Only", this), 4, 0, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(saveButton);
  buttons->addWidget(cloneButton);
  buttons->addWidget(cancelButton);
  grid->addLayout(buttons, 5, 0, 1, 2);
  connect(saveButton, &QPushButton::clicked, this, [this] { SaveButton(); });
  connect(cloneButton, &QPushButton::clicked, this, [this] { CloneButton(); });
  connect(cancelButton, &QPushButton::clicked, this, [this] { CancelButton(); });

  setWindowTitle("Report Definition Details");
  FillPrinterBox(*PrinterBox);
  Reports& r = *registry_;
  // At eof no row number is taken, and a zero in loaded_ makes both saving and cloning stop
  // without a write.
  if (!r.eof()) loaded_ = r.recNo();
  const auto field = [&r](const char* name) { return QString::fromStdString(runtime::Trim(r.fieldGet(name).text())); };
  mtitle->setText(field("TITLE"));
  morigname->setText(field("ORIGNAME"));
  // The boxes show the stored names; their entries' values are positions
  // and bin numbers, never names.
  for (const auto& [box, stored] : {std::pair{PrinterBox, field("PNAME")}, std::pair{PaperBox, field("PBIN")}}) {
    // On its stored entry, or on none: Down then steps to the first.
    box->setCurrentIndex(box->findText(stored));
    // Set after the index, because changing the index rewrites the edit text. A name not in the
    // list gives findText -1, and still shows here.
    box->setEditText(stored);
  }
  WatchControls();
}

std::string ReportAddPrinter::Text(const QLineEdit* edit) const { return edit->text().toStdString(); }
std::string ReportAddPrinter::PrinterText() const {
  // Cut again here: the edit's limit counts UTF-16 units, while this text is UTF-8, where one
  // letter can take two bytes or more.
  return runtime::Left(PrinterBox->currentText().toStdString(), kPrinterWidth);
}
std::string ReportAddPrinter::PaperText() const {
  return runtime::Left(PaperBox->currentText().toStdString(), kBinWidth);
}

void ReportAddPrinter::ListBoxSelect(QWidget* control) {
  PelDataDialog::ListBoxSelect(control);
  // The tray list depends on the printer, so it is filled again when another printer is chosen.
  if (control == PrinterBox) FillPaperBox(*PaperBox, PrinterBox->currentText().toStdString());
}

// Leaves ORIGNAME alone: the file name typed here serves cloning only. When the row cannot be
// reached or the commit fails, the dialog stays open and false comes back.
bool ReportAddPrinter::SaveButton() {
  Reports& r = *registry_;
  bool saved = false;
  {
    // Declared before the edit, so it is destroyed after it: the record edit ends on its own row
    // before the table moves back.
    KeepPosition keep(r);
    if (loaded_ != 0 && r.goTo(loaded_)) {
      pel2dll::RecordEdit edit(r, pel2dll::EditMode::kLock, false);
      edit.put("PNAME", runtime::Value(PrinterText()));
      edit.put("PBIN", runtime::Value(PaperText()));
      edit.put("TITLE", runtime::Value(runtime::Left(Text(mtitle), kTitleWidth)));
      saved = edit.commit(xbase::kNotifyFileChange);
    }
  }
  if (saved) CancelButton();
  return saved;
}

// True only when the designer opened. False can also come after the new record has been committed,
// so it does not mean that nothing was added.
bool ReportAddPrinter::CloneButton() {
  const std::string title = runtime::AllTrim(Text(mtitle));
  const std::string name = runtime::AllTrim(Text(morigname));
  if (title.empty() || name.empty()) {
    pel2dll::WarningMessage(kCloneNeedsNames);
    return false;
  }
  if (!LayoutNameAllowed(name)) {
    pel2dll::WarningMessage(kLayoutNameRefused);
    return false;
  }
  Reports& r = *registry_;
  if (loaded_ == 0) return false;
  bool custom = false;
  bool label = false;
  std::string userName, origName;
  {
    KeepPosition keep(r);
    if (!r.goTo(loaded_)) return false;
    custom = r.fieldGet("LCUSTOM").logic();
    label = r.fieldGet("LABELFILE").logic();
    userName = runtime::AllTrim(r.fieldGet("USERNAME").text());
    origName = runtime::AllTrim(r.fieldGet("ORIGNAME").text());
  }

  uint32_t added = 0;
  {
    // A Reports object of its own takes the append, leaving the shared table's position alone.
    Reports fresh;
    fresh.setOrder(0);
    pel2dll::RecordEdit edit(fresh, pel2dll::EditMode::kAppend, false);
    if (!edit) return false;
    edit.put("TITLE", runtime::Value(runtime::Left(Text(mtitle), kTitleWidth)));
    edit.put("ORIGNAME", runtime::Value(runtime::Left(name, kOrigNameWidth)));
    edit.put("PNAME", runtime::Value(PrinterText()));
    edit.put("PBIN", runtime::Value(PaperText()));
    edit.put("LABELFILE", runtime::Value(label));
    // Taken while fresh stands on the appended record; the number is still needed after fresh is
    // closed, to move the shared table there.
    const uint32_t recno = fresh.recNo();
    if (!edit.commit(xbase::kNotifyFileChange)) return false;
    added = recno;
    fresh.close();
  }

  std::string source = ReportDefFullFileName(origName);
  // The user's own layout is the source only when the record is marked custom and that file
  // exists; a custom record whose file is gone falls back to the original layout.
  if (custom && LayoutExists(ReportDefFullFileName(userName))) source = ReportDefFullFileName(userName);
  const std::string target = ReportDefFullFileName(name);
  bool good = true;
  bool targetThere = LayoutExists(target);
  // A file already under the new name is not copied over: it is left as it is and opened.
  if (!targetThere) {
    targetThere = CopyLayout(source, target);
    if (!targetThere) {
      pel2dll::WarningMessage(kCopyFailed);
      good = false;
    }
  }
  const std::string toOpen = targetThere ? target : source;
  if (!LayoutExists(toOpen)) {
    pel2dll::WarningMessage(toOpen + std::string(kLayoutNotFound));
    good = false;
  }
  bool opened = false;
  if (good) {
    // A layout is opened by the program's own designer; no other program
    // is ever started for it.
    designer_ = OpenInDesigner(toOpen);
    opened = designer_ != nullptr;
    StampEdited(r, loaded_);
  }
  // No KeepPosition stands here, so the table is left on the cloned record when the dialog closes.
  r.goTo(added);
  CancelButton();
  return opened;
}

// Also the exit after a save or a clone, so the dialog's result code is Rejected in those cases
// too.
void ReportAddPrinter::CancelButton() { done(QDialog::Rejected); }

}  // namespace peldll
