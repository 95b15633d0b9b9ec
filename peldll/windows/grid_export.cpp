/*
 * Holds one opener callback for the whole program and passes export requests to it, giving null
 * without a grid or opener.
 */
#include "peldll/windows/grid_export.h"

namespace peldll {

namespace {
GridExportOpener& Opener() {
  static GridExportOpener open;
  return open;
}
}  // namespace

void SetGridExportOpener(GridExportOpener open) { Opener() = std::move(open); }

QWidget* OpenGridExport(QObject* owner, BBROWSERCOLORBASE* grid, const std::string& title) {
  if (!grid || !Opener()) return nullptr;
  return Opener()(owner, grid, title);
}

}  // namespace peldll
