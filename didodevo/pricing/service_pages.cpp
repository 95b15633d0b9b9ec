/*
 * Builds two pages of the service details window and moves their values between the boxes and the
 * SERVICE row. Most boxes are bound to a column and left to PelDataWindow, while PRICING and
 * SERVICEREF are carried by hand in GetData and SaveData of SERVICEFORM1. Saving a new service
 * also draws its number from the GCP settings record, after the bound columns have been put.
 * SERVICEALLOW needs nothing beyond its bindings.
 */
#include "didodevo/pricing/service_pages.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <string>

#include "didodevo/data/services/service.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/pricing/service_cost.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/counters.h"
#include "peldll/windows/tab_data_window.h"

namespace pricing {

namespace {

// The width limits typing to what the caller gives as the column's length, so text is stopped at
// the box and not cut on saving.
QLineEdit* TextEdit(QWidget* parent, int width, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setMaxLength(width);
  e->setObjectName(QString::fromLatin1(name));
  return e;
}

// The field spec is numeric with no decimals, so a width of 4 holds at most 9999.
quil::quillet* NumberEdit(QWidget* parent, const char* column, int width, const char* name) {
  auto* e = new quil::quillet(parent);
  e->SetFieldSpec({column, 'N', width, 0});
  e->setObjectName(QString::fromLatin1(name));
  return e;
}

QCheckBox* Check(QWidget* parent, const char* caption, const char* name) {
  auto* c = new peldll::PelCheckBox(parent, QString::fromLatin1(caption));
  c->setObjectName(QString::fromLatin1(name));
  return c;
}

double Num(const runtime::Value& v) { return v.isNumber() ? v.number() : 0; }

}  // namespace

SERVICEFORM1::SERVICEFORM1(QObject* owner, xbase::DataServer* services, bool adding)
    : PelDataWindow(owner, services, {adding}), adding_(adding) {
  setWindowTitle("Service Details");
  mTYPE = TextEdit(this, 25, "MTYPE");
  mPRICING = new peldll::PelcomboBox(this);
  mPRICING->setObjectName("MPRICING");
  for (const auto& [text, code] : didodevo::ASERVICEPRICINGPAIRS()) {
    mPRICING->addItem(QString::fromStdString(text), code);
  }
  // A Qt combo selects its first item as soon as one is added. Clearing it makes a new service
  // start with no pricing method.
  mPRICING->setCurrentIndex(-1);
  mCOMMENTS = TextEdit(this, 50, "MCOMMENTS");
  mCOMMENT2 = TextEdit(this, 50, "MCOMMENT2");
  mSTOCKEXPORT = Check(this, "Export", "MSTOCKEXPORT");
  mPLEXCLUDE = Check(this, "Exclude From Price List", "MPLEXCLUDE");
  mLNOLABEL = Check(this, "Exclude From Production Label", "MLNOLABEL");
  mLCUTATTACH = Check(this, "Attach To Cutting Station Production Batch", "MLCUTATTACH");
  mOESHORT = Check(this, "Short Cut Onto Order Item Form", "MOESHORT");
  mSERVICEREF = NumberEdit(this, "SERVICEREF", 4, "SERVICEREF");
  // Shown but not editable, because the number comes from the settings counter in SaveData.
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

  // PRICING and SERVICEREF are missing here on purpose of the hand-written transfer: the combo
  // holds a code beside its text, and the reference must not be written from its box.
  Bind(mTYPE, "TYPE");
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

// SaveData writes this result as it is, so a service saved with no method chosen gets PRICING 0.
int SERVICEFORM1::Pricing() const {
  return mPRICING->currentIndex() < 0 ? 0 : mPRICING->valueAt(mPRICING->currentIndex());
}

// A code that the list lacks clears the choice, and Pricing() then answers 0.
void SERVICEFORM1::SetPricing(int code) { mPRICING->setCurrentIndex(mPRICING->findData(code)); }

void SERVICEFORM1::GetData() {
  auto* window = qobject_cast<peldll::TabDataWindow*>(owner());
  // Inside a tab window its ACTION flag decides whether the row is new, and adding_ counts only
  // without such a window. A new row returns here, so the values of the row the server stands on
  // are not loaded. SaveData makes the same test and the two must agree.
  if (window ? window->ACTION : adding_) return;
  PelDataWindow::GetData();
  if (!server()) return;
  SetPricing(static_cast<int>(Num(server()->fieldGet("PRICING"))));
  mSERVICEREF->setValue(Num(server()->fieldGet("SERVICEREF")));
}

bool SERVICEFORM1::SaveData(xbase::DataServer& server) {
  // The bound columns go first; if they are refused, no number is taken from the counter.
  if (!PelDataWindow::SaveData(server)) return false;
  if (!server.fieldPut("PRICING", static_cast<double>(Pricing()))) return false;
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
  // Declared after gcp, so it is destroyed first and the edit never outlives the table it works
  // on.
  pel2dll::RecordEdit counter(gcp, pel2dll::EditMode::kLock);
  if (!counter) return false;
  std::string refusal;
  const int64_t ref = pel3dll::GetNextReference(gcp, "SERVICEREF", &refusal);
  // Zero or less means that no number was given. The reason in refusal is shown when there is one,
  // otherwise the general message.
  if (ref <= 0) {
    pel2dll::WarningMessage(refusal.empty() ? "Unable to Update Counter SERVICEREF - File : GCP" : refusal);
    return false;
  }
  // GetNextReference works on gcp directly and not through this edit, so the edit is told of the
  // write before it commits.
  counter.wrote(true);
  if (!counter.commit(0)) return false;
  // The counter is already committed at this point. If this put fails, the number is skipped and
  // not offered to another service.
  if (!server.fieldPut("SERVICEREF", static_cast<double>(ref))) return false;
  mSERVICEREF->setValue(static_cast<double>(ref));
  return true;
}

SERVICEALLOW::SERVICEALLOW(QObject* owner, xbase::DataServer* services, bool adding)
    : PelDataWindow(owner, services, {adding}) {
  setWindowTitle("Service Details");
  mSERVALOW = Check(this, "Enable Allowances for Edging", "MSERVALOW");
  auto* grid = new QGridLayout(this);
  grid->addWidget(mSERVALOW, 1, 0);
  const auto captions = BandCaptions();
  // Bands run from 1 to 5 and the arrays from 0 to 4, while grid column 0 belongs to the check
  // box. Band 3 thus uses captions[2], mALLOWS[2], grid column 3 and the column ALLOWS3.
  for (int b = 1; b <= 5; ++b) {
    const std::string column = "ALLOWS" + std::to_string(b);
    auto* heading = new peldll::PelFixedTextB(this, QString::fromStdString(captions[b - 1]));
    heading->setAlignment(Qt::AlignCenter);
    headings[b - 1] = heading;
    // The object name is copied into a QString inside NumberEdit, so the temporary string has to
    // last only for the call.
    mALLOWS[b - 1] = NumberEdit(this, column.c_str(), 2, ("MALLOWS" + std::to_string(b)).c_str());
    grid->addWidget(heading, 0, b);
    grid->addWidget(mALLOWS[b - 1], 1, b);
  }
  // The empty row 2 and column 6 take up the spare space, which keeps the boxes together at the
  // top left.
  grid->setRowStretch(2, 1);
  grid->setColumnStretch(6, 1);
  Bind(mSERVALOW, "SERVALOW");
  for (int b = 1; b <= 5; ++b) Bind(mALLOWS[b - 1], "ALLOWS" + std::to_string(b));
  PostInit();
}

}  // namespace pricing
