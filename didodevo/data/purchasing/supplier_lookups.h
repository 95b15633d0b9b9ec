#pragma once
// The supplier look-ups and the payment-terms list: a supplier by number
// (SUPPLIERLOOKUP, order "SSREFNUM") or in name order (SUPPLIERBYNAME,
// order "SNAME"), and the text of a supplier's payment terms.
#include <string>

#include "peldll/tables/supplier.h"
#include "platform/runtime/value.h"

namespace didodevo {

// The code table "PAYMENT TERMS" as {text, element number} pairs, read on
// first use (again while it is empty) and kept while the program runs.
const runtime::Array& APAYMENTTERMS();
// Forgets the kept list (a new data folder).
void ForgetPaymentTerms();
// The trimmed text of the supplier's TERMS in APAYMENTTERMS; empty for 0 or
// an element the list lacks.
std::string SHOWTERMS(peldll::Supplier& supplier);

class SUPPLIERLOOKUP : public peldll::Supplier {
 public:
  // On the supplier of that number (past the end when there is none), or on
  // the first supplier by number when the key is empty.
  explicit SUPPLIERLOOKUP(const runtime::Value& key = runtime::Value());
  // With a key: the trimmed name of that supplier, "n/a" when there is
  // none. With an empty key: the trimmed name of the current record (empty
  // past the end), no seek.
  std::string SEEKSUPPLIER(const runtime::Value& key);
};

class SUPPLIERBYNAME : public peldll::Supplier {
 public:
  SUPPLIERBYNAME();
};

}  // namespace didodevo
