#pragma once
// The company's default "Visible Price List Departments" (PLDEPART on the
// settings table GCP), read by the desk's price lists and the portal's.

namespace pricing {

// The company's default departments as the settings record holds them now
// (a default saved on any workstation counts at once); the one read at
// start-up when the settings cannot be read.
long long CompanyPriceListDepartments();

}  // namespace pricing
