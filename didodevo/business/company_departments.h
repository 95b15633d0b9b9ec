#pragma once
// The company's default "Visible Price List Departments" (PLDEPART on the
// settings table GCP), read by the desk's price lists and the portal's.

namespace xbase {
class DataServer;
}

namespace didodevo {

// The mask PLDEPART of the server's current record; 0 (none of its own)
// when there is no record or no number above 0.
long long StoredDepartmentMask(xbase::DataServer* server);

// The company's default departments as the settings record holds them now
// (a default saved on any workstation counts at once); the one read at
// start-up when the settings cannot be read.
long long CompanyPriceListDepartments();

}  // namespace didodevo
