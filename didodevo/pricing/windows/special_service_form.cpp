/*
 * Builds the dialog for one client's special service prices and ties each control to a column of
 * the row being edited. The constructor creates the controls, binds them, puts -1 in the prices of
 * a new row and calls PostInit, and connects the service list's handler last. From then on MTYPE
 * carries the service's name between the methods: GetData takes it from the row, LISTBOXSELECT
 * from the service just chosen, and SaveData writes it back when the service has changed. Loading,
 * checking and saving the bound columns is left to SpecialPriceForm, whose versions the overrides
 * here call.
 */
#include "didodevo/pricing/windows/special_service_form.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <utility>

#include "didodevo/data/services/cliserv.h"
#include "didodevo/data/services/service.h"
#include "didodevo/pricing/windows/service_cost.h"
#include "didodevo/pricing/stock_choices.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/windows/standard_buttons.h"
#include "platform/runtime/strfuncs.h"
#include "quillet/quillet_edit.h"

namespace didodevo::pricing {

namespace {

// SetUnsigned is not called here, as the stock form does for its numbers, because -1 is a
// meaningful entry in these cells. The minimum width is eight nines, one more than the field's
// width of 7, plus 14 pixels.
quil::quillet* Price(QWidget* parent, const std::string& column) {
  auto* e = new quil::quillet(parent);
  e->setObjectName(QString::fromStdString("M" + column));
  e->SetFieldSpec({column, 'N', 7, 2});
  e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QString(8, '9')) + 14);
  return e;
}

// QLineEdit cuts longer text at this limit, whether it is typed or set by LISTBOXSELECT.
QLineEdit* Comment(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setMaxLength(50);
  return e;
}

// A value that is not a number counts as 0, so PricingText is called with a number in either case.
double Number(const runtime::Value& v) { return v.isNumber() ? v.number() : 0.0; }

}  // namespace

SPECIALSERVICEFORM::SPECIALSERVICEFORM(QObject*, std::unique_ptr<peldll::TableObject> view, bool adding,
                                       double clientRef, const std::string& clientName)
    : SpecialPriceForm(std::move(view), adding, clientRef) {
  setObjectName("SPECIALSERVICEFORM");
  setWindowTitle("Special Service Price Details");
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  const QString highlight = "background-color: palette(highlight); color: palette(highlighted-text);";
  MCLIENTREF = new QLineEdit(QString::fromStdString(runtime::AllTrim(clientName)), this);
  MCLIENTREF->setObjectName("MCLIENTREF");
  MCLIENTREF->setReadOnly(true);
  MCLIENTREF->setEnabled(false);
  MCLIENTREF->setStyleSheet(highlight);
  MSERVICEREF = new QComboBox(this);
  MSERVICEREF->setObjectName("MSERVICEREF");
  // The service's reference travels as the item's data; Item and LISTBOXSELECT read it back from
  // there, so the trimmed name is for display only.
  for (const auto& [name, ref] : ASERVICES()) MSERVICEREF->addItem(QString::fromStdString(runtime::AllTrim(name)), ref);
  // A combo box selects its first item as soon as one is added. Clearing that keeps a new row from
  // starting with a service nobody chose, and gives CheckData an index below 0 to refuse.
  MSERVICEREF->setCurrentIndex(-1);
  SERVICETYPE = new QLabel("Priced As", this);
  SERVICETYPE->setObjectName("SERVICETYPE");
  SERVICETYPE->setFrameShape(QFrame::Box);
  SERVICETYPE->setAutoFillBackground(true);
  SERVICETYPE->setStyleSheet(highlight);
  MCOMMENTS = Comment(this, "MCOMMENTS");
  MCOMMENT2 = Comment(this, "MCOMMENT2");
  grid->addWidget(new QLabel("Client:", this), 0, 0);
  grid->addWidget(MCLIENTREF, 0, 1, 1, 3);
  grid->addWidget(new QLabel("Service:", this), 1, 0);
  grid->addWidget(MSERVICEREF, 1, 1, 1, 2);
  grid->addWidget(SERVICETYPE, 1, 3, 1, 3);
  grid->addWidget(new QLabel("Comments:", this), 2, 0);
  grid->addWidget(MCOMMENTS, 2, 1, 1, 5);
  grid->addWidget(MCOMMENT2, 3, 1, 1, 5);
  const std::array<std::string, 5> bands = BandCaptions();
  // Column 0 of the grid holds the row captions, so band b sits in column b + 1, directly above
  // its prices.
  for (int b = 0; b < 5; ++b) {
    LABEL[b] = new QLabel(QString::fromStdString(bands[b]), this);
    LABEL[b]->setObjectName(QString("LABEL%1").arg(b + 1));
    grid->addWidget(LABEL[b], 4, b + 1, Qt::AlignHCenter);
  }
  const std::pair<const char*, std::array<quil::quillet*, 5>*> kinds[] = {
      {"Annealed:", &MAN}, {"Laminated:", &MLAM}, {"Toughened:", &MTOUGH}};
  // Runs parallel to kinds, so the two must keep the same order. For k = 1 and b = 2 the edit is
  // made for column LAM13, gets the object name MLAM13, is stored in MLAM[2] and stands in grid
  // row 6, column 3.
  const char* prefix[] = {"AN", "LAM", "TOUGH"};
  for (int k = 0; k < 3; ++k) {
    grid->addWidget(new QLabel(kinds[k].first, this), 5 + k, 0);
    for (int b = 0; b < 5; ++b) {
      (*kinds[k].second)[b] = Price(this, std::string(prefix[k]) + "1" + std::to_string(b + 1));
      grid->addWidget((*kinds[k].second)[b], 5 + k, b + 1);
    }
  }
  auto* note = new QLabel("Place -1 in each field where the default service price is required.", this);
  grid->addWidget(note, 8, 0, 1, 6);
  saveButton = new peldll::ButtonSaveExit(this, "Save");
  saveButton->setObjectName("SAVEBUTTON");
  cancelButton = new peldll::ButtonCancel(this);
  cancelButton->setObjectName("CANCEL");
  // Cancel is the default button here, while SPECIALSTOCKFORM gives that place to Save.
  cancelButton->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(saveButton);
  buttons->addStretch();
  buttons->addWidget(cancelButton);
  buttons->addStretch();
  layout->addLayout(buttons);
  connect(saveButton, &QPushButton::clicked, this, &SPECIALSERVICEFORM::SAVEBUTTON);
  connect(cancelButton, &QPushButton::clicked, this, &QWidget::close);
  peldll::StoreItemData(MSERVICEREF);
  Bind(MSERVICEREF, "SERVICEREF");
  Bind(MCOMMENTS, "COMMENTS");
  Bind(MCOMMENT2, "COMMENT2");
  EachPrice([&](const std::string& column, quil::quillet* e) { Bind(e, column); });
  // A new row starts with -1 in its 15 price cells, so the service's own prices apply until the
  // user types others.
  if (adding) EachPrice([](const std::string&, quil::quillet* e) { e->setValue(runtime::Value(-1.0)); });
  PostInit();
  // Only the user's choice fills the pricing text and the comments.
  connect(MSERVICEREF, &QComboBox::activated, this, &SPECIALSERVICEFORM::LISTBOXSELECT);
}

// The one place that pairs a price column with its edit. Index b belongs to the column ending in
// "1" and b + 1, so b = 2 gives AN13 with MAN[2], then TOUGH13 and LAM13. The names must agree
// with the columns the constructor passes to Price. The body stands in this source file, so only
// code here can use the template.
template <class F>
void SPECIALSERVICEFORM::EachPrice(F&& fn) {
  for (int b = 0; b < 5; ++b) {
    const std::string band = "1" + std::to_string(b + 1);
    fn("AN" + band, MAN[b]);
    fn("TOUGH" + band, MTOUGH[b]);
    fn("LAM" + band, MLAM[b]);
  }
}

// The base class goes first; MTYPE has no control of its own, so it is read separately from the
// row. Without a server, or at end of file, MTYPE keeps the value it had.
void SPECIALSERVICEFORM::GetData() {
  SpecialPriceForm::GetData();
  if (server() && !server()->eof()) MTYPE = runtime::AllTrim(server()->fieldGet("TYPE").text());
}

// Runs on the combo box's activated signal, which Qt sends for a user's choice and not when code
// sets the index, so loading a row does not overwrite its stored comments.
void SPECIALSERVICEFORM::LISTBOXSELECT(int index) {
  if (index < 0) return;
  didodevo::SERVICE service;
  if (!service.isOpen() || !service.setOrder("SERVREF")) return;
  // The seek is by service reference, which is why the SERVREF order has to be set first.
  if (!service.seek(runtime::Value(MSERVICEREF->itemData(index).toDouble())) || service.eof()) return;
  SERVICETYPE->setText(
      QString::fromStdString("Unit Charge Is " + didodevo::PricingText(Number(service.fieldGet("PRICING")))));
  std::string comments = runtime::AllTrim(service.fieldGet("COMMENTS").text());
  MTYPE = runtime::AllTrim(service.fieldGet("TYPE").text());
  // MTYPE must already be set at this point, since it stands in for a blank comment: a service of
  // type "Polish" without comments puts "Polish" in the first comment line. Whatever the user had
  // typed in either line is replaced.
  if (comments.empty()) comments = MTYPE;
  MCOMMENTS->setText(QString::fromStdString(comments));
  MCOMMENT2->setText(QString::fromStdString(runtime::AllTrim(service.fieldGet("COMMENT2").text())));
}

// With nothing selected the item data is an invalid QVariant, which converts to 0.
double SPECIALSERVICEFORM::Item() const { return MSERVICEREF->currentData().toDouble(); }

// Tests the list index instead of Item, whose 0 would not tell a missing choice from a reference
// of 0. The base class's check runs only once a service is there.
bool SPECIALSERVICEFORM::CheckData() {
  if (MSERVICEREF->currentIndex() < 0) {
    pel2dll::WarningMessage("No Service Selected - Nothing Saved");
    return false;
  }
  return SpecialPriceForm::CheckData();
}

// TYPE is written only after the base class has saved its part. With the service unchanged the row
// keeps its stored name and the save counts as successful; otherwise the result of writing TYPE
// decides.
bool SPECIALSERVICEFORM::SaveData(xbase::DataServer& server) {
  if (!SpecialPriceForm::SaveData(server)) return false;
  return !UserChanged(MSERVICEREF) || server.fieldPut("TYPE", runtime::Value(didodevo::SpecialServiceType(MTYPE)));
}

}  // namespace didodevo::pricing
