#pragma once
// ReportAddPrinter: the "Report Definition Details" dialog of one registry
// record (Reports): its title, printer and paper tray, and Clone, which
// copies the record's layout into a new layout file with a registry record
// of its own and opens it in the designer.
//
// The dialog works on the list's own table object. It remembers the record
// it loaded and writes into that record even when the table has since
// moved; the table's position is given back afterwards. A Save or a Clone
// whose lock or append is refused keeps the dialog open with its values.
//
// Clone takes a plain file name: a name with a folder separator or "..",
// or one whose file would not be a ".rpt" layout, is refused. Copies never
// overwrite: a clone onto an existing file opens that file as it is.
#include <QLineEdit>
#include <QPointer>
#include <cstdint>
#include <memory>
#include <string_view>

#include "peldll/tables/reports.h"
#include "platform/report/designer/designer_window.h"
#include "peldll/windows/pel_dialog.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/windows/styled_labels.h"

namespace peldll {

inline constexpr std::string_view kCloneNeedsNames = "Both Title and File Name Must Be Entered";

class ReportAddPrinter : public PelDataDialog {
  Q_OBJECT

 public:
  // owner: the main window (or the list without one); registry: the list's
  // table, on the record to edit (REQUIRES: not at end of file).
  ReportAddPrinter(QObject* owner, std::shared_ptr<Reports> registry);

  QLineEdit* mtitle = nullptr;        // 100, TITLE
  QLineEdit* morigname = nullptr;     // 101, the clone's file name
  PelcomboBox* PrinterBox = nullptr;  // 102, editable: shows the stored printer name
  PelcomboBox* PaperBox = nullptr;    // 103, editable: shows the stored bin name
  ButtonSaveExit* saveButton = nullptr;
  ButtonBase* cloneButton = nullptr;
  ButtonCancel* cancelButton = nullptr;

  // Stores the printer, the tray (the texts the boxes show, cut to their
  // fields) and the title in the loaded record, then closes the dialog.
  // False, with the dialog open, when the lock or the commit failed.
  virtual bool SaveButton();
  // Registers a new record {title, file name, printer, tray, label flag}
  // and copies the loaded record's layout (its customised copy when in use
  // and present, else the original) to the new file unless that exists,
  // then opens the new file in the designer, stamps the loaded record's
  // EDITED, moves the list to the new record and closes. Stays open, with
  // nothing written, after a warning when a name is missing or refused or
  // the append failed. A failed copy or a missing layout is warned about;
  // the new record stays and the dialog closes. True when a layout opened.
  virtual bool CloneButton();
  // Closes without writing.
  virtual void CancelButton();
  // A printer chosen in the printer box lists its trays in the paper box;
  // a name no printer has leaves the trays as they were.
  void ListBoxSelect(QWidget* control) override;

  uint32_t loadedRecord() const { return loaded_; }
  // The designer the last clone opened; null when none (or it closed).
  report::DesignerWindow* lastDesigner() const { return designer_; }

 private:
  std::string Text(const QLineEdit* edit) const;
  std::string PrinterText() const;
  std::string PaperText() const;

  std::shared_ptr<Reports> registry_;
  uint32_t loaded_ = 0;
  QPointer<report::DesignerWindow> designer_;
};

}  // namespace peldll
