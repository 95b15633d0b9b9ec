#pragma once
// EXPORTTOCSV: writes the names and references of every stock product
// (PRODUCT, THICK, PRODUCTREF) or every processing service (TYPE,
// SERVICEREF) to a comma-separated file, one line a record in the table's
// default order, deleted records left out. The path starts as the temporary
// folder and "stock.csv" or "services.csv"; a path typed with spaces round
// it is used trimmed. "Export" tells "Stock Export Completed To <path>" (or
// "Services ...") only when the file was written, and the table layer's
// reason when not, keeping the dialog for another path. A file already
// there is written over only when the user agrees; a path that names a
// folder or anything but a plain file is refused.
#include <QPushButton>
#include <string>

#include "peldll/windows/pel_dialog.h"
#include "platform/os/plain_file.h"
#include "quillet/file_edits.h"

namespace didodevo::accounts {

enum class ExportKind { kStock, kService };

inline constexpr const char* kReplaceQuestion = "Replace The Existing File ";
using os::kNotAFile;

class EXPORTTOCSV : public peldll::PelDataDialog {
  Q_OBJECT

 public:
  EXPORTTOCSV(QObject* owner, ExportKind kind);

  ExportKind kind() const { return kind_; }
  std::string MPATH() const;
  void MPATH(const std::string& path);

  // True when the file was written (the dialog then closes).
  Q_INVOKABLE bool EXPORTBUTTON();
  Q_INVOKABLE void CANCELBUTTON();

  quil::pbFileSLE* mPath = nullptr;
  QPushButton* exportButton = nullptr;
  QPushButton* cancelButton = nullptr;

 private:
  void POSTINIT();
  ExportKind kind_;
};

// Writes the export of kind to path; the table layer's status.
xbase::Status ExportNamesAndReferences(ExportKind kind, const std::string& path);

}  // namespace didodevo::accounts
