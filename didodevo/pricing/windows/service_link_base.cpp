/*
 * Gives the service-link dialogs their common controls, lookups and cost display, plus two helpers
 * usable outside a form: a client's rate and the fitting step for a saved line. A form builds its
 * boxes and buttons first and then calls LayOut, which places what exists. Choosing a service
 * leads to ServiceChosen, choosing edges rebuilds the comments and leads to SETEDGE, and leaving a
 * number box leads to Recalculate. The service table is shared state: LocateService moves it to
 * the chosen service, and the methods that read comments, pricing, allowances and minimums take
 * them from wherever it stands.
 */
#include "didodevo/pricing/windows/service_link_base.h"

#include <QEvent>
#include <QHBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>

#include "didodevo/data/money.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/pricing/windows/column_values.h"
#include "didodevo/pricing/windows/service_cost.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/code_tables.h"
#include "peldll/windows/control_binding.h"
#include "peldll/windows/pel_data_window.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/windows/styled_labels.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::pricing {

namespace linkform {

bool DateSet(xbase::DataServer* s, std::string_view column) {
  // No table, no current record and no such column all read as "not set", so callers need no
  // checks of their own.
  if (!s || s->eof() || s->fieldPos(column) == 0) return false;
  const runtime::Value v = s->fieldGet(column);
  return v.isDate() && !v.isEmpty();
}

quil::quillet* NumberBox(QWidget* parent, const char* name, int width, int decimals, const char* picture) {
  // The parent owns the box, as with any Qt child widget, so the returned pointer must not outlive
  // it.
  auto* e = new quil::quillet(parent);
  e->setObjectName(QString::fromLatin1(name));
  e->SetFieldSpec({name, 'N', width, decimals}, picture);
  return e;
}

}  // namespace linkform

using linkform::NumberBox;

double ClientServiceRate(didodevo::SPECIALSERVICELOOKUP& specials, didodevo::SERVICELIST& services,
                         xbase::DataServer* client, didodevo::services::GlassKind kind, int band) {
  // Each kind of glass has its own price level on the client; anything neither toughened nor
  // laminated uses the plain one.
  const char* rateColumn = kind == didodevo::services::GlassKind::kToughened   ? "SERVT1"
                           : kind == didodevo::services::GlassKind::kLaminated ? "SERVL1"
                                                                               : "SERV1";
  const int level = didodevo::PriceLevel(NumberIn(client, rateColumn));
  return didodevo::services::ClientServicePrice(specials, services, NumberIn(client, "CLIENTREF"), kind, level, band);
}

std::function<bool(pel3dll::ScopedChange&, uint32_t line)> ArrisFitting(xbase::Table& lines, xbase::Table& item,
                                                                        int edges, int band,
                                                                        const runtime::Array& edgeTexts) {
  Bands bands{};
  const auto limits = BandLimits();
  didodevo::GCP gcp;
  const char* ra[5] = {"RAREF", "RAREF1", "RAREF2", "RAREF3", "RAREF4"};
  // Index b holds band b + 1, the same counting from 1 that BANDMINTOUGHSERVICE undoes.
  for (int b = 0; b < 5; ++b) bands[b] = {NumberIn(&gcp, ra[b]), limits[b]};
  std::array<std::string, 8> texts;
  for (int code = 1; code <= 8; ++code) texts[code - 1] = pel3dll::TableGet(edgeTexts, code);
  // The returned function refers to the caller's line and item tables, so both must outlive it.
  // The bands, edge texts, edge code and band are copied and stay as they were when it was made.
  return [&lines, &item, edges, bands, texts, band](pel3dll::ScopedChange& change, uint32_t line) {
    // The service table is opened anew for each call, so finding allowances does not disturb a
    // form's own position in its list.
    didodevo::SERVICE lookup;
    lookup.setOrder("servref");
    auto allowanceOf = [&lookup, band](double service) {
      // Band 3 reads ALLOWS3; a service that cannot be found has an allowance of 0.
      return lookup.seek(runtime::Value(service)) ? static_cast<int>(NumberIn(&lookup, "ALLOWS" + std::to_string(band)))
                                                  : 0;
    };
    return SETLINEAREDGES(change, lines, edges, item, line, band, bands, allowanceOf, texts);
  };
}

SERVICELINKFORM::SERVICELINKFORM(QObject* owner)
    : PelDialog(owner), services_(std::make_unique<didodevo::SERVICELIST>()) {}

SERVICELINKFORM::~SERVICELINKFORM() = default;

void SERVICELINKFORM::TakeLoaded(xbase::DataServer& rows) {
  loaded_.take(rows);
  // Record 0 stands for no loaded line, the same number SaveServiceLine takes to mean adding.
  loadedRec_ = rows.eof() ? 0 : rows.recNo();
  const std::pair<QWidget*, const char*> named[] = {
      {mSERVICEREF, "SERVICEREF"}, {mSERVCOST, "SERVCOST"}, {mUNITS, "UNITS"}, {EDGEBOX, "EDGES"}, {mCOST, "COST"},
      {mCOMMENTS, "COMMENTS"},     {mCOMMENT2, "COMMENT2"}, {mLEN, "OLENGTH"}, {mWID, "OWIDTH"}};
  for (const auto& [control, field] : named) {
    // Controls a form has not built are passed over, so the boxes must exist before this is called
    // for their captions to be used.
    if (control != nullptr) loaded_.name(field, peldll::ControlCaption(control, field));
  }
  const std::pair<std::string, uint32_t> mark = peldll::SaveMarkOf(&rows, loadedRec_);
  for (QWidget* b : {static_cast<QWidget*>(saveButton), static_cast<QWidget*>(saveAddButton)}) {
    // The mark is copied into the function, so the buttons go on answering with the record loaded
    // now, even if the table moves later. Buttons have to be built before this point to get it.
    if (b != nullptr) peldll::MarkSaveButton(b, [mark] { return mark; });
  }
}

std::vector<std::pair<std::string, double>> SERVICELINKFORM::AllServices() {
  std::vector<std::pair<std::string, double>> names;
  // This walk leaves the service table at its end; a service must be located again before its
  // columns are read.
  for (bool more = services_->isOpen() && services_->goTop(); more && !services_->eof(); more = services_->skip(1)) {
    names.emplace_back(runtime::Trim(TextIn(*services_, "TYPE")), NumberIn(*services_, "SERVICEREF"));
  }
  return names;
}

void SERVICELINKFORM::BuildBoxes(std::vector<std::pair<std::string, double>> services, const LinkBoxSpec& spec) {
  mSERVICEREF = new peldll::PelcomboBox(this);
  mSERVICEREF->setObjectName("MSERVICEREF");
  // Pairs sort by name first and by reference among equal names, so services sharing a name keep a
  // steady order.
  std::sort(services.begin(), services.end());
  for (const auto& [name, ref] : services) mSERVICEREF->addItem(QString::fromStdString(name), ref);
  // LocateService seeks by reference and relies on this order staying set.
  services_->setOrder("servref");
  mSERVCOST = NumberBox(this, "MSERVCOST", spec.costWidth, 2, spec.costPicture);
  EDGEBOX = new peldll::PelcomboBox(this);
  EDGEBOX->setObjectName("EDGEBOX");
  edgeTexts_ = pel3dll::TableExpand("LINEAR SERVICES", 2);
  for (const runtime::Value& pair : edgeTexts_) {
    // An entry without both a text and a code cannot be offered, since the code is what the other
    // methods look up.
    if (!pair.isArray() || pair.array().size() < 2) continue;
    EDGEBOX->addItem(QString::fromStdString(runtime::AllTrim(pair.array()[0].text())), pair.array()[1].number());
  }
  mUNITS = NumberBox(this, "MUNITS", spec.unitsWidth, 4, "");
  mCOST = NumberBox(this, "MCOST", 12, 2, "9,999,999.99");
  mCOMMENTS = new QLineEdit(this);
  mCOMMENTS->setObjectName("MCOMMENTS");
  // As long as the comment width the line is saved with, so typed text is not cut on saving.
  mCOMMENTS->setMaxLength(50);
  mCOMMENT2 = new QLineEdit(this);
  mCOMMENT2->setObjectName("MCOMMENT2");
  mCOMMENT2->setMaxLength(50);
  // LayOut looks at this pointer to decide whether the item rows are shown.
  if (spec.withItem) itemText = new peldll::PelFTBlackOnWhite(this);
  SERVICETYPE = new peldll::PelFTBlackOnWhite(this);
  SERVICETYPE->setObjectName("SERVICETYPE");
  mLEN = NumberBox(this, "MLEN", 4, 0, "");
  mWID = NumberBox(this, "MWID", 4, 0, "");
  if (spec.withItem) {
    nQTY = NumberBox(this, "NQTY", spec.piecesWidth, 0, "");
    nQTY->setEnabled(false);
  }

  // Leaving one of these three boxes is what brings on a recalculation; eventFilter tells them
  // apart.
  for (QWidget* w : {static_cast<QWidget*>(mSERVCOST), static_cast<QWidget*>(mUNITS), static_cast<QWidget*>(mCOST)}) {
    w->installEventFilter(this);
  }
  // The activated signal comes from the user's choice, not from setCurrentIndex. ClearLine can
  // therefore reset both lists without starting any pricing, and ChooseService has to call
  // ServiceChosen itself.
  connect(mSERVICEREF, &QComboBox::activated, this, [this] { ServiceChosen(); });
  connect(EDGEBOX, &QComboBox::activated, this, [this](int index) { ChooseEdges(EDGEBOX->itemData(index).toInt()); });
}

void SERVICELINKFORM::BuildZeroCost() {
  ZEROCOST = new QCheckBox("Zero Cost", this);
  // Puts the tick box to the right of its caption.
  ZEROCOST->setLayoutDirection(Qt::RightToLeft);
}

void SERVICELINKFORM::BuildButtons(bool withDelete) {
  saveButton = new peldll::ButtonSaveExit(this);
  saveAddButton = new peldll::ButtonSaveAdd(this);
  if (withDelete) {
    deleteButton = new QPushButton("Delete", this);
    deleteButton->setObjectName("DELETESERVICESBUTTON");
    deleteButton->setToolTip("Delete Service From Selected Item(s)");
  }
  cancelButton = new peldll::ButtonCancel(this);
  saveButton->setDefault(true);
  // Cancel is the one button wired here; the others get no action from this method.
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

QGridLayout* SERVICELINKFORM::LayOut() {
  auto* g = new QGridLayout(this);
  int row = 0;
  // The item takes two rows when shown and the rest moves down with it: the unit cost is on row 3
  // with an item and on row 1 without.
  if (itemText) {
    g->addWidget(new QLabel("Item:", this), 0, 0);
    g->addWidget(itemText, 0, 1, 1, 4);
    g->addWidget(new QLabel("Pieces:", this), 1, 0);
    g->addWidget(nQTY, 1, 1);
    row = 2;
  }
  g->addWidget(new QLabel("Service:", this), row, 0);
  g->addWidget(mSERVICEREF, row, 1, 1, 2);
  g->addWidget(SERVICETYPE, row, 3, 1, 2);
  g->addWidget(new QLabel("Unit Cost:", this), row + 1, 0);
  g->addWidget(mSERVCOST, row + 1, 1);
  if (ZEROCOST) g->addWidget(ZEROCOST, row + 1, 2);
  g->addWidget(new peldll::PelFixedTextC(this, "Cutting Allowance"), row + 1, 3, 1, 2);
  g->addWidget(new QLabel("Edges:", this), row + 2, 0);
  g->addWidget(EDGEBOX, row + 2, 1, 1, 2);
  g->addWidget(mLEN, row + 2, 3);
  g->addWidget(mWID, row + 2, 4);
  g->addWidget(new QLabel("Units:", this), row + 3, 0);
  g->addWidget(mUNITS, row + 3, 1);
  g->addWidget(new QLabel("Cost:", this), row + 4, 0);
  g->addWidget(mCOST, row + 4, 1);
  g->addWidget(new QLabel("Comments:", this), row + 5, 0);
  g->addWidget(mCOMMENTS, row + 5, 1, 1, 4);
  g->addWidget(mCOMMENT2, row + 6, 1, 1, 4);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(saveButton);
  buttons->addWidget(saveAddButton);
  if (deleteButton) buttons->addWidget(deleteButton);
  buttons->addWidget(cancelButton);
  g->addLayout(buttons, row + 7, 1, 1, 4);
  g->setColumnStretch(2, 1);
  return g;
}

void SERVICELINKFORM::CONTROLDISABLE() {
  // The service list and both comments are left alone, so a service can still be chosen while the
  // figures are closed.
  for (QWidget* w : {static_cast<QWidget*>(mSERVCOST), static_cast<QWidget*>(mUNITS), static_cast<QWidget*>(EDGEBOX),
                     static_cast<QWidget*>(mCOST), static_cast<QWidget*>(mLEN), static_cast<QWidget*>(mWID)}) {
    w->setEnabled(false);
  }
}

void SERVICELINKFORM::EnableForMethod(int method) {
  // Units can be typed where they are a quantity or an area. For lineal work they come from the
  // edges, so the edge list opens instead, and the allowances are left to the edge rule.
  const bool each = method == kEach || method == kFlatPerItem;
  mSERVCOST->setEnabled(true);
  mCOST->setEnabled(true);
  mUNITS->setEnabled(each || method == kArea);
  mLEN->setEnabled(each);
  mWID->setEnabled(each);
  EDGEBOX->setEnabled(method == kLineal);
}

void SERVICELINKFORM::ClearLine(int edgeCode) {
  mSERVICEREF->setCurrentIndex(-1);
  mSERVCOST->setValue(0.0);
  mUNITS->setValue(0.0);
  mCOST->setValue(0.0);
  lenAllow_ = widAllow_ = 0;
  mCOMMENTS->clear();
  mCOMMENT2->clear();
  // A negative code leaves no edge shown; a code missing from the list has the same effect, since
  // findData then gives -1.
  EDGEBOX->setCurrentIndex(edgeCode < 0 ? -1 : EDGEBOX->findData(edgeCode));
  mLEN->setValue(0.0);
  mWID->setValue(0.0);
}

void SERVICELINKFORM::REINIT() {
  ClearLine(8);
  mSERVICEREF->setFocus();
}

bool SERVICELINKFORM::LocateService(double serviceRef) {
  // On success the table stands on the service, which is what the readers of its columns below
  // depend on. On failure the user has already been told.
  if (services_->seek(runtime::Value(serviceRef)) && !services_->eof()) return true;
  pel2dll::WarningMessage("Unable to locate service");
  return false;
}

bool SERVICELINKFORM::ChosenServiceFound() {
  // Cleared even when no service is found, so the units comment of an earlier choice cannot carry
  // over to the next.
  unitsComment_ = false;
  return mSERVICEREF->currentIndex() >= 0 && LocateService(mSERVICEREF->currentData().toDouble());
}

bool SERVICELINKFORM::ServiceSelected() {
  if (mSERVICEREF->currentIndex() >= 0) return true;
  pel2dll::WarningMessage("No Service Selected");
  return false;
}

void SERVICELINKFORM::TakeServiceComments() {
  const std::string comment = runtime::Trim(TextIn(*services_, "COMMENTS"));
  // A service with a blank comment lends its type name instead, so the line still says what is
  // done.
  serviceComment_ = comment.empty() ? runtime::PadR(TextIn(*services_, "TYPE"), 50) : TextIn(*services_, "COMMENTS");
  serviceComment2_ = TextIn(*services_, "COMMENT2");
}

int SERVICELINKFORM::ShowPricing() {
  const int method = static_cast<int>(NumberIn(*services_, "PRICING"));
  SERVICETYPE->setText(QString::fromStdString("Unit Charge Is " + didodevo::PricingText(method)));
  return method;
}

void SERVICELINKFORM::ShowServiceComments() {
  mCOMMENTS->setText(QString::fromStdString(runtime::Trim(serviceComment_)));
  mCOMMENT2->setText(QString::fromStdString(runtime::Trim(serviceComment2_)));
}

int SERVICELINKFORM::ServiceAllowance(int band) const {
  return static_cast<int>(NumberIn(services_.get(), "ALLOWS" + std::to_string(band)));
}

double SERVICELINKFORM::ServiceMinimum(xbase::DataServer* item) const {
  // The item's NTYPE picks the column: type 2 reads MINPRICE2.
  return NumberIn(services_.get(), "MINPRICE" + std::to_string(static_cast<int>(NumberIn(item, "NTYPE"))));
}

void SERVICELINKFORM::ChooseService(double serviceRef) {
  // A reference not in the list leaves nothing selected, and ServiceChosen still runs to deal with
  // that.
  mSERVICEREF->setCurrentIndex(mSERVICEREF->findData(serviceRef));
  ServiceChosen();
}

void SERVICELINKFORM::ChooseEdges(int code) {
  EDGEBOX->setCurrentIndex(EDGEBOX->findData(code));
  // Built from the service's own comments, not from the boxes, so a second choice does not pile up
  // edge texts. Anything typed into the two comments is replaced.
  const LineComments comments = EdgeComments(serviceComment_, serviceComment2_, pel3dll::TableGet(edgeTexts_, code));
  mCOMMENTS->setText(QString::fromStdString(runtime::Trim(comments.first)));
  mCOMMENT2->setText(QString::fromStdString(runtime::Trim(comments.second)));
  // Comes last, when the edge list already shows the new code, because measuring reads the code
  // from that list.
  SETEDGE();
}

void SERVICELINKFORM::PriceShownEdges(int method) {
  // Runs the whole edge choice again for the code on show, so a newly chosen lineal service gets
  // its comments and units without the user touching the list.
  if (method == kLineal && EDGEBOX->currentIndex() >= 0) ChooseEdges(EDGEBOX->currentData().toInt());
}

void SERVICELINKFORM::MeasureEdges(double length, double width, int allowance) {
  // With no edge chosen the work is measured as code 8, the same code REINIT selects.
  const int code = EDGEBOX->currentIndex() < 0 ? 8 : EDGEBOX->currentData().toInt();
  const EdgeWork w = EdgeRule(code, length, width, allowance);
  lenAllow_ = w.lengthAllowance;
  widAllow_ = w.widthAllowance;
  mLEN->setValue(lenAllow_);
  mWID->setValue(widAllow_);
  mUNITS->setValue(w.units);
}

void SERVICELINKFORM::ShowCost(const CostResult& r) {
  // A result that changed nothing carries no figures to show, so what the user typed stays.
  if (!r.changed) return;
  mUNITS->setValue(r.units);
  mCOST->setValue(r.cost);
}

void SERVICELINKFORM::ItemCostCalculate(xbase::DataServer* item, xbase::DataServer* header, int docKind) {
  // Needs the zero-cost box, so BuildZeroCost must have run, and the service table must stand on
  // the chosen service. The cost now in the box is passed along with the typed rate and units.
  ShowCost(COSTCALCULATE({.method = static_cast<int>(NumberIn(services_.get(), "PRICING")),
                          .rate = NumberIn(mSERVCOST),
                          .units = NumberIn(mUNITS),
                          .pieces = NumberIn(nQTY),
                          .minimum = ServiceMinimum(item),
                          .docKind = docKind,
                          .itemDebit = NumberIn(item, "DEBIT"),
                          .itemNett = NumberIn(item, "NETT"),
                          .orderCost = NumberIn(header, "COST"),
                          .zeroCost = ZEROCOST->isChecked(),
                          .cost = NumberIn(mCOST)}));
}

void SERVICELINKFORM::ShowRepriced(double rate, int method, const RepricedLine& r) {
  mSERVCOST->setValue(rate);
  mUNITS->setValue(r.cost.units);
  // Unlike ShowCost this overwrites the box in every case: an unchanged result shows 0 rather than
  // leaving the previous line's cost standing. The units are good either way, as
  // RepriceServiceLine fills them in.
  mCOST->setValue(r.cost.changed ? r.cost.cost : 0.0);
  if (method == kLineal) {
    lenAllow_ = r.edges.lengthAllowance;
    widAllow_ = r.edges.widthAllowance;
    mLEN->setValue(lenAllow_);
    mWID->setValue(widAllow_);
  }
}

void SERVICELINKFORM::LeaveUnits() {
  // Done before the comment, so the comment quotes the units as they stand after pricing.
  Recalculate();
  if (unitsComment_ && std::trunc(NumberIn(mUNITS)) != 0) {
    // With 3 units and the service comment "Holes" this shows "3 x Holes". It starts from the
    // service's comment each time, so changing 3 to 4 does not give "4 x 3 x Holes".
    mCOMMENTS->setText(QString::fromStdString(
        runtime::Trim(UnitsComment(NumberIn(mUNITS), serviceComment_, mCOMMENTS->text().toStdString()))));
  }
}

bool SERVICELINKFORM::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    if (watched == mUNITS) {
      LeaveUnits();
    } else if (watched == mSERVCOST || watched == mCOST) {
      Recalculate();
    }
  }
  // The event is passed on after the recalculation instead of being swallowed, so the box still
  // gets to handle losing the focus.
  return PelDialog::eventFilter(watched, event);
}

}  // namespace didodevo::pricing
