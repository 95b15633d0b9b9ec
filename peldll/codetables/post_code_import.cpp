#include "peldll/codetables/post_code_import.h"

#include <QFormLayout>
#include <filesystem>
#include <string>

#include "helpers/pel2dll/message_sink.h"
#include "peldll/codetables/post_code_csv.h"
#include "peldll/tables/post_code.h"
#include "peldll/windows/standard_buttons.h"
#include "platform/os/file_spec.h"

namespace peldll {

PostCodeImport::PostCodeImport(QObject* owner) : PelDataDialog(owner, nullptr) {
  setWindowTitle("Post Code Import");
  setModal(true);
  auto* form = new QFormLayout(this);
  mFile = new quil::pbFileSLE(this);
  mFile->Filters({"*.csv", "*.*"});
  importButton = new QPushButton("Import", this);
  cancelButton = new ButtonCancel(this);
  form->addRow("File:", mFile);
  form->addRow(importButton, cancelButton);
  connect(importButton, &QPushButton::clicked, this, [this] { ImportButton(); });
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

bool PostCodeImport::ImportButton() {
  const std::string path = mFile->text().toStdString();
  bool imported = false;
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(os::MapPath(path), ec)) {
    pel2dll::WarningMessage(path + " - File Not found");
  } else if (const PostCodeFileCheck check = CheckPostCodeFile(path); !check.ok) {
    pel2dll::WarningMessage("Post Code Import Failed: " + check.problem);
  } else if (check.rows == 0) {
    pel2dll::WarningMessage("No Rows Found In " + path);  // nothing to replace the rows by
  } else {
    int rows = 0;
    const xbase::Status s = Post_Code::Import(path, &rows);
    if (s.ok()) {
      pel2dll::InfoMessage("Post Codes Imported: " + std::to_string(rows));
      imported = true;
    } else if (s.code() == xbase::Code::kLocked || s.code() == xbase::Code::kNeedsExclusive) {
      pel2dll::WarningMessage("Post Code Initialisation Failed");
    } else if (s.code() == xbase::Code::kNotFound) {
      pel2dll::WarningMessage(s.message());
    } else {
      pel2dll::WarningMessage("Post Code Import Failed: " + s.message());
    }
  }
  done(imported ? QDialog::Accepted : QDialog::Rejected);
  return imported;
}

}  // namespace peldll
