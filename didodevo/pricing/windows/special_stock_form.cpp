/*
 * Builds the dialog for one client's special stock prices: a product list, the annealed and IGU
 * prices, and twelve toughened lines with label, price and quantity range. Edit names each control
 * after its column, and the constructor later derives the column to bind from that name, so object
 * names are part of the data path here. PostInit comes after the last binding. SpecialPriceForm
 * saves the bound columns, and SaveData adds the product's name when the product has changed.
 */
#include "didodevo/pricing/windows/special_stock_form.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <utility>

#include "didodevo/data/stock/stock.h"
#include "peldll/windows/standard_buttons.h"
#include "platform/runtime/strfuncs.h"
#include "quillet/quillet_edit.h"

namespace didodevo::pricing {

namespace {

// The object name is "M" plus the column, and the binding code depends on that form. Text edits
// show about 18 characters whatever their field width, so a 40 character label scrolls; numeric
// ones get one digit more than their width, so 7 gives eight nines plus 14 pixels.
quil::quillet* Edit(QWidget* parent, const std::string& column, char type, int width, int decimals) {
  auto* e = new quil::quillet(parent);
  e->setObjectName(QString::fromStdString("M" + column));
  e->SetFieldSpec({column, type, width, decimals});
  e->SetUnsigned(type == 'N');  // prices and quantities
  const int chars = type == 'C' ? 18 : width + 1;
  e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QString(chars, '9')) + 14);
  return e;
}

QGroupBox* Box(QWidget* parent, const char* caption) {
  auto* g = new QGroupBox(caption, parent);
  QFont bold = g->font();
  bold.setBold(true);
  g->setFont(bold);
  return g;
}

// Qt passes a group box's bold font on to its children, so each child is given a plain copy while
// the caption stays bold. It reaches only children that exist at the time of the call, so it has
// to run after the box is filled.
void Plain(QGroupBox* g) {
  QFont f = g->font();
  f.setBold(false);
  for (QWidget* w : g->findChildren<QWidget*>()) w->setFont(f);
}

}  // namespace

SPECIALSTOCKFORM::SPECIALSTOCKFORM(QObject*, std::unique_ptr<peldll::TableObject> view, bool adding, double clientRef,
                                   const std::string& clientName)
    : SpecialPriceForm(std::move(view), adding, clientRef) {
  setObjectName("SPECIALSTOCKFORM");
  setWindowTitle("Special Stock Price Details");
  auto* layout = new QVBoxLayout(this);
  auto* top = new QGridLayout;
  layout->addLayout(top);
  MCLIENTREF = new QLineEdit(QString::fromStdString(runtime::AllTrim(clientName)), this);
  MCLIENTREF->setObjectName("MCLIENTREF");
  MCLIENTREF->setReadOnly(true);
  MCLIENTREF->setFocusPolicy(Qt::NoFocus);
  MPRODUCTREF = new QComboBox(this);
  MPRODUCTREF->setObjectName("MPRODUCTREF");
  // "Adjustment" must stay the first item: SaveData recognises a real product by an index above 0.
  MPRODUCTREF->addItem("Adjustment", 0.0);
  {
    didodevo::STOCKALPHA stock;
    // The open test is part of the loop condition, so a stock table that cannot be opened leaves
    // the list with "Adjustment" alone. The enclosing braces end the table object's life as soon
    // as the list is filled.
    for (; stock.isOpen() && !stock.eof(); stock.skip()) {
      const runtime::Value ref = stock.fieldGet("PRODUCTREF");
      MPRODUCTREF->addItem(QString::fromStdString(stock.STOCKDISPLAY()), ref.isNumber() ? ref.number() : 0.0);
    }
  }
  saveButton = new peldll::ButtonSaveExit(this, "Save");
  saveButton->setObjectName("SAVEBUTTON");
  saveButton->setDefault(true);
  cancelButton = new peldll::ButtonCancel(this);
  cancelButton->setObjectName("CANCEL");
  top->addWidget(new QLabel("Client:", this), 0, 0);
  top->addWidget(MCLIENTREF, 0, 1);
  top->addWidget(saveButton, 0, 2);
  top->addWidget(new QLabel("Stock:", this), 1, 0);
  top->addWidget(MPRODUCTREF, 1, 1);
  top->addWidget(cancelButton, 1, 2);
  top->setColumnStretch(1, 1);

  auto* groups = new QHBoxLayout;
  layout->addLayout(groups);
  auto* left = new QVBoxLayout;
  groups->addLayout(left);
  QGroupBox* annealed = Box(this, "Annealed");
  {
    auto* g = new QGridLayout(annealed);
    g->addWidget(new QLabel("Price", annealed), 0, 1, Qt::AlignHCenter);
    // Captions and columns do not match by name: "Blocks:" edits PACK, "Sheets:" edits BLOCK, "Sqs
    // Cts:" edits SHEETS and "Blocks Cts:" edits CUT. Go by the column when looking for a price.
    const std::pair<const char*, const char*> rows[] = {
        {"Cases:", "CASES"}, {"Blocks:", "PACK"}, {"Sheets:", "BLOCK"}, {"Sqs Cts:", "SHEETS"}, {"Blocks Cts:", "CUT"}};
    // Addresses of the members, in the same order as rows, so the loop can store each new edit in
    // its own field. Moving an entry in one list alone would tie a member to another column.
    quil::quillet** edits[] = {&MCASES, &MPACK, &MBLOCK, &MSHEETS, &MCUT};
    for (int i = 0; i < 5; ++i) {
      g->addWidget(new QLabel(rows[i].first, annealed), i + 1, 0);
      *edits[i] = Edit(annealed, rows[i].second, 'N', 7, 2);
      g->addWidget(*edits[i], i + 1, 1);
    }
  }
  QGroupBox* igu = Box(this, "IGU");
  {
    auto* g = new QGridLayout(igu);
    g->addWidget(new QLabel("Price", igu), 0, 1, Qt::AlignHCenter);
    g->addWidget(new QLabel("Annealed:", igu), 1, 0);
    g->addWidget(new QLabel("Toughened:", igu), 2, 0);
    MIGUANN = Edit(igu, "IGUANN", 'N', 7, 2);
    MIGUTOUGH = Edit(igu, "IGUTOUGH", 'N', 7, 2);
    g->addWidget(MIGUANN, 1, 1);
    g->addWidget(MIGUTOUGH, 2, 1);
  }
  Plain(annealed);
  Plain(igu);
  left->addWidget(annealed);
  left->addWidget(igu);
  left->addStretch();
  QGroupBox* tough = Box(this, "Toughened");
  {
    auto* g = new QGridLayout(tough);
    const char* heads[] = {"Label", "Price", "Min Qty", "Max Qty"};
    for (int c = 0; c < 4; ++c) g->addWidget(new QLabel(heads[c], tough), 0, c, Qt::AlignHCenter);
    // n serves as column suffix and grid row, with the headings in row 0, while the arrays count
    // from 0. For n = 3 the columns are LABEL3, TOUGH3, MIN3 and MAX3, held at index 2 and shown
    // in row 3.
    for (int n = 1; n <= 12; ++n) {
      const std::string s = std::to_string(n);
      MLABEL[n - 1] = Edit(tough, "LABEL" + s, 'C', 40, 0);
      MTOUGH[n - 1] = Edit(tough, "TOUGH" + s, 'N', 7, 2);
      MMIN[n - 1] = Edit(tough, "MIN" + s, 'N', 4, 0);
      MMAX[n - 1] = Edit(tough, "MAX" + s, 'N', 4, 0);
      g->addWidget(MLABEL[n - 1], n, 0);
      g->addWidget(MTOUGH[n - 1], n, 1);
      g->addWidget(MMIN[n - 1], n, 2);
      g->addWidget(MMAX[n - 1], n, 3);
    }
  }
  Plain(tough);
  groups->addWidget(tough, 1);
  connect(saveButton, &QPushButton::clicked, this, &SPECIALSTOCKFORM::SAVEBUTTON);
  connect(cancelButton, &QPushButton::clicked, this, &QWidget::close);
  peldll::StoreItemData(MPRODUCTREF);
  Bind(MPRODUCTREF, "PRODUCTREF");
  // Dropping the first letter of the object name gives the column: MCASES binds to CASES. An edit
  // that is renamed would therefore be bound to a different column.
  for (quil::quillet* e : {MCASES, MPACK, MBLOCK, MSHEETS, MCUT, MIGUANN, MIGUTOUGH})
    Bind(e, e->objectName().mid(1).toStdString());
  // Twelve lines of four edits, 48 bindings in all, made in the same way from the object names.
  for (int n = 0; n < 12; ++n) {
    for (quil::quillet* e : {MLABEL[n], MTOUGH[n], MMIN[n], MMAX[n]}) Bind(e, e->objectName().mid(1).toStdString());
  }
  PostInit();
}

// Gives 0 for "Adjustment", and also when the list has no current item.
double SPECIALSTOCKFORM::Item() const { return MPRODUCTREF->currentData().toDouble(); }

// PRODUCT holds the name beside the bound PRODUCTREF, so the two have to change together. If the
// base class fails to save, the name is not written either.
bool SPECIALSTOCKFORM::SaveData(xbase::DataServer& server) {
  if (!SpecialPriceForm::SaveData(server)) return false;
  // An untouched product leaves the stored name as it is, even if the stock list now shows another
  // text for it.
  if (!UserChanged(MPRODUCTREF)) return true;
  // "Adjustment" at index 0 and no selection at -1 both store an empty name; any other item stores
  // the text displayed in the list.
  const std::string product = MPRODUCTREF->currentIndex() > 0 ? MPRODUCTREF->currentText().toStdString() : "";
  return server.fieldPut("PRODUCT", runtime::Value(product));
}

}  // namespace didodevo::pricing
