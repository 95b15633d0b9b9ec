#include "didodevo/delivery/windows/sheet_print_dialog.h"

#include <QCheckBox>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QTime>
#include <QVBoxLayout>

#include "didodevo/data/delivery/reprun.h"
#include "didodevo/delivery/sheet_print.h"
#include "didodevo/delivery/windows/sheet_layout_print.h"
#include "peldll/reports/report_turn.h"
#include "peldll/app/report_print.h"
#include "peldll/windows/standard_buttons.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::delivery {

void PRINTSHEET(double sheet, int destination, bool tagDelivered, bool applyCharges, bool emailInvoices,
                const std::string& outputName) {
  const bool preview = destination == 1;
  // A print that cannot come out changes nothing on the sheet or its orders.
  if (!preview && !peldll::ReportCanPrint("reprun.rpt", "Running Sheet", destination)) return;
  // The sheet fills the report folder's REPRUN and prints under its turn,
  // taken before the sheet changes so that a print held off changes nothing.
  const peldll::ReportPrint print;
  if (!peldll::TakeReportTurn(std::string(didodevo::REPRUN::Description().file))) return;
  if (!preview) {
    // The charges and the run time before the print, which shows them.
    if (applyCharges) (void)ApplySheetCharges(sheet);
    (void)StampRunTime(sheet, QTime::currentTime().toString("hh:mm:ss").toStdString());
  }
  if (FillSheetReport(sheet) < 0) return;
  if (!PrintSheetLayout(sheet, "reprun.rpt", destination, outputName) || preview) return;
  // What the sheet's driver takes: tagged and invoiced once it is printed.
  if (tagDelivered) (void)TagSheetDelivered(sheet);
  if (emailInvoices) {
    (void)MarkSheetInvoicesForEmail(sheet);
    (void)EmailSheetInvoices(sheet);
  }
}

REPRUNNINGSHEET::REPRUNNINGSHEET(QWidget* owner, double sheet) : QDialog(owner), sheet_(sheet) {
  setObjectName("REPRUNNINGSHEET");
  setWindowTitle("Print Running Sheet");
  auto* layout = new QVBoxLayout(this);
  RSNUMBER = new QLabel(QString::fromStdString("Running Sheet : " + runtime::NTrim(sheet)), this);
  RSNUMBER->setObjectName("RSNUMBER");
  QFont bold(QStringLiteral("Microsoft Sans Serif"), 14);
  bold.setBold(true);
  RSNUMBER->setFont(bold);
  layout->addWidget(RSNUMBER);
  TAGDBOX = new QCheckBox("Tag All Orders As Delivered", this);
  DELCHGBOX = new QCheckBox("Apply Delivery Charges", this);
  EMAILINVBOX = new QCheckBox("Email Invoices", this);
  for (QCheckBox* b : {TAGDBOX, DELCHGBOX, EMAILINVBOX}) layout->addWidget(b);
  auto* buttons = new QHBoxLayout;
  auto* preview = new peldll::ButtonPreview(this);
  auto* print = new peldll::ButtonPrint(this);
  auto* cancel = new peldll::ButtonCancel(this);
  preview->setObjectName("PREVIEWBUTTON");
  print->setObjectName("PRINTBUTTON");
  cancel->setObjectName("CANCELBUTTON");
  connect(preview, &QPushButton::clicked, this, &REPRUNNINGSHEET::PREVIEWBUTTON);
  connect(print, &QPushButton::clicked, this, &REPRUNNINGSHEET::PRINTBUTTON);
  connect(cancel, &QPushButton::clicked, this, &REPRUNNINGSHEET::CANCELBUTTON);
  for (QPushButton* b :
       {static_cast<QPushButton*>(preview), static_cast<QPushButton*>(print), static_cast<QPushButton*>(cancel)})
    buttons->addWidget(b);
  print->setDefault(true);
  layout->addLayout(buttons);
  TAGDBOX->setFocus();
}

void REPRUNNINGSHEET::PRINTREPORT(int destination) {
  PRINTSHEET(sheet_, destination, TAGDBOX->isChecked(), DELCHGBOX->isChecked(), EMAILINVBOX->isChecked(), outputName);
  accept();
}

}  // namespace didodevo::delivery
