/*
 * Builds the pages on which one service is maintained: its details, edging allowances, stations
 * and machines, supplier costs and minimum prices. Each constructor makes the controls, binds
 * those that can be saved to columns by name and ends with PostInit; the base window then carries
 * the bound values between controls and record. GetData or SaveData is overridden where binding is
 * not enough: for the service number drawn from a counter, for machine lists that depend on the
 * chosen station, and for costs that are only shown. In the pages laid out by thickness band, b
 * runs from 1 to 5 in column names and grid positions, while the arrays are indexed by b - 1.
 */
#include "didodevo/pricing/windows/service_pages.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <memory>
#include <string>

#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/named_table.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/pricing/windows/service_cost.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/counters.h"
#include "peldll/windows/tab_data_window.h"
#include "helpers/pel3dll/paths.h"
#include "platform/os/path_resolve.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/table.h"
#include "quillet/field_edits.h"

namespace didodevo::pricing {

namespace {

using quil::NumberEdit;

// The width is the number of characters the box accepts, to match the column it is bound to; it
// does not set the size on screen.
QLineEdit* TextEdit(QWidget* parent, int width, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setMaxLength(width);
  e->setObjectName(QString::fromLatin1(name));
  return e;
}

QCheckBox* Check(QWidget* parent, const char* caption, const char* name) {
  auto* c = new peldll::PelCheckBox(parent, QString::fromLatin1(caption));
  c->setObjectName(QString::fromLatin1(name));
  return c;
}

}  // namespace

SERVICEFORM1::SERVICEFORM1(peldll::PageOf page, bool adding) : PelDataWindow(page, {adding}), adding_(adding) {
  setWindowTitle("Service Details");
  mTYPE = TextEdit(this, 25, "MTYPE");
  mPRICING = new peldll::PelcomboBox(this);
  mPRICING->setObjectName("MPRICING");
  // Each entry carries its pricing code as item data. The code is what Pricing() returns and
  // SetPricing() looks for, so the texts can change without touching stored services.
  for (const auto& [text, code] : didodevo::ASERVICEPRICINGPAIRS()) {
    mPRICING->addItem(QString::fromStdString(text), code);
  }
  mPRICING->setCurrentIndex(-1);
  mCOMMENTS = TextEdit(this, 50, "MCOMMENTS");
  mCOMMENT2 = TextEdit(this, 50, "MCOMMENT2");
  mSTOCKEXPORT = Check(this, "Export", "MSTOCKEXPORT");
  mPLEXCLUDE = Check(this, "Exclude From Price List", "MPLEXCLUDE");
  mLNOLABEL = Check(this, "Exclude From Production Label", "MLNOLABEL");
  mLCUTATTACH = Check(this, "Attach To Cutting Station Production Batch", "MLCUTATTACH");
  mOESHORT = Check(this, "Short Cut Onto Order Item Form", "MOESHORT");
  mSERVICEREF = NumberEdit(this, "SERVICEREF", 4, "SERVICEREF");
  // The number cannot be typed: SaveData draws it from the counter. The box is therefore left out
  // of the bindings below and is filled by hand in GetData and SaveData.
  mSERVICEREF->setEnabled(false);
  mCORVANREF = NumberEdit(this, "CORVANREF", 4, "MCORVANREF");

  auto* form = new QFormLayout(this);
  form->addRow(new peldll::PelFixedText(this, "Service:"), mTYPE);
  form->addRow(new peldll::PelFixedText(this, "Pricing:"), mPRICING);
  form->addRow(new peldll::PelFixedText(this, "Comments:"), mCOMMENTS);
  form->addRow(QString(), mCOMMENT2);
  auto* flags = new QGridLayout;
  flags->addWidget(mSTOCKEXPORT, 0, 0);
  flags->addWidget(mPLEXCLUDE, 0, 1);
  flags->addWidget(mLNOLABEL, 1, 0);
  flags->addWidget(mLCUTATTACH, 1, 1);
  flags->addWidget(mOESHORT, 2, 0);
  form->addRow(flags);
  form->addRow(new peldll::PelFixedText(this, "Reference:"), mSERVICEREF);
  form->addRow(new peldll::PelFixedText(this, "Corvan Universal Service Reference:"), mCORVANREF);

  Bind(mTYPE, "TYPE");
  // PRICING holds the code and not the text, so the box is switched to its item data before it is
  // bound.
  peldll::StoreItemData(mPRICING);
  Bind(mPRICING, "PRICING");
  Bind(mCOMMENTS, "COMMENTS");
  Bind(mCOMMENT2, "COMMENT2");
  Bind(mSTOCKEXPORT, "SEXPORT");
  Bind(mPLEXCLUDE, "PLEXCLUDE");
  Bind(mLCUTATTACH, "LCUTATTACH");
  Bind(mLNOLABEL, "LNOLABEL");
  Bind(mOESHORT, "OESHORT");
  Bind(mCORVANREF, "CORVANREF");
  PostInit();
}

// 0 means that no pricing is chosen.
int SERVICEFORM1::Pricing() const {
  return mPRICING->currentIndex() < 0 ? 0 : mPRICING->valueAt(mPRICING->currentIndex());
}

// A code that is not in the list clears the choice, because findData then gives -1.
void SERVICEFORM1::SetPricing(int code) { mPRICING->setCurrentIndex(mPRICING->findData(code)); }

void SERVICEFORM1::GetData() {
  auto* window = qobject_cast<peldll::TabDataWindow*>(owner());
  // Inside a tab window, the window's ACTION tells whether a row is being added; adding_ counts
  // only for a page that stands elsewhere. A new service has nothing to load, so its controls stay
  // as they were built. SaveData decides in the same way, and the two must agree.
  if (window ? window->ACTION : adding_) return;
  PelDataWindow::GetData();
  if (!server()) return;
  mSERVICEREF->setValue(Num(server()->fieldGet("SERVICEREF")));
}

bool SERVICEFORM1::SaveData(xbase::DataServer& server) {
  // The bound columns go first, so a save refused here uses up no number.
  if (!PelDataWindow::SaveData(server)) return false;
  auto* window = qobject_cast<peldll::TabDataWindow*>(owner());
  const bool newRow = window ? window->ACTION : adding_;
  if (!newRow) return true;
  // A new service takes the next number of the settings counter, which is
  // held from before the number is taken until it is written back.
  didodevo::GCP gcp;
  if (!gcp.isOpen() || gcp.eof()) {
    pel2dll::WarningMessage("Unable to Update Counter SERVICEREF - File : GCP");
    return false;
  }
  pel2dll::RecordEdit counter(gcp, pel2dll::EditMode::kLock);
  if (!counter) return false;
  std::string refusal;
  const int64_t ref = pel3dll::GetNextReference(gcp, "SERVICEREF", &refusal);
  // Numbers start at 1; anything lower means that none was given. The counter's own reason is
  // shown when there is one.
  if (ref <= 0) {
    pel2dll::WarningMessage(refusal.empty() ? "Unable to Update Counter SERVICEREF - File : GCP" : refusal);
    return false;
  }
  // GetNextReference works on gcp directly and not through the edit's own put, so the edit has to
  // be told that there is something to commit.
  counter.wrote(true);
  // The counter is saved before the service gets its number. If the fieldPut below then fails,
  // that number is skipped, which leaves a gap but cannot give two services the same reference.
  if (!counter.commit(0)) return false;
  if (!server.fieldPut("SERVICEREF", static_cast<double>(ref))) return false;
  mSERVICEREF->setValue(static_cast<double>(ref));
  return true;
}

SERVICEALLOW::SERVICEALLOW(peldll::PageOf page, bool adding) : PelDataWindow(page, {adding}) {
  setWindowTitle("Service Details");
  mSERVALOW = Check(this, "Enable Allowances for Edging", "MSERVALOW");
  auto* grid = new QGridLayout(this);
  grid->addWidget(mSERVALOW, 1, 0);
  const auto captions = BandCaptions();
  // Band 3, for example, has its heading from captions[2] in grid column 3, its box in mALLOWS[2]
  // and its value in column ALLOWS3. Column 0 is left to the check box.
  for (int b = 1; b <= 5; ++b) {
    const std::string column = "ALLOWS" + std::to_string(b);
    auto* heading = new peldll::PelFixedTextB(this, QString::fromStdString(captions[b - 1]));
    heading->setAlignment(Qt::AlignCenter);
    headings[b - 1] = heading;
    mALLOWS[b - 1] = NumberEdit(this, column.c_str(), 2, ("MALLOWS" + std::to_string(b)).c_str());
    grid->addWidget(heading, 0, b);
    grid->addWidget(mALLOWS[b - 1], 1, b);
  }
  grid->setRowStretch(2, 1);
  grid->setColumnStretch(6, 1);
  Bind(mSERVALOW, "SERVALOW");
  for (int b = 1; b <= 5; ++b) Bind(mALLOWS[b - 1], "ALLOWS" + std::to_string(b));
  PostInit();
}

namespace {

// Replaces the entries but keeps the choice when its value is also in the new list. The value has
// to be read before clear() drops it. If machine 12 was chosen and the new list has no 12, the box
// ends with nothing chosen.
void Fill(QComboBox* box, const std::vector<std::pair<std::string, double>>& items) {
  const QVariant was = box->currentData();
  box->clear();
  for (const auto& [text, value] : items) box->addItem(QString::fromStdString(text), value);
  box->setCurrentIndex(was.isValid() ? box->findData(was) : -1);
}

// 0 stands for no choice, the same as a reference of 0 in the record.
double BoxValue(const QComboBox* box) { return box->currentIndex() < 0 ? 0 : box->currentData().toDouble(); }

void Select(QComboBox* box, double value) { box->setCurrentIndex(box->findData(value)); }

}  // namespace

// Reads the machine file from top to bottom and returns the description and reference of each
// machine at the station. The list is empty when the file cannot be opened or no machine belongs
// to the station, so callers cannot tell the two apart.
std::vector<std::pair<std::string, double>> STATIONMACHINEARRAY(double station) {
  std::vector<std::pair<std::string, double>> out;
  // The machines have no table class yet: read by file and column name.
  didodevo::orders::NamedTable machines("MACHINE.DBF");
  if (!machines.isOpen()) return out;
  xbase::Table* t = &machines.table();
  for (bool more = t->goTop(); more && !t->eof(); more = t->skip(1)) {
    if (t->deleted() || Num(t->fieldGet("STATIONREF")) != station) continue;
    out.emplace_back(runtime::Trim(t->fieldGet("DESCRIPT").text()), Num(t->fieldGet("MACHINEREF")));
  }
  return out;
}

std::vector<std::pair<std::string, double>> ServiceStations() {
  std::vector<std::pair<std::string, double>> out;
  didodevo::STATION t;
  // Order 0 is the plain record order, so the stations are listed as they stand in the file and no
  // index decides which are seen.
  if (!t.isOpen() || !t.setOrder(0)) return out;
  for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1)) {
    const std::string code = runtime::AllTrim(t.fieldGet("STATTYPE").text());
    // The type is compared as text with the blanks trimmed from both ends: " 2" is accepted, "02"
    // is not.
    if (t.deleted() || (code != "2" && code != "6")) continue;
    out.emplace_back(runtime::Trim(t.fieldGet("DESCRIPT").text()), Num(t.fieldGet("STATIONREF")));
  }
  return out;
}

SERVICESTATION::SERVICESTATION(peldll::PageOf page, bool adding) : PelDataWindow(page, {adding}), adding_(adding) {
  setWindowTitle("Service Details");
  auto* grid = new QGridLayout(this);
  auto combo = [this](const QString& name) {
    auto* box = new peldll::PelcomboBox(this);
    box->setObjectName(name);
    return box;
  };
  mSTATION = combo("MSTATION");
  mSTATIONT = combo("MSTATIONT");
  // Read once and used for both boxes, so the annealed and tough sides offer the same stations.
  // The machine boxes stay empty until a station is chosen or a record is loaded.
  const auto stations = ServiceStations();
  Fill(mSTATION, stations);
  Fill(mSTATIONT, stations);
  auto* annealed = new peldll::PelFixedTextB(this, "Annealed Station:");
  annealed->setAlignment(Qt::AlignCenter);
  auto* tough = new peldll::PelFixedTextB(this, "Tough Station:");
  tough->setAlignment(Qt::AlignCenter);
  grid->addWidget(annealed, 0, 1);
  grid->addWidget(tough, 0, 2);
  grid->addWidget(mSTATION, 1, 1);
  grid->addWidget(mSTATIONT, 1, 2);
  auto* thickness = new peldll::PelFixedTextB(this, "Thickness:");
  grid->addWidget(thickness, 2, 0);
  grid->addWidget(new peldll::PelFixedTextB(this, "Machine:"), 2, 1);
  grid->addWidget(new peldll::PelFixedTextB(this, "Machine:"), 2, 2);
  const auto captions = BandCaptions();
  for (int b = 1; b <= 5; ++b) {
    auto* label = new peldll::PelFixedTextC(this, QString::fromStdString(captions[b - 1]));
    grid->addWidget(label, 2 + b, 0);
    mMACHINE[b - 1] = combo(QStringLiteral("MMACHINE%1").arg(b));
    mMACHINET[b - 1] = combo(QStringLiteral("MMACHINET%1").arg(b));
    grid->addWidget(mMACHINE[b - 1], 2 + b, 1);
    grid->addWidget(mMACHINET[b - 1], 2 + b, 2);
  }
  grid->setRowStretch(8, 1);
  grid->setColumnStretch(3, 1);
  // activated comes only from a choice made by the user, not from setCurrentIndex. Code that sets
  // a station itself must call AMACHINE afterwards, as GetData does.
  connect(mSTATION, &QComboBox::activated, this, [this] { AMACHINE(1); });
  connect(mSTATIONT, &QComboBox::activated, this, [this] { AMACHINE(2); });
  // Bound, so that a save writes only the choices the user changed.
  auto bind = [this](QComboBox* box, const std::string& column) {
    peldll::StoreItemData(box);
    Bind(box, column);
  };
  bind(mSTATION, "STATIONREF");
  bind(mSTATIONT, "STATIONT");
  for (int b = 1; b <= 5; ++b) {
    bind(mMACHINE[b - 1], "MACREF" + std::to_string(b));
    bind(mMACHINET[b - 1], "MACREFT" + std::to_string(b));
  }
  PostInit();
}

// Kind 1 is the annealed side, any other value the tough side. All five bands of that side get the
// same machines, and Fill keeps a band's choice if the new station has that machine too. With no
// station chosen the boxes are left as they are.
void SERVICESTATION::AMACHINE(int kind) {
  QComboBox* station = kind == 1 ? mSTATION : mSTATIONT;
  if (station->currentIndex() < 0) return;
  const auto machines = STATIONMACHINEARRAY(BoxValue(station));
  for (QComboBox* box : kind == 1 ? mMACHINE : mMACHINET) Fill(box, machines);
}

void SERVICESTATION::GetData() {
  auto* window = qobject_cast<peldll::TabDataWindow*>(owner());
  if ((window ? window->ACTION : adding_) || !server() || server()->eof()) return;
  xbase::DataServer& s = *server();
  // The station has to be chosen before AMACHINE runs, since AMACHINE reads it from the box. A
  // station that ServiceStations does not list leaves the box without a choice, and AMACHINE then
  // returns without filling the machines.
  Select(mSTATION, Num(s.fieldGet("STATIONREF")));
  AMACHINE(1);
  Select(mSTATIONT, Num(s.fieldGet("STATIONT")));
  AMACHINE(2);
  // The machine boxes hold the stations' machines now: the bindings show
  // the choices and remember them.
  PelDataWindow::GetData();
}

SERVICESUPPLIER::SERVICESUPPLIER(peldll::PageOf page) : PelDataWindow(page) {
  auto* grid = new QGridLayout(this);
  const auto captions = BandCaptions();
  for (int b = 1; b <= 5; ++b) {
    auto* head = new peldll::PelFixedTextB(this, QString::fromStdString(captions[b - 1]));
    head->setObjectName(QStringLiteral("W%1").arg(b));
    head->setAlignment(Qt::AlignCenter);
    heads[b - 1] = head;
    grid->addWidget(head, 0, b);
  }
  const char* rows[3] = {"Annealed:", "Laminated:", "Toughened:"};
  const char* names[3] = {"MANN", "MLAM", "MTOUGH"};
  // One row for each glass kind and one column for each band, with costs[r][b - 1] holding the
  // box. GetData relies on the same row order. The boxes are read-only and are not bound to any
  // column, so saving the page leaves the supplier costs alone.
  for (int r = 0; r < 3; ++r) {
    auto* label = new peldll::PelFixedTextR(this, rows[r]);
    grid->addWidget(label, r + 1, 0);
    for (int b = 1; b <= 5; ++b) {
      auto* e = new quil::quillet(this);
      e->setObjectName(QString::fromLatin1(names[r]) + QString::number(b));
      // The spec sets the format only, seven characters with two decimals, which allows up to
      // 9,999.99. The column each figure comes from is picked in GetData.
      e->SetFieldSpec({"AN1" + std::to_string(b), 'N', 7, 2}, "9,999.99");
      e->setReadOnly(true);
      costs[r][b - 1] = e;
      grid->addWidget(e, r + 1, b);
    }
  }
  grid->setRowStretch(4, 1);
  grid->setColumnStretch(6, 1);
  PostInit();
}

void SERVICESUPPLIER::GetData() {
  if (!server() || server()->eof()) return;
  // In the order of the rows built by the constructor: r = 1 and b = 4 reads SUPLAM4 into
  // costs[1][3], the laminated row. Changing one order without the other would show costs under
  // the wrong glass.
  const char* prefixes[3] = {"SUPANN", "SUPLAM", "SUPTOUGH"};
  for (int r = 0; r < 3; ++r) {
    for (int b = 1; b <= 5; ++b) costs[r][b - 1]->setValue(Num(server()->fieldGet(prefixes[r] + std::to_string(b))));
  }
}

// The position decides the meaning: the name at index n - 1 labels the column MINPRICE followed by
// n, so "Manufactured" at index 2 belongs to MINPRICE3. Entries must not be moved or removed, not
// even "Not Used", or the later prices would appear under other names.
std::array<std::string, 12> StockTypeNames() {
  return {"Sheets", "Units",       "Manufactured", "Lengths",  "Tough Sheets",    "Template",
          "IGU",    "Shower Unit", "Fencing",      "Not Used", "Custom Laminate", "Laminated"};
}

SERVICEMINIMUMPRICE::SERVICEMINIMUMPRICE(peldll::PageOf page) : PelDataWindow(page) {
  setWindowTitle("Service Details");
  auto* grid = new QGridLayout(this);
  const auto names = StockTypeNames();
  // n gives both the column and the label, while the grid row and the array index are n - 1. The
  // count of 12 has to match StockTypeNames.
  for (int n = 1; n <= 12; ++n) {
    auto* label = new peldll::PelFixedTextL(this, QString::fromStdString(names[n - 1]));
    label->setObjectName(QStringLiteral("STOCKTYPE%1").arg(n));
    stockType[n - 1] = label;
    auto* e = new quil::quillet(this);
    const std::string column = "MINPRICE" + std::to_string(n);
    e->setObjectName(QString::fromStdString("M" + column));
    e->SetFieldSpec({column, 'N', 7, 2}, "9,999.99");
    mMINPRICE[n - 1] = e;
    grid->addWidget(label, n - 1, 0);
    grid->addWidget(e, n - 1, 1);
    Bind(e, column);
  }
  auto* note = new peldll::PelFixedTextB(
      this,
      "Area and Length services minimums are based on minimum area and length respectively.  All others are "
      "base on minimum $ value.");
  note->setWordWrap(true);
  note->setAlignment(Qt::AlignCenter);
  note->setMinimumWidth(220);
  // The note stands beside the first four rows and spans them, so its wrapped text does not
  // stretch a single price row.
  grid->addWidget(note, 0, 2, 4, 1);
  grid->setColumnStretch(3, 1);
  grid->setRowStretch(12, 1);
  PostInit();
}

}  // namespace didodevo::pricing
