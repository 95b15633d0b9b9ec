#pragma once
// The one-date dialog (DATESONE), asked for by name: the program top offers
// it, so a window below asks without linking the settings windows.
#include <QWidget>
#include <string>

#include "platform/gui/services.h"
#include "platform/runtime/date.h"

namespace didodevo::settings {

// Shows "Date Selection" (or caption) over owner and waits: the date chosen
// on its calendar with Select, the blank date with Cancel.
inline constexpr gui::Service<runtime::Date(QWidget* owner, const std::string& caption)> kOneDateAsker{"OneDateAsker"};

}  // namespace didodevo::settings
