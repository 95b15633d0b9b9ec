/*
 * Prices one service for an item still being typed in and keeps the result as a row of the item
 * form's buffer. In the dialog, the caller hands over the typed item through PUTVARIABLES;
 * choosing a service or an edge then fills the boxes, and a save copies them into the row.
 * LISTBOXREMOTE prices from the stored row instead of the boxes and shows the outcome in them.
 * RepriceServiceRow does the same work without a dialog, passing its figures through the boxes'
 * number formats so that both ways give equal digits. Both depend on the services table standing
 * on the row's service before any price, allowance or minimum is read.
 */
#include "didodevo/pricing/windows/service_link_itemform.h"

#include <QGridLayout>
#include <algorithm>

#include "didodevo/data/services/service_pricing.h"
#include "didodevo/pricing/windows/column_values.h"
#include "helpers/pel2dll/message_sink.h"
#include "platform/runtime/strfuncs.h"
#include "quillet/edit_picture.h"
#include "quillet/number_locale.h"
#include "quillet/numeric_keys.h"

namespace didodevo::pricing {

using linkform::NumberBox;

namespace {

constexpr const char* kSizeRefused = "Service Cannot Be Performed - Item Size Incorrect";

}  // namespace

// The buffer is held by reference, so it must outlive the dialog. The row is kept as an index, not
// a pointer, because appending to the vector can move its rows.
SERVICELINKFORMITEMFORM::SERVICELINKFORMITEMFORM(QObject* owner, bool adding, ServiceBuffer& buffer, size_t row,
                                                 ItemFormTables tables)
    : SERVICELINKFORM(owner),
      adding_(adding),
      buffer_(buffer),
      row_(row),
      t_(tables),
      specials_(std::make_unique<didodevo::SPECIALSERVICELOOKUP>()) {
  setWindowTitle("Services");
  BuildBoxes(AllServices());
  mILENGTH = NumberBox(this, "MILENGTH", 4, 0, "");
  mILENGTH->setEnabled(false);
  mIWIDTH = NumberBox(this, "MIWIDTH", 4, 0, "");
  mIWIDTH->setEnabled(false);
  BuildZeroCost();
  BuildButtons();
  QGridLayout* g = LayOut();
  g->addWidget(mILENGTH, 1, 3);
  g->addWidget(mIWIDTH, 1, 4);

  connect(saveButton, &QPushButton::clicked, this, [this] { SaveButton(); });
  connect(saveAddButton, &QPushButton::clicked, this, [this] { SaveAddButton(); });

  // A row number past the end of the buffer is taken as adding, so later code may index
  // buffer_[row_] whenever adding_ is false.
  if (adding_ || row_ >= buffer_.size()) {
    adding_ = true;
    REINIT();
  } else {
    const ServiceBufferRow& r = buffer_[row_];
    // The service is selected first and the stored figures go in after it, since ServiceChosen
    // clears the edges, the allowances and the cost.
    mSERVICEREF->setCurrentIndex(mSERVICEREF->findData(r.serviceRef));
    if (services_->seek(runtime::Value(r.serviceRef)) && !services_->eof()) TakeServiceComments();
    mSERVCOST->setValue(r.servCost);
    mUNITS->setValue(r.units);
    mCOST->setValue(r.cost);
    EDGEBOX->setCurrentIndex(EDGEBOX->findData(r.edges));
    mCOMMENTS->setText(QString::fromStdString(runtime::Trim(r.comments)));
    mCOMMENT2->setText(QString::fromStdString(runtime::Trim(r.comment2)));
    lenAllow_ = r.olength;
    widAllow_ = r.owidth;
    mLEN->setValue(lenAllow_);
    mWID->setValue(widAllow_);
    // A changed row is saved once. With adding_ false, a second save would write over the same row
    // instead of appending.
    saveAddButton->setEnabled(false);
  }
  CONTROLDISABLE();
  unitsComment_ = false;
}

SERVICELINKFORMITEMFORM::~SERVICELINKFORMITEMFORM() = default;

double SERVICELINKFORMITEMFORM::ItemNum(const char* column) const { return NumberIn(t_.item, column); }

// entry_ is stored before the boxes are filled because SETEDGE and the pricing read the size and
// band from it, not from the boxes. The band is held to 1 to 5: 0 becomes 1 and 7 becomes 5. Units
// go in last, so that the caller's value is the one left standing.
void SERVICELINKFORMITEMFORM::PUTVARIABLES(const ItemEntry& entry, int edges, double units) {
  entry_ = entry;
  entry_.band = std::clamp(entry.band, 1, 5);
  nQTY->setValue(entry.pieces);
  mILENGTH->setValue(entry.length);
  mIWIDTH->setValue(entry.width);
  EDGEBOX->setCurrentIndex(EDGEBOX->findData(edges));
  mUNITS->setValue(units);
}

// Changes only what is shown. entry_.pieces stays as PUTVARIABLES left it, and the next choice of
// a service puts that count back in the box.
void SERVICELINKFORMITEMFORM::CAPTIONPUT(const std::string& caption, double pieces) {
  itemText->setText(QString::fromStdString(caption));
  nQTY->setValue(pieces);
}

// Toughened glass is tested against a different station column. The size comes from the item
// record, not from entry_, with any fraction dropped, so 1200.7 is tested as 1200.
bool SERVICELINKFORMITEMFORM::SizeFits() {
  const char* column = entry_.toughened ? "STATIONT" : "STATIONREF";
  return services_->STATIONSIZESCHECK(column, static_cast<long>(ItemNum("LENGTH")),
                                      static_cast<long>(ItemNum("WIDTH")));
}

// Clears what belonged to the previous service, then opens boxes according to the pricing method,
// and prices last. A service that is not found or does not take the size returns before any box is
// opened here, so no figure of the former choice is priced under the new one.
void SERVICELINKFORMITEMFORM::ServiceChosen() {
  unitsComment_ = false;
  if (mSERVICEREF->currentIndex() < 0) return;
  const double ref = mSERVICEREF->currentData().toDouble();
  mLEN->setValue(0.0);
  mWID->setValue(0.0);
  lenAllow_ = widAllow_ = 0;
  EDGEBOX->setCurrentIndex(-1);
  if (!LocateService(ref)) return;
  TakeServiceComments();
  const int method = ShowPricing();
  CONTROLDISABLE();
  mCOST->setValue(0.0);
  if (!SizeFits()) {
    pel2dll::WarningMessage(kSizeRefused);
    return;
  }
  nQTY->setValue(entry_.pieces);
  mSERVCOST->setEnabled(true);
  mCOST->setEnabled(true);
  switch (method) {
    case kEach:
    case kFlatPerItem:
      mUNITS->setEnabled(true);
      mLEN->setEnabled(true);
      mWID->setEnabled(true);
      // "Each" starts at 0 units for the user to fill in. "Flat Per Item" is one unit of one
      // piece, so the number of pieces does not multiply the charge.
      mUNITS->setValue(method == kEach ? 0.0 : 1.0);
      if (method == kFlatPerItem) nQTY->setValue(1);
      unitsComment_ = true;
      break;
    case kArea:
      if (ItemNum("LENGTH") != 0 && ItemNum("WIDTH") != 0) {
        // Millimetres to square metres: 1200 by 800 gives 0.96. The cast comes before the
        // multiplication because the product of two int sizes could overflow.
        mUNITS->setValue(static_cast<double>(entry_.length) * entry_.width / 1e6);
      }
      break;
    case kLineal:
      EDGEBOX->setEnabled(true);
      mUNITS->setValue(0.0);
      // The same edge value stands in for a row stored with edges 0 when it is priced again.
      EDGEBOX->setCurrentIndex(EDGEBOX->findData(8));
      break;
    default:
      mUNITS->setValue(1.0);
      break;
  }
  // Only an empty box takes the service's own comment, so text already there survives a change of
  // service.
  if (mCOMMENTS->text().trimmed().isEmpty()) {
    mCOMMENTS->setText(QString::fromStdString(runtime::Trim(serviceComment_)));
  }
  if (mCOMMENT2->text().trimmed().isEmpty()) {
    mCOMMENT2->setText(QString::fromStdString(runtime::Trim(serviceComment2_)));
  }
  // The allowance belongs to the service just located and must be in place before the edges are
  // priced.
  edgeAllow_ = ServiceAllowance(entry_.band);
  mSERVCOST->setValue(GETSERVICECOST());
  PriceShownEdges(method);
}

// Reads the price from the record services_ stands on, so LocateService must have succeeded first.
// It fills no box; the callers do that.
double SERVICELINKFORMITEMFORM::GETSERVICECOST() {
  return ClientServiceRate(*specials_, *services_, t_.client,
                           didodevo::services::GlassKindOf(entry_.toughened, entry_.laminated), entry_.band);
}

void SERVICELINKFORMITEMFORM::COSTCALCULATE() {
  // With no service under the cursor there is no pricing method or minimum to work from, so the
  // cost box is left alone.
  if (services_->eof()) return;
  ItemCostCalculate(t_.item, t_.header, t_.docKind);
}

void SERVICELINKFORMITEMFORM::SETEDGE() {
  // With either side still 0, as in 1200 by 0, nothing is measured and the units and cost stay as
  // they are.
  if (entry_.length == 0 || entry_.width == 0) return;
  edgeAllow_ = ServiceAllowance(entry_.band);
  MeasureEdges(entry_.length, entry_.width, edgeAllow_);
  COSTCALCULATE();
}

// Needs PUTVARIABLES first, since size, pieces and glass come from entry_. Units and edges come
// from the stored row. The buffer itself is not written here: the result reaches it only through
// SAVESERVICE.
bool SERVICELINKFORMITEMFORM::LISTBOXREMOTE() {
  if (adding_) return false;
  const ServiceBufferRow& row = buffer_[row_];
  if (!LocateService(row.serviceRef)) return false;
  if (!SizeFits()) {
    pel2dll::WarningMessage(kSizeRefused);
    return false;
  }
  const int method = static_cast<int>(NumberIn(services_.get(), "PRICING"));
  const double rate = GETSERVICECOST();
  edgeAllow_ = ServiceAllowance(entry_.band);
  // The same rule as the user's choice: "Each" keeps its units, "Flat Per
  // Item" is one of one, "Area" counts its pieces once, the percentages
  // and minimums apply.
  const RepricedLine r = RepriceServiceLine({.method = method,
                                             .rate = rate,
                                             .units = row.units,
                                             .pieces = entry_.pieces,
                                             .length = static_cast<double>(entry_.length),
                                             .width = static_cast<double>(entry_.width),
                                             .edges = row.edges == 0 ? 8 : row.edges,
                                             .allowance = edgeAllow_,
                                             .minimum = ServiceMinimum(t_.item),
                                             .docKind = t_.docKind,
                                             .itemDebit = ItemNum("DEBIT"),
                                             .itemNett = ItemNum("NETT"),
                                             .orderCost = NumberIn(t_.header, "COST")});
  ShowRepriced(rate, method, r);
  return true;
}

// When adding, adding_ stays true and row_ moves to the new row, so each further save appends
// another. Nothing is appended when no service is located.
bool SERVICELINKFORMITEMFORM::SAVESERVICE() {
  if (services_->eof()) return false;
  if (adding_) {
    buffer_.emplace_back();
    row_ = buffer_.size() - 1;
  }
  // Taken after the append, because growing the vector would leave an earlier reference dangling.
  ServiceBufferRow& r = buffer_[row_];
  const auto noLabel = services_->fieldGet("LNOLABEL");
  r.serviceRef = NumberIn(services_.get(), "SERVICEREF");
  r.servCost = NumberIn(mSERVCOST);
  r.units = NumberIn(mUNITS);
  // With no edge chosen the row keeps its former edges, which is 0 for a new row.
  if (EDGEBOX->currentIndex() >= 0) r.edges = EDGEBOX->currentData().toInt();
  r.cost = NumberIn(mCOST);
  r.comments = runtime::PadR(mCOMMENTS->text().toStdString(), 50);
  r.comment2 = runtime::PadR(mCOMMENT2->text().toStdString(), 50);
  r.priority = NumberIn(t_.header, "PRIORITY");
  r.olength = static_cast<int>(NumberIn(mLEN));
  r.owidth = static_cast<int>(NumberIn(mWID));
  // Anything but a true logical value, including a missing one, counts as false.
  r.noLabel = noLabel.isLogic() && noLabel.logic();
  return true;
}

bool SERVICELINKFORMITEMFORM::SaveButton() {
  if (!ServiceSelected() || !SAVESERVICE()) return false;
  accept();
  return true;
}

// The dialog stays open and is reset only after a successful save; on failure the typed values
// remain for another try.
bool SERVICELINKFORMITEMFORM::SaveAddButton() {
  if (!ServiceSelected() || !SAVESERVICE()) return false;
  REINIT();
  return true;
}

namespace {

// A number as a number box of the dialog gives it back once shown: its
// picture's text read again (rounded to its decimals, 0 when it overflows).
class BoxDigits {
 public:
  BoxDigits(int width, int decimals, const std::string& picture)
      : keys_(quil::quilletFormattedString(PictureOf(width, decimals, picture), 'N', Locale()), decimals, width,
              Locale()) {}
  // Goes through text on purpose: with two decimals 12.3456 comes back as 12.35, just as a shown
  // box would return it.
  double operator()(double n) const { return keys_.NumberOf(keys_.Format(n)); }

 private:
  // As the box makes it from its field when none is given.
  static std::string PictureOf(int width, int decimals, const std::string& picture) {
    if (!picture.empty()) return picture;
    // The decimal point takes one place of the width: 12 wide with 4 decimals leaves 7 whole
    // digits, 9999999.9999, and 4 wide with none gives 9999. At least one whole digit is kept.
    const int whole = std::max(1, width - (decimals > 0 ? decimals + 1 : 0));
    std::string p(static_cast<size_t>(whole), '9');
    if (decimals > 0) p += "." + std::string(static_cast<size_t>(decimals), '9');
    return p;
  }
  static const quil::NumberLocale& Locale() {
    static const quil::NumberLocale locale = quil::NumberLocale::System();
    return locale;
  }
  quil::NumericKeys keys_;
};

// A comment as its 50-character box keeps it: trimmed, cut, padded.
std::string CommentBox(const std::string& text) {
  const QString shown = QString::fromStdString(runtime::Trim(text)).left(50);
  return runtime::PadR(shown.toStdString(), 50);
}

}  // namespace

// The order by reference is set here because RepriceServiceRow seeks with the row's serviceRef.
ServiceRepriceTables::ServiceRepriceTables()
    : services(std::make_unique<didodevo::SERVICELIST>()),
      specials(std::make_unique<didodevo::SPECIALSERVICELOOKUP>()) {
  (void)services->setOrder("servref");
}

ServiceRepriceTables::~ServiceRepriceTables() = default;

// All refusals come before the first write to the row, which is what leaves a refused row
// unchanged. The stored units, edges and allowances are inputs, so they are read before being
// replaced. row.edges is not written: a 0 is priced as 8 but stays 0.
bool RepriceServiceRow(ServiceBufferRow& row, const ItemEntry& typed, const ItemFormTables& t,
                       ServiceRepriceTables& tables) {
  // The boxes of the item form's dialog (LinkBoxSpec's defaults).
  static const BoxDigits rateBox(12, 2, "9,999,999.99"), unitsBox(12, 4, ""), costBox(12, 2, "9,999,999.99"),
      allowanceBox(4, 0, "");
  didodevo::SERVICELIST& services = *tables.services;
  if (!services.seek(runtime::Value(row.serviceRef)) || services.eof()) {
    pel2dll::WarningMessage("Unable to locate service");
    return false;
  }
  ItemEntry entry = typed;
  entry.band = std::clamp(typed.band, 1, 5);
  const char* station = entry.toughened ? "STATIONT" : "STATIONREF";
  if (!services.STATIONSIZESCHECK(station, static_cast<long>(NumberIn(t.item, "LENGTH")),
                                  static_cast<long>(NumberIn(t.item, "WIDTH")))) {
    pel2dll::WarningMessage(kSizeRefused);
    return false;
  }
  const int method = static_cast<int>(NumberIn(services, "PRICING"));
  const double rate = ClientServiceRate(*tables.specials, services, t.client,
                                        didodevo::services::GlassKindOf(entry.toughened, entry.laminated), entry.band);
  // The band is part of the column name, so band 3 reads ALLOWS3. The clamp above keeps the name
  // within ALLOWS1 to ALLOWS5.
  const int allowance = static_cast<int>(NumberIn(services, "ALLOWS" + std::to_string(entry.band)));
  // The minimum is picked by the item record's NTYPE in the same way: 2 reads MINPRICE2.
  const RepricedLine r = RepriceServiceLine(
      {.method = method,
       .rate = rate,
       .units = row.units,
       .pieces = entry.pieces,
       .length = static_cast<double>(entry.length),
       .width = static_cast<double>(entry.width),
       .edges = row.edges == 0 ? 8 : row.edges,
       .allowance = allowance,
       .minimum = NumberIn(services, "MINPRICE" + std::to_string(static_cast<int>(NumberIn(t.item, "NTYPE")))),
       .docKind = t.docKind,
       .itemDebit = NumberIn(t.item, "DEBIT"),
       .itemNett = NumberIn(t.item, "NETT"),
       .orderCost = NumberIn(t.header, "COST")});
  const runtime::Value noLabel = services.fieldGet("LNOLABEL");
  row.serviceRef = NumberIn(services, "SERVICEREF");
  row.servCost = rateBox(rate);
  row.units = unitsBox(r.cost.units);
  // When the rule produces no cost the row gets 0, not its former cost, which was worked out for
  // the item as it was before.
  row.cost = costBox(r.cost.changed ? r.cost.cost : 0.0);
  row.comments = CommentBox(row.comments);
  row.comment2 = CommentBox(row.comment2);
  row.priority = NumberIn(t.header, "PRIORITY");
  // Only lineal pricing measures edges and so yields new allowances; for other methods the row's
  // own are kept.
  const bool lineal = method == kLineal;
  row.olength = static_cast<int>(allowanceBox(lineal ? r.edges.lengthAllowance : row.olength));
  row.owidth = static_cast<int>(allowanceBox(lineal ? r.edges.widthAllowance : row.owidth));
  row.noLabel = noLabel.isLogic() && noLabel.logic();
  return true;
}

// The tables are opened once for all rows. A refused row shows its own message and does not stop
// the rest; an empty buffer returns 0.
int RepriceServiceBuffer(ServiceBuffer& buffer, const ItemEntry& entry, const ItemFormTables& tables) {
  ServiceRepriceTables services;
  int refused = 0;
  for (ServiceBufferRow& row : buffer)
    if (!RepriceServiceRow(row, entry, tables, services)) ++refused;
  return refused;
}

}  // namespace didodevo::pricing
