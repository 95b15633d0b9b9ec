#pragma once
// gBrowseDataBase: the list-window base for windows that also draw on
// their own surface (the glass-selection window) and may switch between
// grids (SetBrowser again). The window's shapes (Surface()) and its Draw
// hook paint on the window itself, behind its grids and controls, and stay
// when the grid changes. It is the list window of browse_data.h with
// these differences: its caption ends with " : " and the module name when
// the shell owns it; the search key shows in its own caption only; a
// caption double click chooses the search field (no in-memory sorting); a
// double click on any cell opens the record; select-all and select-none
// leave the footers; the default refresh is 10 seconds; the searchable
// columns are the open data columns alone; Filter Set always asks the
// search dialog (a cancelled dialog applies nothing); Filter Remove clears
// the filter and its condition as the list window does; the search key
// never makes the caption grow; the grid never changes the window's
// width. Delete, Ctrl+Backspace, Tab and the sort menu's items work as in
// the list window, and the search dialog's condition reaches the window.
#include "peldll/windows/browse_data.h"
#include "peldll/windows/drawing_surface.h"

namespace peldll {

class gBrowseDataBase : public BrowseDataBase {
  Q_OBJECT

 public:
  gBrowseDataBase(QObject* owner, xbase::DataServer* server = nullptr, const runtime::Array& extra = {});

  unsigned nModule = 0;

  // The caption, and after it " : " and the module name under the shell.
  void SetCaption(const QString& caption);
  bool CaptionSet(const QString& suffix) override;
  void SetBrowser(BBROWSERCOLOR* grid) override;
  void ColumnSet() override;
  void CaptionDoubleClick(grid::GridColumn* column) override;
  void CellDoubleClick(grid::GridColumn* column) override;
  void SELECTAll() override;
  void SELECTNone() override;
  void KeyCtrlZero() override;
  void FilterSet() override;
  void FilterRemove() override;
  // Sizes the window to width (0 changes nothing).
  void SetWindowWidthTo(int width);
  std::optional<int> GridWidthMinGet() const override { return std::nullopt; }
  int GridOwnerColour() const override { return 0; }

  DrawingSurface& Surface() { return surface_; }

 protected:
  // Paints over the window's background and its shapes; subclasses draw
  // here what the shapes do not hold.
  virtual void Draw(QPainter&) {}
  void paintEvent(QPaintEvent* event) override;
  void FocusGained() override;
  void SetMenu(const std::vector<int>& codes = {}) override { PelDataWindow::SetMenu(codes); }

 private:
  QString captionBase_;
  DrawingSurface surface_{this};
};

}  // namespace peldll
