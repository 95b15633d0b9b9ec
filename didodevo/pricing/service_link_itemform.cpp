/*
 * Edits the service rows of one item in a memory buffer; SAVESERVICE writes the boxes to a buffer
 * row and not to a table. A form either adds rows or works on the one it was opened for. The
 * caller hands over the item's size, pieces, glass and band through PUTVARIABLES, and this must
 * come before a service is chosen or repriced because the rate and units are worked out from them.
 * RepriceServiceBuffer runs the same form over each stored row when the item has changed.
 */
#include "didodevo/pricing/service_link_itemform.h"

#include <QGridLayout>
#include <algorithm>

#include "didodevo/data/services/service_pricing.h"
#include "didodevo/pricing/column_values.h"
#include "helpers/pel2dll/message_sink.h"
#include "platform/runtime/strfuncs.h"

namespace pricing {

using linkform::NumberBox;

namespace {

constexpr const char* kSizeRefused = "Service Cannot Be Performed - Item Size Incorrect";

}  // namespace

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

  // A row number past the end is treated as adding, so the buffer is not read outside its rows.
  if (adding_ || row_ >= buffer_.size()) {
    adding_ = true;
    REINIT();
  } else {
    const ServiceBufferRow& r = buffer_[row_];
    // findData gives -1 for a service no longer offered, which leaves the box without a choice.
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
    // An opened row keeps its number, so a second service saved from this form would overwrite the
    // first.
    saveAddButton->setEnabled(false);
  }
  CONTROLDISABLE();
  unitsComment_ = false;
}

SERVICELINKFORMITEMFORM::~SERVICELINKFORMITEMFORM() = default;

double SERVICELINKFORMITEMFORM::ItemNum(const char* column) const { return NumberIn(t_.item, column); }

void SERVICELINKFORMITEMFORM::PUTVARIABLES(const ItemEntry& entry, int edges, double units) {
  entry_ = entry;
  // Bands outside 1 to 5 are pulled to the nearest end: 0 becomes 1 and 7 becomes 5.
  entry_.band = std::clamp(entry.band, 1, 5);
  nQTY->setValue(entry.pieces);
  mILENGTH->setValue(entry.length);
  mIWIDTH->setValue(entry.width);
  EDGEBOX->setCurrentIndex(EDGEBOX->findData(edges));
  mUNITS->setValue(units);
}

void SERVICELINKFORMITEMFORM::CAPTIONPUT(const std::string& caption, double pieces) {
  itemText->setText(QString::fromStdString(caption));
  nQTY->setValue(pieces);
}

// Tests the station this item would go to, chosen by its toughened flag. The size comes from the
// item table, not from the entry, and loses any decimals.
bool SERVICELINKFORMITEMFORM::SizeFits() {
  const char* column = entry_.toughened ? "STATIONT" : "STATIONREF";
  return services_->STATIONSIZESCHECK(column, static_cast<long>(ItemNum("LENGTH")),
                                      static_cast<long>(ItemNum("WIDTH")));
}

void SERVICELINKFORMITEMFORM::ServiceChosen() {
  unitsComment_ = false;
  if (mSERVICEREF->currentIndex() < 0) return;
  const double ref = mSERVICEREF->currentData().toDouble();
  mLEN->setValue(0.0);
  mWID->setValue(0.0);
  lenAllow_ = widAllow_ = 0;
  // Clears the edges of the previous service; only a lineal service sets a choice again below.
  EDGEBOX->setCurrentIndex(-1);
  if (!LocateService(ref)) return;
  TakeServiceComments();
  const int method = ShowPricing();
  CONTROLDISABLE();
  mCOST->setValue(0.0);
  // CONTROLDISABLE has already run, so returning here leaves a service that does not fit with its
  // boxes still disabled.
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
      // "Each" starts at 0 for the user to fill in, while a flat price is one unit of one piece.
      mUNITS->setValue(method == kEach ? 0.0 : 1.0);
      if (method == kFlatPerItem) nQTY->setValue(1);
      unitsComment_ = true;
      break;
    case kArea:
      // An item record without both sizes leaves the units as they are.
      if (ItemNum("LENGTH") != 0 && ItemNum("WIDTH") != 0) {
        // The cast turns the whole product into floating point: 1200 by 800 gives 0.96.
        mUNITS->setValue(static_cast<double>(entry_.length) * entry_.width / 1e6);
      }
      break;
    case kLineal:
      EDGEBOX->setEnabled(true);
      mUNITS->setValue(0.0);
      EDGEBOX->setCurrentIndex(EDGEBOX->findData(8));
      break;
    default:
      mUNITS->setValue(1.0);
      break;
  }
  // Only blank comment boxes are filled from the service, so text already there is kept.
  if (mCOMMENTS->text().trimmed().isEmpty()) {
    mCOMMENTS->setText(QString::fromStdString(runtime::Trim(serviceComment_)));
  }
  if (mCOMMENT2->text().trimmed().isEmpty()) {
    mCOMMENT2->setText(QString::fromStdString(runtime::Trim(serviceComment2_)));
  }
  edgeAllow_ = ServiceAllowance(entry_.band);
  mSERVCOST->setValue(GETSERVICECOST());
}

// The rate depends on the client, the kind of glass and the band, so it has to be asked again when
// any of them changes.
double SERVICELINKFORMITEMFORM::GETSERVICECOST() {
  return ClientServiceRate(*specials_, *services_, t_.client,
                           didodevo::services::GlassKindOf(entry_.toughened, entry_.laminated), entry_.band);
}

void SERVICELINKFORMITEMFORM::COSTCALCULATE() {
  // At the end of the table there is no service to cost.
  if (services_->eof()) return;
  ItemCostCalculate(t_.item, t_.header, t_.docKind);
}

void SERVICELINKFORMITEMFORM::SETEDGE() {
  // Edges cannot be measured until both sizes are known.
  if (entry_.length == 0 || entry_.width == 0) return;
  edgeAllow_ = ServiceAllowance(entry_.band);
  MeasureEdges(entry_.length, entry_.width, edgeAllow_);
  COSTCALCULATE();
}

// Reprices the stored row from the current entry and shows the result in the boxes, where
// SAVESERVICE picks it up. On false the buffer row still holds its old values; a new row has
// nothing to reprice.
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

bool SERVICELINKFORMITEMFORM::SAVESERVICE() {
  if (services_->eof()) return false;
  // The row is added only once a service is known to be current, so a refused save leaves no blank
  // row. The reference below is taken after the buffer has grown.
  if (adding_) {
    buffer_.emplace_back();
    row_ = buffer_.size() - 1;
  }
  ServiceBufferRow& r = buffer_[row_];
  const auto noLabel = services_->fieldGet("LNOLABEL");
  r.serviceRef = NumberIn(services_.get(), "SERVICEREF");
  r.servCost = NumberIn(mSERVCOST);
  r.units = NumberIn(mUNITS);
  // Without a choice in the box the row keeps the edges it had.
  if (EDGEBOX->currentIndex() >= 0) r.edges = EDGEBOX->currentData().toInt();
  r.cost = NumberIn(mCOST);
  r.comments = runtime::PadR(mCOMMENTS->text().toStdString(), 50);
  r.comment2 = runtime::PadR(mCOMMENT2->text().toStdString(), 50);
  r.priority = NumberIn(t_.header, "PRIORITY");
  // Allowances are kept as whole numbers, so any decimals are dropped.
  r.olength = static_cast<int>(NumberIn(mLEN));
  r.owidth = static_cast<int>(NumberIn(mWID));
  r.noLabel = noLabel.isLogic() && noLabel.logic();
  return true;
}

bool SERVICELINKFORMITEMFORM::SaveButton() {
  if (!ServiceSelected() || !SAVESERVICE()) return false;
  accept();
  return true;
}

// The form stays in adding mode, so the next save appends another row and does not change this
// one.
bool SERVICELINKFORMITEMFORM::SaveAddButton() {
  if (!ServiceSelected() || !SAVESERVICE()) return false;
  REINIT();
  return true;
}

// Returns how many rows could not be repriced: 3 rows with one whose service no longer fits the
// size give 1.
int RepriceServiceBuffer(ServiceBuffer& buffer, const ItemEntry& entry, const ItemFormTables& tables) {
  int refused = 0;
  for (size_t i = 0; i < buffer.size(); ++i) {
    // Each row gets a form of its own, which loads that row and ends with the pass.
    SERVICELINKFORMITEMFORM form(nullptr, false, buffer, i, tables);
    form.PUTVARIABLES(entry, buffer[i].edges, buffer[i].units);
    // A row that cannot be repriced is not saved, so it keeps its earlier cost and units.
    if (!form.LISTBOXREMOTE() || !form.SAVESERVICE()) ++refused;
  }
  return refused;
}

}  // namespace pricing
