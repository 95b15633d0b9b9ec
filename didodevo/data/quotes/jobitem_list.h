#pragma once
// JOBITEMLIST: the contract items as the contract windows open them, with
// a stock look-up of its own (order "pprodref") for the texts of a line:
// the stock column of the item list, the stock name of the statistics, the
// size text, any stock column, and the line balance of a save.
#include <memory>
#include <string>
#include <string_view>

#include "didodevo/data/quotes/jobitem.h"

namespace didodevo {

class STOCKLOOKUP;

class JOBITEMLIST : public JOBITEM {
 public:
  explicit JOBITEMLIST(const peldll::OpenArgs& args = {});
  ~JOBITEMLIST() override;

  // "Zero Stock Reference" without a product; else the stock name with its
  // thickness in front, toughened when TOUGHSTAT is set; "n/a" when the
  // product is not on file.
  std::string SHOWSTOCK();
  // "Non Stock Item" without a product; else the name without thickness,
  // toughened when kind is not 0; "n/a" when not on file.
  std::string SHOWSTOCKNAME(double kind);
  // A column of the line's stock record; the blank of its type when the
  // product is not on file.
  runtime::Value STOCKFIELD(std::string_view column);
  // "1200 x 800", "1200" without a width, a single blank without a length.
  std::string SIZESTRING();
  // SERVICES grows by services (those just added), NETT becomes nett and
  // DEBIT NETT + SERVICES. The minimum has no effect on a contract line.
  // REQUIRES: the caller holds the current record. False when a write failed.
  bool BALANCE(double nett, double services, double minimum);
  // Closes the stock look-up, then the items.
  void CLOSE();
  bool stockOpen() const;

 private:
  STOCKLOOKUP* Stock();
  std::unique_ptr<STOCKLOOKUP> stock_;
};

// SIZESTRING from its two numbers.
std::string ContractSizeText(double length, double width);

}  // namespace didodevo
