#include "platform/grid/color_condition.h"

namespace grid {

ColorCondition::ColorCondition(Test test, std::optional<QColor> foreground, std::optional<QBrush> background)
    : test_(std::move(test)), foreground_(std::move(foreground)), background_(std::move(background)) {}

ColorCondition ColorCondition::FromText(xbase::DataServer& server, std::string_view text,
                                        std::optional<QColor> foreground, std::optional<QBrush> background,
                                        std::string* error) {
  std::optional<xbase::Expression> e = CompileOnServer(server, text, error);
  Test test;
  if (e) {
    auto expr = std::make_shared<xbase::Expression>(std::move(*e));
    test = [expr](RowInfo& row) {
      const runtime::Value v = expr->evaluate(row.context);
      return v.isLogic() && v.logic();
    };
  }
  ColorCondition c(std::move(test), std::move(foreground), std::move(background));
  c.text_ = std::string(text);
  return c;
}

ColorCondition ColorCondition::EvenRows(std::optional<QColor> foreground, std::optional<QBrush> background) {
  ColorCondition c([](RowInfo& row) { return row.orderPosition % 2 == 0; }, std::move(foreground),
                   std::move(background));
  c.text_ = "empty(Server:orderkeyno()%2)";
  return c;
}

}  // namespace grid
