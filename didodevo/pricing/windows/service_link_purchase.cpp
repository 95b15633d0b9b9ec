/*
 * Adds or changes one service line of a purchase-order item and moves the item's services amount,
 * tax and total along with it. The constructor loads an existing line into the boxes, or starts an
 * empty one; choosing a service or edges sets the units and enables the boxes that its pricing
 * method uses. Both save buttons go through SAVEPOSERVICE, which writes the line, the item and,
 * when a re-total was given, the order in a single change. The item's figures are read from its
 * table whenever they are needed, so the form keeps no copies of them. The services table must
 * stand on the chosen service before a cost is worked out, since the pricing method is read from
 * it.
 */
#include "didodevo/pricing/windows/service_link_purchase.h"

#include "didodevo/pricing/windows/column_values.h"
#include "helpers/pel2dll/scoped_change.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/paths.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::pricing {

bool RetotalIn(pel3dll::ScopedChange& change, xbase::Table& lines, xbase::Table& item, const PoRetotal& retotal) {
  // What the change wrote so far, written out for the re-total to read.
  for (xbase::Table* written : {&lines, &item}) {
    const xbase::Status out = written->commit();
    // The loop goes on after a failure, but the failed change then tests false below, so retotal
    // does not run on half-written figures.
    if (!out.ok()) change.fail(out);
  }
  return change && retotal(change);
}

// The tax is rounded to cents before it is added, so the total holds the same tax that is stored.
// With credit 30.00, services 3.33 and rate 10, the base is 33.33, the tax 3.333 becomes 3.33 and
// the total is 36.66. Only a base of exactly 0 skips the tax; a negative base gets a negative tax.
PoItemTotals PoItemBalance(double credit, double services, double gstRate) {
  const double base = credit + services;
  PoItemTotals t;
  t.gst = base == 0 || gstRate == 0 ? 0 : runtime::Round(base * gstRate / 100, 2);
  t.total = runtime::Round(base + t.gst, 2);
  return t;
}

PoItemRecords PlainItemRecords(xbase::Table& item, xbase::Table& header) {
  struct Own {
    xbase::Table item, header;
  };
  // Both tables live in one shared block. The pointers returned below point into it, so they hold
  // only as long as keep does.
  auto own = std::make_shared<Own>();
  for (auto [from, to] : {std::pair{&item, &own->item}, std::pair{&header, &own->header}}) {
    if (!from->isOpen() || !to->open(from->path()).ok()) continue;
    // When the source is past its end, or its record cannot be reached in the copy, the copy is
    // put past its last record too. Otherwise it would stand on whatever record the opening left
    // it on, and a save could land on another item or order.
    if (from->eof() || !to->goTo(from->recNo())) {
      if (to->goBottom()) (void)to->skip(1);
    }
  }
  return {own, &own->item, &own->header, {}};
}

// The item and header in records must not be null, as both are dereferenced here. records_ is
// declared before item_, header_ and retotal_, so it is already filled when they are taken from
// it; moving the declarations would break that.
SERVICELINKFORMPO::SERVICELINKFORMPO(QObject* owner, bool adding, uint32_t line, PoItemRecords records)
    : SERVICELINKFORM(owner),
      adding_(adding),
      records_(std::move(records)),
      item_(*records_.item),
      header_(*records_.header),
      retotal_(records_.retotal) {
  (void)lines_.open(pel3dll::SetDataPath() + "DELSERVP.DBF");
  // Without a line to show, the table is moved past its last record, so that the eof test further
  // down leaves the boxes unfilled.
  if (!lines_.isOpen() || line == 0 || !lines_.goTo(line)) {
    if (lines_.goBottom()) (void)lines_.skip(1);
  }
  setWindowTitle("Services");
  BuildBoxes(AllServices(), {.costWidth = 8, .costPicture = "99,999.99", .unitsWidth = 10, .piecesWidth = 5});
  BuildZeroCost();
  BuildButtons();
  LayOut();

  itemText->setText(QStringLiteral("%1 Pieces - %2 x %3")
                        .arg(static_cast<int>(ItemNum("QUANT")))
                        .arg(static_cast<int>(ItemNum("LENGTH")))
                        .arg(static_cast<int>(ItemNum("WIDTH"))));
  connect(saveButton, &QPushButton::clicked, this, [this] { SaveButton(); });
  connect(saveAddButton, &QPushButton::clicked, this, [this] { SaveAddButton(); });

  if (adding_) {
    REINIT();
  } else if (!lines_.eof()) {
    line_ = lines_.recNo();
    const double ref = NumberIn(lines_, "SERVICEREF");
    // A service that is no longer in the list gives index -1, so nothing is chosen and the block
    // after CONTROLDISABLE leaves the boxes alone.
    mSERVICEREF->setCurrentIndex(mSERVICEREF->findData(ref));
    if (services_->seek(runtime::Value(ref)) && !services_->eof()) TakeServiceComments();
    mSERVCOST->setValue(NumberIn(lines_, "SERVCOST"));
    mUNITS->setValue(NumberIn(lines_, "UNITS"));
    mCOST->setValue(NumberIn(lines_, "COST"));
    EDGEBOX->setCurrentIndex(EDGEBOX->findData(static_cast<int>(NumberIn(lines_, "EDGES"))));
    mCOMMENTS->setText(QString::fromStdString(runtime::Trim(TextIn(lines_, "COMMENTS"))));
    mCOMMENT2->setText(QString::fromStdString(runtime::Trim(TextIn(lines_, "COMMENT2"))));
    // Only a new line can be followed by another. After REINIT this form would still have line_ on
    // the old line, and the next save would write over it.
    saveAddButton->setEnabled(false);
    TakeLoaded(lines_);
  }
  CONTROLDISABLE();
  if (!adding_ && mSERVICEREF->currentIndex() >= 0) {
    const int method = ShowPricing();
    unitsComment_ = method == kEach || method == kFlatPerItem;
    mSERVCOST->setEnabled(true);
    mCOST->setEnabled(true);
    // Lineal services get their units from the edges, so the units box is closed and the edge box
    // open; with every other method it is the reverse.
    mUNITS->setEnabled(method != kLineal);
    EDGEBOX->setEnabled(method == kLineal);
  }
  nQTY->setValue(ItemNum("QUANT"));
}

SERVICELINKFORMPO::~SERVICELINKFORMPO() = default;

double SERVICELINKFORMPO::ItemNum(const char* column) const { return NumberIn(item_, column); }

void SERVICELINKFORMPO::REINIT() {
  ClearLine(-1);
  unitsComment_ = false;
  mSERVICEREF->setFocus();
}

// No price is looked up: purchase costs are typed.
void SERVICELINKFORMPO::ServiceChosen() {
  if (!ChosenServiceFound()) return;
  TakeServiceComments();
  const int method = ShowPricing();
  // A piece of 1200 x 800 gives 960000 / 1e6 = 0.96, kept to six decimals so that small pieces do
  // not round away to nothing.
  const double pieceArea = runtime::Round(ItemNum("LENGTH") * ItemNum("WIDTH") / 1e6, 6);
  const StartingUnits start = UnitsForMethod(method, ItemNum("QUANT"), pieceArea);
  mUNITS->setValue(start.units);
  mCOST->setValue(0.0);
  mSERVCOST->setEnabled(true);
  mCOST->setEnabled(true);
  mUNITS->setEnabled(method != kLineal);
  EDGEBOX->setEnabled(method == kLineal);
  unitsComment_ = method == kEach || method == kFlatPerItem;
  ShowServiceComments();
  if (method == kLineal) ChooseEdges(8);
}

void SERVICELINKFORMPO::COSTCALCULATE() {
  const bool flat = static_cast<int>(NumberIn(*services_, "PRICING")) == kFlatPerItem;
  // A flat charge per item is handed over as 1 piece, whatever the item's QUANT. The purchase
  // item's amount is in CREDIT, so it serves as both the debit and the nett amount.
  const CostResult r = pricing::COSTCALCULATE({.method = static_cast<int>(NumberIn(*services_, "PRICING")),
                                               .rate = NumberIn(mSERVCOST),
                                               .units = NumberIn(mUNITS),
                                               .pieces = flat ? 1 : ItemNum("QUANT"),
                                               .docKind = 0,
                                               .itemDebit = ItemNum("CREDIT"),
                                               .itemNett = ItemNum("CREDIT"),
                                               .zeroCost = ZEROCOST->isChecked(),
                                               .cost = NumberIn(mCOST)});
  ShowCost(r);
}

void SERVICELINKFORMPO::SETEDGE() {
  MeasureEdges(ItemNum("LENGTH"), ItemNum("WIDTH"), 0);
  Recalculate();
}

void SERVICELINKFORMPO::Recalculate() {
  nQTY->setValue(ItemNum("QUANT"));
  COSTCALCULATE();
}

bool SERVICELINKFORMPO::SAVEPOSERVICE() {
  const double ref = mSERVICEREF->currentData().toDouble();
  if (!LocateService(ref)) return false;
  // A form opened to change a line it did not find has line_ 0 and nothing to write on.
  if (!adding_ && line_ == 0) return false;
  // The line, the item and the header are one change: all held before
  // anything is written, all saved or all as they were.
  pel2dll::ScopedChange change;
  const uint32_t rec = adding_ ? change.append(lines_) : change.lock(lines_, line_);
  // Deleted since: refused in words; the commit writes only what the user
  // changed.
  if (!adding_ && change) (void)change.loadedAs(lines_, rec, &loaded_);
  const uint32_t itemRec = change.lock(item_, pel3dll::Rank::kItem);
  change.lock(header_, pel3dll::Rank::kHeader);
  if (!change) return false;
  // The item's services move by what the line's cost moves from what it
  // holds now; a cost the user left as loaded stays what the line holds.
  (void)lines_.goTo(rec);
  const double oldCost = adding_ ? 0 : NumberIn(lines_, "COST");
  const double typed = NumberIn(mCOST);
  const runtime::Value loadedCost = loaded_.value(lines_.fieldPos("COST"));
  // Suppose the line was loaded at 40 and has since become 55. Left at 40 in the box, the cost
  // counts as unchanged, stays 55 and moves the services by 0; typed as 60, it moves them by 60 -
  // 55 = 5.
  const bool costChanged = adding_ || !loadedCost.isNumber() || loadedCost.number() != typed;
  const double cost = costChanged ? typed : oldCost;
  const double services = runtime::Round(ItemNum("SERVICES") + cost - oldCost, 2);
  const double credit = ItemNum("CREDIT");
  const PoItemTotals totals = PoItemBalance(credit, services, ItemNum("GSTRATE"));
  const auto noLabel = services_->fieldGet("LNOLABEL");
  const int edges = EDGEBOX->currentIndex() < 0 ? 0 : EDGEBOX->currentData().toInt();
  // A column that the item table does not have counts as written, so the save goes on without it.
  auto itemPut = [&](std::string_view column, double v) {
    return item_.fieldPos(column) <= 0 || change.put(item_, itemRec, column, v);
  };
  auto linePut = [&](std::string_view column, const runtime::Value& v) { return change.put(lines_, rec, column, v); };
  bool ok = itemPut("SERVICES", services) && itemPut("GSTCR", totals.gst) && itemPut("ITOTAL", totals.total);
  // DELREF ties the line to its item. It is written on a new line only; a changed line keeps its
  // own.
  if (adding_) ok = ok && linePut("DELREF", ItemNum("DELREF"));
  ok = ok && linePut("SERVICEREF", ref) && linePut("SERVCOST", NumberIn(mSERVCOST)) &&
       linePut("UNITS", NumberIn(mUNITS)) && linePut("EDGES", static_cast<double>(edges)) && linePut("COST", cost) &&
       linePut("COMMENTS", runtime::PadR(mCOMMENTS->text().toStdString(), 50)) &&
       linePut("COMMENT2", runtime::PadR(mCOMMENT2->text().toStdString(), 50)) &&
       (lines_.fieldPos("LNOLABEL") <= 0 || linePut("LNOLABEL", noLabel.isLogic() && noLabel.logic()));
  // This comes after every put, since the re-total reads the line and the item as they will be
  // saved.
  if (ok && retotal_) ok = RetotalIn(change, lines_, item_, retotal_);
  if (!ok || !change.commit()) return false;
  // Set before the signal goes out, so that a slot can already ask savedLine().
  saved_ = rec;
  lines_.goTo(rec);
  emit saved();
  return true;
}

bool SERVICELINKFORMPO::SaveButton() {
  if (!ServiceSelected() || !SAVEPOSERVICE()) return false;
  accept();
  return true;
}

bool SERVICELINKFORMPO::SaveAddButton() {
  if (!ServiceSelected() || !SAVEPOSERVICE()) return false;
  REINIT();
  return true;
}

}  // namespace didodevo::pricing
