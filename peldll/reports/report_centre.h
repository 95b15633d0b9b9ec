#pragma once
// ReportCentre: the common window of the system's reports ("Report
// Centre"). Across the top a strip of criteria (up to five selection lists,
// a date or a date range, two combo boxes, two check boxes), at the right
// the command buttons and two vertical progress bars, below the result
// grid. Every criteria control is hidden until a subclass's set-up shows it.
//
// A report window is its criteria, a run function beside it (criteria in,
// rows out, report_run.h), its work table and its layout:
//   class StockReport : public ReportCentre {
//     StockReport(QObject* owner) : ReportCentre(owner) {
//       setWindowTitle("Stock On Hand");
//       cReportName = "repsoh";
//       SetListBox1("Stock Type", types, 0);
//       SetDatesThisMOnth();
//     }
//     void ProcessButton() override {
//       StockCriteria criteria{ListBoxSelection1()};
//       Run(StockShape(), [&](const RunProgress& p) { return RunStock(criteria, p); });
//     }
//     bool PrintReport(int mode) override { ... see report_centre_base.h }
//   };
//
// A run is co-operative: the window answers the user only inside
// AdvanceBar and AdvanceBarS ("Abort Process", "Help", close requests,
// which are refused while a run is under way). A window restricted for the
// logged-on user (report_restrictions.h) closes as it is shown.
#include <QListWidget>
#include <QProgressBar>
#include <functional>
#include <string>
#include <vector>

#include "peldll/reports/report_centre_base.h"
#include "peldll/reports/report_run.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/windows/styled_labels.h"
#include "platform/runtime/date.h"
#include "quillet/date_edits.h"

namespace peldll {

// The quick date settings: {mode, months, end date} of SetDates on a day.
struct DateSetting {
  int mode = 2;
  int months = 0;
  runtime::Date end;
};
enum class QuickDate {
  kRangeThisMonth,
  kRangeLastMonth,
  kRangeNextMonth,
  kRangeThisYear,
  kRangeLastYear,
  kThisMonth,
  kLastMonth,
  kThisYear,
  kLastYear,
};
// Financial years run 1 July to 30 June; months are calendar months.
DateSetting QuickDateSetting(QuickDate which, runtime::Date today);
// The start of a range: the first day of the month months away from end.
runtime::Date RangeStart(runtime::Date end, int months);

class ReportCentre : public ReportCentreBase {
  Q_OBJECT

 public:
  ReportCentre(QObject* owner, xbase::DataServer* server = nullptr, const runtime::Array& extra = {});
  ~ReportCentre() override;

  // --- the controls (object names as the field accessors name them)
  QListWidget* oListBox1 = nullptr;
  QListWidget* oListBox2 = nullptr;
  QListWidget* oListBox3 = nullptr;
  QListWidget* oListBox4 = nullptr;
  QListWidget* oListBox5 = nullptr;  // single selection, over ListBox1, captioned by LISTTEXT1
  ButtonSelectAll* oAllButton1 = nullptr;
  ButtonSelectAll* oAllButton2 = nullptr;
  ButtonSelectAll* oAllButton3 = nullptr;
  ButtonSelectAll* oAllButton4 = nullptr;
  ButtonSelectNone* oClearButton1 = nullptr;
  ButtonSelectNone* oClearButton2 = nullptr;
  ButtonSelectNone* oClearButton3 = nullptr;
  ButtonSelectNone* oClearButton4 = nullptr;
  quil::DateSle* oSDate = nullptr;
  quil::DateSle* oEDate = nullptr;
  PelCheckBox* oBox1 = nullptr;
  PelCheckBox* oBox2 = nullptr;
  PelcomboBox* oComboBox1 = nullptr;
  PelcomboBox* oComboBox2 = nullptr;
  ButtonBase* oProcessButton = nullptr;
  ButtonPreview* oPreviewButton = nullptr;
  ButtonPrint* oPrintButton = nullptr;
  ButtonBase* oExportButton = nullptr;
  ButtonCancel* oCancelButton = nullptr;
  BBROWSERCOLOR* oBBROWSER1 = nullptr;
  PelFixedTextB* oDATETEXT1 = nullptr;
  PelFixedTextB* oDATETEXT2 = nullptr;
  PelFixedTextB* oLISTTEXT1 = nullptr;
  PelFixedTextB* oLISTTEXT2 = nullptr;
  PelFixedTextB* oLISTTEXT3 = nullptr;
  PelFixedTextB* oLISTTEXT4 = nullptr;
  PelFixedTextB* oCOMBOTEXT1 = nullptr;
  PelFixedTextB* oCOMBOTEXT2 = nullptr;
  QProgressBar* oPBAR = nullptr;
  QProgressBar* oPBARS = nullptr;
  ButtonBase* oAbortButton = nullptr;
  ButtonBase* oHelpButton = nullptr;
  ButtonBase* oExportBrowserButton = nullptr;
  ButtonBase* oSpareButton1 = nullptr;
  ButtonBase* oSpareButton2 = nullptr;
  ButtonBase* oImportButton = nullptr;
  ButtonBase* oGraphButtonSuper = nullptr;
  PelCheckBox* oTotalNonSelectedBox = nullptr;
  PelCheckBox* oBranchBox = nullptr;

  // --- fields
  runtime::Array aListBoxSelection1, aListBoxSelection2, aListBoxSelection3, aListBoxSelection4, aListBoxSelection5;
  std::string symSpare1, symSpare2;  // window operations (Q_INVOKABLE) of the spare buttons
  bool lExportHeading = false;
  std::string cFieldSeparator = ",";
  bool lNoGraph = false;
  bool lNoPrint = false;
  std::string cSubTitle;  // a heading line of the subclass's own
  std::string cListBoxReportLabel;

  // --- field accessors: a read gives the control's value, a write sets
  // the control and returns the value written
  runtime::Value ListBox1() const;  // the value of the list's current item; nil when none
  runtime::Value ListBox2() const;
  runtime::Value ListBox3() const;
  runtime::Value ListBox4() const;
  runtime::Value ListBox5() const;
  // Makes the item of that value current and chosen, as a click does (no
  // current item when none has it; other choices of a list 1 to 4 stay).
  runtime::Value ListBox1(const runtime::Value& value);
  runtime::Value ListBox2(const runtime::Value& value);
  runtime::Value ListBox3(const runtime::Value& value);
  runtime::Value ListBox4(const runtime::Value& value);
  runtime::Value ListBox5(const runtime::Value& value);
  runtime::Date sDate() const;
  runtime::Date eDate() const;
  runtime::Date sDate(runtime::Date d);
  runtime::Date eDate(runtime::Date d);
  bool Box1() const;
  bool Box2() const;
  bool Box1(bool ticked);
  bool Box2(bool ticked);
  int ComboBox1() const;  // the selected entry's value; 0 when none
  int ComboBox2() const;
  int ComboBox1(int value);  // selects the entry of that value; 0: none
  int ComboBox2(int value);
  bool TotalNonSelectedBox() const;
  bool BranchBox() const;
  // The tick only: lTotalNonSelected and the Branch column follow clicks.
  bool TotalNonSelectedBox(bool ticked);
  bool BranchBox(bool ticked);

  // --- criteria set-up (part of the subclass's construction); a subclass
  // may replace any of these, and the calls between them reach its version
  // Shows the combo box and its label "<caption> : ", fills it (texts, or
  // {text, number} pairs, sorted by text) and selects entry value item (0: none).
  virtual void SetComboBox1(const std::string& caption, runtime::Array items, int item);
  virtual void SetComboBox2(const std::string& caption, runtime::Array items, int item);
  // Shows the check box captioned "<caption> : "; the tick is not changed.
  virtual void SetCheckBox1(const std::string& caption);
  virtual void SetCheckBox2(const std::string& caption);
  // Mode 2: a range ending on end, starting on the first day of the month
  // months away; any other mode: the single date end "As At :" (the start
  // keeps its value and visibility, and a later range keeps that label).
  virtual void SetDates(int mode, int months, runtime::Date end);
  // Each one call of SetDates (QuickDateSetting on today).
  virtual void SetDatesThisMOnth();
  virtual void SetDatesLastMonth();
  virtual void SetDatesNextMonth();
  virtual void SetDatesThisYear();
  virtual void SetDatesLastYear();
  virtual void SetDateThisMOnth();
  virtual void SetDateLastMonth();
  virtual void SetDateThisYear();
  virtual void SetDateLastYear();
  // "As At : <end>" in single-date mode, else "<start> to <end>": the
  // period line of a report heading.
  std::string DateRangeLabel() const;

  // --- selection lists
  // Fills and shows list n (1 to 5) with the items completed by " Not
  // Specified"; item: the position (1-based, in list order) made current,
  // 0 none. Nothing at all for an empty array.
  virtual void SetListBox1(const std::string& caption, runtime::Array& items, int item);
  virtual void SetListBox2(const std::string& caption, runtime::Array& items, int item);
  virtual void SetListBox3(const std::string& caption, runtime::Array& items, int item);
  virtual void SetListBox4(const std::string& caption, runtime::Array& items, int item);
  virtual void SetListBox5(const std::string& caption, runtime::Array& items, int item);
  // A pair list {display trimmed, value field} over the table's rows, in the
  // order's sequence (record order when order is empty), handed to target 1
  // to 4 (lists) or 5, 6 (combo boxes) through their set-up operations;
  // nothing for an empty table.
  using RowText = std::function<std::string(xbase::DataServer&)>;
  virtual void SetListBoxDB(const std::string& caption, xbase::DataServer& table, const std::string& order,
                            const RowText& display, const std::string& valueField, int item, int target);
  // The table class opened shared for the list and closed after; display a field name.
  template <class TableClass>
  void SetListBoxDB(const std::string& caption, const std::string& order, const std::string& displayField,
                    const std::string& valueField, int item, int target) {
    TableClass table;
    SetListBoxDB(caption, table, order, FieldText(displayField), valueField, item, target);
    table.close();
  }
  static RowText FieldText(const std::string& field);

  Q_INVOKABLE virtual void AllButton1();
  Q_INVOKABLE virtual void AllButton2();
  Q_INVOKABLE virtual void AllButton3();
  Q_INVOKABLE virtual void AllButton4();
  Q_INVOKABLE virtual void ClearButton1();
  Q_INVOKABLE virtual void ClearButton2();
  Q_INVOKABLE virtual void ClearButton3();
  Q_INVOKABLE virtual void ClearButton4();
  // " Not Specified" (item 1) stands alone: chosen with others it is dropped.
  void ListBoxSelect(QWidget* control) override;
  // The values of the chosen items in list order; for the single-selection
  // list without a choice, its current item's value; else empty.
  virtual runtime::Array ListBoxSelection(QListWidget* list) const;
  virtual runtime::Array ListBoxSelection1();
  virtual runtime::Array ListBoxSelection2();
  virtual runtime::Array ListBoxSelection3();
  virtual runtime::Array ListBoxSelection4();
  virtual runtime::Array ListBoxSelection5();
  // The free IsInList below; IsInList1 to IsInList5 reach a replacement.
  virtual bool IsInList(const runtime::Value& value, const runtime::Array& selection) const;
  virtual bool IsInList1(const runtime::Value& value) const;
  virtual bool IsInList2(const runtime::Value& value) const;
  virtual bool IsInList3(const runtime::Value& value) const;
  virtual bool IsInList4(const runtime::Value& value) const;
  virtual bool IsInList5(const runtime::Value& value) const;
  // "All <caption>", the chosen entry's text or "Selected <caption>" per
  // filled list 1 to 4, joined by " - ".
  virtual void SetListBoxReportLabel();

  // --- the run
  // Does nothing here; each report window replaces it with its run.
  Q_INVOKABLE virtual void ProcessButton() {}
  // The window's side of a run: aStructure becomes shape, the grid is made
  // (BrowserCreate), run fills the rows while its progress moves the bar
  // and answers Abort, and the rows are shown with their totals
  // (BrowserInit). False when a row did not fit the grid's table (the user
  // is told).
  bool Run(const ReportStructure& shape, const std::function<ReportRows(const RunProgress&)>& run);
  // The same for a run that hands each row to a sink as it makes it: the
  // rows go into the grid's table as they come, and a row that does not fit
  // stops the run. run returns true when it stopped early. The grid shows
  // the rows while the run goes on: its first page once that is full (or
  // the first rows after a fifth of a second), then its row count about
  // every second; the footers' totals come at the end.
  bool RunStreamed(const ReportStructure& shape, const std::function<bool(const RunProgress&, const RowSink&)>& run);
  xbase::MemTable* BrowserCreate() override;
  void BrowserInit(xbase::MemTable* table) override;
  // The run's operations below may be replaced by a subclass too;
  // BrowserCreate, BrowserInit and the buttons reach the replacement.
  // Enters the run state: criteria disabled, their selections captured (a
  // list with nothing chosen: no restriction), commands hidden, "Abort
  // Process" shown, lAbort and lCanClose false, bars at 1 in new colours;
  // clear empties the grid's table. PBARS stays hidden.
  virtual void SetForProcess(bool clear);
  // Leaves the run state: criteria enabled, result buttons shown as lNoPrint
  // and lNoGraph allow. lCanClose stays as the caller sets it.
  virtual void SetForResume();
  // The bar's range becomes 1 to max.
  virtual void SetBarRange(unsigned max);
  virtual void SetBarRangeS(unsigned max);
  // 0 steps the bar, another value sets it (held within its range); lets
  // waiting events run once; false once "Abort Process" was pressed in
  // this run.
  virtual bool AdvanceBar(int position);
  virtual bool AdvanceBarS(int position);
  // lAbort set, the button disabled, the user told, both bars back at 1.
  Q_INVOKABLE virtual void AbortButton();
  Q_INVOKABLE virtual void HelpButton();
  // Spare button 1 or 2 captioned, bound to the window operation method
  // (a Q_INVOKABLE of the window) and shown; another number changes nothing.
  virtual void SetSpareButton(int button, const std::string& caption, const std::string& method);
  // Runs the bound operation; nothing when it is empty or not the window's.
  Q_INVOKABLE virtual void SpareButton1();
  Q_INVOKABLE virtual void SpareButton2();
  // The chart hook; nothing here.
  Q_INVOKABLE virtual void GraphButton() {}
  // GraphButton when the grid has rows and some are selected; else the
  // user is told and no chart opens.
  Q_INVOKABLE virtual void GraphButtonSuper();
  void ButtonClick(QWidget* control) override;

  Q_INVOKABLE void SELECTAll() override;
  Q_INVOKABLE void SELECTNone() override;
  // Rebuilds the criteria label, then prints as the base does.
  bool PrintReport(int mode) override;

  // --- exports and import
  // The separator of CSV lines ("," for an empty text); returns it.
  virtual std::string SetFieldSeparator(const std::string& separator);
  // "Export To CSV": the selected rows with a heading line into
  // "<temporary folder><cExportName>.csv", asking before an old file is
  // replaced. The file is written beside its name and takes it only once
  // whole and its rows' marks are written (ExportWritten): a failure leaves
  // the old file, if any, as it was.
  Q_INVOKABLE virtual void ExportBrowserButton();
  // Writes the heading line and the selected rows to fd and closes it;
  // every error is told, and success only when every line was written and
  // their marks too. Returns the rows written.
  virtual int ExportData(int fd, const std::string& fullName);
  // Closes fd and removes the file Export To CSV was writing through it
  // (nothing is removed when fd was handed to ExportData by its caller).
  void DiscardExport(int fd);
  // The rows the file is to hold (record numbers of the work table), asked
  // once before the heading is written: by default the selected rows. A
  // window may leave rows out (told); false refuses the export (told), the
  // file then removed.
  virtual bool ExportRows(std::vector<uint32_t>& rows) {
    rows = OutputRecnos();
    return true;
  }
  // Told the rows (record numbers of the work table) once the file holding
  // them is written whole and closed, before it is offered as done; nothing
  // is told after a failure or an abort. False (told once, with the reason):
  // the marks of the rows are not written, and the file is removed, never
  // told done.
  virtual bool ExportWritten(const std::vector<uint32_t>& rows) {
    (void)rows;
    return true;
  }
  // Writes the heading line (heading) or the current row's line; false
  // after "ERROR WRITING ...".
  virtual bool SetExportBuffer(int fd, const std::string& fullName, bool heading);
  // "Import": a report data file the user chooses.
  Q_INVOKABLE virtual void ImportButton();
  // Appends the rows of a report data file written by a window of the same
  // caption; false after the warning when it is empty or of another report.
  bool ImportReportData(const std::string& path);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // The close query: refused while a run is under way.
  void closeEvent(QCloseEvent* event) override;

 private:
  void SetDefaults();
  void Place(QWidget* w, int x, int y, int width, int height);
  void StackButtons();
  int buttonsBottom_ = 0;  // below the columns of buttons, in pixels
  void SetListBox(int n, const std::string& caption, runtime::Array& items, int item);
  QListWidget* List(int n) const;
  PelFixedTextB* ListText(int n) const;
  void SelectAllOf(QListWidget* list);
  void ClearOf(QListWidget* list);
  void SetComboBox(PelcomboBox* box, PelFixedTextB* label, const std::string& caption, runtime::Array items, int item);
  static int SelectComboValue(PelcomboBox* box, int value);
  static runtime::Value MakeCurrent(QListWidget* list, const runtime::Value& value);
  void QuickDates(QuickDate which);
  bool Advance(QProgressBar* bar, int position);
  void BarColour(QProgressBar* bar, double multiplier);
  std::vector<QWidget*> CriteriaControls() const;
  void CloseRefused();
  void RemoveAside();
  bool PlaceExport(const std::string& fullName);

  bool shownOnce_ = false;
  // The file Export To CSV writes before it takes its name; empty when
  // ExportData's caller handed it the file itself.
  std::string exportAside_;
};

// The value a selection-list item carries (a number or a text); empty for
// no item. IsInList and SameListValue, which a run's criteria use, are in
// report_run.h.
runtime::Value ListItemValue(const QListWidgetItem* item);

}  // namespace peldll
