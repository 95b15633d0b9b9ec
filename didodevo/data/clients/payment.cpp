#include "didodevo/data/clients/payment.h"

#include "helpers/pel3dll/code_tables.h"
#include "helpers/pel3dll/scoped_change.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

const runtime::Array& PAYMENT::SHOWTYPE() {
  if (!types_) types_ = pel3dll::TableExpand("PAYMENT TYPE", 2);
  return *types_;
}

std::string PAYMENT::TypeText() { return pel3dll::TableGet(SHOWTYPE(), fieldGet("PTYPE").number()); }

namespace {

// A payment recalled comes back without the allocation lines that went
// with it: one that allocated anything would name money no row holds, so
// only one that allocated nothing comes back. Every other write passes.
std::string PaymentRecallRule(const pel3dll::JudgedRecord& r) {
  xbase::Table& t = r.table;
  if (r.before.empty() || r.before[0] != '*' || t.deleted()) return {};
  const runtime::Value allocated = t.fieldGet(t.fieldPos("ALLOCATED"));
  if (runtime::Round(allocated.isNumber() ? allocated.number() : 0, 2) == 0) return {};
  const runtime::Value payref = t.fieldGet(t.fieldPos("PAYREF"));
  return "Payment " + runtime::NTrim(payref.isNumber() ? payref.number() : 0) +
         " - Its Allocation Lines Went With It : Not Recalled";
}

[[maybe_unused]] const bool kPaymentRecallRule = (pel3dll::SetCommitRule("PAYMENT", PaymentRecallRule), true);

}  // namespace

}  // namespace didodevo
