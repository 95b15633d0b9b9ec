#include "peldll/windows/typed_date.h"

#include <QLineEdit>

#include "helpers/pel2dll/message_sink.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

TypedDate ReadTypedDate(std::string_view text) {
  if (text.find_first_not_of(" /-.") == std::string_view::npos) return {};
  const runtime::Date d = runtime::CTOD(text);
  if (d.isBlank()) return {TypedDate::Kind::kNotADate, {}};
  return {TypedDate::Kind::kDate, d};
}

std::string NotADateText(std::string_view text) {
  return "Not A Date: " + runtime::AllTrim(text) + " - Dates Are dd/mm/yyyy";
}

bool DateTyped(QWidget* edit, runtime::Date* date) {
  auto* line = qobject_cast<QLineEdit*>(edit);
  const std::string text = line ? line->text().toStdString() : std::string();
  const TypedDate read = ReadTypedDate(text);
  if (read.kind != TypedDate::Kind::kNotADate) {
    if (date) *date = read.date;
    return true;
  }
  pel2dll::WarningMessage(NotADateText(text));
  line->setFocus();
  line->selectAll();
  return false;
}

runtime::Date DateShown(const QWidget* edit) {
  const auto* line = qobject_cast<const QLineEdit*>(edit);
  return line ? ReadTypedDate(line->text().toStdString()).date : runtime::Date();
}

}  // namespace peldll
