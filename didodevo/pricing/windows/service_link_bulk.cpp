/*
 * Adds one chosen service to a list of item records, or removes it from them, with a separate
 * change for each item. Saving seeks the service once, moves the item table to each selected
 * record and lets AddToItem price, measure and write a new line. Deleting makes the same walk
 * through DeleteFromItem, which finds the lines and takes their figures off the item. Both helpers
 * work on the record where the item table stands, so their caller must position it first. The
 * counts of a run stay in last_, which is reset when the next run starts.
 */
#include "didodevo/pricing/windows/service_link_bulk.h"

#include "didodevo/data/services/service_pricing.h"
#include "didodevo/pricing/windows/column_values.h"
#include "didodevo/pricing/windows/service_cost.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/scoped_change.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::pricing {

using linkform::DateSet;

// Two items are enough, and so is a selection that covers the whole list: 2 of 9, 1 of 1 and 0 of
// 0 give an empty text, while 1 of 5 and 0 of 3 give the warning.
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
  // Has to follow the Build calls, because it clears, disables and focuses boxes whose pointers
  // are null until then.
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
  mUNITS->setEnabled(method == kEach || method == kFlatPerItem);
  EDGEBOX->setEnabled(method == kLineal);
  mCOST->setValue(0.0);
  // The units are worked out for one piece and no area, since the selected items differ in both.
  // The real pieces and size enter in AddToItem.
  mUNITS->setValue(UnitsForMethod(method, 1, 0).units);
  unitsComment_ = method == kEach || method == kFlatPerItem;
  // Choosing the edges already rebuilds the comments from the service's own text, so only the
  // other methods have to show them here.
  if (method == kLineal) {
    ChooseEdges(8);
  } else {
    ShowServiceComments();
  }
}

// REQUIRES: the item table stands on the item and services_ on the service of this reference, as
// SAVEDATA leaves them. Price, band, minimum and stations are read from those rows. Returns false
// when the line could not be saved.
bool SERVICELINKFORMBULK::AddToItem(double ref, double formRate) {
  xbase::Table& item = *c_.item;
  const ItemGlass glass = c_.glassOf ? c_.glassOf() : ItemGlass{};
  const int band = STOCKTHICKGET(glass.thickness, BandLimits());
  const bool toughened = IsToughenedItem(NumberIn(&item, "TOUGHSTAT"), DateSet(&item, "TOUGHSCHED"));
  const double price = ClientServiceRate(*specials_, *services_, c_.client,
                                         didodevo::services::GlassKindOf(toughened, glass.laminated), band);
  const int allowance = ServiceAllowance(band);
  const bool zero = ZEROCOST->isChecked();
  // Zero Cost wins, then a typed rate, then the item's own price. With a price of 10.00, a typed
  // 12.50 gives 12.50 and an empty or 0 box gives 10.00, so 0 cannot be typed to mean free; the
  // Zero Cost box does that.
  const double rate = zero ? 0 : formRate != 0 ? formRate : price;
  const int method = static_cast<int>(NumberIn(services_.get(), "PRICING"));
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
  // With Zero Cost ticked the line costs 0 whatever the cost rule returned, and it also costs 0
  // when the rule reports no new cost. Edges and allowances are kept for a lineal service only;
  // any other line stores 0 for them, even though edges fell back to 8 above.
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
  LinkHooks hooks;
  hooks.owner = c_.quoteItems ? "QORDER" : "ORDER";
  if (!c_.quoteItems && c_.book) {
    hooks.book = c_.book;
    hooks.account = c_.account;
    hooks.retotal = c_.retotal;
  }
  if (toughened && lineal) hooks.fitting = ArrisFitting(*c_.lines, *c_.item, edges, band, edgeTexts_);
  // Line number 0 asks for a new line, so adding the same service twice does not update the first
  // one.
  return SaveServiceLine(*c_.lines, item, *c_.header, c_.client, 0, v, hooks).has_value();
}

BulkOutcome SERVICELINKFORMBULK::SAVEDATA() {
  last_ = {};
  if (mSERVICEREF->currentIndex() < 0 || !c_.lines || !c_.item || !c_.header) return last_;
  const double ref = mSERVICEREF->currentData().toDouble();
  // Puts services_ on the chosen row for the whole run; AddToItem reads from it for each item and
  // does not seek again.
  if (!services_->seek(runtime::Value(ref)) || services_->eof()) return last_;
  const double formRate = NumberIn(mSERVCOST);
  for (uint32_t rec : c_.selected) {
    // A record that is gone or deleted since it was highlighted counts as skipped, and the run
    // goes on with the next one.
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

bool SERVICELINKFORMBULK::DeleteFromItem(double ref) {
  xbase::Table& item = *c_.item;
  xbase::Table& lines = *c_.lines;
  const double delref = NumberIn(&item, "DELREF");
  // Record numbers are collected before anything is locked or deleted, so the deletions cannot
  // disturb the scan. An item may hold the service on several lines, and they all go.
  std::vector<uint32_t> found;
  for (bool more = lines.goTop(); more && !lines.eof(); more = lines.skip(1)) {
    if (!lines.deleted() && NumberIn(&lines, "DELREF") == delref && NumberIn(&lines, "SERVICEREF") == ref) {
      found.push_back(lines.recNo());
    }
  }
  // The item's lines go in one change: everything is held first, and a
  // refusal leaves the lines, the item, the header and the client as they
  // were.
  pel2dll::ScopedChange change;
  const uint32_t itemRec = change.lock(item, pel3dll::Rank::kItem);
  change.lock(*c_.header, pel3dll::Rank::kHeader);
  xbase::Table* booked = c_.account != nullptr ? c_.account : c_.client;
  if (booked) change.lock(*booked, pel3dll::Rank::kBalance);
  for (uint32_t rec : found) change.lock(lines, rec);
  // One test after the last lock covers all of them, and nothing has been written yet at this
  // point.
  if (!change) return false;
  // The totals are read after the locks are held, so they are current. Example: SERVICES 50.00
  // less a line of 20.00 leaves 30.00, and with NETT 100.00 the item's DEBIT becomes 130.00.
  // OLENGTH and OWIDTH shrink by the line's allowances in the same way.
  double length = NumberIn(&item, "OLENGTH"), width = NumberIn(&item, "OWIDTH");
  double services = NumberIn(&item, "SERVICES"), removed = 0;
  for (uint32_t rec : found) {
    if (!lines.goTo(rec)) return change.wrote(false, lines);
    length -= NumberIn(&lines, "OLENGTH");
    width -= NumberIn(&lines, "OWIDTH");
    removed += NumberIn(&lines, "COST");
    if (!change.deleteRecord(lines, rec)) return false;
  }
  services = runtime::Round(services - removed, 2);
  // A column the item table does not have counts as written, so a table without it does not fail
  // the delete.
  auto put = [&](std::string_view column, double v) {
    return item.fieldPos(column) <= 0 || change.put(item, itemRec, column, v);
  };
  if (!(put("OLENGTH", length) && put("OWIDTH", width) && put("SERVICES", services) &&
        put("DEBIT", runtime::Round(NumberIn(&item, "NETT") + services, 2))))
    return false;
  if (!c_.quoteItems && c_.retotal && !change.wrote(c_.retotal(change), *c_.header)) return false;
  // The booking takes the removed cost as a negative amount, -20.00 in the example above.
  if (!c_.quoteItems && c_.book && !change.wrote(c_.book(-runtime::Round(removed, 2)), booked ? *booked : item))
    return false;
  return change.commit();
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
  // The dialog closes as rejected even after lines were deleted, so a caller learns what happened
  // from lastOutcome(), not from the dialog result.
  reject();
  return last_;
}

// True means that a service was chosen and the run was made, not that every item was written; the
// skipped ones are counted in last_.
bool SERVICELINKFORMBULK::SaveButton() {
  if (!ServiceSelected()) return false;
  SAVEDATA();
  accept();
  return true;
}

// The selection stays as it was, so the next service goes to the same items. last_ then describes
// only the latest service.
bool SERVICELINKFORMBULK::SaveAddButton() {
  if (!ServiceSelected()) return false;
  SAVEDATA();
  REINIT();
  return true;
}

}  // namespace didodevo::pricing
