#pragma once
// The controls of a settings window described as rows: caption, kind,
// window variable and column. MakeRow builds the control, names it after
// its window variable, binds it and lays it out with its caption.
#include <QGridLayout>
#include <QString>

#include "didodevo/app/settings/settings_window.h"

namespace didodevo {

enum class Kind {
  kBox,     // check box, its text left of the box
  kEdit,    // edit with the column's format (numbers right-aligned)
  kDigits,  // the same, digits only
  kList,    // drop-down list; the caller fills it (item data = stored value)
};

struct SettingRow {
  const char* caption;
  Kind kind;
  const char* variable;
  Record record;
  const char* column;
};

// Adds the row's control at (row, column * 2) of grid, its caption before it
// (a box carries its own); returns the control.
QWidget* MakeRow(SettingsWindow& window, QGridLayout& grid, const SettingRow& r, int row, int column = 0);

// A bold heading, centred over its columns.
QWidget* MakeHeading(QWidget* parent, const QString& text, int points = 8);

}  // namespace didodevo
