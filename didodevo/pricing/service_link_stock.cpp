/*
 * Runs the dialog for the default services of a stock item's component line. The constructor works
 * out the component's thickness band and glass kind once, and ServiceChosen uses them to pick the
 * rate and edge allowance from the service record. Lineal services go on through ChooseEdges and
 * SETEDGE, which set the allowances and units; other methods go straight to CostCalculate. Save
 * reads the boxes and the allowance fields back into one row, so these must be settled before it
 * is called.
 */
#include "didodevo/pricing/service_link_stock.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <algorithm>
#include <cmath>
#include <vector>

#include "didodevo/data/settings/glass.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/code_tables.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/windows/styled_labels.h"
#include "platform/runtime/strfuncs.h"

namespace pricing {

namespace {

// An empty position, a missing column and a value that is not a number all read as 0, so callers
// need no checks of their own.
double Num(xbase::DataServer& s, std::string_view column) {
  if (s.eof()) return 0;
  const int pos = s.fieldPos(column);
  if (pos < 0) return 0;
  const runtime::Value v = s.fieldGet(pos);
  return v.isNumber() ? v.number() : 0;
}

std::string Text(xbase::DataServer& s, std::string_view column) {
  const int pos = s.fieldPos(column);
  if (pos < 0) return {};
  const runtime::Value v = s.fieldGet(pos);
  return v.isText() ? v.text() : std::string();
}

double BoxNum(const quil::quillet* e) {
  const runtime::Value v = e->value();
  return v.isNumber() ? v.number() : 0;
}


}  // namespace

// Toughened is tested first and wins when both flags are set. The band is forced into 1 to 5 so
// that the name stays within the five band columns: laminated with band 7 gives "LAMM50".
std::string ManufacturedColumn(bool toughened, bool laminated, int band) {
  const char* kind = toughened ? "TOUGHM" : laminated ? "LAMM" : "ANM";
  return kind + std::to_string(std::clamp(band, 1, 5)) + "0";
}

SERVICELINKFORMSTOCK::SERVICELINKFORMSTOCK(QObject* owner, bool adding, didodevo::CONSTRUCLIST& component,
                                           didodevo::DELSERVSTOCK& rows)
    : SERVICELINKFORM(owner), adding_(adding), component_(component), rows_(rows),
      services_(std::make_unique<didodevo::SERVICELIST>()) {
  setWindowTitle("Services");
  std::vector<std::pair<std::string, double>> names;
  // When the table is not open, goTop is not called and the list of services stays empty.
  for (bool more = services_->isOpen() && services_->goTop(); more && !services_->eof(); more = services_->skip(1)) {
    names.emplace_back(runtime::Trim(Text(*services_, "TYPE")), Num(*services_, "SERVICEREF"));
  }
  BuildBoxes(std::move(names), 8, "99,999.99");
  // Switched after the list has been read, so the names keep the order the table opened in. The
  // later seeks pass a SERVICEREF value and depend on this order.
  services_->setOrder("servref");
  BuildButtons();

  auto* g = new QGridLayout(this);
  g->addWidget(new QLabel("Item:", this), 0, 0);
  g->addWidget(itemText, 0, 1, 1, 4);
  g->addWidget(new QLabel("Pieces:", this), 1, 0);
  g->addWidget(nQTY, 1, 1);
  g->addWidget(new QLabel("Service:", this), 2, 0);
  g->addWidget(mSERVICEREF, 2, 1, 1, 2);
  g->addWidget(SERVICETYPE, 2, 3, 1, 2);
  g->addWidget(new QLabel("Unit Cost:", this), 3, 0);
  g->addWidget(mSERVCOST, 3, 1);
  g->addWidget(new peldll::PelFixedTextC(this, "Cutting Allowance"), 3, 3, 1, 2);
  g->addWidget(new QLabel("Edges:", this), 4, 0);
  g->addWidget(EDGEBOX, 4, 1, 1, 2);
  g->addWidget(mLEN, 4, 3);
  g->addWidget(mWID, 4, 4);
  g->addWidget(new QLabel("Units:", this), 5, 0);
  g->addWidget(mUNITS, 5, 1);
  g->addWidget(new QLabel("Cost:", this), 6, 0);
  g->addWidget(mCOST, 6, 1);
  g->addWidget(new QLabel("Comments:", this), 7, 0);
  g->addWidget(mCOMMENTS, 7, 1, 1, 4);
  g->addWidget(mCOMMENT2, 8, 1, 1, 4);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(saveButton);
  buttons->addWidget(saveAddButton);
  buttons->addWidget(cancelButton);
  g->addLayout(buttons, 9, 1, 1, 4);
  g->setColumnStretch(2, 1);

  {
    didodevo::GLASS glass;
    const std::string b = glass.isOpen() && !glass.eof() ? component_.STOCKTHICKGET(glass) : std::string("1");
    // atoi gives 0 for text that does not start with a number, and the clamp lifts that to band 1.
    // A band above 5 is treated as 5.
    band_ = std::clamp(std::atoi(b.c_str()), 1, 5);
  }
  // Either sign is enough: the TOUGHENED flag, or a PRODTYPE of 5 with the flag off.
  toughened_ = component_.fieldGet("TOUGHENED").logic() || Comp("PRODTYPE") == 5;
  laminated_ = component_.DETECTLAMI();
  itemText->setText(QString::fromStdString(runtime::Trim(component_.SHOWSTOCK()) + "  " + component_.SIZESTRING()));

  for (QWidget* w : {static_cast<QWidget*>(mSERVCOST), static_cast<QWidget*>(mUNITS),
                     static_cast<QWidget*>(mCOST)}) {
    // These three boxes recalculate when focus leaves them, through eventFilter, and not at each
    // key press.
    w->installEventFilter(this);
  }
  // Qt sends activated for a choice made by the user, not for setCurrentIndex. Code that sets the
  // box must therefore call ServiceChosen itself, as ChooseService does, and ChooseEdges can set
  // EDGEBOX without calling itself again.
  connect(mSERVICEREF, &QComboBox::activated, this, [this] { ServiceChosen(); });
  connect(EDGEBOX, &QComboBox::activated, this, [this](int index) { ChooseEdges(EDGEBOX->itemData(index).toInt()); });
  connect(saveButton, &QPushButton::clicked, this, [this] { SaveButton(); });
  connect(saveAddButton, &QPushButton::clicked, this, [this] { SaveAddButton(); });
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

  if (adding_) {
    REINIT();
  } else if (!rows_.eof()) {
    const double ref = Num(rows_, "SERVICEREF");
    mSERVICEREF->setCurrentIndex(mSERVICEREF->findData(ref));
    // Puts services_ on the row's service, because CostCalculate reads PRICING from the current
    // record.
    services_->seek(runtime::Value(ref));
    mSERVCOST->setValue(Num(rows_, "SERVCOST"));
    mUNITS->setValue(Num(rows_, "UNITS"));
    EDGEBOX->setCurrentIndex(EDGEBOX->findData(static_cast<int>(Num(rows_, "EDGES"))));
    mCOMMENTS->setText(QString::fromStdString(runtime::Trim(Text(rows_, "COMMENTS"))));
    mCOMMENT2->setText(QString::fromStdString(runtime::Trim(Text(rows_, "COMMENT2"))));
    lenAllow_ = static_cast<int>(Num(rows_, "OLENGTH"));
    widAllow_ = static_cast<int>(Num(rows_, "OWIDTH"));
    // The allowance comes from the saved row, not from the service, so a later change to the
    // service does not alter this row until a service is chosen again.
    edgeAllow_ = static_cast<int>(Num(rows_, "ALLOWANCE"));
    mLEN->setValue(lenAllow_);
    mWID->setValue(widAllow_);
    saveAddButton->setEnabled(false);
  }
  // Applies to adding and changing alike: the boxes stay closed until ServiceChosen opens those
  // that fit the pricing method.
  for (QWidget* w : {static_cast<QWidget*>(mSERVCOST), static_cast<QWidget*>(mUNITS),
                     static_cast<QWidget*>(EDGEBOX), static_cast<QWidget*>(mCOST),
                     static_cast<QWidget*>(mLEN), static_cast<QWidget*>(mWID)}) {
    w->setEnabled(false);
  }
  unitsComment_ = false;
  nQTY->setValue(Comp("PIECES"));
}

SERVICELINKFORMSTOCK::~SERVICELINKFORMSTOCK() = default;

double SERVICELINKFORMSTOCK::Comp(const char* column) { return Num(component_, column); }

void SERVICELINKFORMSTOCK::REINIT() {
  mSERVICEREF->setCurrentIndex(-1);
  mSERVCOST->setValue(0.0);
  mUNITS->setValue(0.0);
  mCOST->setValue(0.0);
  lenAllow_ = widAllow_ = 0;
  mCOMMENTS->clear();
  mCOMMENT2->clear();
  // Code 8 is the starting edge choice throughout this form; ServiceChosen uses it for lineal
  // services and SETEDGE falls back on it.
  EDGEBOX->setCurrentIndex(EDGEBOX->findData(8));
  mLEN->setValue(0.0);
  mWID->setValue(0.0);
  mSERVICEREF->setFocus();
}

void SERVICELINKFORMSTOCK::ChooseService(double serviceRef) {
  // A reference that is not in the list gives index -1, on which ServiceChosen returns without
  // touching the boxes.
  mSERVICEREF->setCurrentIndex(mSERVICEREF->findData(serviceRef));
  ServiceChosen();
}

void SERVICELINKFORMSTOCK::ServiceChosen() {
  // Cleared before the early returns, so that after a failed choice LeaveUnits does not rewrite
  // the comment for the service chosen before.
  unitsComment_ = false;
  if (mSERVICEREF->currentIndex() < 0) return;
  const double ref = mSERVICEREF->currentData().toDouble();
  if (!services_->seek(runtime::Value(ref)) || services_->eof()) {
    pel2dll::WarningMessage("Unable to locate service");
    return;
  }
  lenAllow_ = widAllow_ = 0;
  mLEN->setValue(0.0);
  mWID->setValue(0.0);
  const std::string comment = runtime::Trim(Text(*services_, "COMMENTS"));
  // A service with blank comments lends its name instead, padded to the 50 characters that a saved
  // comment takes.
  serviceComment_ = comment.empty() ? runtime::PadR(Text(*services_, "TYPE"), 50) : Text(*services_, "COMMENTS");
  serviceComment2_ = Text(*services_, "COMMENT2");
  mCOMMENTS->clear();
  mCOMMENT2->clear();
  const int method = static_cast<int>(Num(*services_, "PRICING"));
  SERVICETYPE->setText(QString::fromStdString("Unit Charge Is " + didodevo::PricingText(method)));
  const double pieceArea = runtime::Round(Comp("LENGTH") * Comp("WIDTH") / 1e6, 6);
  const StartingUnits start = UnitsForMethod(method, Comp("PIECES"), pieceArea);
  mUNITS->setValue(start.units);
  nQTY->setValue(start.pieces);
  mCOST->setValue(0.0);
  mSERVCOST->setEnabled(true);
  mCOST->setEnabled(true);
  // Units can be typed for each, flat and area pricing. For lineal pricing they are measured from
  // the edges, so EDGEBOX opens in their place.
  mUNITS->setEnabled(method == kEach || method == kFlatPerItem || method == kArea);
  mLEN->setEnabled(method == kEach || method == kFlatPerItem);
  mWID->setEnabled(method == kEach || method == kFlatPerItem);
  EDGEBOX->setEnabled(method == kLineal);
  unitsComment_ = method == kEach || method == kFlatPerItem;
  // Band 3 reads ALLOWS3. This has to be set before ChooseEdges below, since SETEDGE passes it to
  // EdgeRule.
  edgeAllow_ = static_cast<int>(Num(*services_, "ALLOWS" + std::to_string(band_)));
  // The rate must be in its box before either branch below, because both end in CostCalculate,
  // which reads it from there.
  mSERVCOST->setValue(Num(*services_, ManufacturedColumn(toughened_, laminated_, band_)));
  // The lineal branch replaces the starting units set above with those of the edge rule, and sets
  // both comments itself.
  if (method == kLineal) {
    ChooseEdges(8);
  } else {
    mCOMMENTS->setText(QString::fromStdString(runtime::Trim(serviceComment_)));
    mCOMMENT2->setText(QString::fromStdString(runtime::Trim(serviceComment2_)));
    CostCalculate();
  }
}

// The cost is shown only: the rows are templates, priced when ordered.
void SERVICELINKFORMSTOCK::CostCalculate() {
  const CostResult r = pricing::COSTCALCULATE({.method = static_cast<int>(Num(*services_, "PRICING")),
                                               .rate = BoxNum(mSERVCOST),
                                               .units = BoxNum(mUNITS),
                                               .pieces = BoxNum(nQTY),
                                               .docKind = 0,
                                               .cost = BoxNum(mCOST)});
  // When the calculation reports no change, the boxes are left exactly as they are, including a
  // typed cost.
  if (!r.changed) return;
  mUNITS->setValue(r.units);
  mCOST->setValue(r.cost);
}

void SERVICELINKFORMSTOCK::ChooseEdges(int code) {
  EDGEBOX->setCurrentIndex(EDGEBOX->findData(code));
  // Built from the service's own comments and not from the boxes, so choosing one edge after
  // another does not pile up edge texts. Anything typed into the two comment boxes is replaced.
  const LineComments comments = EdgeComments(serviceComment_, serviceComment2_, pel3dll::TableGet(edgeTexts_, code));
  mCOMMENTS->setText(QString::fromStdString(runtime::Trim(comments.first)));
  mCOMMENT2->setText(QString::fromStdString(runtime::Trim(comments.second)));
  SETEDGE();
}

void SERVICELINKFORMSTOCK::SETEDGE() {
  // With no edge chosen the measuring uses code 8, while Save records 0 for the same state.
  const int code = EDGEBOX->currentIndex() < 0 ? 8 : EDGEBOX->currentData().toInt();
  const EdgeWork w = EdgeRule(code, Comp("LENGTH"), Comp("WIDTH"), edgeAllow_);
  // The allowances are kept in fields as well as shown, because Save writes the fields and not the
  // boxes.
  lenAllow_ = w.lengthAllowance;
  widAllow_ = w.widthAllowance;
  mLEN->setValue(lenAllow_);
  mWID->setValue(widAllow_);
  mUNITS->setValue(w.units);
  nQTY->setValue(Comp("PIECES"));
  CostCalculate();
}

void SERVICELINKFORMSTOCK::LeaveUnits() {
  nQTY->setValue(Comp("PIECES"));
  // Runs before the comment is made, because it can write new units back to the box and the
  // comment has to quote the final figure.
  CostCalculate();
  // Units are cut to a whole number for this test: 0.75 becomes 0 and leaves the comment alone,
  // while 2.5 becomes 2 and rewrites it.
  if (unitsComment_ && std::trunc(BoxNum(mUNITS)) != 0) {
    mCOMMENTS->setText(QString::fromStdString(
        runtime::Trim(UnitsComment(BoxNum(mUNITS), serviceComment_, mCOMMENTS->text().toStdString()))));
  }
}

bool SERVICELINKFORMSTOCK::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    if (watched == mUNITS) {
      LeaveUnits();
    } else if (watched == mSERVCOST || watched == mCOST) {
      nQTY->setValue(Comp("PIECES"));
      CostCalculate();
    }
  }
  // The event is passed on whether or not a recalculation ran, so the box still handles its loss
  // of focus.
  return PelDialog::eventFilter(watched, event);
}

bool SERVICELINKFORMSTOCK::Save() {
  if (mSERVICEREF->currentIndex() < 0) {
    pel2dll::WarningMessage("No Service Selected");
    return false;
  }
  const double ref = mSERVICEREF->currentData().toDouble();
  // Sought again so that LNOLABEL below is copied from the service being saved, wherever services_
  // stood before.
  if (!services_->seek(runtime::Value(ref)) || services_->eof()) {
    pel2dll::WarningMessage("Unable to locate service");
    return false;
  }
  // The row, then the component line, are held before anything is written;
  // an appended row whose line cannot be held is taken back.
  pel2dll::RecordEdit row(rows_, adding_ ? pel2dll::EditMode::kAppend : pel2dll::EditMode::kLock);
  if (!row) return false;
  pel2dll::RecordEdit line(component_, pel2dll::EditMode::kLock);
  if (!line) return false;
  const auto noLabel = services_->fieldGet("LNOLABEL");
  const int edges = EDGEBOX->currentIndex() < 0 ? 0 : EDGEBOX->currentData().toInt();
  bool ok = true;
  // The link to the component line is written for a new row only; a changed row keeps the one it
  // has.
  if (adding_) ok = row.put("DELREF", Comp("DELREF"));
  ok = ok && row.put("SERVICEREF", ref) && row.put("SERVCOST", BoxNum(mSERVCOST)) &&
       row.put("UNITS", BoxNum(mUNITS)) && row.put("EDGES", static_cast<double>(edges)) &&
       row.put("COMMENTS", runtime::PadR(mCOMMENTS->text().toStdString(), 50)) &&
       row.put("COMMENT2", runtime::PadR(mCOMMENT2->text().toStdString(), 50)) &&
       row.put("OLENGTH", static_cast<double>(lenAllow_)) && row.put("OWIDTH", static_cast<double>(widAllow_)) &&
       row.put("LNOLABEL", noLabel.isLogic() && noLabel.logic()) &&
       row.put("ALLOWANCE", static_cast<double>(edgeAllow_));
  // Marks a template whose component has no full size: a LENGTH of 0 with a WIDTH of 600 is
  // enough. With both sizes present, ZEROFLAG is not written at all.
  if (Comp("LENGTH") == 0 || Comp("WIDTH") == 0) ok = ok && row.put("ZEROFLAG", true);
  if (!ok) return false;
  // Taken before the commit, while the edit still holds the row, and published in saved_ only when
  // both commits have succeeded.
  const uint32_t rec = row.recNo();
  if (!row.commit(adding_ ? xbase::kNotifyAppend : xbase::kNotifyRecordChange)) return false;
  if (!line.commit()) return false;
  saved_ = rec;
  return true;
}

bool SERVICELINKFORMSTOCK::SaveButton() {
  const bool saved = Save();
  // Closes also when nothing was chosen; a refused lock keeps the form.
  if (saved || mSERVICEREF->currentIndex() < 0) accept();
  // The result tells whether a row was written, not whether the dialog closed: with no service
  // chosen it closes and still returns false.
  return saved;
}

bool SERVICELINKFORMSTOCK::SaveAddButton() {
  if (!Save()) return false;
  // A changed row keeps its values on show. The button is disabled in that mode, but the method
  // can also be called directly.
  if (adding_) REINIT();
  return true;
}

}  // namespace pricing
