#pragma once
// SPECIALSTOCKCSVIMPORT: the CSV import window of one client's special
// stock prices. The file is loaded and shown as by the generic import; the
// user may delete rows (the first row left is the heading); "Save To
// Client" writes the client's rows one by one under a progress window with
// Abort, each row whole or not at all, and ends with the account: counts
// and one line per bad or skipped line.
#include <functional>
#include <string>

#include "didodevo/pricing/special_price_csv.h"
#include "didodevo/pricing/windows/special_price_import.h"
#include "peldll/codetables/import_csv.h"

namespace didodevo::pricing {

class SPECIALSTOCKCSVIMPORT : public peldll::ImportCSV {
  Q_OBJECT

 public:
  SPECIALSTOCKCSVIMPORT(QObject* owner, double client);

  // Writes the loaded rows; true when the run ended (all rows or Abort).
  bool SaveButton() override;
  // The loaded rows as the reader sees them: the first row left is the
  // heading; line numbers are the file's.
  CsvPriceFile LoadedRows();
  const CsvImportOutcome& outcome() const { return outcome_; }
  // Called after a save so that the opener's list shows the new prices.
  std::function<void()> saved;

 private:
  double client_;
  CsvImportOutcome outcome_;
};

}  // namespace didodevo::pricing
