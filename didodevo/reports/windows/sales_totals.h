#pragma once
// REPSALESSTATISTICS, the dialog "Sales Statistics - Totals": for one period
// the invoices printed (count, nett value, delivery, tax; remakes apart as
// the NCR cost), the payments received per payment type with the tax they
// hold at the settings' rate, the deposits taken on orders not invoiced by
// the period's end, the unallocated part of the payments and the debtors'
// balances. Chosen branches narrow the invoices to orders of those branches
// and the payments to clients of those branches. Preview and Print write the
// figures into one REPSTATS record for "repstats.rpt".
#include <QDialog>
#include <QPointer>

#include "didodevo/reports/sales_totals_run.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace quil {
class DateSle;
}

namespace didodevo::reports {

class REPSALESSTATISTICS : public QDialog {
  Q_OBJECT

 public:
  explicit REPSALESSTATISTICS(QWidget* owner = nullptr);

  quil::DateSle* SDATE = nullptr;
  quil::DateSle* EDATE = nullptr;
  QListWidget* LISTBOXBRANCH = nullptr;
  QPushButton* ALLBUTTON = nullptr;
  QPushButton* CLEARBUTTON = nullptr;

  // The figure of the field of that name ("NETT", "PAY3GST", ...); 0 when
  // the field is empty or not a number.
  double Figure(const std::string& name) const;
  void Figure(const std::string& name, double value);
  // The shown text of payment-type label 1 to 9 and of the delivery label.
  std::string PaymentLabel(int n) const;
  std::string DeliveryLabel() const;

  Q_INVOKABLE void PROCESSBUTTON();
  Q_INVOKABLE void PREVIEWBUTTON() { (void)PRINTREPORT(1); }
  Q_INVOKABLE void PRINTBUTTON() { (void)PRINTREPORT(2); }
  // Writes the figures into REPSTATS and prints; true when the layout went.
  bool PRINTREPORT(int mode);
  Q_INVOKABLE void ALLBUTTON1();
  Q_INVOKABLE void CLEARBUTTON1();
  runtime::Array LISTBOXSELECTION() const;
  runtime::Array PrintHeadings() const;
  bool lastRunAborted() const { return aborted_; }

 private:
  std::map<std::string, QLineEdit*> fields_;
  std::array<QLabel*, 9> payLabels_{};
  QLabel* delLabel_ = nullptr;
  bool aborted_ = false;
};

}  // namespace didodevo::reports
