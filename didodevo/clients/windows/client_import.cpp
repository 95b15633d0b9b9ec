#include "didodevo/clients/windows/client_import.h"

#include <set>

#include "didodevo/business/app_getters.h"
#include "didodevo/clients/windows/client_form_acc.h"
#include "didodevo/data/settings/gcp.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/counters.h"
#include "peldll/app/start_up.h"
#include "peldll/codetables/csv_values.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::clients {

namespace {

// Columns no file fills: the key and counter, the portal log-on, and the
// balances the account's postings keep.
const std::set<std::string> kNeverImported = {
    "CLIENTREF", "INETPWORD", "INETUSERID", "BOOKED",    "CCURRENT",   "CDUE",     "COVERDUE",
    "COVERDUE2", "BALANCE",   "CURRENT",    "DUE",       "OVERDUE",    "OVERDUE2", "ATBDATEA",
    "BALANCEA",  "CURRENTA",  "DUEA",       "OVERDUEA",  "OVERDUE2A",  "LASTPAYA", "DEPOSIT",
    "BOOKEDA",   "CCURRENTA", "CDUEA",      "COVERDUEA", "COVERDUE2A", "NOTALLOC", "LPAYDATEA"};
// Columns that need the credit right.
const std::set<std::string> kCredit = {"LIMIT", "MLIMIT", "FREEDELIV", "CPAYALLOW", "CPAYADV", "CPAY15", "CPAY30"};

// Why the cell cannot go into the field; empty when it can.
std::string Problem(const xbase::FieldSpec& field, const std::string& cell) {
  std::string problem = peldll::CellProblem(field, cell);
  if (!problem.empty() || cell.empty()) return problem;
  const std::optional<runtime::Value> v = peldll::CellValue(field, cell);
  if (!v) return "Cannot Be Read";
  if (field.type == 'D' && (!v->isDate() || v->date().isBlank())) return "Is Not A Date (dd/mm/yyyy)";
  if (field.type == 'N' || field.type == 'F') {
    char* end = nullptr;
    const std::string t = runtime::Trim(cell);
    (void)std::strtod(t.c_str(), &end);
    if (end == t.c_str() || *end != '\0') return "Is Not A Number";
  }
  if ((field.type == 'C') && runtime::Trim(cell).size() > static_cast<size_t>(field.length))
    return "Is Too Long For The Field";
  return {};
}

std::string Key(const std::string& name) { return runtime::Upper(runtime::Trim(name)); }

}  // namespace

bool ImportableColumn(const std::string& column, bool creditRight) {
  const std::string c = runtime::Upper(column);
  if (kNeverImported.count(c)) return false;
  return creditRight || !kCredit.count(c);
}

ImportOutcome ImportClients(didodevo::CLIENT& target, const std::vector<int>& fields,
                            const std::vector<std::vector<std::string>>& rows, double terms, bool creditRight) {
  ImportOutcome out;
  int nameColumn = -1;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (fields[i] > 0 && runtime::Upper(target.field(fields[i]).name) == "SEARCHNAME") nameColumn = static_cast<int>(i);
  }
  // The names on file, closed clients too, and those of earlier rows.
  std::set<std::string> names;
  {
    didodevo::CLIENT all;
    for (bool more = all.goTop(); more && !all.eof(); more = all.skip(1))
      names.insert(Key(all.fieldGet("SEARCHNAME").text()));
  }
  const double priority = didodevo::PRIORITYORDER(1);
  for (size_t r = 0; r < rows.size(); ++r) {
    const std::vector<std::string>& row = rows[r];
    const std::string at = "Row " + std::to_string(r + 2) + ": ";  // the file's line, after its heading
    const auto cell = [&](size_t i) { return i < row.size() ? runtime::Trim(row[i]) : std::string(); };
    std::string refusal;
    for (size_t i = 0; i < fields.size() && refusal.empty(); ++i) {
      if (fields[i] <= 0) continue;
      const xbase::FieldSpec& spec = target.field(fields[i]);
      if (!ImportableColumn(spec.name, creditRight)) {
        refusal = spec.name + " Cannot Be Imported";
      } else if (const std::string p = Problem(spec, cell(i)); !p.empty()) {
        refusal = spec.name + " \"" + cell(i) + "\" " + p;
      }
    }
    const std::string name = nameColumn >= 0 ? Key(cell(static_cast<size_t>(nameColumn))) : std::string();
    if (refusal.empty() && name.empty()) refusal = "No Client Name";
    if (refusal.empty() && names.count(name)) refusal = "Client Already On File : " + cell(nameColumn);
    if (!refusal.empty()) {
      out.refused.push_back(at + refusal);
      continue;
    }
    // The next client number, the settings record held until it is written.
    didodevo::GCP gcp;
    if (!gcp.isOpen() || gcp.eof()) {
      out.refused.push_back(at + "Unable to Update Counter CLIENTREF - File : GCP");
      continue;
    }
    int64_t ref = 0;
    {
      pel2dll::RecordEdit counter(gcp, pel2dll::EditMode::kLock);
      std::string full;
      if (counter) ref = pel3dll::GetNextReference(gcp, "CLIENTREF", &full);
      if (ref > 0) {
        counter.wrote(true);
        if (!counter.commit(0)) ref = 0;
      }
      if (ref <= 0) {
        out.refused.push_back(at + (full.empty() ? "Unable to Update Counter CLIENTREF - File : GCP" : full));
        continue;
      }
    }
    pel2dll::RecordEdit edit(target, pel2dll::EditMode::kAppend);
    if (!edit) {
      out.refused.push_back(at + "Unable to Add Record - File : CLIENT");
      continue;
    }
    edit.put("CLIENTREF", runtime::Value(static_cast<double>(ref)));
    for (size_t i = 0; i < fields.size(); ++i) {
      if (fields[i] <= 0 || cell(i).empty()) continue;
      edit.put(fields[i], *peldll::CellValue(target.field(fields[i]), cell(i)));
    }
    edit.put("TERMS", runtime::Value(terms));
    edit.put("PRIORITY", runtime::Value(priority));
    const runtime::Value limit = target.fieldGet("LIMIT");
    if (limit.isNumber() && limit.number() > 0)
      edit.put("MLIMIT", runtime::Value(runtime::Round(limit.number() * 0.4, 0)));
    if (!edit.commit(xbase::kNotifyAppend)) {
      out.refused.push_back(at + "Not Saved");
      continue;
    }
    names.insert(name);
    ++out.imported;
  }
  return out;
}

CLIENTIMPORTCSV::CLIENTIMPORTCSV(QObject* owner, const std::string& caption, double terms)
    : ImportCSV(owner, new didodevo::CLIENT(), peldll::SetSecurity()),
      clients_(static_cast<didodevo::CLIENT*>(target())),
      terms_(terms) {
  setWindowTitle(QString::fromStdString("Import From A CSV File Into : " + caption));
  // Opened in the shell's frame: Cancel closes the window and its frame.
  disconnect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(cancelButton, &QPushButton::clicked, this, &QWidget::close);
  // Only the columns a file may fill are offered.
  const bool right = AccountRight();
  for (int i = FieldBox->count() - 1; i >= 0; --i) {
    if (!ImportableColumn(FieldBox->item(i)->text().toStdString(), right)) delete FieldBox->takeItem(i);
  }
}

CLIENTIMPORTCSV::~CLIENTIMPORTCSV() = default;

bool CLIENTIMPORTCSV::SaveButton() {
  if (!allowed() || !work()) return false;
  std::vector<std::string> columns;
  std::vector<int> fields;
  for (int n = 1; n <= oGrid->openColumnCount(); ++n) {
    columns.push_back(oGrid->getOpenColumn(n)->name());
    fields.push_back(Assignment(columns.back()));
  }
  std::vector<std::vector<std::string>> rows;
  bool heading = true;
  for (work()->goTop(); !work()->eof(); work()->skip(1)) {
    if (work()->deleted()) continue;
    if (heading) {  // the file's first line names its columns
      heading = false;
      continue;
    }
    std::vector<std::string> row;
    for (const std::string& c : columns) row.push_back(runtime::Trim(work()->fieldGet(c).text()));
    rows.push_back(std::move(row));
  }
  outcome_ = ImportClients(*clients_, fields, rows, terms_, AccountRight());
  std::string text = std::to_string(outcome_.imported) + " Client(s) Imported, " +
                     std::to_string(outcome_.refused.size()) + " Row(s) Refused";
  for (size_t i = 0; i < outcome_.refused.size() && i < 20; ++i) text += "\n" + outcome_.refused[i];
  if (outcome_.refused.size() > 20) text += "\n...";
  if (outcome_.refused.empty()) {
    pel2dll::InfoMessage("Saved! " + text);
  } else {
    pel2dll::WarningMessage(text);
  }
  saveButton->setEnabled(false);  // the same rows are not imported twice
  return outcome_.refused.empty();
}

}  // namespace didodevo::clients
