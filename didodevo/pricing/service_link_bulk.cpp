/*
 * Adds one service to all the selected items in a single run, or deletes it from them. SAVEDATA
 * finds the service record once and then goes to each item, where AddToItem prices it from that
 * item's glass, size and pieces and appends a line through SaveServiceLine. The delete button
 * takes the same walk with DeleteFromItem, which reverses a line's allowances and cost. An item
 * that fails is counted as skipped and the run goes on, with the counts kept in last_.
 */
#include "didodevo/pricing/service_link_bulk.h"

#include "didodevo/data/services/service_pricing.h"
#include "didodevo/pricing/column_values.h"
#include "didodevo/pricing/service_cost.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "platform/runtime/strfuncs.h"

namespace pricing {

using linkform::DateSet;
using linkform::PutIf;

// Warns about a selection that may be smaller than meant: 1 of 12 rows gives the text, but 1 of 1
// does not, since the whole list is chosen. An empty result means there is nothing to say.
std::string BulkSelectionWarning(size_t selected, uint32_t listRows) {
  if (selected >= 2 || selected >= listRows) return {};
  return "Please Note - Only " + std::to_string(selected) + " Item(s) Selected";
}

SERVICELINKFORMBULK::SERVICELINKFORMBULK(QObject* owner, BulkContext context)
    : SERVICELINKFORM(owner), c_(std::move(context)), specials_(std::make_unique<didodevo::SPECIALSERVICELOOKUP>()) {
  setWindowTitle("Bulk Services");
  BuildBoxes(AllServices(), {.withItem = false});
  BuildZeroCost();
  BuildButtons(true);
  LayOut();

  connect(saveButton, &QPushButton::clicked, this, [this] { SaveButton(); });
  connect(saveAddButton, &QPushButton::clicked, this, [this] { SaveAddButton(); });
  connect(deleteButton, &QPushButton::clicked, this, [this] { DELETESERVICESBUTTON(); });

  warning_ = BulkSelectionWarning(c_.selected.size(), c_.listRows);
  if (!warning_.empty()) pel2dll::WarningMessage(warning_);
  // Comes last because it clears and focuses boxes that must exist by then.
  REINIT();
}

SERVICELINKFORMBULK::~SERVICELINKFORMBULK() = default;

void SERVICELINKFORMBULK::REINIT() {
  ClearLine(8);
  unitsComment_ = false;
  CONTROLDISABLE();
  mSERVICEREF->setFocus();
}

// The rate is not looked up here: each item takes its own price at the
// save unless one is typed.
void SERVICELINKFORMBULK::ServiceChosen() {
  if (!ChosenServiceFound()) return;
  TakeServiceComments();
  const int method = ShowPricing();
  mSERVCOST->setEnabled(true);
  // Only these two methods take typed units; for the others the units follow from the item or its
  // edges.
  mUNITS->setEnabled(method == kEach || method == kFlatPerItem);
  EDGEBOX->setEnabled(method == kLineal);
  mCOST->setValue(0.0);
  // No item is known yet, so one piece and no area stand in here; AddToItem works out the real
  // units and cost for each item.
  mUNITS->setValue(UnitsForMethod(method, 1, 0).units);
  unitsComment_ = method == kEach || method == kFlatPerItem;
  if (method == kLineal) {
    ChooseEdges(8);
  } else {
    ShowServiceComments();
  }
}

// Expects services_ and the item table to stand on the right records, as the pricing method,
// stations and sizes are read from them.
bool SERVICELINKFORMBULK::AddToItem(double ref, double formRate) {
  xbase::Table& item = *c_.item;
  const ItemGlass glass = c_.glassOf ? c_.glassOf() : ItemGlass{};
  const int band = STOCKTHICKGET(glass.thickness, BandLimits());
  const bool toughened = IsToughenedItem(NumberIn(&item, "TOUGHSTAT"), DateSet(&item, "TOUGHSCHED"));
  const double price = ClientServiceRate(*specials_, *services_, c_.client,
                                         didodevo::services::GlassKindOf(toughened, glass.laminated), band);
  const int allowance = ServiceAllowance(band);
  const bool zero = ZEROCOST->isChecked();
  // The tick box wins, then a typed rate, then the client's price. With a price of 9, typing 12.50
  // charges 12.50 and leaving 0 charges 9, so a free line needs the tick.
  const double rate = zero ? 0 : formRate != 0 ? formRate : price;
  const int method = static_cast<int>(NumberIn(services_.get(), "PRICING"));
  // With no edge chosen, code 8 is used, the same choice ServiceChosen makes for a lineal service.
  const int edges = EDGEBOX->currentIndex() < 0 ? 8 : EDGEBOX->currentData().toInt();
  // The single-item form's cost rule, so the method, the percentages and
  // the minimums count here too.
  const RepricedLine r = RepriceServiceLine({.method = method,
                                             .rate = rate,
                                             .units = NumberIn(mUNITS),
                                             .pieces = NumberIn(&item, "PIECES"),
                                             .length = NumberIn(&item, "LENGTH"),
                                             .width = NumberIn(&item, "WIDTH"),
                                             .edges = edges,
                                             .allowance = allowance,
                                             .minimum = ServiceMinimum(&item),
                                             .docKind = c_.quoteItems ? 3 : 1,
                                             .itemDebit = NumberIn(&item, "DEBIT"),
                                             .itemNett = NumberIn(&item, "NETT"),
                                             .orderCost = NumberIn(c_.header, "COST")});
  const bool lineal = method == kLineal;
  const auto noLabel = services_->fieldGet("LNOLABEL");
  // The cost is stored as 0 when the box is ticked or the calculation reported no change. Edges
  // and allowances are kept only for a lineal service, so other lines add nothing to the item's
  // size.
  ServiceLineValues v{
      .serviceRef = ref,
      .station = ItemStation(toughened, NumberIn(services_.get(), "STATIONT"), NumberIn(services_.get(), "STATIONREF")),
      .servCost = rate,
      .units = r.cost.units,
      .cost = zero || !r.cost.changed ? 0.0 : r.cost.cost,
      .edges = lineal ? edges : 0,
      .comments = mCOMMENTS->text().toStdString(),
      .comment2 = mCOMMENT2->text().toStdString(),
      .lengthAllowance = lineal ? r.edges.lengthAllowance : 0,
      .widthAllowance = lineal ? r.edges.widthAllowance : 0,
      .noLabel = noLabel.isLogic() && noLabel.logic()};
  // No credit check or retotal is set, so SaveServiceLine passes over both. Quote items are not
  // booked.
  LinkHooks hooks;
  if (!c_.quoteItems && c_.book) hooks.book = c_.book;
  if (toughened && lineal) hooks.afterLine = ArrisFitting(*c_.lines, *c_.item, edges, band, edgeTexts_);
  return SaveServiceLine(*c_.lines, item, *c_.header, c_.client, 0, v, hooks).has_value();
}

BulkOutcome SERVICELINKFORMBULK::SAVEDATA() {
  // Save and Add can run this several times on one form, so the counts start afresh each time.
  last_ = {};
  if (mSERVICEREF->currentIndex() < 0 || !c_.lines || !c_.item || !c_.header) return last_;
  const double ref = mSERVICEREF->currentData().toDouble();
  // Besides checking that the service exists, this leaves its record current for AddToItem.
  if (!services_->seek(runtime::Value(ref)) || services_->eof()) return last_;
  const double formRate = NumberIn(mSERVCOST);
  for (uint32_t rec : c_.selected) {
    if (!c_.item->goTo(rec) || c_.item->eof() || c_.item->deleted()) {
      ++last_.skipped;
      continue;
    }
    if (AddToItem(ref, formRate)) {
      ++last_.done;
    } else {
      ++last_.skipped;
    }
  }
  return last_;
}

// Deletes each line of the item that carries the service, one complete transaction at a time. An
// item without such a line returns true and so counts as done. A false part way through leaves the
// lines already committed deleted.
bool SERVICELINKFORMBULK::DeleteFromItem(double ref) {
  xbase::Table& item = *c_.item;
  xbase::Table& lines = *c_.lines;
  const double delref = NumberIn(&item, "DELREF");
  // The record numbers are gathered first, so the scan does not step through the table while
  // records are being deleted.
  std::vector<uint32_t> found;
  for (bool more = lines.goTop(); more && !lines.eof(); more = lines.skip(1)) {
    if (!lines.deleted() && NumberIn(&lines, "DELREF") == delref && NumberIn(&lines, "SERVICEREF") == ref) {
      found.push_back(lines.recNo());
    }
  }
  bool all = true;
  for (uint32_t rec : found) {
    // Everything the delete changes is held first; a refusal leaves the
    // line and the item as they were.
    pel2dll::RecordEdit headerEdit(*c_.header, pel2dll::EditMode::kLock);
    if (!headerEdit) return false;
    std::optional<pel2dll::RecordEdit> clientEdit;
    if (c_.client) {
      clientEdit.emplace(*c_.client, pel2dll::EditMode::kLock);
      if (!*clientEdit) return false;
    }
    pel2dll::RecordEdit itemEdit(item, pel2dll::EditMode::kLock);
    if (!itemEdit) return false;
    if (!lines.goTo(rec)) return false;
    pel2dll::RecordEdit lineEdit(lines, pel2dll::EditMode::kLock);
    if (!lineEdit) return false;
    // Read before the line is deleted, because the item's totals and the booking below both need
    // it. A cost of 15.50 takes SERVICES from 115.50 to 100.
    const double cost = NumberIn(&lines, "COST");
    const double services = runtime::Round(NumberIn(&item, "SERVICES") - cost, 2);
    bool ok = PutIf(itemEdit, item, "OLENGTH", NumberIn(&item, "OLENGTH") - NumberIn(&lines, "OLENGTH")) &&
              PutIf(itemEdit, item, "OWIDTH", NumberIn(&item, "OWIDTH") - NumberIn(&lines, "OWIDTH")) &&
              PutIf(itemEdit, item, "SERVICES", services) &&
              PutIf(itemEdit, item, "DEBIT", runtime::Round(NumberIn(&item, "NETT") + services, 2)) &&
              lineEdit.deleteRecord();
    if (!ok || !lineEdit.commit(xbase::kNotifyRecordChange)) return false;
    // Booked with the sign turned, and only after the delete is committed.
    if (!c_.quoteItems && c_.book) c_.book(-cost);
    // The old value of all stands last, so an earlier failure does not keep the commits of this
    // round from running.
    all = itemEdit.commit(xbase::kNotifyRecordChange) && headerEdit.commit(xbase::kNotifyRecordChange) &&
          (!clientEdit || clientEdit->commit()) && all;
  }
  return all;
}

BulkOutcome SERVICELINKFORMBULK::DELETESERVICESBUTTON() {
  last_ = {};
  const std::string name = runtime::Trim(mSERVICEREF->currentText().toStdString());
  const bool agreed = pel2dll::CurrentMessageSink().AskDecision(
      "Delete Services", "Confirm Delete " + name + " From Selected Item(s)", "Delete", "Cancel");
  if (agreed && mSERVICEREF->currentIndex() >= 0 && c_.lines && c_.item && c_.header) {
    const double ref = mSERVICEREF->currentData().toDouble();
    for (uint32_t rec : c_.selected) {
      if (c_.item->goTo(rec) && !c_.item->eof() && !c_.item->deleted() && DeleteFromItem(ref)) {
        ++last_.done;
      } else {
        ++last_.skipped;
      }
    }
  }
  // The dialog closes this way whether the delete was agreed or not, so its result does not tell
  // them apart; the counts do.
  reject();
  return last_;
}

// Closes even when items were skipped; only a missing service keeps the form open.
bool SERVICELINKFORMBULK::SaveButton() {
  if (!ServiceSelected()) return false;
  SAVEDATA();
  accept();
  return true;
}

// Saves like SaveButton, but clears the form for another service on the same selection.
bool SERVICELINKFORMBULK::SaveAddButton() {
  if (!ServiceSelected()) return false;
  SAVEDATA();
  REINIT();
  return true;
}

}  // namespace pricing
