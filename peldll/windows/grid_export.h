#pragma once
// The report centre's export of any grid ("Export To CSV" over the grid's
// shown columns and rows). The report windows that build it set the opener
// when their commands are registered; a window below them (a station's
// schedule) asks for it here, without knowing the report window's class.
#include <QObject>
#include <QWidget>
#include <functional>
#include <string>

namespace peldll {

class BBROWSERCOLORBASE;

// Opens the export window over grid, titled title (also the file's name),
// shown and owned by owner; null when it cannot.
using GridExportOpener = std::function<QWidget*(QObject* owner, BBROWSERCOLORBASE* grid, const std::string& title)>;
void SetGridExportOpener(GridExportOpener open);

// The export window over grid; null when no opener is set or it refused.
QWidget* OpenGridExport(QObject* owner, BBROWSERCOLORBASE* grid, const std::string& title);

}  // namespace peldll
