#include "peldll/app/data_path_dialog.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/paths_file.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

namespace {

struct Row {
  const char* key;
  const char* label;
};
constexpr Row kRows[] = {
    {"DD", "Data Dictionary:"},    {"FP", "Data Files:"},      {"RP", "Report Data:"},
    {"RD", "Report Definitions:"}, {"TP", "Temporary Files:"}, {"AP", "Attached Documents:"},
};

std::function<void()>& Quit() {
  static std::function<void()> quit;
  return quit;
}

// A folder as the paths file keeps it: trailing blanks removed and a
// separator at the end ("\\" for a folder written with backslashes only).
std::string Folder(const QLineEdit* e) {
  std::string folder = runtime::Trim(e->text().toStdString());
  if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder;
  const bool backslashes = folder.find('\\') != std::string::npos && folder.find('/') == std::string::npos;
  return folder + (backslashes ? '\\' : '/');
}

}  // namespace

void SetQuitHandler(std::function<void()> quit) { Quit() = std::move(quit); }

DataPath::DataPath(QWidget* owner, const std::string& pathsFile, bool show) : AppDialog(owner), file_(pathsFile) {
  action = show;
  setWindowTitle(tr("Data Paths"));
  SizeInUnits(300, 186);
  int y = 8;
  for (const Row& row : kRows) {
    auto* label = new QLabel(tr(row.label), this);
    Place(label, 8, y, 80, 12);
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString(row.key) + "PATH");
    Place(edit, 92, y, 200, 12);
    y += 17;
  }
  auto* save = new QPushButton(tr("Save"), this);
  save->setObjectName("SAVEBUTTON");
  auto* cancel = new QPushButton(tr("Cancel"), this);
  cancel->setObjectName("CANCELBUTTON");
  auto* quit = new QPushButton(tr("Quit"), this);
  quit->setObjectName("QUITBUTTON");
  Place(save, 92, 118, 50, 14);
  Place(cancel, 150, 118, 50, 14);
  Place(quit, 208, 118, 50, 14);
  // What a newcomer needs to know to fill it in.
  auto* explain = new QLabel(
      tr("Data Files is the folder of the tables (it holds gcp.dbf; glass-setup FOLDER makes one). The others "
         "may be sub-folders of it. Save writes the paths file %1; Quit ends the program and writes nothing.")
          .arg(QString::fromStdString(file_)),
      this);
  explain->setObjectName("EXPLANATION");
  explain->setWordWrap(true);
  Place(explain, 8, 138, 284, 42);
  // A paths file deep in the folders takes more lines: the dialog grows.
  if (const int more = explain->heightForWidth(explain->width()) - explain->height(); more > 0) {
    explain->resize(explain->width(), explain->height() + more);
    setFixedSize(width(), height() + more);
  }
  save->setDefault(true);
  connect(save, &QPushButton::clicked, this, &DataPath::SaveButton);
  connect(cancel, &QPushButton::clicked, this, &DataPath::CancelButton);
  connect(quit, &QPushButton::clicked, this, &DataPath::QuitButton);
  PostInit();
}

QLineEdit* DataPath::edit(const char* key) const { return findChild<QLineEdit*>(QString(key) + "PATH"); }

void DataPath::PostInit() {
  for (const Row& row : kRows) edit(row.key)->clear();
  // A missing paths file is written by Save only: Cancel and Quit leave none.
  const QString name = QString::fromStdString(file_);
  if (!QFile::exists(name)) return;
  std::ifstream in(file_, std::ios::binary);
  if (!in) {
    pel2dll::WarningMessage("Cannot open " + file_);
    return;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::optional<pel3dll::PathsList> list = pel3dll::PathsGet(text.str());
  if (!list) return;
  const std::string* values[] = {&list->dictionary,        &list->data, &list->reportData,
                                 &list->reportDefinitions, &list->temp, &list->attachments};
  for (size_t i = 0; i < std::size(kRows); ++i) edit(kRows[i].key)->setText(QString::fromStdString(*values[i]));
  // A folder that is not there is left unset; the edits show what the file says.
  (void)pel3dll::ApplyPaths(*list, file_);
}

void DataPath::ApplyEdits() {
  pel3dll::PathsList list;
  list.dictionary = Folder(edit("DD"));
  list.data = Folder(edit("FP"));
  list.reportData = Folder(edit("RP"));
  list.reportDefinitions = Folder(edit("RD"));
  list.temp = Folder(edit("TP"));
  list.attachments = Folder(edit("AP"));
  xbase::Status status = pel3dll::PathsPut(file_, list);
  if (!status.ok()) pel2dll::WarningMessage(status.message());
  xbase::Status applied = pel3dll::ApplyPaths(list, file_);
  if (!applied.ok()) pel2dll::WarningMessage(applied.message());
}

void DataPath::SaveButton() {
  if (action) ApplyEdits();
  accept();
}

void DataPath::CancelButton() { reject(); }

void DataPath::QuitButton() {
  if (Quit()) {
    Quit()();
    reject();
    return;
  }
  QApplication::closeAllWindows();
  std::exit(0);
}

}  // namespace peldll
