/*
 * Finds suppliers by number or in name order, and turns a supplier's TERMS number into text
 * through one payment-terms list shared by all callers.
 */
#include "didodevo/data/purchasing/supplier_lookups.h"

#include "helpers/pel3dll/code_tables.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

namespace {
runtime::Array& KeptTerms() {
  static runtime::Array terms;
  return terms;
}
}  // namespace

const runtime::Array& APAYMENTTERMS() {
  runtime::Array& terms = KeptTerms();
  // ForgetPaymentTerms empties this same array, so a reference handed out earlier sees the list
  // vanish and later refill.
  if (terms.empty()) terms = pel3dll::TableExpand("PAYMENT TERMS", 2);
  return terms;
}

void ForgetPaymentTerms() { KeptTerms().clear(); }

std::string SHOWTERMS(peldll::Supplier& supplier) {
  return pel3dll::TableGet(APAYMENTTERMS(), supplier.fieldGet("TERMS").number());
}

SUPPLIERLOOKUP::SUPPLIERLOOKUP(const runtime::Value& key) {
  if (!isOpen() || !setOrder("SSREFNUM")) return;
  goTop();
  if (!key.isEmpty()) (void)seek(key);
}

std::string SUPPLIERLOOKUP::SEEKSUPPLIER(const runtime::Value& key) {
  // On a closed table an empty key gives an empty name, while a real key gives "n/a".
  if (!isOpen()) return key.isEmpty() ? std::string() : std::string("n/a");
  if (!key.isEmpty() && !seek(key)) return "n/a";
  if (eof()) return std::string();
  return runtime::AllTrim(fieldGet("SUPPNAME").text());
}

SUPPLIERBYNAME::SUPPLIERBYNAME() {
  if (isOpen() && setOrder("SNAME")) goTop();
}

}  // namespace didodevo
