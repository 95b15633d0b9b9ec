/*
 * Asks for a path and writes either the stock or the service names with their references to a CSV
 * file. The kind given to the constructor settles the suggested file name, the table read and the
 * closing message. EXPORTBUTTON checks the path and asks about replacing a file, then leaves the
 * writing to ExportNamesAndReferences, which reports failure through its status and shows no
 * message itself. It can therefore also be called without the dialog, but then nobody is asked
 * before a file is replaced.
 */
#include "didodevo/accounts/windows/export_to_csv.h"

#include <QHBoxLayout>
#include <filesystem>
#include <QLabel>
#include <QVBoxLayout>

#include "didodevo/data/services/service.h"
#include "didodevo/data/stock/stock.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/output_door.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/reports/report_data_export.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::accounts {

namespace {

struct KindTexts {
  const char* file;
  const char* done;
};

// The closing texts end in a space because the path is joined straight on to them.
KindTexts TextsOf(ExportKind kind) {
  return kind == ExportKind::kStock ? KindTexts{"stock.csv", "Stock Export Completed To "}
                                    : KindTexts{"services.csv", "Services Export Completed To "};
}

// Names as the report centre's CSV writes them: quotes doubled, a name a
// spreadsheet would take for a formula kept text.
std::string CsvText(std::string_view name) { return peldll::CsvTextField(name, ","); }

}  // namespace

xbase::Status ExportNamesAndReferences(ExportKind kind, const std::string& path) {
  // A non-empty text is the reason why output is not allowed; it is returned before any table is
  // opened.
  if (std::string refused = pel3dll::OutputRefused(); !refused.empty()) return xbase::Status::Error(refused);
  if (kind == ExportKind::kStock) {
    didodevo::STOCK stock;
    if (!stock.isOpen()) return xbase::Status::Error("The Stock Table Could Not Be Opened");
    return stock.table().copyCsv(path, {"PRODUCT", "THICK", "PRODUCTREF"}, CsvText);
  }
  didodevo::SERVICE services;
  if (!services.isOpen()) return xbase::Status::Error("The Service Table Could Not Be Opened");
  return services.table().copyCsv(path, {"TYPE", "SERVICEREF"}, CsvText);
}

EXPORTTOCSV::EXPORTTOCSV(QObject* owner, ExportKind kind) : PelDataDialog(owner, nullptr), kind_(kind) {
  setObjectName("ExportToCSV");
  // A general title only; the code that opens the dialog sets the caption that fits the kind.
  setWindowTitle("DataDialog Caption");
  auto* label = new QLabel("Path for Export File:", this);
  mPath = new quil::pbFileSLE(this);
  mPath->setObjectName("MPATH");
  mPath->DialogType(2);  // a file to write
  mPath->Title("Path for Export File");
  mPath->Filters({"*.csv", "*.*"}, {"CSV Files", "All Files"});
  mPath->setMinimumWidth(320);
  label->setBuddy(mPath);
  exportButton = new QPushButton("Export", this);
  exportButton->setObjectName("EXPORTBUTTON");
  exportButton->setDefault(true);
  cancelButton = new QPushButton("Cancel", this);
  cancelButton->setObjectName("CANCELBUTTON");
  auto* all = new QVBoxLayout(this);
  all->addWidget(label);
  all->addWidget(mPath);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(exportButton);
  buttons->addWidget(cancelButton);
  all->addLayout(buttons);
  connect(exportButton, &QPushButton::clicked, this, [this] { (void)EXPORTBUTTON(); });
  connect(cancelButton, &QPushButton::clicked, this, &EXPORTTOCSV::CANCELBUTTON);
  // Must come after mPath is created, since it writes the suggested path into that field.
  POSTINIT();
  mPath->setFocus();
}

// No separator is put between folder and file name, so the folder text has to end with one.
void EXPORTTOCSV::POSTINIT() { MPATH(pel3dll::SetTempPath() + TextsOf(kind_).file); }

std::string EXPORTTOCSV::MPATH() const { return mPath->text().toStdString(); }

void EXPORTTOCSV::MPATH(const std::string& path) { mPath->setText(QString::fromStdString(path)); }

bool EXPORTTOCSV::EXPORTBUTTON() {
  // Trimmed before the checks, so a path of spaces alone counts as empty, and the same trimmed
  // text is checked, written to and shown in the messages.
  const std::string path = runtime::AllTrim(MPATH());
  if (path.empty()) {
    pel2dll::WarningMessage("Path for Export File Must Be Entered");
    return false;
  }
  // Only a plain file is written over, and only when the user agrees.
  if (!os::WritableAsFile(path)) {
    pel2dll::WarningMessage(kNotAFile + path);
    return false;
  }
  // With an error code passed in, exists does not throw. If the lookup itself fails it answers
  // false, no question is asked, and the export's own status tells whether the file could be
  // written.
  std::error_code ec;
  if (std::filesystem::exists(path, ec) &&
      !pel2dll::CurrentMessageSink().AskDecision("Export", kReplaceQuestion + path + "?", "Replace", "Cancel"))
    return false;
  const xbase::Status s = ExportNamesAndReferences(kind_, path);
  if (!s.ok()) {
    // The dialog stays, so another path can be tried.
    pel2dll::WarningMessage(s.message());
    return false;
  }
  // Reached only after a successful write; the dialog closes once the user has been told where the
  // file is.
  pel2dll::InfoMessage(TextsOf(kind_).done + path);
  accept();
  return true;
}

void EXPORTTOCSV::CANCELBUTTON() { reject(); }

}  // namespace didodevo::accounts
