#include "quillet/number_locale.h"

#include <QLocale>

namespace quil {

NumberLocale NumberLocale::System() {
  const QLocale l = QLocale::system();
  NumberLocale n;
  const QString dec = l.decimalPoint();
  const QString group = l.groupSeparator();
  if (dec.size() == 1 && dec.at(0).unicode() < 0x80) n.decimal = static_cast<char>(dec.at(0).unicode());
  if (group.size() == 1 && group.at(0).unicode() < 0x80) n.thousands = static_cast<char>(group.at(0).unicode());
  if (n.thousands == n.decimal) n.thousands = n.decimal == '.' ? ',' : '.';
  const QString symbol = l.currencySymbol(QLocale::CurrencySymbol);
  if (!symbol.isEmpty()) n.currencySymbol = symbol.toStdString();
  const QString sample = l.toCurrencyString(1.0);
  const int at = sample.indexOf(symbol);
  if (at >= 0) {
    const bool before = at == 0;
    const bool blank =
        before ? sample.mid(symbol.size(), 1) == QLatin1String(" ") : sample.mid(at - 1, 1) == QLatin1String(" ");
    n.currencyPosition = before ? (blank ? 2 : 0) : (blank ? 3 : 1);
  }
  const Qt::DayOfWeek first = l.firstDayOfWeek();
  n.firstDayOfWeek = first == Qt::Sunday ? 1 : static_cast<int>(first) + 1;
  return n;
}

}  // namespace quil
