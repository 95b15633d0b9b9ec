#pragma once
// Column statistics of a numeric column: what the rows looked at hold
// (count, lowest, highest, zero rows, total, two averages), gathered once
// and shown by the "Column Statistics" dialog. High and low are the largest
// and smallest values seen; an average over no rows is blank.
#include <QDialog>
#include <QString>
#include <optional>
#include <string>

class QLabel;

namespace peldll {

struct ColumnFigures {
  long rows = 0;
  long zeroRows = 0;
  double low = 0;
  double high = 0;
  double total = 0;

  void add(double value);
  // total / rows, rounded to 2 decimals; nullopt without rows.
  std::optional<double> averageIncZeros() const;
  // total / (rows - zero rows), rounded to 2 decimals; nullopt without a non-zero row.
  std::optional<double> average() const;
};

// The texts of the dialog's value lines.
struct ColumnStatsTexts {
  QString records, low, high, zeroRecords, averageInc, average, total;
};
ColumnStatsTexts FormatFigures(const ColumnFigures& f, const std::string& picture);

class ColumnStats : public QDialog {
  Q_OBJECT

 public:
  explicit ColumnStats(QWidget* owner);

  // Fills the lines; an empty group name hides the group line.
  void ValuePut(const QString& groupName, const QString& columnName, const ColumnFigures& figures,
                const std::string& picture);

  QLabel* groupName() const { return group_; }
  QLabel* columnName() const { return column_; }
  QLabel* value(const char* symbol) const;

 public slots:
  void CloseButton() { reject(); }

 private:
  QLabel* group_;
  QLabel* column_;
};

}  // namespace peldll
