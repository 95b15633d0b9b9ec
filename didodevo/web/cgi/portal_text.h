#pragma once
// Small texts and cells the portal pages share.
#include <string>
#include <string_view>

#include "helpers/pelweb/html_page.h"
#include "platform/runtime/date.h"

namespace didodevo::web {

// An amount under "$999,999,999.99", trimmed.
std::string Money(double amount);
// The same under another money picture.
std::string MoneyText(double amount, std::string_view picture);
// The date as date text; nothing for the empty date.
std::string DateText(runtime::Date date);
// A whole number as digits.
std::string Number(double n);
// The stripe of row n counted from 0: "pelline1" even, "pelline2" odd.
const char* Stripe(int n);

// A cell of the given alignment and width, class "pelcolumn1" unless given.
pelweb::ColumnOptions Cell(std::string_view align, double width, bool bold = false,
                           std::string_view cssClass = "pelcolumn1");
// A column head: no class.
pelweb::ColumnOptions Head(std::string_view align, double width);
// The row's radio button "dispdet" carrying value, inside a block.
std::string PickCell(std::string_view value, double width);

}  // namespace didodevo::web
