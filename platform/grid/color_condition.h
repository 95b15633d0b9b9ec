#pragma once
// A row colour condition: a test over the current row of the grid's server,
// a foreground colour and an optional background. The grid applies the
// first condition of its list that holds (and a column its own list before
// the grid's), so conditions are added most particular first.
#include <QBrush>
#include <QColor>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/grid/server_context.h"
#include "platform/xbase/data_server.h"

namespace grid {

// What a condition sees of a row while the grid reads it: the server on
// that row and the row's position in the current order.
struct RowInfo {
  xbase::DataServer& server;
  ServerContext& context;
  uint32_t orderPosition = 0;
};

class ColorCondition {
 public:
  using Test = std::function<bool(RowInfo&)>;

  ColorCondition(Test test, std::optional<QColor> foreground, std::optional<QBrush> background = std::nullopt);

  // A condition text over the server (see NormaliseServerText): logical
  // fields, comparisons, RECNO, DELETED, ORDERKEYNO and the pure functions
  // of the expression language. A text that does not compile never holds;
  // *error says why.
  static ColorCondition FromText(xbase::DataServer& server, std::string_view text, std::optional<QColor> foreground,
                                 std::optional<QBrush> background = std::nullopt, std::string* error = nullptr);
  // Rows at an even position of the current order.
  static ColorCondition EvenRows(std::optional<QColor> foreground, std::optional<QBrush> background);

  bool holds(RowInfo& row) const { return test_ && test_(row); }
  const std::optional<QColor>& foreground() const { return foreground_; }
  const std::optional<QBrush>& background() const { return background_; }
  // Text colour of a selected row the condition holds for.
  const std::optional<QColor>& selectedForeground() const { return selectedForeground_; }
  void setSelectedForeground(std::optional<QColor> c) { selectedForeground_ = c; }
  const std::string& text() const { return text_; }

 private:
  Test test_;
  std::optional<QColor> foreground_;
  std::optional<QBrush> background_;
  std::optional<QColor> selectedForeground_;
  std::string text_;
};

}  // namespace grid
