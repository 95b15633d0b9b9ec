/*
 * Builds the label dialog and turns its boxes into one call on the LabelPrinter it owns. The
 * constructor fills the layout box from ALABELFILL, seeds the sheet count from the current row and
 * wires the buttons. A print button first copies the layout box into the printer's layoutChoice,
 * then passes the preview or print mode on. Both print buttons finish through CANCELBUTTON, so the
 * dialog's result is a rejection even after printing.
 */
#include "didodevo/documents/windows/label_print_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <algorithm>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/invoice.h"
#include "peldll/app/app_accessors.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::documents {
namespace {

// Takes zero to four digits, so 9999 is the highest count. A box left empty reads as 0 later,
// since toInt gives 0 for text without a number.
QLineEdit* Number(QWidget* parent, const char* name) {
  auto* e = new QLineEdit("0", parent);
  e->setObjectName(name);
  e->setAlignment(Qt::AlignRight);
  e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,4}"), e));
  return e;
}

QLabel* Text(QWidget* parent, const char* name, const char* text) {
  auto* l = new QLabel(text, parent);
  if (name) l->setObjectName(name);
  l->setWordWrap(true);
  return l;
}

QPushButton* Button(QWidget* parent, const char* name, const char* text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  // Inside a QDialog a push button would otherwise become the default as it gains focus; with this
  // off, Enter stays with Cancel.
  b->setAutoDefault(false);
  b->setMinimumHeight(44);
  return b;
}

// The client's own label layout (LABELTEMP), through the order.
std::string ClientLabel(int order) {
  // Goes from the order number to its CLIENTREF and on to the client. An order or client that is
  // not found gives an empty name, the same as a blank LABELTEMP.
  INVOICE orders;
  CLIENT clients;
  if (!orders.setOrder("IORDER") || !orders.seek(runtime::Value(static_cast<double>(order)))) return {};
  if (!clients.setOrder("CLREF") || !clients.seek(orders.fieldGet("CLIENTREF"))) return {};
  return runtime::AllTrim(clients.fieldGet("LABELTEMP").text());
}

}  // namespace

LABELPRINT::LABELPRINT(QWidget* parent, int order, std::vector<std::uint32_t> recnos, std::uint32_t current)
    : QDialog(parent), printer_(order, std::move(recnos)) {
  setObjectName("LABELPRINT");
  setWindowTitle("Print Labels");
  printer_.licenceName = peldll::LicenceName();
  MCASES = Number(this, "MCASES");
  MSHEETS = Number(this, "MSHEETS");
  MLABELFILE = new QComboBox(this);
  MLABELFILE->setObjectName("MLABELFILE");
  MLABELFILE->setEditable(true);
  MLABELFILE->setInsertPolicy(QComboBox::NoInsert);
  MLABELFILE->lineEdit()->setMaxLength(50);
  auto entries = ALABELFILL(ClientLabel(order));
  // Titles compare byte by byte, so "Zebra" sorts before "arch". The stable sort keeps entries of
  // equal title in the order ALABELFILL gave them.
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [title, layout] : entries)
    MLABELFILE->addItem(QString::fromStdString(title), QString::fromStdString(layout));
  // A combo box selects the first entry added to it; clearing that leaves the box blank, which
  // stands for the default layout.
  MLABELFILE->setCurrentIndex(-1);
  MLABELFILE->setEditText(QString());
  PREVIEW = new QCheckBox("Preview Labels", this);
  PREVIEW->setObjectName("PREVIEW");
  printOneButton = Button(this, "PRINTONEBUTTON", "Print Label(s) For\nHighlighted Item(s)");
  printAllButton = Button(this, "PRINTALLBUTTON", "Print Label(s) For\nComplete Order");
  cancelButton = Button(this, "CANCELBUTTON", "Cancel");
  cancelButton->setDefault(true);

  auto* grid = new QGridLayout(this);
  grid->addWidget(Text(this, "FIXEDTEXT1", "Number of Cases:"), 0, 0);
  grid->addWidget(MCASES, 0, 1);
  grid->addWidget(Text(this, "FIXEDTEXT3", "Leave 0 if Loose Sheets"), 0, 2, 1, 2);
  grid->addWidget(Text(this, "FIXEDTEXT2", "Number of Sheets:"), 1, 0);
  grid->addWidget(MSHEETS, 1, 1);
  grid->addWidget(Text(this, "FIXEDTEXT4", "If Cases > 0, then Sheets = Sheets per Case."), 1, 2, 1, 2);
  grid->addWidget(Text(this, "FIXEDTEXT5",
                       "If Cases > 0, then 1 Label per Case will be Printed, else 1 Label per Sheet will be Printed."),
                  2, 2, 1, 2);
  grid->addWidget(Text(this, nullptr, "Label File: Leave Blank For Default"), 3, 0, 1, 3);
  grid->addWidget(MLABELFILE, 4, 0, 1, 3);
  grid->addWidget(PREVIEW, 5, 0, 1, 2);
  grid->addWidget(printOneButton, 6, 0, 1, 2);
  grid->addWidget(printAllButton, 6, 2);
  grid->addWidget(cancelButton, 6, 3);
  grid->setColumnStretch(2, 1);
  setMinimumWidth(560);
  connect(printOneButton, &QPushButton::clicked, this, &LABELPRINT::PRINTONEBUTTON);
  connect(printAllButton, &QPushButton::clicked, this, &LABELPRINT::PRINTALLBUTTON);
  connect(cancelButton, &QPushButton::clicked, this, &LABELPRINT::CANCELBUTTON);

  // The number of sheets: the pieces of the list's current row.
  DELIVERYLIST items;
  if (current != 0 && items.goTo(current) && !items.eof())
    MSHEETS->setText(QString::number(static_cast<int>(items.fieldGet("PIECES").number())));
  MCASES->setFocus();
  MCASES->selectAll();
}

// An exact title gives its entry's layout, the first one when titles repeat. Text that matches no
// title is returned trimmed, as a layout name.
std::string LABELPRINT::layoutValue() const {
  const QString typed = MLABELFILE->currentText().trimmed();
  const int at = MLABELFILE->findText(typed);
  if (!typed.isEmpty() && at >= 0) return MLABELFILE->itemData(at).toString().toStdString();
  return typed.toStdString();
}

void LABELPRINT::PRINTONEBUTTON() {
  const int cases = MCASES->text().toInt();
  // With 3 cases and 40 sheets the count is 3; with 0 cases it is 40.
  const int count = cases > 0 ? cases : MSHEETS->text().toInt();
  printer_.layoutChoice = layoutValue();
  printer_.PRINTONE(Mode(), true, count);
  CANCELBUTTON();
}

// Neither number box is read here.
void LABELPRINT::PRINTALLBUTTON() {
  printer_.layoutChoice = layoutValue();
  printer_.PRINTALL(Mode(), true);
  CANCELBUTTON();
}

}  // namespace didodevo::documents
