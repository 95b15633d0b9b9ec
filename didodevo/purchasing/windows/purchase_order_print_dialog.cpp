#include "didodevo/purchasing/windows/purchase_order_print_dialog.h"

#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>

#include "didodevo/business/app_getters.h"
#include "didodevo/business/windows/glass_senders.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::purchasing {

PURCHASEORDERPRINT::PURCHASEORDERPRINT(QWidget* owner, double prefnum, PurchaseOrderSend send)
    : QDialog(owner), prefnum_(prefnum), send_(std::move(send)) {
  setObjectName("PURCHASEORDERPRINT");
  setWindowTitle("Print Purchase Order");
  auto* grid = new QGridLayout(this);
  const auto box = [this, grid](const char* name, const char* text, int row) {
    auto* b = new QCheckBox(text, this);
    b->setObjectName(name);
    b->setLayoutDirection(Qt::RightToLeft);
    grid->addWidget(b, row, 0, 1, 3);
    return b;
  };
  SUPBOX = box("SUPBOX", "Suppress 'Duplicate' On Purchase Order:", 0);
  DATEBOX = box("DATEBOX", "Use Today's Date, Not Creation Date:", 1);
  ITEMBOX = box("ITEMBOX", "Print Total Only, Not Item Amount(s):", 2);
  const auto button = [this](const char* name, const char* text) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    return b;
  };
  grid->addWidget(PREVIEWBUTTON = button("PREVIEWBUTTON", "Preview"), 3, 0);
  grid->addWidget(PRINTBUTTON = button("PRINTBUTTON", "Print"), 3, 1);
  grid->addWidget(CANCELBUTTON = button("CANCELBUTTON", "Cancel"), 3, 2);
  grid->addWidget(EPBUTTON = button("EPBUTTON", "Email PDF"), 4, 1);
  connect(PREVIEWBUTTON, &QPushButton::clicked, this, [this] {
    PRINTREPORT(1);
    accept();
  });
  connect(PRINTBUTTON, &QPushButton::clicked, this, [this] {
    PRINTREPORT(2);
    accept();
  });
  connect(EPBUTTON, &QPushButton::clicked, this, [this] {
    PRINTREPORT(3);
    accept();
  });
  connect(CANCELBUTTON, &QPushButton::clicked, this, &QDialog::reject);
}

int PURCHASEORDERPRINT::PRINTREPORT(int type) {
  PurchaseOrderPrintOptions options;
  options.suppressDuplicate = SUPBOX->isChecked();
  options.todaysDate = DATEBOX->isChecked();
  options.totalOnly = ITEMBOX->isChecked();
  const PurchaseOrderPrintResult r = PrintPurchaseOrder(prefnum_, type, options, send_);
  if (type != 3 || !r.printed) return type;
  const std::string number = runtime::NTrim(prefnum_);
  const runtime::Array params{runtime::Value(runtime::Array{runtime::Value(r.pdf)}),
                              runtime::Value("Please See Attached Purchase Order No:" + number),
                              runtime::Value("Purchase ORDER No:" + number),
                              runtime::Value(runtime::Array{runtime::Value(r.email)}),
                              runtime::Value(peldll::LicenceName()),
                              runtime::Value(didodevo::GETEMAILACCOUNT()),
                              runtime::Value(runtime::Array{}),
                              runtime::Value(runtime::Array{})};
  QWidget* owner = peldll::WindowOwner(parentWidget());
  auto* w = new didodevo::EMAILSENDGLASS(owner, 0, nullptr, params);
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->show();
  mail_ = w;
  return 0;
}

}  // namespace didodevo::purchasing

namespace didodevo::purchasing {

PURCHASEORDERLABELS::PURCHASEORDERLABELS(QWidget* owner, std::vector<uint32_t> items, std::string supplierName)
    : QDialog(owner), items_(std::move(items)), supplier_(std::move(supplierName)) {
  setObjectName("PURCHASEORDERLABELS");
  setWindowTitle("Purchase Order Labels");
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("Number of Labels Per Item:", this), 0, 0);
  MCASES = new QLineEdit("2", this);
  MCASES->setObjectName("MCASES");
  MCASES->setValidator(new QIntValidator(0, 9999, MCASES));
  grid->addWidget(MCASES, 0, 1);
  auto* preview = new QPushButton("Preview Label(s)\nFor Selected Item(s)", this);
  auto* print = new QPushButton("Print Label(s)\nFor Selected Item(s)", this);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setDefault(true);
  grid->addWidget(preview, 1, 0);
  grid->addWidget(print, 1, 1);
  grid->addWidget(cancel, 1, 2);
  connect(preview, &QPushButton::clicked, this, [this] { (void)PRINTLABELS(1); });
  connect(print, &QPushButton::clicked, this, [this] { (void)PRINTLABELS(2); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int PURCHASEORDERLABELS::PRINTLABELS(int mode) {
  return PrintPurchaseOrderLabels(items_, MCASES->text().toInt(), supplier_, mode);
}

}  // namespace didodevo::purchasing
