#include "peldll/windows/column_stats.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "peldll/windows/standard_buttons.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

void ColumnFigures::add(double value) {
  if (rows == 0) {
    low = high = value;
  } else {
    low = std::min(low, value);
    high = std::max(high, value);
  }
  ++rows;
  total += value;
  if (value == 0) ++zeroRows;
}

std::optional<double> ColumnFigures::averageIncZeros() const {
  if (rows == 0) return std::nullopt;
  return runtime::Round(total / static_cast<double>(rows), 2);
}

std::optional<double> ColumnFigures::average() const {
  const long nonZero = rows - zeroRows;
  if (nonZero <= 0) return std::nullopt;
  return runtime::Round(total / static_cast<double>(nonZero), 2);
}

ColumnStatsTexts FormatFigures(const ColumnFigures& f, const std::string& picture) {
  auto num = [&](double v) {
    return QString::fromStdString(runtime::AllTrim(runtime::Transform(runtime::Value(v), picture)));
  };
  auto count = [](long n) {
    return QString::fromStdString(
        runtime::AllTrim(runtime::Transform(runtime::Value(static_cast<double>(n)), "999,999,999")));
  };
  ColumnStatsTexts t;
  t.records = count(f.rows);
  t.zeroRecords = count(f.zeroRows);
  if (f.rows > 0) {
    t.low = num(f.low);
    t.high = num(f.high);
    t.total = num(f.total);
  } else {
    t.total = num(0);
  }
  if (auto a = f.averageIncZeros()) t.averageInc = num(*a);
  if (auto a = f.average()) t.average = num(*a);
  return t;
}

ColumnStats::ColumnStats(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("Column Statistics"));
  setObjectName(QStringLiteral("COLUMNSTATS"));
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
  setAutoFillBackground(true);
  QFont bold(QStringLiteral("Microsoft Sans Serif"), 10);
  bold.setBold(true);
  auto* grid = new QGridLayout(this);
  group_ = new QLabel(QStringLiteral("Group Name"), this);
  group_->setObjectName(QStringLiteral("GROUPNAME"));
  group_->setFont(bold);
  column_ = new QLabel(QStringLiteral("Column Name"), this);
  column_->setObjectName(QStringLiteral("COLUMNNAME"));
  column_->setFont(bold);
  grid->addWidget(group_, 0, 0, 1, 2);
  grid->addWidget(column_, 1, 0, 1, 2);
  const std::pair<const char*, const char*> lines[] = {{"Records Selected:", "RECORDS"},
                                                       {"Low Value:", "LOWVALUE"},
                                                       {"High Value:", "HIGHVALUE"},
                                                       {"Zero Records:", "ZERORECORDS"},
                                                       {"Average Inc Zeros:", "AVERAGEINC"},
                                                       {"Average:", "AVERAGE"},
                                                       {"Total:", "TOTAL"}};
  int row = 2;
  for (const auto& [label, symbol] : lines) {
    grid->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0);
    auto* v = new QLabel(QStringLiteral("Low Value:"), this);
    v->setObjectName(QString::fromUtf8(symbol));
    v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(v, row, 1);
    ++row;
  }
  auto* close = new ButtonCancel(this, QStringLiteral("Close"));
  close->setObjectName(QStringLiteral("CLOSEBUTTON"));
  close->SetLabel("");
  grid->addWidget(close, row, 0, 1, 2, Qt::AlignHCenter);
  connect(close, &QPushButton::clicked, this, &ColumnStats::CloseButton);
}

QLabel* ColumnStats::value(const char* symbol) const { return findChild<QLabel*>(QString::fromUtf8(symbol)); }

void ColumnStats::ValuePut(const QString& groupName, const QString& columnName, const ColumnFigures& figures,
                           const std::string& picture) {
  group_->setVisible(!groupName.isEmpty());
  group_->setText(groupName);
  column_->setText(columnName);
  const ColumnStatsTexts t = FormatFigures(figures, picture);
  value("RECORDS")->setText(t.records);
  value("LOWVALUE")->setText(t.low);
  value("HIGHVALUE")->setText(t.high);
  value("ZERORECORDS")->setText(t.zeroRecords);
  value("AVERAGEINC")->setText(t.averageInc);
  value("AVERAGE")->setText(t.average);
  value("TOTAL")->setText(t.total);
}

}  // namespace peldll
