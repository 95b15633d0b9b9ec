#include "didodevo/data/clients/payment.h"

#include "helpers/pel3dll/code_tables.h"

namespace didodevo {

const runtime::Array& PAYMENT::SHOWTYPE() {
  if (!types_) types_ = pel3dll::TableExpand("PAYMENT TYPE", 2);
  return *types_;
}

std::string PAYMENT::TypeText() { return pel3dll::TableGet(SHOWTYPE(), fieldGet("PTYPE").number()); }

}  // namespace didodevo
