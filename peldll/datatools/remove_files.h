#pragma once
// Removal of aged files from the temporary report files folder and, only
// when asked with its own confirmation, from the attached files folder
// (the client document store). Every file in the folder or below it whose
// last write lies before the folder's cut-off date is listed first; the
// user confirms the list before anything is deleted. Folders are never
// deleted, hidden entries (a leading ".") are left alone, and symbolic
// links are neither followed nor removed. A folder that is not set, the
// root, or a whole mounted drive is refused.
#include <QDialog>
#include <string>
#include <vector>

#include "platform/runtime/date.h"
#include "platform/status/status.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;

namespace peldll {

// Ok when folder may be walked; otherwise the reason, in the system's words.
platform::Status CheckRemovalFolder(const std::string& folder);
// The aged files below folder, depth first, in name order.
std::vector<std::string> AgedFiles(const std::string& folder, runtime::Date cutoff);
// Deletes each file; the failures as "Cannot Delete <path> - Dos Error <n>".
std::vector<std::string> RemoveAgedFiles(const std::vector<std::string>& files);

class RemoveFiles : public QDialog {
  Q_OBJECT

 public:
  // baseDate: the attached files' cut-off is 84 months before it (today
  // when blank).
  RemoveFiles(QWidget* owner, runtime::Date baseDate = {});

  QDateEdit* mTempDate() const { return tempDate_; }
  QDateEdit* mAttDate() const { return attDate_; }
  QCheckBox* AttachedBox() const { return attached_; }

 public slots:
  void RemoveButton();
  void CancelButton();

 private:
  QLineEdit* tempPath_;
  QLineEdit* attPath_;
  QDateEdit* tempDate_;
  QDateEdit* attDate_;
  QCheckBox* attached_;
};

}  // namespace peldll
