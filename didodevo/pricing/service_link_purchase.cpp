/*
 * Runs the dialog that adds a service to a purchase order item or changes one already there.
 * Recalculate and SETEDGE both end in COSTCALCULATE, which takes the pricing method from wherever
 * services_ stands, so the chosen service has to be located first. Both save buttons go through
 * SAVEPOSERVICE, which holds the line, item and header records together, moves the item's service
 * total by the change in cost and gets the new GST and total from PoItemBalance.
 */
#include "didodevo/pricing/service_link_purchase.h"

#include "didodevo/pricing/column_values.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "platform/runtime/strfuncs.h"

namespace pricing {

using linkform::PutIf;

// GST is rounded to cents first and the total is built from the rounded figure, so the stored
// parts add up. A credit of 100, services of 25.50 and a rate of 10 give a base of 125.50, GST of
// 12.55 and a total of 138.05. A zero base or rate gives no GST.
PoItemTotals PoItemBalance(double credit, double services, double gstRate) {
  const double base = credit + services;
  PoItemTotals t;
  t.gst = base == 0 || gstRate == 0 ? 0 : runtime::Round(base * gstRate / 100, 2);
  t.total = runtime::Round(base + t.gst, 2);
  return t;
}

SERVICELINKFORMPO::SERVICELINKFORMPO(QObject* owner, bool adding, xbase::Table& lines, xbase::Table& item,
                                     xbase::Table& header)
    : SERVICELINKFORM(owner), adding_(adding), lines_(lines), item_(item), header_(header) {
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
    // The record number is kept because SAVEPOSERVICE goes back to this row before it reads the
    // old cost.
    line_ = lines_.recNo();
    const double ref = NumberIn(lines_, "SERVICEREF");
    mSERVICEREF->setCurrentIndex(mSERVICEREF->findData(ref));
    // Besides fetching the comments, the seek leaves services_ on the line's own service, where
    // COSTCALCULATE later reads PRICING.
    if (services_->seek(runtime::Value(ref)) && !services_->eof()) TakeServiceComments();
    mSERVCOST->setValue(NumberIn(lines_, "SERVCOST"));
    mUNITS->setValue(NumberIn(lines_, "UNITS"));
    mCOST->setValue(NumberIn(lines_, "COST"));
    // findData gives -1 for an edge code the list lacks; the box is then left without a choice and
    // a save writes EDGES as 0.
    EDGEBOX->setCurrentIndex(EDGEBOX->findData(static_cast<int>(NumberIn(lines_, "EDGES"))));
    mCOMMENTS->setText(QString::fromStdString(runtime::Trim(TextIn(lines_, "COMMENTS"))));
    mCOMMENT2->setText(QString::fromStdString(runtime::Trim(TextIn(lines_, "COMMENT2"))));
    saveAddButton->setEnabled(false);
  }
  CONTROLDISABLE();
  // Has to follow CONTROLDISABLE, since it switches on again just the boxes that suit the method
  // of the line being changed.
  if (!adding_ && mSERVICEREF->currentIndex() >= 0) {
    const int method = ShowPricing();
    unitsComment_ = method == kEach || method == kFlatPerItem;
    mSERVCOST->setEnabled(true);
    mCOST->setEnabled(true);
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
  // The piece size is divided by a million and kept to six decimals: 1200 by 800 gives 0.96.
  const double pieceArea = runtime::Round(ItemNum("LENGTH") * ItemNum("WIDTH") / 1e6, 6);
  const StartingUnits start = UnitsForMethod(method, ItemNum("QUANT"), pieceArea);
  mUNITS->setValue(start.units);
  mCOST->setValue(0.0);
  mSERVCOST->setEnabled(true);
  mCOST->setEnabled(true);
  // Lineal units come from the edges, so the units box and the edge box are never open together.
  mUNITS->setEnabled(method != kLineal);
  EDGEBOX->setEnabled(method == kLineal);
  unitsComment_ = method == kEach || method == kFlatPerItem;
  ShowServiceComments();
  if (method == kLineal) ChooseEdges(8);
}

void SERVICELINKFORMPO::COSTCALCULATE() {
  // A flat charge is passed as one piece whatever the item's QUANT, so the quantity does not enter
  // the calculation.
  const bool flat = static_cast<int>(NumberIn(*services_, "PRICING")) == kFlatPerItem;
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
  // The last argument, the edge allowance, is 0 here; the stock dialog passes the service's own
  // allowance to its edge rule instead.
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
  // Stays 0 for a new line, so the same sum below serves both adding and changing.
  double oldCost = 0;
  if (!adding_) {
    if (line_ == 0 || !lines_.goTo(line_) || lines_.eof()) return false;
    oldCost = NumberIn(lines_, "COST");
  }
  // The line, the item and the header are all held before anything is
  // written; an appended line is taken back when another lock is refused.
  pel2dll::RecordEdit line(lines_, adding_ ? pel2dll::EditMode::kAppend : pel2dll::EditMode::kLock);
  if (!line) return false;
  pel2dll::RecordEdit item(item_, pel2dll::EditMode::kLock);
  if (!item) return false;
  pel2dll::RecordEdit header(header_, pel2dll::EditMode::kLock);
  if (!header) return false;
  const double cost = NumberIn(mCOST);
  // The item total moves by the difference only. With SERVICES at 80, an old cost of 20 and a new
  // one of 35, it becomes 95; a new line costing 35 makes it 115.
  const double services = runtime::Round(ItemNum("SERVICES") + cost - oldCost, 2);
  const double credit = ItemNum("CREDIT");
  const PoItemTotals totals = PoItemBalance(credit, services, ItemNum("GSTRATE"));
  const auto noLabel = services_->fieldGet("LNOLABEL");
  const int edges = EDGEBOX->currentIndex() < 0 ? 0 : EDGEBOX->currentData().toInt();
  bool ok = PutIf(item, item_, "SERVICES", services) && PutIf(item, item_, "GSTCR", totals.gst) &&
            PutIf(item, item_, "ITOTAL", totals.total);
  // DELREF ties the line to its item, so it is written once, when the line is added, and left
  // alone on a change.
  if (adding_) ok = ok && line.put("DELREF", ItemNum("DELREF"));
  ok = ok && line.put("SERVICEREF", ref) && line.put("SERVCOST", NumberIn(mSERVCOST)) &&
       line.put("UNITS", NumberIn(mUNITS)) && line.put("EDGES", static_cast<double>(edges)) && line.put("COST", cost) &&
       line.put("COMMENTS", runtime::PadR(mCOMMENTS->text().toStdString(), 50)) &&
       line.put("COMMENT2", runtime::PadR(mCOMMENT2->text().toStdString(), 50)) &&
       PutIf(line, lines_, "LNOLABEL", noLabel.isLogic() && noLabel.logic());
  // The puts are chained with &&, so the first refusal stops the rest and the function leaves
  // before any commit.
  if (!ok) return false;
  const uint32_t rec = line.recNo();
  if (!line.commit(adding_ ? xbase::kNotifyAppend : xbase::kNotifyRecordChange)) return false;
  if (!item.commit(xbase::kNotifyRecordChange) || !header.commit()) return false;
  // Set after all three commits have succeeded, so a failed save does not replace the number of
  // the last saved line.
  saved_ = rec;
  lines_.goTo(rec);
  return true;
}

bool SERVICELINKFORMPO::SaveButton() {
  if (!ServiceSelected() || !SAVEPOSERVICE()) return false;
  accept();
  return true;
}

bool SERVICELINKFORMPO::SaveAddButton() {
  // On failure the boxes keep what was typed; REINIT clears them only once the line has been
  // written.
  if (!ServiceSelected() || !SAVEPOSERVICE()) return false;
  REINIT();
  return true;
}

}  // namespace pricing
