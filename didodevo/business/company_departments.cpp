/*
 * Reads the department mask from the settings table at each call, with the start-up value as
 * fallback.
 */
#include "didodevo/business/company_departments.h"

#include "didodevo/business/app_getters.h"
#include "didodevo/data/settings/gcp.h"

namespace didodevo {

long long StoredDepartmentMask(xbase::DataServer* s) {
  if (s == nullptr || !s->isOpen() || s->eof()) return 0;
  const runtime::Value v = s->fieldGet("PLDEPART");
  return v.isNumber() && v.number() > 0 ? static_cast<long long>(v.number()) : 0;
}

long long CompanyPriceListDepartments() {
  GCP gcp;
  // A stored 0 is returned as it stands; the fallback is not for it.
  if (gcp.isOpen() && !gcp.eof() && gcp.fieldPos("PLDEPART") > 0) return StoredDepartmentMask(&gcp);
  return GETPLDEPART();
}

}  // namespace didodevo
