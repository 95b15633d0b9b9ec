#include "didodevo/pricing/windows/special_price_import_window.h"

#include "helpers/pel2dll/message_sink.h"
#include "peldll/app/progress.h"

namespace didodevo::pricing {

namespace {

std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

void Add(CsvImportOutcome& total, const CsvImportOutcome& one) {
  total.added += one.added;
  total.changed += one.changed;
  total.unchanged += one.unchanged;
  total.otherClients += one.otherClients;
  total.skipped += one.skipped;
  total.problems.insert(total.problems.end(), one.problems.begin(), one.problems.end());
}

}  // namespace

SPECIALSTOCKCSVIMPORT::SPECIALSTOCKCSVIMPORT(QObject* owner, double client)
    : ImportCSV(owner, nullptr, 0), client_(client) {
  setObjectName("SPECIALSTOCKCSVIMPORT");
}

CsvPriceFile SPECIALSTOCKCSVIMPORT::LoadedRows() {
  peldll::impcsv* rows = work();
  if (!rows) return {};
  // One text line per work row, so that the reader's line numbers are the
  // file's: deleted rows and the heading become blank lines, which it passes
  // over, and line 1 is blank or deleted whatever the user removed.
  std::string text;
  bool heading = true;
  const uint32_t count = rows->recCount();
  for (uint32_t r = 1; r <= count; ++r) {
    if (r > 1) text += "\n";
    if (!rows->goTo(r) || rows->deleted()) continue;
    if (heading) {
      heading = false;
      continue;
    }
    for (int f = 1; f <= 8; ++f) {
      if (f > 1) text += ",";
      const std::string column = std::string("FLD0") + static_cast<char>('0' + f);
      text += Quoted(rows->fieldGet(column).text());
    }
  }
  return ReadSpecialPriceCsv(text);
}

bool SPECIALSTOCKCSVIMPORT::SaveButton() {
  if (!work()) return false;
  const CsvPriceFile file = LoadedRows();
  outcome_ = {};
  outcome_.problems = file.problems;
  outcome_.skipped = static_cast<int>(file.problems.size());
  bool stopped = false;
  if (!file.rows.empty()) {
    peldll::Progress progress(window(), 1, static_cast<int>(file.rows.size()), "Saving");
    progress.Show();
    for (const CsvPriceRow& row : file.rows) {
      if (!progress.Advance()) {
        stopped = true;
        break;
      }
      // Row by row, so that Abort leaves every row written whole or not.
      Add(outcome_, ImportSpecialPrices(CsvPriceFile{{row}, {}}, client_));
    }
    progress.hide();
  }
  std::string account = outcome_.Summary();
  if (stopped) account = "Stopped - " + account;
  pel2dll::InfoMessage(account);
  saveButton->setEnabled(false);  // the same rows are not saved twice
  if (saved) saved();
  accept();
  return true;
}

}  // namespace didodevo::pricing
