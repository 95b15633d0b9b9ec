#include "didodevo/business/company_departments.h"

#include "didodevo/business/app_getters.h"
#include "didodevo/data/settings/gcp.h"

namespace pricing {

long long CompanyPriceListDepartments() {
  didodevo::GCP gcp;
  if (gcp.isOpen() && !gcp.eof() && gcp.fieldPos("PLDEPART") > 0) {
    const runtime::Value v = gcp.fieldGet("PLDEPART");
    return v.isNumber() && v.number() > 0 ? static_cast<long long>(v.number()) : 0;
  }
  return didodevo::GETPLDEPART();
}

}  // namespace pricing
