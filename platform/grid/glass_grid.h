#pragma once
// GlassGrid: the grid kit's data grid. A table view over any row source of
// the engine (a DBF table object with its order, scope, filter and
// relations, or an in-memory table), showing only the rows that fit: the
// rows come from a RowWindow, so a grid over a million rows opens and
// scrolls at once, and the scroll bar follows the order position. Under a
// table's filter the bar counts the rows that pass: while the filter is
// still finding them, those found and an estimate of the rest (revised at
// each idle step), then their exact count; its end shows the last of them.
//
// Columns: captions, widths, pictures, computed columns, group captions of
// two rows, a footer row, frozen columns, a check-box selection column,
// conditional colours. The current row is the server's current record;
// the selection is kept as record numbers in the order they were picked.
//
// The grid tells its owner what happens through signals and calls the key
// commands and the character handler the owner installs; it holds no
// business rule of its own.
#include <QBrush>
#include <QColor>
#include <QFont>
#include <QKeySequence>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/grid/color_condition.h"
#include "platform/grid/grid_column.h"
#include "platform/grid/row_window.h"
#include "platform/grid/view_style.h"
#include "platform/gui/command_timer.h"
#include "platform/xbase/data_server.h"

class QLabel;
class QMenu;
class QScrollBar;

namespace grid {

class GridModel;
class GridTableView;
class GridFooter;
class GridHeader;
class GridTitle;

enum class SelectionMode {
  kSingle,    // one row at a time: the current row is the selection
  kMultiple,  // Ctrl+click toggles, Shift+click extends, a click (or a key
              // move without Ctrl) picks one row
};

// The places a context menu can be given for.
enum class ContextPlace { kCaption = 1, kData = 2, kTitle = 3, kRowSelector = 4, kFooter = 5, kEmpty = 6 };

class GlassGrid : public QWidget, private xbase::NotifyClient {
  Q_OBJECT

 public:
  explicit GlassGrid(QWidget* parent = nullptr);
  ~GlassGrid() override;

  // --- server and columns
  // Binds server (nullptr unbinds) and opens one column per field name in
  // order (all fields when fields is empty); unknown names are skipped.
  // The previous columns are dropped. The server's record stays current
  // and is shown.
  void use(xbase::DataServer* server, const std::vector<std::string>& fields = {});
  xbase::DataServer* server() const { return server_; }

  // Adds a column (not yet open) and returns it.
  GridColumn* addColumn(GridColumn column);
  // Opens column at open position pos (1-based; beyond the end: last).
  void openColumn(GridColumn* column, int pos = 0);
  void closeColumn(GridColumn* column);
  // Column by name (any column, open or not); nullptr when none.
  GridColumn* getColumn(std::string_view name) const;
  // Open column by 1-based position; nullptr outside 1..openColumnCount().
  GridColumn* getOpenColumn(int pos) const;
  // Open column of that name; nullptr when hidden or absent.
  GridColumn* getOpenColumn(std::string_view name) const;
  // 1-based open position of a column, 0 when hidden.
  int openColumnNo(const GridColumn* column) const;
  int openColumnCount() const { return static_cast<int>(open_.size()); }
  int columnCount() const { return static_cast<int>(columns_.size()); }

  // --- rows
  // Reads the shown rows again; the current row stays.
  void refresh();
  // Lays out captions, rows and footers again (after column changes).
  void recalculate();
  // Re-reads every shown row after notifications were missed.
  void reload();
  void goTop();
  void goBottom();
  // After the owner changed which rows the server shows (a filter) with
  // the grid's notification suspended: resumes it and shows the first rows,
  // read once.
  void showFromTop();
  // Moves the current row n rows (the view scrolls as needed).
  void skip(long n);
  // Shows the server's current record (after a seek by the owner).
  void followServer();
  uint32_t currentRecno() const;
  // Record numbers of the first and last rows shown; 0 when none.
  uint32_t firstVisibleRecno() const;
  uint32_t lastVisibleRecno() const;
  // Rows that fit in the view.
  int visibleRowCount() const;
  // Rows the server holds in the current order and scope (keyCount).
  uint32_t rowCount() const;
  const RowWindow* rowWindow() const { return window_.get(); }

  // While a table's filter is still finding its rows, the list answers at
  // once with the rows found so far and shows "Searching..." over them; the
  // rest are found in steps while the list stays usable, and the rows fill
  // in as they come. Escape stops the search (the rows found stay); another
  // filter replaces it.
  bool searching() const;
  void stopSearch();
  // How far one move walks past hidden rows before it answers
  // (kWalkBudget), the rows one step of the search reads (kStepRows), and
  // how long steps run before keys and paints are served (kSearchSliceMs;
  // 0: one step at a time).
  static constexpr uint32_t kWalkBudget = 32768;
  static constexpr uint32_t kStepRows = 65536;
  static constexpr int kSearchSliceMs = 15;
  void setSearchSteps(uint32_t walkBudget, uint32_t stepRows, int sliceMs = kSearchSliceMs);

  // Sums and averages of the columns whose footers show them, over every
  // row of the order (one walk); the server stays on the current record.
  void updateTotals();

  // Calls visit with the server on every row of the order, or on each of
  // recnos in turn; notification is suspended meanwhile and the server goes
  // back to the current record after.
  void forEachRow(const std::function<void(xbase::DataServer&)>& visit);
  void forEachRecord(const std::vector<uint32_t>& recnos, const std::function<void(xbase::DataServer&)>& visit);

  // Stops / resumes following the server's notifications (during the
  // owner's own walks); resume re-reads the rows.
  void suspendNotification();
  void resetNotification();

  // Periodic re-read of the shown rows, in milliseconds; 0 stops it.
  void setAutoRefreshTime(int ms);
  int autoRefreshTime() const;
  // How often the grid asks its server whether another process changed the
  // rows (changeStamp, a few memory loads) and re-reads them when it did;
  // on by default (kChangeWatchMs), 0 stops it.
  static constexpr int kChangeWatchMs = 1000;
  void setChangeWatchTime(int ms);
  int changeWatchTime() const;

  // --- current column (1-based open position)
  int currentColumn() const;
  void setCurrentColumn(int pos);
  // Moves the keyboard focus to the current cell of column pos.
  void skipToCell(int pos);

  // --- selection
  void setSelectionMode(SelectionMode mode);
  SelectionMode selectionMode() const { return selectionMode_; }
  // A leading column of check boxes that shows and toggles the selection.
  void setSelectionColumn(bool on);
  bool selectionColumn() const { return selectionColumn_; }
  // The width the check-box column takes (0 without it), so a window that
  // fits itself to its columns leaves room for it.
  int selectionColumnWidth() const { return selectionColumn_ ? kSelectionColumnWidth : 0; }
  void selectAll();  // every row of the order, in order
  void selectNone();
  void selectRecord(uint32_t recno, bool on);
  bool isRowSelected(uint32_t recno) const;
  // In the order picked.
  const std::vector<uint32_t>& selectedRecnos() const { return selection_; }
  int selectionRowCount() const { return static_cast<int>(selection_.size()); }

  // --- look
  void setFrozenColumns(int n);
  int frozenColumns() const { return frozen_; }
  void setColorConditions(std::vector<ColorCondition> conditions);
  void addColorCondition(ColorCondition c);
  std::vector<ColorCondition>& colorConditions() { return conditions_; }
  void setCaptionView(ViewStyle v);
  const ViewStyle& captionView() const { return captionView_; }
  void setDataView(ViewStyle v);
  const ViewStyle& dataView() const { return dataView_; }
  // The look of the group captions (the upper caption row); unset: the caption view.
  void setGroupView(ViewStyle v);
  const std::optional<ViewStyle>& groupView() const { return groupView_; }
  void setFooterView(ViewStyle v);
  const ViewStyle& footerView() const { return footerView_; }
  // The title row above the captions; an empty title hides it. Its height
  // follows the text's lines in the title view's font unless set fixed.
  void setTitle(const QString& text);
  const QString& title() const { return title_; }
  void setTitleView(ViewStyle v);
  const ViewStyle& titleView() const { return titleView_; }
  void setAutoTitleHeight(bool on);
  bool autoTitleHeight() const { return autoTitleHeight_; }
  void setTitleHeight(int px);  // fixed; automatic height off
  int titleHeight() const { return titleHeight_; }
  // Shown height of the title row; 0 when hidden.
  int titleRowHeight() const;
  void setSelectedBackground(QBrush b);
  const QBrush& selectedBackground() const { return selectedBackground_; }
  void setGridFont(const QFont& f);
  // Logical columns drawn as check boxes.
  void setLogicAsCheckBox(bool on);
  bool logicAsCheckBox() const { return logicCheckBox_; }
  // Row heights follow memo texts, up to rowHeightMax pixels.
  void setRowHeightVariable(bool on);
  bool rowHeightVariable() const { return rowHeightVariable_; }
  void setRowHeightMax(int px);
  void setFooterHeight(int px);  // 0 hides the footer row
  int footerHeight() const;
  void setFooterVisible(bool on);
  // Clicks on captions are reported (captionClicked / captionDoubleClicked).
  void setCaptionClicks(bool on) { captionClicks_ = on; }
  // Column moving and resizing by the user.
  void setColumnMove(bool on);
  void setColumnResize(bool on);

  // --- input
  // A key combination runs the command instead of the grid's own handling.
  void addKeyCommand(const QKeySequence& key, std::function<void()> command);
  void clearKeyCommands() { keyCommands_.clear(); }
  // While leaves() holds, Tab and Shift+Tab move the focus on out of the
  // grid as in any other control, before any key command of theirs.
  void setTabLeaves(std::function<bool()> leaves) { tabLeaves_ = std::move(leaves); }
  bool tabLeaves() const { return tabLeaves_ && tabLeaves_(); }
  // Typed characters go first to the handler; true means it used the key.
  void setCharHandler(std::function<bool(const QString&)> handler) { charHandler_ = std::move(handler); }
  // Tool tip of a cell of a shown row; empty: none.
  void setToolTipProvider(std::function<QString(uint32_t recno, int column)> p) { toolTip_ = std::move(p); }
  void setContextMenu(ContextPlace place, QMenu* menu);
  QMenu* contextMenu(ContextPlace place) const;
  // The data view that holds the focus (tests type into it).
  QWidget* dataViewport() const;
  GridTableView* tableView() const { return view_; }

 signals:
  void captionClicked(GridColumn* column, Qt::KeyboardModifiers modifiers);
  void captionDoubleClicked(GridColumn* column);
  void footerDoubleClicked(GridColumn* column);
  void cellClicked(GridColumn* column);
  void cellDoubleClicked(GridColumn* column);
  // A double click on the row-selector column (check boxes) of the row of recno.
  void selectorDoubleClicked(uint32_t recno);
  // Rows were selected or unselected by the user; count is the new total.
  void rowsSelected(int count);
  void columnResized(GridColumn* column, int oldWidth, int newWidth);
  // The current record changed (by the user or a move of the grid).
  void currentChanged(uint32_t recno);
  // The rows were read again after the server's rows changed (a
  // notification, another process's change, the end of a suspension):
  // counts shown beside the grid are out of date.
  void rowsRenewed();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class GridModel;
  friend class GridTableView;
  friend class GridFooter;
  friend class GridHeader;

  void onNotify(xbase::DataServer& server, int code) override;
  void watchChanges();
  // The grid then shows nothing, as after use(nullptr), and drops its
  // colour conditions, which read that server.
  void onServerGone(xbase::DataServer& server) override;
  void attachServer(xbase::DataServer* server);
  void readRow(xbase::DataServer& server, ServerContext& ctx, RowData& row) const;
  void rowsChanged();
  // A filter's rows not yet found are found in steps while the list is idle.
  void stepFilter();
  void showSearching();
  void updateCapacity();
  void updateScrollBar();
  void syncCurrentIndex();
  void rebuildViews();
  // A caption's width on one line in its view's font, bold.
  int captionWidth(const QString& caption, const std::optional<ViewStyle>& own) const;
  // Widens the columns of a group whose caption is wider than they are.
  void fitGroupCaptions();
  void applyFrozen();
  int modelColumnOf(const GridColumn* column) const;
  GridColumn* columnOfModel(int modelColumn) const;
  int columnOffset() const { return selectionColumn_ ? 1 : 0; }
  void userSelect(int row, Qt::KeyboardModifiers modifiers);
  void keyMoved(int row, Qt::KeyboardModifiers modifiers);
  void toggleSelection(uint32_t recno);
  void selectRange(uint32_t from, uint32_t to);
  bool runKeyCommand(const QKeyEvent* event);
  void userMoved(int oldRecno);
  void scrollBarMoved(int value);

  xbase::DataServer* server_ = nullptr;
  std::vector<std::unique_ptr<GridColumn>> columns_;
  std::vector<GridColumn*> open_;
  std::unique_ptr<RowWindow> window_;
  GridModel* model_ = nullptr;
  GridTableView* view_ = nullptr;
  // The data view's viewport, whose resizes the grid watches; kept apart so
  // that events sent while the view is torn down never reach into it.
  QWidget* viewport_ = nullptr;
  GridTableView* frozenView_ = nullptr;
  GridFooter* footer_ = nullptr;
  GridTitle* titleRow_ = nullptr;
  QScrollBar* vscroll_ = nullptr;
  gui::CommandTimer* refreshTimer_ = nullptr;
  gui::CommandTimer* watchTimer_ = nullptr;
  gui::CommandTimer* filterTimer_ = nullptr;
  QLabel* searchLabel_ = nullptr;
  uint32_t walkBudget_ = kWalkBudget;
  uint32_t stepRows_ = kStepRows;
  int searchSliceMs_ = kSearchSliceMs;
  bool searchStopped_ = false;
  uint64_t stamp_ = 0;  // the server's changeStamp when the rows were last read
  int frozen_ = 0;

  SelectionMode selectionMode_ = SelectionMode::kSingle;
  static constexpr int kSelectionColumnWidth = 22;
  bool selectionColumn_ = false;
  std::vector<uint32_t> selection_;
  std::set<uint32_t> selected_;
  uint32_t anchor_ = 0;

  std::vector<ColorCondition> conditions_;
  ViewStyle captionView_;
  ViewStyle dataView_;
  ViewStyle footerView_;
  std::optional<ViewStyle> groupView_;
  QString title_;
  ViewStyle titleView_;
  bool autoTitleHeight_ = true;
  int titleHeight_ = 0;
  QBrush selectedBackground_;
  bool logicCheckBox_ = true;
  bool rowHeightVariable_ = false;
  int rowHeightMax_ = 80;
  bool captionClicks_ = true;

  std::vector<std::pair<QKeySequence, std::function<void()>>> keyCommands_;
  std::function<bool()> tabLeaves_;
  std::function<bool(const QString&)> charHandler_;
  std::function<QString(uint32_t, int)> toolTip_;
  std::map<ContextPlace, QPointer<QMenu>> menus_;

  int notifySuspended_ = 0;
  bool syncing_ = false;
  bool settingScroll_ = false;
  bool hidingSections_ = false;  // section resizes then are the views', not the columns'
};

}  // namespace grid
