#include "didodevo/data/table_subsystems.h"

#include "peldll/tables/folder_tables.h"
#include "didodevo/data/services/add_tables.h"
#include "didodevo/data/clients/add_tables.h"
#include "didodevo/data/delivery/add_tables.h"
#include "didodevo/data/documents/add_tables.h"
#include "didodevo/data/glassselection/add_tables.h"
#include "didodevo/data/orders/add_tables.h"
#include "didodevo/data/production/add_tables.h"
#include "didodevo/data/purchasing/add_tables.h"
#include "didodevo/data/quotes/add_tables.h"
#include "didodevo/data/reports/add_tables.h"
#include "didodevo/data/settings/add_tables.h"
#include "didodevo/data/stock/add_tables.h"

namespace didodevo {

void AddProgramTables(peldll::TableRegistry& tables) {
  peldll::AddTables(tables);          // the framework
  settings::AddTables(tables);        // settings and users
  services::AddTables(tables);        // services and special prices
  clients::AddTables(tables);         // clients, contacts and accounts
  orders::AddTables(tables);          // orders, order items, item services, components
  stock::AddTables(tables);           // stock items, sizes, levels and movements
  production::AddTables(tables);      // stations and production item movements
  glassselection::AddTables(tables);  // the selection tool's work table
  reports::AddTables(tables);         // the work tables of the stock and price reports
  documents::AddTables(tables);       // the document print tables
  purchasing::AddTables(tables);      // purchase orders, containers, purchase lines and their services
  delivery::AddTables(tables);        // the running sheet prints
  quotes::AddTables(tables);          // quotes, quote lines, contracts, contract items and their services
}

namespace {
// The table layer judges a missing table of the data folder by these
// descriptions, in every program that links them.
[[maybe_unused]] const bool kTablesGiven = (peldll::GiveProgramTables(&ProgramTables), true);
}  // namespace

const peldll::TableRegistry& ProgramTables() {
  static const peldll::TableRegistry tables = [] {
    peldll::TableRegistry r;
    AddProgramTables(r);
    return r;
  }();
  return tables;
}

}  // namespace didodevo
