/*
 * Adds or changes one default service on a component line of a stock item. The constructor works
 * out the component's thickness band and glass kind once, and ServiceChosen uses them to pick the
 * rate and the edge allowance. Edges go through SETEDGE, which measures them and then has the cost
 * worked out again for display only. Save writes the service row while holding the component line,
 * and both save buttons rest on it.
 */
#include "didodevo/pricing/windows/service_link_stock.h"

#include <algorithm>

#include "didodevo/data/settings/glass.h"
#include "didodevo/pricing/windows/column_values.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "peldll/windows/own_record.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::pricing {

// Toughened wins when the glass is both toughened and laminated. The band is forced into 1 to 5,
// so toughened with band 7 gives "TOUGHM50", and neither kind with band 0 gives "ANM10".
std::string ManufacturedColumn(bool toughened, bool laminated, int band) {
  const char* kind = toughened ? "TOUGHM" : laminated ? "LAMM" : "ANM";
  return kind + std::to_string(std::clamp(band, 1, 5)) + "0";
}

SERVICELINKFORMSTOCK::SERVICELINKFORMSTOCK(QObject* owner, bool adding, uint32_t component, uint32_t row)
    : SERVICELINKFORM(owner),
      adding_(adding),
      component_(peldll::RecordTable<didodevo::CONSTRUCLIST>(component)),
      rows_(peldll::RecordTable<didodevo::DELSERVSTOCK>(adding ? 0 : row)) {
  setWindowTitle("Services");
  BuildBoxes(AllServices(), {.costWidth = 8, .costPicture = "99,999.99"});
  BuildButtons();
  LayOut();

  {
    didodevo::GLASS glass;
    // Without a glass settings record the band is 1. Text that is not a number becomes 0 in atoi
    // and is raised to 1 by the clamp below.
    const std::string b = glass.isOpen() && !glass.eof() ? component_->STOCKTHICKGET(glass) : std::string("1");
    band_ = std::clamp(std::atoi(b.c_str()), 1, 5);
  }
  toughened_ = component_->fieldGet("TOUGHENED").logic() || Comp("PRODTYPE") == 5;
  laminated_ = component_->DETECTLAMI();
  itemText->setText(QString::fromStdString(runtime::Trim(component_->SHOWSTOCK()) + "  " + component_->SIZESTRING()));

  connect(saveButton, &QPushButton::clicked, this, [this] { SaveButton(); });
  connect(saveAddButton, &QPushButton::clicked, this, [this] { SaveAddButton(); });

  if (adding_) {
    REINIT();
  } else if (!rows_->eof()) {
    const double ref = NumberIn(*rows_, "SERVICEREF");
    mSERVICEREF->setCurrentIndex(mSERVICEREF->findData(ref));
    services_->seek(runtime::Value(ref));
    mSERVCOST->setValue(NumberIn(*rows_, "SERVCOST"));
    mUNITS->setValue(NumberIn(*rows_, "UNITS"));
    EDGEBOX->setCurrentIndex(EDGEBOX->findData(static_cast<int>(NumberIn(*rows_, "EDGES"))));
    mCOMMENTS->setText(QString::fromStdString(runtime::Trim(TextIn(*rows_, "COMMENTS"))));
    mCOMMENT2->setText(QString::fromStdString(runtime::Trim(TextIn(*rows_, "COMMENT2"))));
    // OLENGTH and OWIDTH hold the allowances on the length and width, not the sizes themselves.
    // They are kept in whole numbers, and Save writes these members back rather than the boxes.
    lenAllow_ = static_cast<int>(NumberIn(*rows_, "OLENGTH"));
    widAllow_ = static_cast<int>(NumberIn(*rows_, "OWIDTH"));
    edgeAllow_ = static_cast<int>(NumberIn(*rows_, "ALLOWANCE"));
    mLEN->setValue(lenAllow_);
    mWID->setValue(widAllow_);
    saveAddButton->setEnabled(false);
    TakeLoaded(*rows_);
  }
  CONTROLDISABLE();
  unitsComment_ = false;
  nQTY->setValue(Comp("PIECES"));
}

SERVICELINKFORMSTOCK::~SERVICELINKFORMSTOCK() = default;

double SERVICELINKFORMSTOCK::Comp(const char* column) { return NumberIn(*component_, column); }

void SERVICELINKFORMSTOCK::ServiceChosen() {
  if (!ChosenServiceFound()) return;
  // The cut allowances of the service chosen before must not be stored with the new one.
  lenAllow_ = widAllow_ = 0;
  mLEN->setValue(0.0);
  mWID->setValue(0.0);
  TakeServiceComments();
  mCOMMENTS->clear();
  mCOMMENT2->clear();
  const int method = ShowPricing();
  const double pieceArea = runtime::Round(Comp("LENGTH") * Comp("WIDTH") / 1e6, 6);
  const StartingUnits start = UnitsForMethod(method, Comp("PIECES"), pieceArea);
  mUNITS->setValue(start.units);
  nQTY->setValue(start.pieces);
  mCOST->setValue(0.0);
  EnableForMethod(method);
  unitsComment_ = method == kEach || method == kFlatPerItem;
  // The allowance and the rate are set before any edges are chosen, because SETEDGE measures with
  // edgeAllow_ and the cost takes its rate from the box. Toughened glass in band 3 takes its rate
  // from TOUGHM30.
  edgeAllow_ = ServiceAllowance(band_);
  mSERVCOST->setValue(NumberIn(*services_, ManufacturedColumn(toughened_, laminated_, band_)));
  if (method == kLineal) {
    ChooseEdges(8);
  } else {
    ShowServiceComments();
    CostCalculate();
  }
}

// The cost is shown only: the rows are templates, priced when ordered.
void SERVICELINKFORMSTOCK::CostCalculate() {
  // The pieces come from the box, not from the component: ServiceChosen puts the starting count
  // for the pricing method there, while Recalculate first puts PIECES back.
  const CostResult r = COSTCALCULATE({.method = static_cast<int>(NumberIn(*services_, "PRICING")),
                                      .rate = NumberIn(mSERVCOST),
                                      .units = NumberIn(mUNITS),
                                      .pieces = NumberIn(nQTY),
                                      .docKind = 0,
                                      .cost = NumberIn(mCOST)});
  ShowCost(r);
}

void SERVICELINKFORMSTOCK::SETEDGE() {
  MeasureEdges(Comp("LENGTH"), Comp("WIDTH"), edgeAllow_);
  Recalculate();
}

void SERVICELINKFORMSTOCK::Recalculate() {
  nQTY->setValue(Comp("PIECES"));
  CostCalculate();
}

bool SERVICELINKFORMSTOCK::Save() {
  if (!ServiceSelected()) return false;
  const double ref = mSERVICEREF->currentData().toDouble();
  if (!LocateService(ref)) return false;
  // The row, then the component line, are held before anything is written;
  // an appended row whose line cannot be held is taken back.
  // The row the form loaded, wherever the list has moved the table since.
  if (!adding_ && loadedRec_ != 0 && rows_->recNo() != loadedRec_) (void)rows_->goTo(loadedRec_);
  pel2dll::RecordEdit row(*rows_, adding_ ? pel2dll::EditMode::kAppend : pel2dll::EditMode::kLock);
  if (!row) return false;
  // Deleted since: refused in words (told by the commit); the commit
  // writes only what the user changed.
  if (!adding_ && !row.loadedAs(&loaded_)) return row.commit();
  // No column of the component line is changed. It is locked so that it stays as it is while the
  // row takes its DELREF and sizes from it.
  pel2dll::RecordEdit line(*component_, pel2dll::EditMode::kLock);
  if (!line) return false;
  const auto noLabel = services_->fieldGet("LNOLABEL");
  const int edges = EDGEBOX->currentIndex() < 0 ? 0 : EDGEBOX->currentData().toInt();
  bool ok = true;
  if (adding_) ok = row.put("DELREF", Comp("DELREF"));
  ok = ok && row.put("SERVICEREF", ref) && row.put("SERVCOST", NumberIn(mSERVCOST)) &&
       row.put("UNITS", NumberIn(mUNITS)) && row.put("EDGES", static_cast<double>(edges)) &&
       row.put("COMMENTS", runtime::PadR(mCOMMENTS->text().toStdString(), 50)) &&
       row.put("COMMENT2", runtime::PadR(mCOMMENT2->text().toStdString(), 50)) &&
       row.put("OLENGTH", static_cast<double>(lenAllow_)) && row.put("OWIDTH", static_cast<double>(widAllow_)) &&
       row.put("LNOLABEL", noLabel.isLogic() && noLabel.logic()) &&
       row.put("ALLOWANCE", static_cast<double>(edgeAllow_));
  // A component lacking either size, such as 1200 x 0, marks the row; with both sizes present the
  // column is left as it is.
  if (Comp("LENGTH") == 0 || Comp("WIDTH") == 0) ok = ok && row.put("ZEROFLAG", true);
  if (!ok) return false;
  // Taken while the edit still holds the record, since savedRow() reports it after the commit.
  const uint32_t rec = row.recNo();
  // The row is committed before the component line is let go. Listeners are told whether a row was
  // added or an existing one changed.
  if (!row.commit(adding_ ? xbase::kNotifyAppend : xbase::kNotifyRecordChange)) return false;
  if (!line.commit()) return false;
  saved_ = rec;
  return true;
}

bool SERVICELINKFORMSTOCK::SaveButton() {
  const bool saved = Save();
  // Closes also when nothing was chosen; a refused lock keeps the form.
  if (saved || mSERVICEREF->currentIndex() < 0) accept();
  return saved;
}

bool SERVICELINKFORMSTOCK::SaveAddButton() {
  if (!Save()) return false;
  // Only a form that adds is emptied for the next service; one that changes a row keeps showing
  // it.
  if (adding_) REINIT();
  return true;
}

}  // namespace didodevo::pricing
