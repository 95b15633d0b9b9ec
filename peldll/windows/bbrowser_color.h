#pragma once
// The coloured grid of every list window (BBROWSERCOLORBASE), with the
// incremental search key (BBROWSERCOLORINT) and the keystroke handling
// that feeds it (BBROWSERCOLOR, the class list windows create).
//
// Colours and fonts come from the user's display settings and the colour
// scheme of the owner window (or of a grid scheme, GridSet); rows are
// banded; the window's row colour conditions come first. A list of search
// fields ties grid columns to table orders: one is current, its caption is
// highlighted with a sort marker and its footer counts the rows
// ("R: 1520 S: 3"). Typing in the grid seeks the typed key in the current
// order: text, number, date ("dd/mm/yyyy" filled from the left) or a
// number held in a text key.
//
// The grid asks its owner window through GridOwner; each operation the
// owner lacks answers "absent" and the step is skipped.
#include <QBrush>
#include <QColor>
#include <QMenu>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/grid/glass_grid.h"

namespace peldll {

class CorvanMenu;

// What a coloured grid asks of the window that holds it. The defaults are
// the answers of an owner without the operation.
class GridOwner {
 public:
  virtual ~GridOwner() = default;
  // Colour-scheme number (0: the shell's current scheme).
  virtual int GridOwnerColour() const { return 0; }
  // Told whether the grid's server is an in-memory table; false: not offered.
  virtual bool SetlBAS(bool) { return false; }
  // The owner's minimum width rule; nullopt: the owner takes no part.
  virtual std::optional<int> GridWidthMinGet() const { return std::nullopt; }
  virtual bool GridSetWindowWidth(int, int) { return false; }
  // After the grid changed the table's order.
  virtual bool RelationReset() { return false; }
  // The search key as a caption suffix; false: not offered.
  virtual bool CaptionSet(const QString&) { return false; }
  // Prefix put before a text key; nullopt: not offered.
  virtual std::optional<std::string> BaseKeyGet() { return std::nullopt; }
  // The text key typed so far; nullopt: not offered.
  virtual std::optional<bool> OwnerSearchKey(const std::string&) { return std::nullopt; }
};

// One search field: a grid column (by field name, or its open position),
// the search kind (1 text, 2 number, 3 date, 4 number in a text key) and
// the table order to select when it becomes current (empty: keep).
struct SearchField {
  std::string field;
  int column = 0;  // open position; SearchFieldPut fills it from field
  int kind = 1;
  std::string order;
  // An extra search field (both set): the list's search and filter dialog
  // offers the column, over this field of the server and its spec.
  std::string searchName = {};
  std::optional<xbase::FieldSpec> searchSpec = std::nullopt;
};

class BBROWSERCOLORBASE : public grid::GlassGrid {
  Q_OBJECT

 public:
  // owner: the window holding the grid; a GridOwner when it answers the
  // grid's questions.
  explicit BBROWSERCOLORBASE(QWidget* owner);
  ~BBROWSERCOLORBASE() override;

  GridOwner* gridOwner() const { return owner_; }

  // --- refresh
  // Stops the periodic refresh until RefreshResume (nests); the time the
  // owner sets meanwhile takes effect on resume.
  void RefreshSuspend();
  void RefreshResume();
  // The owner's refresh time in milliseconds (0 stops it).
  void SetRefreshTime(int ms);
  int refreshTime() const { return wantedRefresh_; }

  // --- colours
  // Adds the window's conditions (selected rows' text white) and the banding.
  void SetColorCondition(std::vector<grid::ColorCondition> conditions);
  void SetColors();
  QBrush GetAlternative() const { return oAlternateBrush; }
  QColor CaptionColour() const { return oCaptionColour; }
  const grid::ViewStyle& SearchViewGet() const { return oSearchView; }
  const grid::ViewStyle& HighLightViewDark() const { return oHighlightDarkView; }
  const grid::ViewStyle& HighLightViewNormal() const { return oHighlightNormalView; }
  const grid::ViewStyle& GroupView() const { return oGroupView; }
  void GridSet(int scheme);
  void RowVariable(bool on);

  // --- finishing the grid
  // After the table is bound and the columns open: search fields (the first
  // current), context-menu groups of the shell menu, frozen columns.
  void SetWindow(std::vector<SearchField> fields, const std::vector<int>& contextGroups, int frozen);
  // Fits the owner's width to the open columns; the first column current.
  void SetWindowColumns();
  void SearchFieldPut(SearchField field);
  // Makes field pos current, or reverses the order when it is current.
  void SearchFieldSet(int pos);
  void SearchKeyReSet();
  // The row-count footer on column (or the current search column); it
  // follows the rows from then on.
  void FooterPut(grid::GridColumn* column = nullptr);
  // Replaces the context menu by items {event symbol, caption} that run
  // the owner's operation of that name.
  void ContextMenuSet(const std::vector<std::pair<std::string, QString>>& items);

  const std::vector<SearchField>& searchFields() const { return aSearchFields; }
  int searchPos() const { return nSearchPos; }
  int searchType() const { return nSearchType; }
  grid::GridColumn* CurrentIColumn() const { return oSearchColumn; }
  QMenu* sortMenu() const { return sortMenu_.get(); }

 protected:
  QString CountText();
  void CountFooterRenew();

  QWidget* ownerWidget_ = nullptr;
  GridOwner* owner_ = nullptr;
  QBrush oAlternateBrush;
  QBrush oCaptionBrush;
  QColor oCaptionColour;
  grid::ViewStyle oSearchView;
  grid::ViewStyle oGroupView;
  grid::ViewStyle oHighlightNormalView;
  grid::ViewStyle oHighlightDarkView;
  std::vector<SearchField> aSearchFields;
  std::string countColumn_;  // the column whose footer shows the row count
  int nSearchType = 0;
  int nSearchPos = 0;
  bool openOrderKept_ = false;  // the window's own index: the first sort still to be applied
  int nSearchLength = 0;
  uint64_t nSearchNumber = 0;
  std::string cSearchKey;
  std::string cSearchDate;
  grid::GridColumn* oSearchColumn = nullptr;
  int nGridModule = 0;

 private:
  void runOwnerCommand(const std::string& symbol);

  std::unique_ptr<QMenu> sortMenu_;
  std::unique_ptr<QMenu> listMenu_;
  std::shared_ptr<CorvanMenu> contextMenu_;
  int refreshSuspended_ = 0;
  int wantedRefresh_ = 0;
};

class BBROWSERCOLORINT : public BBROWSERCOLORBASE {
  Q_OBJECT

 public:
  explicit BBROWSERCOLORINT(QWidget* owner);

  int SearchTypeSet(int kind) { return nSearchType = kind; }
  std::string SearchBaseSet(std::string base) { return cSearchBase = std::move(base); }
  // Drops the last typed character, then seeks again.
  void SearchKeyReduce();
  // Seeks the current key and shows it in the owner's caption.
  void SearchKey();
  void SearchFieldsAdd(std::vector<SearchField> fields);
  const std::vector<SearchField>& SearchFieldGet() const { return aSearchFields; }
  void SearchFieldIncrement(int step);
  void SearchColumnGet(int n);
  void SearchColumnSet(int column);
  int SearchFieldPosGet() const { return nSearchPos; }

  const std::string& searchKeyText() const { return cSearchKey; }
  uint64_t searchNumber() const { return nSearchNumber; }
  const std::string& searchDate() const { return cSearchDate; }

 protected:
  std::string cSearchBase;
  bool seek(const runtime::Value& key);
};

class BBROWSERCOLOR : public BBROWSERCOLORINT {
  Q_OBJECT

 public:
  explicit BBROWSERCOLOR(QWidget* owner);
  // The grid's character handler: true when the key went into the search key.
  bool KeyChar(const QString& text);
};

}  // namespace peldll
