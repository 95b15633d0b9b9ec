/*
 * Builds the page on which a stock item's attributes are edited and writes them to the record held
 * by its window. Plain controls are bound to fields and go through the base class, while the five
 * combo lists are loaded by GetData and saved by SaveData as numeric codes. The two share
 * shownCodes_, the codes last shown or saved, which tells a changed list from an untouched one.
 * SaveData runs in a fixed order: bound fields, codes, date, a reference for a new item, then the
 * derived prices. The first step to fail ends the save.
 */
#include "didodevo/stock/windows/stock_attributes.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <filesystem>

#include "didodevo/settings/windows/text_date_helpers.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/data/stock/stock_numbers.h"
#include "didodevo/pricing/price_book.h"
#include "didodevo/pricing/price_book_columns.h"
#include "didodevo/pricing/stock_choices.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/report_print.h"
#include "peldll/windows/tab_data_window.h"
#include "platform/report/designer/designer_window.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::stock {

namespace {

QLineEdit* TextEdit(QWidget* parent, int width, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setMaxLength(width);
  e->setObjectName(QString::fromLatin1(name));
  return e;
}

// The spec has the xBase numeric form, where the width counts the decimal point and the decimals:
// 5 and 2 leave room for 99.99.
quil::quillet* NumberEdit(QWidget* parent, const char* column, int width, int decimals, const char* name) {
  auto* e = new quil::quillet(parent);
  e->SetFieldSpec({column, 'N', width, decimals});
  e->setObjectName(QString::fromLatin1(name));
  e->FocusSelect = 0;
  return e;
}

QCheckBox* Check(QWidget* parent, const char* name) {
  auto* c = new peldll::PelCheckBox(parent, QString());
  c->setObjectName(QString::fromLatin1(name));
  return c;
}

peldll::PelcomboBox* Combo(QWidget* parent, const char* name) {
  auto* c = new peldll::PelcomboBox(parent);
  c->setObjectName(QString::fromLatin1(name));
  return c;
}

// Each entry is a {text, code} pair. An entry that is not an array of at least two elements is
// skipped, a text of another kind becomes a blank line, and a code that is not a number becomes 0.
void FillPairs(peldll::PelcomboBox* box, const runtime::Array& pairs) {
  for (const runtime::Value& p : pairs) {
    if (!p.isArray() || p.array().size() < 2) continue;
    const runtime::Value& text = p.array()[0];
    const runtime::Value& code = p.array()[1];
    box->addItem(QString::fromStdString(text.isText() ? runtime::Trim(text.text()) : std::string()),
                 static_cast<int>(code.isNumber() ? code.number() : 0));
  }
  // Leaves the list with nothing chosen, which ComboCode reads as 0, instead of standing on the
  // first item added.
  box->setCurrentIndex(-1);
}

// An empty or non-numeric field counts as 0, so GetData can pass any column's value on as a code.
double Number(xbase::DataServer& s, const char* column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}

}  // namespace

// A result of 0 has two sources: no choice at all, or an item whose own code is 0, such as the
// blank line of the "Optimise As" list. Callers cannot tell them apart.
int ComboCode(const peldll::PelcomboBox* box) {
  return box->currentIndex() < 0 ? 0 : box->valueAt(box->currentIndex());
}

// findData gives -1 for a code the list lacks, and that index clears the choice. Such a code then
// reads back as 0 through ComboCode, which SaveData has to allow for.
void ComboChoose(peldll::PelcomboBox* box, int code) { box->setCurrentIndex(box->findData(code)); }

// The controls are made first, then laid out, then bound. Unless told otherwise, Qt tabs through
// them in the order they are made, so moving a creation line also moves its stop in the tab order.
STOCKATTRIBUTES::STOCKATTRIBUTES(peldll::PageOf page, bool adding, int presetType)
    : PelDataWindow(page, {adding, presetType}), adding_(adding), presetType_(presetType) {
  setObjectName("STOCKATTRIBUTES");
  setWindowTitle("Stock Details");
  mTHICK = NumberEdit(this, "THICK", 5, 2, "MTHICK");
  mPRODUCT = TextEdit(this, 50, "MPRODUCT");
  mTOUGHNAME = TextEdit(this, 40, "MTOUGHNAME");
  mPURCHASE = NumberEdit(this, "PURCHASE", 12, 2, "MPURCHASE");
  mSTAX = Check(this, "MSTAX");
  mSTAX2 = NumberEdit(this, "STAX2", 5, 2, "MSTAX2");
  mDISCOUNT = NumberEdit(this, "DISCOUNT", 5, 2, "MDISCOUNT");
  mSTAKEVAL = NumberEdit(this, "STAKEVAL", 12, 3, "MSTAKEVAL");
  mCORVANREF = NumberEdit(this, "CORVANREF", 4, 0, "MCORVANREF");
  mINPRICEL = Check(this, "MINPRICEL");
  mINACTIVE = Check(this, "MINACTIVE");
  mEXTRACT = Check(this, "MEXTRACT");
  mWASHNOT = Check(this, "MWASHNOT");
  mOVERSEAS = Check(this, "MOVERSEAS");
  mLEXCOUNT = Check(this, "MLEXCOUNT");
  mTYPE = Combo(this, "MTYPE");
  for (const didodevo::settings::CodePair& p : didodevo::settings::ASTOCKTYPES(true))
    mTYPE->addItem(QString::fromStdString(p.text), p.code);
  mTYPE->setCurrentIndex(-1);
  mDEPARTMENT = Combo(this, "MDEPARTMENT");
  FillPairs(mDEPARTMENT, didodevo::ASTOCKDEPARTMENT());
  mSTATUS = Combo(this, "MSTATUS");
  FillPairs(mSTATUS, didodevo::ASTOCKSTATUS());
  mPRODTYPE = Combo(this, "MPRODTYPE");
  FillPairs(mPRODTYPE, didodevo::ASTOCKSOLDAS());
  // Left without items here because its choices depend on the stock type; GetData fills it through
  // FillOptimiseAs once the stored type can be read.
  mOPTREF = Combo(this, "MOPTREF");
  mCLIENTREF = NumberEdit(this, "CLIENTREF", 6, 0, "MCLIENTREF");
  mOPTIMISE = Check(this, "MOPTIMISE");
  mLABELBAR = Check(this, "MLABELBAR");
  mLMINTOUGH = Check(this, "MLMINTOUGH");
  mPILKS = TextEdit(this, 25, "MPILKS");
  mPILKS2 = TextEdit(this, 25, "MPILKS2");
  mOPIDCODE = TextEdit(this, 20, "MOPIDCODE");
  mLABELLET = TextEdit(this, 1, "MLABELLET");
  mLABELFILE = TextEdit(this, 100, "MLABELFILE");
  mPCUTFAM = TextEdit(this, 20, "MPCUTFAM");
  editLabel = new QPushButton("Edit Label", this);
  editLabel->setObjectName("EDITLABEL");
  connect(editLabel, &QPushButton::clicked, this, [this] { VIEWLABELFORM(); });

  auto label = [this](const char* text) { return new peldll::PelFixedText(this, QString::fromLatin1(text)); };
  auto* left = new QFormLayout;
  left->addRow(label("Thickness:"), mTHICK);
  left->addRow(label("Stock Name:"), mPRODUCT);
  left->addRow(label("Toughened Name:"), mTOUGHNAME);
  left->addRow(label("Purchase Price:"), mPURCHASE);
  left->addRow(label("Tax Applicable:"), mSTAX);
  left->addRow(label("Tax Rate:"), mSTAX2);
  left->addRow(label("Maximum Discount:"), mDISCOUNT);
  left->addRow(label("Stock Take Price:"), mSTAKEVAL);
  // The cascade the hint speaks of is the one SaveData runs: the derived prices are written only
  // at a save, not while the purchase price is typed.
  auto* hint = new peldll::PelFixedTextC(this, "Hit Apply button to save purchase price, and cascade to other tabs.");
  hint->setFrameShape(QFrame::Box);
  hint->setWordWrap(true);
  left->addRow(hint);
  left->addRow(label("Corvan Universal Stock Reference:"), mCORVANREF);
  left->addRow(label("Exclude From Price Lists:"), mINPRICEL);
  left->addRow(label("Inactive:"), mINACTIVE);
  left->addRow(label("Extract (Inc via Web):"), mEXTRACT);
  left->addRow(label("Washing Disable:"), mWASHNOT);
  left->addRow(label("Purchased Overseas:"), mOVERSEAS);
  left->addRow(label("Exclude From Cutting Ticket Count:"), mLEXCOUNT);
  auto* right = new QFormLayout;
  right->addRow(label("Stock Type:"), mTYPE);
  right->addRow(label("Department:"), mDEPARTMENT);
  right->addRow(label("Status:"), mSTATUS);
  right->addRow(label("Sold As:"), mPRODTYPE);
  right->addRow(label("Optimise As:"), mOPTREF);
  right->addRow(label("Client Ref.:"), mCLIENTREF);
  right->addRow(label("Optimise:"), mOPTIMISE);
  right->addRow(label("No Labels"), mLABELBAR);
  right->addRow(label("Exclude Minimum Tough Service:"), mLMINTOUGH);
  right->addRow(label("Supplier Code:"), mPILKS);
  right->addRow(label("Supplier Tough Code:"), mPILKS2);
  right->addRow(label("Op Id Code:"), mOPIDCODE);
  right->addRow(label("Label Letter:"), mLABELLET);
  right->addRow(label("Label File (Leave blank for default):"));
  auto* file = new QHBoxLayout;
  file->addWidget(mLABELFILE, 1);
  file->addWidget(editLabel);
  right->addRow(file);
  right->addRow(label("Perfect Cut Family Name:"), mPCUTFAM);
  auto* columns = new QHBoxLayout(this);
  columns->addLayout(left, 1);
  columns->addSpacing(16);
  columns->addLayout(right, 1);

  // The lists for type, department, status, sold-as and optimise-as are absent from this table.
  // Their fields go through Codes, so a list added to the page needs a line there and in GetData,
  // not here.
  const std::pair<QWidget*, const char*> bound[] = {
      {mTHICK, "THICK"},         {mPRODUCT, "PRODUCT"},   {mTOUGHNAME, "TOUGHNAME"}, {mPURCHASE, "PURCHASE"},
      {mSTAX, "STAX"},           {mSTAX2, "STAX2"},       {mDISCOUNT, "DISCOUNT"},   {mSTAKEVAL, "STAKEVAL"},
      {mCORVANREF, "CORVANREF"}, {mINPRICEL, "INPRICEL"}, {mINACTIVE, "INACTIVE"},   {mEXTRACT, "EXTRACT"},
      {mWASHNOT, "WASHNOT"},     {mOVERSEAS, "OVERSEAS"}, {mLEXCOUNT, "LEXCOUNT"},   {mCLIENTREF, "CLIENTREF"},
      {mOPTIMISE, "OPTIMISE"},   {mLABELBAR, "LABELBAR"}, {mLMINTOUGH, "LMINTOUGH"}, {mPILKS, "PILKS"},
      {mPILKS2, "PILKS2"},       {mOPIDCODE, "OPIDCODE"}, {mLABELLET, "LABELLET"},   {mLABELFILE, "LABELFILE"},
      {mPCUTFAM, "PCUTFAM"}};
  for (const auto& [control, field] : bound) Bind(control, field);
  if (adding_) {
    // A new item takes the list's type; its other values start empty.
    ComboChoose(mTYPE, presetType_);
    // The user cannot change the type of an item being added. Codes still reads it from the
    // disabled list.
    mTYPE->setEnabled(false);
  }
  // Each save stamps the date itself, whatever the record holds.
  loadedRow().decides("UPDATED");
  PostInit();
}

// Starts with a blank line of code 0, so "no choice" can be picked again. Only types 1 to 4 bring
// choices after it: type 5, say, leaves the blank line alone.
void STOCKATTRIBUTES::FillOptimiseAs(int type) {
  mOPTREF->clear();
  mOPTREF->addItem(QString(), 0);
  std::vector<didodevo::pricing::StockChoice> choices;
  if (type >= 1 && type <= 4) choices = didodevo::pricing::StockChoices(type);
  for (const auto& [text, ref] : choices) mOPTREF->addItem(QString::fromStdString(text), static_cast<int>(ref));
}

void STOCKATTRIBUTES::GetData() {
  // A page of an item being added keeps what was typed.
  auto* window = qobject_cast<peldll::TabDataWindow*>(owner());
  // adding_ keeps the value given at construction, so the owning window's ACTION decides when
  // there is such a window, and adding_ only when the page stands without one. At the end of the
  // table there is no row to show either.
  if ((window ? window->ACTION : adding_) || !server() || server()->eof()) return;
  PelDataWindow::GetData();
  // The list follows the stored type, not the one chosen since.
  FillOptimiseAs(static_cast<int>(Number(*server(), "TYPE")));
  // Must follow FillOptimiseAs, which empties the list and with it any choice made before.
  ComboChoose(mOPTREF, static_cast<int>(Number(*server(), "OPTREF")));
  ComboChoose(mTYPE, static_cast<int>(Number(*server(), "TYPE")));
  ComboChoose(mDEPARTMENT, static_cast<int>(Number(*server(), "DEPART")));
  ComboChoose(mSTATUS, static_cast<int>(Number(*server(), "PSTATUS")));
  ComboChoose(mPRODTYPE, static_cast<int>(Number(*server(), "PRODTYPE")));
  // Taken after every list has been set. Taken earlier, it would differ from what the page shows,
  // and SaveData would write lists nobody touched.
  shownCodes_ = Codes();
}

std::map<std::string, double> STOCKATTRIBUTES::Codes() const {
  const int type = ComboCode(mTYPE);
  // A type list with nothing chosen yields the preset type instead of 0, for instance when the
  // list has no item for that type.
  return {{"TYPE", type != 0 ? type : presetType_},
          {"DEPART", ComboCode(mDEPARTMENT)},
          {"PSTATUS", ComboCode(mSTATUS)},
          {"PRODTYPE", ComboCode(mPRODTYPE)},
          {"OPTREF", ComboCode(mOPTREF)}};
}

// Stops at the first failure and puts the focus on the control at fault: the name first, then the
// thickness, then the purchase price. The base class's own checks run only when these pass.
bool STOCKATTRIBUTES::CheckData() {
  if (mPRODUCT->text().trimmed().isEmpty()) {
    pel2dll::WarningMessage("Stock Name Must Be Entered");
    mPRODUCT->setFocus();
    return false;
  }
  for (const auto& [edit, caption] : {std::pair<quil::quillet*, const char*>{mTHICK, "Thickness"},
                                      std::pair<quil::quillet*, const char*>{mPURCHASE, "Purchase Price"}}) {
    const runtime::Value v = edit->value();
    // An empty edit without a number passes, as does 0; -0.01 is refused.
    if (v.isNumber() && v.number() < 0) {
      pel2dll::WarningMessage(std::string(caption) + " Cannot Be Below 0");
      edit->setFocus();
      return false;
    }
  }
  return PelDataWindow::CheckData();
}

// A false return can come after some fields were already put. Nothing is undone here; the record
// belongs to the window that holds it.
bool STOCKATTRIBUTES::SaveData(xbase::DataServer& server) {
  // The bound controls go first because Cascade later reads the prices back from the record, not
  // from the page.
  if (!PelDataWindow::SaveData(server)) return false;
  auto* window = qobject_cast<peldll::TabDataWindow*>(owner());
  const bool isNew = window ? window->ACTION : adding_;
  for (const auto& [field, code] : Codes()) {
    const auto shown = shownCodes_.find(field);
    // Keeps a stored code that the list could not show. With PSTATUS 9 stored and no such item,
    // the list shows nothing and shownCodes_ holds 0; left untouched it still reads 0, so the
    // field is skipped and 9 stays. A new item writes all five codes.
    if (!isNew && shown != shownCodes_.end() && shown->second == code) continue;  // not changed here
    if (!server.fieldPut(field, runtime::Value(code))) return false;
  }
  if (!server.fieldPut("UPDATED", runtime::Value(runtime::Date::Today()))) return false;
  // Only a new item draws a number; a later save of the same item must keep the PRODUCTREF it has.
  if (isNew && !NewReference(server)) return false;
  if (!Cascade(server)) return false;
  shownCodes_ = Codes();  // what is saved is what the page shows from now on
  return true;
}

// Opens the settings and a second view of the stock for the length of the call, apart from the
// record being saved. Without either, no number is drawn and the save fails with a warning.
bool STOCKATTRIBUTES::NewReference(xbase::DataServer& server) {
  didodevo::GCP gcp;
  didodevo::STOCKLOOKUP numbered;
  if (!gcp.isOpen() || gcp.eof() || !numbered.isOpen()) {
    pel2dll::WarningMessage("Unable to Update Counter PRODUCTREF - File : GCP");
    return false;
  }
  std::string refusal;
  const int64_t ref = didodevo::NEWPRODUCTREF(gcp, numbered, &refusal);
  // A result of 0 or less means no number was given; the reason is in refusal, with the general
  // text standing in when that is empty.
  if (ref <= 0) {
    pel2dll::WarningMessage(refusal.empty() ? "Unable to Update Counter PRODUCTREF - File : GCP" : refusal);
    return false;
  }
  return server.fieldPut("PRODUCTREF", runtime::Value(static_cast<double>(ref)));
}

// Reads the prices now in the record, derives the others from them under the book settings and
// puts the results back into the same record.
bool STOCKATTRIBUTES::Cascade(xbase::DataServer& server) {
  didodevo::GCP gcp;
  const didodevo::pricing::BookSettings settings = didodevo::pricing::ReadBookSettings(gcp);
  const didodevo::pricing::StockPrices prices =
      didodevo::pricing::DeriveStockPrices(didodevo::pricing::ReadStockPrices(server), settings);
  for (const auto& [column, value] : didodevo::pricing::StockPriceColumns(prices)) {
    // A column the table does not have is passed over and does not fail the save.
    if (server.fieldPos(column) == 0) continue;
    // Stops at the first value refused and names its column; the columns before it have already
    // been put.
    if (!server.fieldPut(column, runtime::Value(value))) {
      pel2dll::WarningMessage("Value Too Large For Field " + column);
      return false;
    }
  }
  return true;
}

// Works on the text in the edit, so a name not yet saved can be opened. Folders typed before the
// name are dropped: "old/label.x" looks for "label.x" in the layouts folder.
std::string STOCKATTRIBUTES::LabelPath() const {
  // Only a layout of the layouts folder, by its name.
  const std::string name = std::filesystem::path(runtime::AllTrim(mLABELFILE->text().toStdString())).filename();
  return peldll::ReportDefFullFileName(name);
}

void STOCKATTRIBUTES::VIEWLABELFORM() {
  const std::string path = LabelPath();
  // The typed text is tested by itself because LabelPath returns a path even for a blank name.
  // Blank is a valid entry to save, but it names no layout to open here.
  if (runtime::AllTrim(mLABELFILE->text().toStdString()).empty() || !std::filesystem::is_regular_file(path)) {
    pel2dll::WarningMessage(path + " - Report Defininition File Not Found");
    return;
  }
  (void)report::ShowDesigner(this, path, pel3dll::SetRepPath());
}

}  // namespace didodevo::stock
