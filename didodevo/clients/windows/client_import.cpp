#include "didodevo/clients/windows/client_import.h"

#include <algorithm>
#include <set>
#include <utility>

#include "didodevo/business/app_getters.h"
#include "didodevo/clients/windows/client_form_acc.h"
#include "didodevo/data/settings/gcp.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/counters.h"
#include "helpers/pel3dll/scoped_change.h"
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
  const double priority = didodevo::PRIORITYORDER(1);
  // The refusals, told in the file's order.
  std::vector<std::pair<size_t, std::string>> refused;
  const auto told = [&] {
    std::stable_sort(refused.begin(), refused.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [row, text] : refused) out.refused.push_back(std::move(text));
    return out;
  };
  // Every row's cells decided first; the rows that pass then go in as one
  // change.
  struct Accepted {
    size_t row;
    std::string at;
  };
  std::vector<Accepted> passed;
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
    if (refusal.empty() && (nameColumn < 0 || Key(cell(static_cast<size_t>(nameColumn))).empty()))
      refusal = "No Client Name";
    if (!refusal.empty()) {
      refused.push_back({r, at + refusal});
      continue;
    }
    passed.push_back({r, at});
  }
  if (passed.empty()) return told();
  // The clients, with their numbers from the settings record, in one change:
  // a stop part way leaves neither the clients nor the counter moved.
  didodevo::GCP gcp;
  pel3dll::ScopedChange change(nullptr);
  if (!gcp.isOpen() || gcp.eof())
    change.fail({xbase::Code::kNotFound, "Unable to Update Counter CLIENTREF - File : GCP"});
  const uint32_t counter = change ? change.lock(gcp, pel3dll::Rank::kHeader) : 0;
  // Whether a client is on file is read under the counter's lock, which
  // every import holds until its clients are in: a second workstation's
  // import of the same file finds the first's clients, never none of them.
  // The names on file, closed clients too, and those of earlier rows.
  std::set<std::string> names;
  std::vector<Accepted> accepted;
  didodevo::CLIENT all;
  if (counter != 0 && change.reads(all)) {
    for (bool more = all.goTop(); more && !all.eof(); more = all.skip(1))
      names.insert(Key(all.fieldGet("SEARCHNAME").text()));
    if (change.walked(all)) {
      for (const Accepted& a : passed) {
        const std::vector<std::string>& row = rows[a.row];
        const std::string cell =
            static_cast<size_t>(nameColumn) < row.size() ? runtime::Trim(row[static_cast<size_t>(nameColumn)]) : "";
        if (!names.insert(Key(cell)).second) {
          refused.push_back({a.row, a.at + "Client Already On File : " + cell});
        } else {
          accepted.push_back(a);
        }
      }
    }
  }
  if (change && accepted.empty()) {
    (void)change.commit();  // nothing written: the counter's lock goes back
    return told();
  }
  if (!change) accepted = passed;  // each told below as not saved
  for (const Accepted& a : accepted) {
    if (!change || counter == 0) break;
    const std::vector<std::string>& row = rows[a.row];
    const auto cell = [&](size_t i) { return i < row.size() ? runtime::Trim(row[i]) : std::string(); };
    std::string full;
    const int64_t ref = pel3dll::GetNextReference(gcp, "CLIENTREF", &full);
    if (ref <= 0) {
      change.fail({xbase::Code::kFailed, full.empty() ? "Unable to Update Counter CLIENTREF - File : GCP" : full});
      break;
    }
    if (!change.wrote(true, gcp)) break;
    const uint32_t rec = change.append(target);
    if (rec == 0) break;
    (void)change.put(target, rec, "CLIENTREF", runtime::Value(static_cast<double>(ref)));
    for (size_t i = 0; i < fields.size() && change; ++i) {
      if (fields[i] <= 0 || cell(i).empty()) continue;
      (void)change.wrote(target.fieldPut(fields[i], *peldll::CellValue(target.field(fields[i]), cell(i))), target);
    }
    (void)change.put(target, rec, "TERMS", runtime::Value(terms));
    (void)change.put(target, rec, "PRIORITY", runtime::Value(priority));
    const runtime::Value limit = target.fieldGet("LIMIT");
    if (limit.isNumber() && limit.number() > 0)
      (void)change.put(target, rec, "MLIMIT", runtime::Value(runtime::Round(limit.number() * 0.4, 0)));
  }
  if (!change.commit()) {
    // Nothing of the change stands: every accepted row is told as not saved.
    const std::string why =
        change.failure().ok() ? std::string("Not Saved") : "Not Saved : " + change.failure().message();
    for (const Accepted& a : accepted) refused.push_back({a.row, a.at + why});
    return told();
  }
  out.imported = static_cast<int>(accepted.size());
  return told();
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
  if (rows.empty()) {
    pel2dll::WarningMessage("No Rows Found In " + loadedFile());
    return false;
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
