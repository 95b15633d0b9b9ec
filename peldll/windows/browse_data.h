#pragma once
// BrowseDataBase: the base of every list window: a data window whose whole
// area is one coloured grid over one data server. BrowseData is the class
// the program's list windows derive from: it makes the grid itself.
//
// A list window of the program needs only this (see the demo in the tests):
//   BrowseData(owner, table) in its constructor; bind the grid
//   (oGrid->use(table, fields), captions, or a set-up function of
//   browser_setups.h); oGrid->SetColorCondition({...}); oGrid->SetWindow(
//   search fields, context groups, frozen columns); its menu codes
//   (setAMenu); and ViewForm, which opens the record's window.
//
// What the base gives: key commands (Delete, Home, End, Ctrl+Left/Right,
// Backspace, Ctrl+Backspace, Tab, Shift+Tab), the refresh interval and its
// five commands, caption sorting (search fields over a table, sort keys over
// an in-memory table), filter and locate through the search dialog (as
// condition trees, never pasted text), selection, deletion under record
// locks (offered by the menu codes 1 or 989, allowed by DeleteOK and the
// user's right to delete), column statistics and tool tips.
#include <QPointer>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "peldll/windows/bbrowser_color.h"
#include "peldll/windows/condition_dialog.h"
#include "peldll/windows/pel_data_window.h"
#include "peldll/windows/search_condition.h"

namespace peldll {

// One column that can take part in a sort on several columns (in-memory tables).
struct SortColumn {
  std::string name;  // the grid column's name
  bool selected = false;
  bool primary = false;
  bool descending = false;
  int order = 0;
  QString caption;
};

class BrowseDataBase : public PelDataWindow, public GridOwner, public BrowseFocus, public SearchReceiver {
  Q_OBJECT

 public:
  BrowseDataBase(QObject* owner, xbase::DataServer* server = nullptr, const runtime::Array& extra = {});
  ~BrowseDataBase() override;

  // --- fields of the list window
  BBROWSERCOLOR* Browser() const { return oBrowser; }
  unsigned nRefreshSeconds = 0;
  std::vector<std::string> aCaptions;     // captions of the searchable columns ("*" removed)
  std::vector<SearchColumn> aColumnDesc;  // parallel to aCaptions
  std::vector<SortColumn> aSortColumns;
  std::string cSearchExpr, cFilterExpr;  // what the server evaluates
  std::string cSearchText, cFilterText;  // what the user reads
  int nFilterColumn = 0, nSearchColumn = 0;
  std::optional<SearchCondition> searchCondition, filterCondition;
  bool lBAS = false;

  // Gives the window its grid: settings, font, refresh, key commands.
  virtual void SetBrowser(BBROWSERCOLOR* grid);
  // Builds the searchable-column lists (once).
  virtual void ColumnSet();
  // The field spec of the searchable column with that caption; nullopt when none.
  std::optional<xbase::FieldSpec> FieldSpecification(const std::string& caption) const;

  // --- hooks of the subclasses
  // Opens the current record's window (double click).
  virtual void ViewForm() {}
  // Deletion allowed by the window's own rule.
  virtual bool DeleteOK() { return true; }
  // Deletion allowed to the user: the rights bit of the window's module
  // (a window outside any module needs none).
  virtual bool DeleteRight();
  // Deletion of the row the server stands on, its record held under the
  // delete's lock and read as held: the window's rule on the record itself
  // (false: told by the window, the row stays). Every row DeleteRows
  // deletes is asked.
  virtual bool DeleteHeldOK(xbase::DataServer& held) { return true; }
  // Tool tip of a cell of a selected row; empty: none.
  virtual QString ToolTipGet(uint32_t recno, int column);

  // --- operations reached from menus and keys
  Q_INVOKABLE void gotop();
  Q_INVOKABLE void gobottom();
  Q_INVOKABLE void skipnext();
  Q_INVOKABLE void skipprevious();
  Q_INVOKABLE void gopagetop();
  Q_INVOKABLE void gopagebottom();
  Q_INVOKABLE void arrowleft();
  Q_INVOKABLE void arrowright();
  Q_INVOKABLE void BackSpace();
  Q_INVOKABLE void ControlBackSpace();
  Q_INVOKABLE void TabKeyNext();
  Q_INVOKABLE void TabKeyPrevious();
  Q_INVOKABLE void ColumnSort1() { ColumnSort(1); }
  Q_INVOKABLE void ColumnSort2() { ColumnSort(2); }
  Q_INVOKABLE void ColumnSort3() { ColumnSort(3); }
  Q_INVOKABLE void ColumnSort4() { ColumnSort(4); }
  Q_INVOKABLE void ColumnSort5() { ColumnSort(5); }
  Q_INVOKABLE void ColumnSort6() { ColumnSort(6); }
  Q_INVOKABLE virtual void SELECTAll();
  Q_INVOKABLE virtual void SELECTNone();
  Q_INVOKABLE void KeyCtrlPlus();
  Q_INVOKABLE void KeyCtrlMinus();
  Q_INVOKABLE void KeyCtrlPeriod();
  Q_INVOKABLE virtual void KeyCtrlZero();
  Q_INVOKABLE void KeyCtrlQuestion();
  Q_INVOKABLE void SetRefreshTimer();
  Q_INVOKABLE void LocatePlus();
  Q_INVOKABLE virtual void LocatePlusNext();
  Q_INVOKABLE void LocatePlusShow();
  Q_INVOKABLE virtual void FilterSet();
  Q_INVOKABLE virtual void FilterRemove();
  Q_INVOKABLE void FilterShow();
  Q_INVOKABLE void WindowStats();
  Q_INVOKABLE void WindowRefresh();
  Q_INVOKABLE void RowVariableEn();
  Q_INVOKABLE void RowVariableDis();
  // The Delete key and the menu's Delete: a subclass's own deletion runs.
  Q_INVOKABLE virtual void DeleteRecord();
  // Releases the grid table with a refresh: the end of a lock taken outside
  // a RecordEdit, which changes of this library no longer take.
  Q_INVOKABLE bool RecordClose();
  // A double click on a row's selector: opens the record (ViewForm).
  Q_INVOKABLE bool DidodevoDoubleClick();
  // Losing activation: the shell menu's coded commands are disabled.
  virtual void Deactivate();

  // Deletes the selected rows after the user agrees (text: the question;
  // empty: "Confirm Delete Selected Item(s)"); false when declined.
  bool DeleteRows(const std::string& text = {});
  // The question of a list whose deletion names its row: "Confirm Delete "
  // and the current row's name, or, with several rows selected, how many
  // go and what they are ("Confirm Delete 3 Selected Post Codes").
  std::string DeleteQuestion(const std::string& name, const std::string& plural) const;

  // --- search and filter conditions
  void LocatePut(const SearchCondition& condition) override;
  void FilterPut(const SearchCondition& condition) override;
  void LocateExpressionPut(const std::string& expression, const std::string& text) override;
  void FilterExpressionPut(const std::string& expression, const std::string& text) override;
  // {caption, operator code, value}: a filter or locate without the dialog.
  std::string FilterParameters(const std::string& caption, int op, const runtime::Value& value);
  std::string SearchParameters(const std::string& caption, int op, const runtime::Value& value);
  // The conditions in the footer of their columns.
  void ColumnFooterSet();

  // --- grid events
  virtual void CaptionClick(grid::GridColumn* column, Qt::KeyboardModifiers modifiers);
  virtual void CaptionDoubleClick(grid::GridColumn* column);
  virtual void FooterDoubleClick(grid::GridColumn* column);
  virtual void CellDoubleClick(grid::GridColumn* column);
  virtual void RowSelect(int count);

  // --- GridOwner, BrowseFocus
  int GridOwnerColour() const override { return OwnerColour(); }
  bool SetlBAS(bool flag) override {
    lBAS = flag;
    return true;
  }
  std::optional<int> GridWidthMinGet() const override { return WidthMinGet(); }
  bool GridSetWindowWidth(int content, int allowance) override {
    SetWindowWidth(content, allowance);
    return true;
  }
  bool CaptionSet(const QString& suffix) override;
  void BrowserFocus() override;

  // The column statistics dialog last shown (tests read it).
  QDialog* lastStatistics() const { return stats_; }

 protected:
  void FocusGained() override;
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void SetMenu(const std::vector<int>& codes = {}) override;

  BBROWSERCOLOR* oBrowser = nullptr;

 private:
  void ColumnSort(int n);
  void applyLocate();
  void sortArray(grid::GridColumn* clicked);
  bool offersDelete() const;

  QString cCaptionBase;
  QPointer<QDialog> stats_;
  bool shown_ = false;
  int filterPuts_ = 0;
  QPointer<QWidget> frame_;  // the shell's child frame whose activation is followed  // conditions the search dialog
                             // handed in (a cancel hands none)
};

// Fills a list window with its one grid ("BDATA"), edge to edge, and gives
// the window its default caption and the object name given; returns the grid.
BBROWSERCOLOR* FillWithGrid(QWidget* window, const QString& objectName);

class BrowseData : public BrowseDataBase {
  Q_OBJECT

 public:
  // owner: the shell (or the window holding the list); server: the table.
  BrowseData(QObject* owner, xbase::DataServer* server = nullptr, const runtime::Array& extra = {});

  BBROWSERCOLOR* oGrid = nullptr;

 protected:
  // Sizes and places the window within its owner.
  void PlaceInOwner();
};

// The vertical cascade offset of a new list window whose owner holds n
// child windows: 20 x (10 mod (n + 1)) + 10.
int CascadeOffset(int childWindows);

}  // namespace peldll
