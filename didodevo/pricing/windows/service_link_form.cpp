/*
 * Edits one service line of a single item, or adds new ones, and decides whether the user may save
 * at all. The constructor fills the boxes from the stored line or empties them; choosing a service
 * then sets rate, units and edges, and SETEDGE measures the edges and recalculates the cost. Save
 * gathers the boxes into one set of values and sends orders through SAVESERVICE, with a credit
 * check, and other documents through SAVEQUOTESERVICE, without one. Pricing relies on services_
 * standing on the chosen service and on band_ and edgeAllow_ being set beforehand.
 */
#include "didodevo/pricing/windows/service_link_form.h"

#include <map>

#include "didodevo/data/services/foreign_lookups.h"
#include "didodevo/data/services/service_pricing.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/settings/security_word.h"
#include "didodevo/pricing/windows/column_values.h"
#include "peldll/app/colour_schemes.h"
#include "peldll/app/start_up.h"
#include "helpers/pel3dll/paths.h"
#include "didodevo/pricing/windows/service_cost.h"
#include "didodevo/pricing/windows/service_link_stock.h"
#include "platform/runtime/strfuncs.h"
#include "didodevo/data/column_number.h"

namespace didodevo::pricing {

using linkform::DateSet;

namespace {

// These are compared with ModuleID() for equality, not tested as bits.
constexpr int kStockModule = 8;
constexpr int kProductionModule = 16;
constexpr int kPurchaseOrdersModule = 64;

// The print date of the invoice (or of the quote) standing in `header`.
runtime::Date PrintedInvoice(xbase::DataServer* header) {
  // With no header, no row or no such column the date is blank, which LinkReadOnly takes as not
  // printed.
  if (!header || header->eof() || header->fieldPos("PRINTEDI") == 0) return {};
  return didodevo::DateOf(*header, "PRINTEDI");
}

// Falls back to 0 days when the settings cannot be read, which closes a printed document from the
// day after printing.
int InvoiceDays() {
  didodevo::GLASS glass;
  return glass.isOpen() && !glass.eof() ? static_cast<int>(NumberIn(&glass, "INVDAYS")) : 0;
}

// The production module never edits, whatever the rights. Elsewhere an unprinted document is open
// to everyone, and a printed one only to users with the right to alter it, for INVDAYS days. With
// INVDAYS 7 on the 20th the limit is the 13th: a document printed on the 13th can still be
// changed, one printed on the 12th cannot.
bool LinkReadOnly(xbase::DataServer* header) {
  if (peldll::ModuleID() == kProductionModule) return true;
  const runtime::Date printed = PrintedInvoice(header);
  if (printed.isBlank()) return false;
  const uint32_t rights = peldll::SetSecurity();
  const bool mayAlter =
      rights == didodevo::rights::kAllRights || (rights & didodevo::rights::kAlterInvoicePostPrinting) != 0;
  return !mayAlter || runtime::Date::Today().addDays(-InvoiceDays()) > printed;
}

}  // namespace

SERVICELINKFORMITEM::SERVICELINKFORMITEM(QObject* owner, LinkContext context)
    : SERVICELINKFORM(owner), c_(std::move(context)), specials_(std::make_unique<didodevo::SPECIALSERVICELOOKUP>()) {
  setWindowTitle("Services");
  // SERVICEGET already reads the item through c_, which is set in the initialiser list. BuildBoxes
  // then puts the services table in reference order, which the seek by SERVICEREF further down
  // needs.
  BuildBoxes(SERVICEGET(), {.costWidth = 12, .costPicture = "9,999,999.99"});
  BuildZeroCost();
  BuildButtons();
  LayOut();

  const int pieces = static_cast<int>(ItemNum("PIECES"));
  itemText->setText(QStringLiteral("%1 Pieces - %2 x %3")
                        .arg(pieces)
                        .arg(static_cast<int>(ItemNum("LENGTH")))
                        .arg(static_cast<int>(ItemNum("WIDTH"))));
  const auto limits = BandLimits();
  // Set before the line is shown, because repricing a web order below looks up price and allowance
  // by this band.
  band_ = STOCKTHICKGET(c_.thickness, limits);

  connect(saveButton, &QPushButton::clicked, this, [this] { SaveButton(); });
  connect(saveAddButton, &QPushButton::clicked, this, [this] { SaveAddButton(); });

  if (c_.adding) {
    REINIT();
  } else if (c_.lines && c_.lines->goTo(c_.line) && !c_.lines->eof()) {
    // The line as it stands.
    mSERVICEREF->setCurrentIndex(mSERVICEREF->findData(NumberIn(c_.lines, "SERVICEREF")));
    mSERVCOST->setValue(NumberIn(c_.lines, "SERVCOST"));
    mUNITS->setValue(NumberIn(c_.lines, "UNITS"));
    mCOST->setValue(NumberIn(c_.lines, "COST"));
    // A stored code that the box does not offer leaves it without a choice; Save writes that as 0,
    // while RepriceWebOrder measures it as 8, all edges.
    EDGEBOX->setCurrentIndex(EDGEBOX->findData(static_cast<int>(NumberIn(c_.lines, "EDGES"))));
    mCOMMENTS->setText(QString::fromStdString(runtime::Trim(TextIn(*c_.lines, "COMMENTS"))));
    mCOMMENT2->setText(QString::fromStdString(runtime::Trim(TextIn(*c_.lines, "COMMENT2"))));
    // The allowances are also kept in members, because Save writes lenAllow_ and widAllow_ and
    // does not read the two boxes.
    lenAllow_ = static_cast<int>(NumberIn(c_.lines, "OLENGTH"));
    widAllow_ = static_cast<int>(NumberIn(c_.lines, "OWIDTH"));
    mLEN->setValue(lenAllow_);
    mWID->setValue(widAllow_);
    // The reprice below reads method, minimum and allowance from this row, and gives up when the
    // service is not found.
    services_->seek(runtime::Value(NumberIn(c_.lines, "SERVICEREF")));
    saveAddButton->setEnabled(false);
    RepriceWebOrder();
  }
  // An existing line also opens with its pricing boxes off; ServiceChosen turns on those that the
  // method needs.
  CONTROLDISABLE();
  nQTY->setValue(pieces);
  readOnly_ = LinkReadOnly(c_.header);
  saveButton->setVisible(!readOnly_);
  saveAddButton->setVisible(!readOnly_);
  // Save is the default button and is now hidden, so Cancel takes its place for the Enter key.
  if (readOnly_) cancelButton->setDefault(true);
}

SERVICELINKFORMITEM::~SERVICELINKFORMITEM() = default;

// Without PSSFILTER every service is offered. With it, a service that names a station is offered
// only if ServiceFitsRoute accepts it for the item's route, while one with STATIONREF 0 belongs to
// no station and is never filtered out.
std::vector<std::pair<std::string, double>> SERVICELINKFORMITEM::SERVICEGET() {
  std::vector<std::pair<std::string, double>> out;
  bool filter = false;
  {
    didodevo::GLASS glass;
    const runtime::Value v = glass.isOpen() && !glass.eof() ? glass.fieldGet("PSSFILTER") : runtime::Value();
    filter = v.isLogic() && v.logic();
  }
  // Streams of every service, from the stream links.
  std::map<double, std::vector<double>> streams;
  didodevo::services::StationLookup stations;
  ItemRoute route;
  if (filter) {
    xbase::Table links;
    // If the links cannot be opened, the map stays empty and each service is judged with no
    // streams.
    if (links.open(pel3dll::SetDataPath() + "PSSSLINK.DBF").ok()) {
      for (bool more = links.goTop(); more && !links.eof(); more = links.skip(1)) {
        if (!links.deleted()) streams[NumberIn(&links, "SERVICEREF")].push_back(NumberIn(&links, "STREAMREF"));
      }
    }
    // A stage with no station, or with one that cannot be found, gets sequence 0.
    auto seq = [&](const char* column) {
      const double ref = ItemNum(column);
      return ref != 0 && stations.Seek(static_cast<long>(ref)) ? static_cast<double>(stations.Sequence()) : 0.0;
    };
    route = {seq("CUTSTAT"),      seq("TOUGHSTAT"),      seq("ASSEMSTAT"),     seq("DESSTAT"),
             ItemNum("PSCUTREF"), ItemNum("PSTOUGHREF"), ItemNum("PSASSEMREF")};
  }
  for (bool more = services_->isOpen() && services_->goTop(); more && !services_->eof(); more = services_->skip(1)) {
    const double ref = NumberIn(services_.get(), "SERVICEREF");
    const double station = NumberIn(services_.get(), "STATIONREF");
    if (filter && station != 0) {
      const bool found = stations.Seek(static_cast<long>(station));
      const double seq = found ? static_cast<double>(stations.Sequence()) : 0.0;
      if (!ServiceFitsRoute(route, found, seq, streams[ref])) continue;
    }
    out.emplace_back(runtime::Trim(TextIn(*services_, "TYPE")), ref);
  }
  return out;
}

double SERVICELINKFORMITEM::ItemNum(const char* column) const { return NumberIn(c_.item, column); }

// Changes only what the boxes show; the line itself keeps its stored price until the user saves.
// Returns without effect when the header has no INTERNET column or the service was not found.
void SERVICELINKFORMITEM::RepriceWebOrder() {
  if (!c_.header || c_.header->fieldPos("INTERNET") == 0 || services_->eof()) return;
  const bool web = runtime::AllTrim(TextIn(*c_.header, "INTERNET")) == "Internet";
  if (!RepriceWebLine(web, DateSet(c_.header, "PRINTEDC"))) return;
  // What came with the order is not a price of ours: the book's price and
  // the form's own cost rule decide, whatever the line holds.
  const int method = static_cast<int>(NumberIn(services_.get(), "PRICING"));
  // Has to come before the call below, since GETSERVICECOST also sets edgeAllow_, which is passed
  // on as the allowance.
  const double rate = GETSERVICECOST();
  const int edges = EDGEBOX->currentIndex() < 0 ? 8 : EDGEBOX->currentData().toInt();
  const RepricedLine r = RepriceServiceLine({.method = method,
                                             .rate = rate,
                                             .units = NumberIn(mUNITS),
                                             .pieces = ItemNum("PIECES"),
                                             .length = ItemNum("LENGTH"),
                                             .width = ItemNum("WIDTH"),
                                             .edges = edges,
                                             .allowance = edgeAllow_,
                                             .minimum = ServiceMinimum(c_.item),
                                             .docKind = c_.docKind,
                                             .itemDebit = ItemNum("DEBIT"),
                                             .itemNett = ItemNum("NETT"),
                                             .orderCost = NumberIn(c_.header, "COST")});
  ShowRepriced(rate, method, r);
}

void SERVICELINKFORMITEM::ServiceChosen() {
  if (!ChosenServiceFound()) return;
  // Clears what the previous service left behind. Save writes the allowances and the edge code
  // whatever the pricing method, so a lineal service's values would otherwise be stored with an
  // "Each" service chosen after it.
  mLEN->setValue(0.0);
  mWID->setValue(0.0);
  lenAllow_ = widAllow_ = 0;
  EDGEBOX->setCurrentIndex(-1);
  TakeServiceComments();
  mCOMMENTS->clear();
  const int method = ShowPricing();
  CONTROLDISABLE();
  mCOST->setValue(0.0);
  nQTY->setValue(ItemNum("PIECES"));
  // Area of one piece: 1200 by 800 gives 0.96. It is rounded to six decimals so that small pieces
  // keep their area.
  const double pieceArea = runtime::Round(ItemNum("LENGTH") * ItemNum("WIDTH") / 1e6, 6);
  const StartingUnits start = UnitsForMethod(method, ItemNum("PIECES"), pieceArea);
  mUNITS->setValue(start.units);
  // Replaces the item's piece count set above, as the starting pieces depend on the pricing
  // method.
  nQTY->setValue(start.pieces);
  EnableForMethod(method);
  unitsComment_ = method == kEach || method == kFlatPerItem;
  // Only shows the all-edges choice. Measuring and costing wait for PriceShownEdges at the end,
  // when the rate and the allowance are known.
  if (method == kLineal) EDGEBOX->setCurrentIndex(EDGEBOX->findData(8));
  if (method != kLineal) {
    if (mCOMMENTS->text().trimmed().isEmpty()) mCOMMENTS->setText(QString::fromStdString(serviceComment_));
    if (mCOMMENT2->text().trimmed().isEmpty()) mCOMMENT2->setText(QString::fromStdString(serviceComment2_));
  }
  // Purchase orders price their services themselves; the Stock module
  // prices from the manufactured matrix, the other modules for the client.
  const int module = peldll::ModuleID();
  // No rate is looked up here and edgeAllow_ is left alone, so the edges are priced with what the
  // form already holds.
  if (module == kPurchaseOrdersModule) {
    PriceShownEdges(method);
    return;
  }
  if (module == kStockModule) {
    edgeAllow_ = ServiceAllowance(band_);
    // A missing item, or a table without this column, counts as not toughened.
    const runtime::Value toughened = c_.item && !c_.item->eof() && c_.item->fieldPos("TOUGHENED") != 0
                                         ? c_.item->fieldGet("TOUGHENED")
                                         : runtime::Value();
    mSERVCOST->setValue(
        NumberIn(services_.get(), ManufacturedColumn(toughened.isLogic() && toughened.logic(), c_.laminated, band_)));
    PriceShownEdges(method);
    return;
  }
  // The rate goes in first, because pricing the edges recalculates the cost from the boxes and
  // uses the allowance that GETSERVICECOST sets.
  mSERVCOST->setValue(GETSERVICECOST());
  PriceShownEdges(method);
}

// Besides returning the client's rate, this sets edgeAllow_ for the item's band. REQUIRES:
// services_ stands on the service to be priced.
double SERVICELINKFORMITEM::GETSERVICECOST() {
  const bool toughened = IsToughenedItem(ItemNum("TOUGHSTAT"), DateSet(c_.item, "TOUGHSCHED"));
  edgeAllow_ = ServiceAllowance(band_);
  return ClientServiceRate(*specials_, *services_, c_.client, didodevo::services::GlassKindOf(toughened, c_.laminated),
                           band_);
}

void SERVICELINKFORMITEM::COSTCALCULATE() { ItemCostCalculate(c_.item, c_.header, c_.docKind); }

// The order matters: MeasureEdges fills in the units and allowances, and COSTCALCULATE then works
// from those units.
void SERVICELINKFORMITEM::SETEDGE() {
  MeasureEdges(ItemNum("LENGTH"), ItemNum("WIDTH"), edgeAllow_);
  nQTY->setValue(ItemNum("PIECES"));
  COSTCALCULATE();
}

bool SERVICELINKFORMITEM::Save() {
  // Checked here as well as by hiding the buttons, so no call of Save can write to a read-only
  // document.
  if (readOnly_) return false;
  if (!ServiceSelected()) return false;
  if (!c_.lines || !c_.item || !c_.header) return false;
  const double ref = mSERVICEREF->currentData().toDouble();
  // Puts services_ back on the service shown in the box, as the stations, the label flag and the
  // pricing method are read from its row below.
  if (!LocateService(ref)) return false;
  const bool toughened = IsToughenedItem(ItemNum("TOUGHSTAT"), DateSet(c_.item, "TOUGHSCHED"));
  const int edges = EDGEBOX->currentIndex() < 0 ? 0 : EDGEBOX->currentData().toInt();
  const auto noLabel = services_->fieldGet("LNOLABEL");
  // Rate, units and cost are stored as the boxes show them, so a figure typed by the user is kept;
  // nothing is recalculated here.
  ServiceLineValues v{
      .serviceRef = ref,
      .station = ItemStation(toughened, NumberIn(services_.get(), "STATIONT"), NumberIn(services_.get(), "STATIONREF")),
      .servCost = NumberIn(mSERVCOST),
      .units = NumberIn(mUNITS),
      .cost = NumberIn(mCOST),
      .edges = edges,
      .comments = mCOMMENTS->text().toStdString(),
      .comment2 = mCOMMENT2->text().toStdString(),
      .lengthAllowance = lenAllow_,
      .widthAllowance = widAllow_,
      .noLabel = noLabel.isLogic() && noLabel.logic()};
  // Works on a copy, so the hooks in c_ stay whole for the next line after "Save and Add Another".
  LinkHooks hooks = c_.hooks;
  // The item is the header's while it carries its number.
  hooks.owner = c_.docKind == 1 ? "ORDER" : c_.docKind == 3 ? "QORDER" : "JOBREF";
  if (toughened && static_cast<int>(NumberIn(services_.get(), "PRICING")) == kLineal) {
    // The minimum toughened line of the band follows the new edges.
    hooks.fitting = [fit = ArrisFitting(*c_.lines, *c_.item, edges, band_, edgeTexts_), prior = c_.hooks.fitting](
                        pel3dll::ScopedChange& change, uint32_t line) {
      return (!prior || prior(change, line)) && fit(change, line);
    };
  }
  // Quote and contract items (kinds 3 and 2) book nothing to the client.
  return c_.docKind == 1 ? SAVESERVICE(v, std::move(hooks)) : SAVEQUOTESERVICE(v, std::move(hooks));
}

bool SERVICELINKFORMITEM::SAVESERVICE(const ServiceLineValues& v, LinkHooks hooks) {
  if (c_.client) {
    // Asked before anything is locked; a refusal saves nothing.
    const std::string action = c_.adding ? "Add Service To An Order Item" : "Update Service On An Order Item";
    // The caller's own check is moved into the new one before being replaced, so it is not lost
    // and the hook does not call itself. The credit limit is asked first; the caller's check runs
    // only if that passes. Without a client the caller's check stays as it was given.
    hooks.creditCheck = [this, action, caller = std::move(hooks.creditCheck)](double change) {
      if (!didodevo::CHECKLIMIT(*c_.client, c_.header, action, change, c_.creditAsk)) return false;
      return !caller || caller(change);
    };
  }
  const auto saved = SaveServiceLine(*c_.lines, *c_.item, *c_.header, c_.client, c_.adding ? 0 : c_.line, v, hooks);
  if (!saved) return false;
  saved_ = *saved;
  return true;
}

bool SERVICELINKFORMITEM::SAVEQUOTESERVICE(const ServiceLineValues& v, LinkHooks hooks) {
  // A quote books nothing to the client and holds no client record.
  hooks.creditCheck = nullptr;
  hooks.book = nullptr;
  hooks.account = nullptr;
  const auto saved = SaveServiceLine(*c_.lines, *c_.item, *c_.header, nullptr, c_.adding ? 0 : c_.line, v, hooks);
  if (saved) saved_ = *saved;
  // The list is refreshed even when the save was refused, so it shows the lines as they now stand.
  if (c_.refreshList) c_.refreshList();
  return saved.has_value();
}

// After a refused save the dialog stays open with everything the user entered.
bool SERVICELINKFORMITEM::SaveButton() {
  if (!Save()) return false;
  accept();
  return true;
}

// The boxes are emptied only after a successful save. The button is off for an existing line, so
// from here each save adds a new one.
bool SERVICELINKFORMITEM::SaveAddButton() {
  if (!Save()) return false;
  REINIT();
  return true;
}

}  // namespace didodevo::pricing
