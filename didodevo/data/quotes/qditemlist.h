#pragma once
// QDITEMLIST: the quote lines as the quote item list shows and totals them.
// Opens in order "QDQORDER" (the lines of a quote together).
#include <memory>
#include <string>

#include "didodevo/data/quotes/qdelivery.h"

namespace didodevo {

class STOCKLOOKUP;

class QDITEMLIST : public QDELIVERY {
 public:
  explicit QDITEMLIST(const peldll::OpenArgs& args = {});
  ~QDITEMLIST() override;

  // BALANCE: a non-zero services amount is added to SERVICES, a nett not
  // below 0 becomes NETT, then DEBIT = NETT + SERVICES. The caller holds
  // the record.
  [[nodiscard]] bool BALANCE(double nett, double addedServices);
  // "Non Stock Item" without a product; else the stock's name, or "n/a"
  // when the stock item is gone.
  std::string SHOWSTOCK();
  // "length x width".
  std::string SIZESTRING();
  // The line's stock thickness in millimetres (0 without a stock item) and
  // whether it is laminated glass.
  double STOCKTHICKMM();
  bool DETECTLAMI();

 protected:
  explicit QDITEMLIST(peldll::DeferOpen d);

 private:
  // The line's stock record, or none.
  STOCKLOOKUP* Stock();
  std::unique_ptr<STOCKLOOKUP> stock_;  // opened on first use
};

}  // namespace didodevo
