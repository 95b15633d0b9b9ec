#include "didodevo/pricing/windows/client_code_forms.h"

#include <algorithm>
#include <vector>

#include "didodevo/data/services/cservice.h"
#include "didodevo/data/stock/cli_stock.h"
#include "didodevo/pricing/stock_choices.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/windows/standard_buttons.h"
#include "platform/gui/dialog_units.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::pricing {

namespace {

QLabel* RightLabel(QWidget* parent, const char* text, const QRect& at) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  l->setGeometry(at);
  return l;
}

}  // namespace

CLIENTSTOCKCODEFORM::CLIENTSTOCKCODEFORM(QObject* owner, double client, peldll::BBROWSERCOLOR* grid)
    : PelDataDialog(owner, nullptr), client_(client), grid_(grid) {
  setObjectName("ClientStockCodeForm");
  const gui::DialogUnits u = gui::UnitsOf(font());
  resize(gui::UnitsRect(u, 0, 0, 265, 78).size());
  productLabel = RightLabel(this, "Product:", gui::UnitsRect(u, 9, 8, 60, 12));
  mProduct = new QComboBox(this);
  mProduct->setObjectName("MPRODUCT");
  mProduct->setEditable(true);
  mProduct->setInsertPolicy(QComboBox::NoInsert);
  mProduct->setMaxVisibleItems(12);
  mProduct->setGeometry(gui::UnitsRect(u, 72, 8, 167, 12));
  RightLabel(this, "Client Reference:", gui::UnitsRect(u, 9, 24, 60, 12));
  mReference = new QLineEdit(this);
  mReference->setObjectName("MREFERENCE");
  mReference->setMaxLength(25);
  mReference->setGeometry(gui::UnitsRect(u, 72, 24, 125, 12));
  saveButton = new peldll::ButtonSaveExit(this, "Save And Exit");
  saveButton->setObjectName("SAVEBUTTON");
  saveButton->setGeometry(gui::UnitsRect(u, 32, 48, 54, 19));
  saveAddButton = new peldll::ButtonSaveAdd(this, "Save And\nAdd Another");
  saveAddButton->setObjectName("SAVEADDBUTTON");
  saveAddButton->setGeometry(gui::UnitsRect(u, 106, 48, 53, 19));
  cancelButton = new peldll::ButtonCancel(this);
  cancelButton->setObjectName("CANCELBUTTON");
  cancelButton->setGeometry(gui::UnitsRect(u, 179, 48, 53, 19));
  // Enter in the edits is no click of a button.
  for (QPushButton* b : {saveButton, saveAddButton, cancelButton}) b->setAutoDefault(false);
  connect(saveButton, &QPushButton::clicked, this, [this] { SAVEBUTTON(); });
  connect(saveAddButton, &QPushButton::clicked, this, [this] { SAVEADDBUTTON(); });
  connect(cancelButton, &QPushButton::clicked, this, [this] { CANCELBUTTON(); });
  gui::FitLabels(this);
}

void CLIENTSTOCKCODEFORM::Fill(const std::vector<std::pair<std::string, double>>& items) {
  // Sorted by text in any case; items of the same text keep their order.
  std::vector<std::pair<QString, double>> sorted;
  for (const auto& [text, number] : items) sorted.emplace_back(QString::fromStdString(runtime::AllTrim(text)), number);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
  mProduct->clear();
  for (const auto& [text, number] : sorted) mProduct->addItem(text, number);
  mProduct->setCurrentIndex(-1);
  mProduct->clearEditText();
}

double CLIENTSTOCKCODEFORM::MPRODUCT() const {
  const QString text = mProduct->currentText().trimmed();
  if (text.isEmpty()) return 0;
  // The item picked; else the first whose text was typed, in any case.
  int at = mProduct->currentIndex();
  if (at < 0 || mProduct->itemText(at).compare(text, Qt::CaseInsensitive) != 0) {
    at = mProduct->findText(text, Qt::MatchFixedString);
  }
  return at < 0 ? 0 : mProduct->itemData(at).toDouble();
}

double CLIENTSTOCKCODEFORM::MPRODUCT(double item) {
  const int at = mProduct->findData(item);
  mProduct->setCurrentIndex(at);
  if (at < 0) mProduct->clearEditText();
  return item;
}

std::string CLIENTSTOCKCODEFORM::MREFERENCE() const { return mReference->text().toStdString(); }

std::string CLIENTSTOCKCODEFORM::MREFERENCE(const std::string& reference) {
  mReference->setText(QString::fromStdString(reference));
  return reference;
}

bool CLIENTSTOCKCODEFORM::SAVEADDBUTTON() {
  const double item = MPRODUCT();
  if (item == 0) {
    pel2dll::WarningMessage(NoItemText());
    mProduct->setFocus();
    return false;
  }
  if (runtime::AllTrim(MREFERENCE()).empty()) {
    pel2dll::WarningMessage("Please Enter The Client Reference");
    mReference->setFocus();
    return false;
  }
  // The text of the item found, not what was typed.
  const int at = mProduct->findData(item);
  ClientCode code{client_, item, at < 0 ? std::string() : mProduct->itemText(at).toStdString(), MREFERENCE()};
  xbase::Status st;
  {
    std::unique_ptr<peldll::TableObject> view = NewView();
    st = AddClientCode(*view, Columns(), code);
  }
  if (!st.ok()) {
    if (st.code() == xbase::Code::kLocked) {
      pel2dll::InfoMessage(st.message());
    } else {
      pel2dll::WarningMessage(st.code() == xbase::Code::kExists ? st.message()
                                                                : "Unable To Add The Client Code - " + st.message());
    }
    return false;
  }
  ++added_;
  if (grid_) {
    grid_->refresh();
    grid_->goBottom();
  }
  return true;
}

bool CLIENTSTOCKCODEFORM::SAVEBUTTON() {
  if (!SAVEADDBUTTON()) return false;
  CANCELBUTTON();
  return true;
}

void CLIENTSTOCKCODEFORM::CANCELBUTTON() { close(); }

CLIENTSCFORMSTOCK::CLIENTSCFORMSTOCK(QObject* owner, double client, peldll::BBROWSERCOLOR* grid)
    : CLIENTSTOCKCODEFORM(owner, client, grid) {
  setWindowTitle("Client Stock Code Form");
  Fill(ASTOCKALL());
}

std::unique_ptr<peldll::TableObject> CLIENTSCFORMSTOCK::NewView() const {
  return std::make_unique<didodevo::CLISTOCK>();
}

CLIENTSCFORMSERVICE::CLIENTSCFORMSERVICE(QObject* owner, double client, peldll::BBROWSERCOLOR* grid)
    : CLIENTSTOCKCODEFORM(owner, client, grid) {
  setWindowTitle("Client Service Code Form");
  productLabel->setText("Service:");
  Fill(ASERVICES());
}

std::unique_ptr<peldll::TableObject> CLIENTSCFORMSERVICE::NewView() const {
  return std::make_unique<didodevo::CLIENTSERVICE>();
}

}  // namespace didodevo::pricing
