#pragma once
// The pieces the numbered record windows share: a details page whose save
// draws a new record's number from a settings counter, and the tabbed
// details window around it, whose first apply turns the page from adding to
// editing and makes the other pages.
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSize>
#include <QString>
#include <string>
#include <string_view>
#include <vector>

#include "peldll/tables/db_server.h"
#include "peldll/windows/pel_data_window.h"
#include "peldll/windows/tab_data_window.h"

namespace peldll {

// Draws the next number of the counter field `counter` of the current
// record of `counters` (the file named `file` in the warnings), the record
// held only for the taking, and puts it in `field` of the new record.
// False, with the warning shown, when there is no counters record, it is
// held, or the counter refuses (the refusal shown then).
bool PutNextNumber(dbServerData& counters, std::string_view file, std::string_view counter, xbase::DataServer& record,
                   std::string_view field);

// A details page that adds its record or edits it: while adding it loads
// nothing. Added() after the first save turns it to editing.
class NewRecordPage : public PelDataWindow {
  Q_OBJECT

 public:
  NewRecordPage(PageOf page, bool adding);
  bool adding() const { return adding_; }
  virtual void Added() { adding_ = false; }
  void GetData() override;
  // The control the window's opening focuses; nullptr: none.
  virtual QWidget* FirstField() const { return nullptr; }

 private:
  bool adding_;
};

// A tabbed details window whose page 1 is a NewRecordPage: it opens with
// the focus in that page's first field, and a successful apply of an added
// record turns the page to editing and makes the other pages; the caller's
// list and the window's own controls (GetData) then show the saved record.
class RecordDetails : public TabDataWindow {
  Q_OBJECT

 public:
  RecordDetails(QObject* owner, WindowRecord record, const runtime::Array& extra, BBROWSERCOLORBASE* caller,
                const QString& caption);
  bool ApplyButton() override;
  // The header's name (AddHeaderName): the field of the record shown, empty
  // while adding.
  void GetData() override;
  // The record the window shows: the one it loaded, else the table's
  // current one; 0 while adding or when there is none.
  uint32_t ShownRecord() const;

 protected:
  // A row above the tabs for the window's own controls.
  QHBoxLayout* AddHeader();
  // A header of the caption and a greyed line showing the record's field.
  QLineEdit* AddHeaderName(const QString& caption, std::string_view field);
  // Runs last in the subclass's constructor: the tabs, the buttons, the
  // size, and the window's own controls loaded.
  void FinishTabs(std::vector<TabEntry> tabs, QSize size);
  void showEvent(QShowEvent* event) override;

 private:
  QLineEdit* headerName_ = nullptr;
  std::string headerField_;
};

}  // namespace peldll
