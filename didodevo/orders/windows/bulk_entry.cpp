/*
 * Builds the fifty number fields with their option boxes and buttons, and gives numbered access to
 * them. The constructor files each field twice: by name, for MRUNREF and ProcessReferences, and by
 * place on the form, for the grid and the Tab key. The option boxes stay hidden until a subclass
 * shows them, and a subclass gives Save its work through the virtual SAVEBUTTON.
 */
#include "didodevo/orders/windows/bulk_entry.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace didodevo::orders {

namespace {
// The field name of each edit in the order the form holds them (down each
// column): the second column's second field is MRUNREF15.
int NameAt(int position) {
  // Place 12 is row 1, column 1 of the grid, counted from 0; it holds name 15, and places 13 to 15
  // take names 12 to 14. Each name from 1 to 50 comes up once, so the constructor leaves no slot
  // of fields_ empty.
  if (position == 12) return 15;
  if (position >= 13 && position <= 15) return position - 1;
  return position;
}
}  // namespace

BULKITEMFORM::BULKITEMFORM(QObject* owner) : PelDataDialog(owner, nullptr) {
  setObjectName("BULKITEMFORM");
  setWindowTitle("Add Orders To A Running Sheet");
  auto* grid = new QGridLayout;
  for (int position = 1; position <= 50; ++position) {
    const int n = NameAt(position);
    auto* e = new quil::quillet(this);
    const std::string name = "MRUNREF" + std::to_string(n);
    e->SetFieldSpec({name, 'N', 10, 0});
    e->setObjectName(QString::fromStdString(name));
    e->setAlignment(Qt::AlignRight);
    fields_[static_cast<size_t>(n - 1)] = e;
    tabOrder_[static_cast<size_t>(position - 1)] = e;
    grid->addWidget(e, (position - 1) % 10, (position - 1) / 10);
  }
  for (size_t i = 1; i < tabOrder_.size(); ++i) setTabOrder(tabOrder_[i - 1], tabOrder_[i]);
  TAGASDELIVEREDBOX = new QCheckBox("Tag Orders As Delivered", this);
  TAGASDELIVEREDBOX->setObjectName("TAGASDELIVEREDBOX");
  DELIVERYDOCKETBOX = new QCheckBox("Print Delivery Dockets", this);
  DELIVERYDOCKETBOX->setObjectName("DELIVERYDOCKETBOX");
  CASHSALEINVOICEBOX = new QCheckBox("Print Cash Sale Invoices", this);
  CASHSALEINVOICEBOX->setObjectName("CASHSALEINVOICEBOX");
  RUNNINGSHEETBOX = new QCheckBox("Print Running Sheet", this);
  RUNNINGSHEETBOX->setObjectName("RUNNINGSHEETBOX");
  saveButton = new QPushButton("Save", this);
  saveButton->setObjectName("SAVEBUTTON");
  cancelButton = new QPushButton("Cancel", this);
  cancelButton->setObjectName("CANCELBUTTON");
  auto* boxes = new QVBoxLayout;
  for (QCheckBox* b : {TAGASDELIVEREDBOX, DELIVERYDOCKETBOX, CASHSALEINVOICEBOX, RUNNINGSHEETBOX}) boxes->addWidget(b);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(saveButton);
  buttons->addWidget(cancelButton);
  auto* bottom = new QHBoxLayout;
  bottom->addLayout(boxes, 1);
  bottom->addLayout(buttons);
  auto* all = new QVBoxLayout(this);
  all->addLayout(grid);
  all->addLayout(bottom);
  // The lambda calls the virtual method when clicked, so a subclass's override runs.
  connect(saveButton, &QPushButton::clicked, this, [this] { SAVEBUTTON(); });
  connect(cancelButton, &QPushButton::clicked, this, [this] { CANCELBUTTON(); });
  // The options are the running sheet's; a subclass that uses them shows them.
  for (QCheckBox* b : {TAGASDELIVEREDBOX, DELIVERYDOCKETBOX, RUNNINGSHEETBOX, CASHSALEINVOICEBOX}) b->hide();
  tabOrder_[0]->setFocus();
}

double BULKITEMFORM::MRUNREF(int n) const {
  // An empty field and a typed 0 both read as 0, which ProcessReferences passes over.
  const runtime::Value v = field(n)->value();
  return v.isNumber() ? v.number() : 0;
}

void BULKITEMFORM::MRUNREF(int n, double value) { field(n)->setValue(runtime::Value(value)); }

void BULKITEMFORM::ProcessReferences(const std::function<double(double reference)>& process) {
  for (int n = 1; n <= 50; ++n) {
    const double ref = MRUNREF(n);
    if (ref != 0) MRUNREF(n, process(ref));
  }
}

void BULKITEMFORM::CANCELBUTTON() {
  // Cleared before reject, so a check set off while the dialog closes finds the flag already down.
  lEntryChecks = false;
  reject();
}

}  // namespace didodevo::orders
