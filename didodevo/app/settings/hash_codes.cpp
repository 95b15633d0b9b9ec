/*
 * Loads a fixed table of merge codes into an in-memory table, shows it in a browse grid and writes
 * it out as CSV. The sort methods switch the order of that same table, and the export walks it in
 * the current order, so the file's lines follow the sorting on the screen. WriteHashCodes does the
 * writing and returns a status, which EXPORTHASH turns into the message.
 */
#include "didodevo/app/settings/hash_codes.h"

#include <fstream>

#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/paths.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

namespace {

// Kept in ascending code order, because HashCodeRows reverses the table and does not sort it. A
// new code must fit the two characters of HCODE and its description the fifty of DESCRIPT.
constexpr std::pair<int, const char*> kDescriptions[] = {
    {0, "Today's Date"},
    {1, "Account Opened Date"},
    {2, "Client Search Name"},
    {3, "Client Address - Suburb"},
    {4, "Client Address - Street 1"},
    {5, "Client Address - Street 2"},
    {6, "Client Address - State"},
    {7, "Client Delivery Address - Street 1"},
    {8, "Client Delivery Address - Street 2"},
    {9, "Client Delivery Address - Suburb"},
    {11, "Client Delivery Address - Post Code"},
    {12, "Client Address - Post Code"},
    {13, "Client Email"},
    {14, "Client Telephone - 1"},
    {15, "Client Telephone - 2"},
    {16, "Client Terms"},
    {17, "Client Type"},
    {18, "Client Credit Limit"},
    {19, "Client Monthly Credit Limit"},
    {20, "Contact Label Name"},
    {21, "Contact Surname"},
    {22, "Contact Given Names"},
    {23, "Contact Name Composed"},
    {24, "Contact Salutation"},
    {25, "Contact Position"},
    {26, "Client Address Composed"},
    {27, "Client Delivery Address Composed"},
    {28, "Client Contact 1 (Client Address Tab Page)"},
    {29, "Client Contact 2 (Client Address Tab Page)"},
    {31, "Client - Sales Person"},
    {32, "Client - Accounts Email"},
    {33, "Client - Terms"},
    {34, "Client - ATB 90 Days"},
    {35, "Client - ATB 60 Days"},
    {36, "Client - Last Payment"},
    {37, "Client - ATB Due"},
    {38, "Client - ATB Balance"},
    {39, "Client - Current 90 Days"},
    {40, "Client - Current 60 Days"},
    {41, "Client - Current Due"},
    {42, "Client - Last Payment Date"},
};

}  // namespace

std::vector<std::pair<int, std::string>> HashCodeRows() {
  std::vector<std::pair<int, std::string>> rows;
  for (auto it = std::rbegin(kDescriptions); it != std::rend(kDescriptions); ++it) {
    // Held in proper case already ("Today's Date", which Proper would spoil).
    rows.emplace_back(it->first, it->second);
  }
  return rows;
}

xbase::Status WriteHashCodes(const std::string& path, const std::vector<std::pair<int, std::string>>& rows) {
  // Binary mode keeps the "\r\n" written below as it is; text mode on Windows would add a second
  // "\r". An existing file is replaced.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return xbase::Status(xbase::Code::kIo, "Unable To Create " + path);
  for (const auto& [code, description] : rows) {
    std::string quoted;
    // A quote inside a description is doubled so that it does not end the quoted field: 5" Pane is
    // written as "5"" Pane".
    for (char c : description) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    out << code << ",\"" << quoted << "\"\r\n";
  }
  // Output is buffered, so a full disk may show only at the flush or the close; the stream is
  // tested after both.
  out.flush();
  if (!out) return xbase::Status(xbase::Code::kIo, "Unable To Write " + path);
  out.close();
  if (out.fail()) return xbase::Status(xbase::Code::kIo, "Unable To Write " + path);
  return xbase::Status::Ok();
}

HASHCODELIST::HASHCODELIST(QObject* owner, const runtime::Array& extra)
    : BrowseData(owner, nullptr, extra),
      codes_(std::make_unique<xbase::MemTable>(
          std::vector<xbase::FieldSpec>{{"HCODE", 'C', 2, 0}, {"DESCRIPT", 'C', 50, 0}})) {
  setObjectName("HASHCODELIST");
  setWindowTitle("List Of Hash (Merge) Codes");
  for (const auto& [code, description] : HashCodeRows()) {
    (void)codes_->appendRow({runtime::Value(runtime::Str(code, 2)), runtime::Value(description)});
  }
  (void)codes_->createOrder({"HCODE", "HCODE", ""});
  (void)codes_->createOrder({"DESCRIPT", "upper(DESCRIPT)", ""});
  (void)codes_->setOrder(2);
  // Orders are numbered as they were created, 1 by code and 2 by description. SORTCODE and
  // SORTDESCRIPTION use these numbers, so the two createOrder calls must keep their sequence.
  codes_->goTop();
  oGrid->use(codes_.get(), {"HCODE", "DESCRIPT"});
  if (grid::GridColumn* c = oGrid->getColumn("HCODE")) {
    c->setCaption("Hash Code");
    c->setWidth(60);
  }
  if (grid::GridColumn* c = oGrid->getColumn("DESCRIPT")) c->setCaption("Description");
  oGrid->SetColorCondition({});
  oGrid->SetWindow({}, {}, 0);
  setAMenu({4, 998});
}

// The grid works on a plain pointer to the table that codes_ owns. This body runs before codes_ is
// destroyed, so the grid lets go of the table while it still exists.
HASHCODELIST::~HASHCODELIST() { oGrid->use(nullptr); }

void HASHCODELIST::SORTCODE() {
  (void)codes_->setOrder(1);
  codes_->goTop();
  oGrid->refresh();
}

void HASHCODELIST::SORTDESCRIPTION() {
  (void)codes_->setOrder(2);
  codes_->goTop();
  oGrid->refresh();
}

// The base class handles the double click first, even for a null column. A column other than the
// two named here leaves the order as it is.
void HASHCODELIST::CaptionDoubleClick(grid::GridColumn* column) {
  BrowseData::CaptionDoubleClick(column);
  if (column == nullptr) return;
  const std::string name = runtime::Upper(column->name());
  if (name == "HCODE") SORTCODE();
  if (name == "DESCRIPT") SORTDESCRIPTION();
}

void HASHCODELIST::EXPORTHASH() {
  const std::string path = pel3dll::SetRepPath(" ") + "HashCodes.csv";
  std::vector<std::pair<int, std::string>> rows;
  // The walk moves the record position of the table the grid is showing, so the position is
  // remembered here and restored after the loop.
  const uint32_t at = codes_->recNo();
  for (codes_->goTop(); !codes_->eof(); codes_->skip()) {
    rows.emplace_back(static_cast<int>(runtime::Val(codes_->fieldGet("HCODE").text())),
                      runtime::AllTrim(codes_->fieldGet("DESCRIPT").text()));
  }
  if (at != 0) codes_->goTo(at);
  const xbase::Status written = WriteHashCodes(path, rows);
  // The export says "Created" only when the whole file was written.
  pel2dll::WarningMessage(written.ok() ? path + " Created" : written.message());
}

}  // namespace didodevo
