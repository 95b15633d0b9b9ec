#pragma once
// Writes the rows of a special stock price CSV file that belong to one
// client into the client's special prices: one row per client and product,
// a price cell left blank keeps the price, and an account of what was
// added, changed and skipped and why. The client's lines are written in one
// change: a line that cannot be written (its row held elsewhere, a refused
// value) or a stop part way leaves every special price as it was, told with
// that line and "nothing imported".
#include <string>
#include <vector>

#include "didodevo/pricing/special_price_csv.h"

namespace didodevo::pricing {

struct CsvImportOutcome {
  int added = 0;
  int changed = 0;
  int unchanged = 0;
  int otherClients = 0;               // rows of other clients, passed over
  int skipped = 0;                    // rows not written: bad lines, no product, not in stock, held, refused
  std::vector<std::string> problems;  // one line each
  // "2 special prices added, 1 changed, 0 unchanged, 3 skipped." and the
  // problems under it.
  std::string Summary() const;
};

// The file's rows of `client` into SPECIALPRICE of the data folder.
CsvImportOutcome ImportSpecialPrices(const CsvPriceFile& file, double client);

}  // namespace didodevo::pricing
