/*
 * Builds the list of an edition's data files from constant tables and turns it into input for the
 * re-index facility. FilesArray takes the edition's own table, appends the shared one and replaces
 * each folder marker with a real path; FILESARRAY calls it with the running application's id and
 * current folders. ReIndexCatalogue then forms the file paths and looks up each table class among
 * the registered program tables.
 */
#include "didodevo/app/data_file_catalogue.h"

#include "didodevo/data/table_subsystems.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/app_state.h"

namespace didodevo {

namespace {

// A marker instead of a path: the folders are known only at run time, so Append puts them in when
// the rows are built.
enum Folder { kData, kReport };

// The initialisers below rely on this member order, and since four members are plain strings, two
// swapped values would still compile. tableClass has to match a name registered in
// ProgramTables(), or the re-index gets no description for that file.
struct Entry {
  const char* title;
  const char* baseName;
  Folder folder;
  const char* tableClass;
  const char* keyField;
};

// The full edition's own files.
const Entry kFull[] = {
    {"Clients", "client", kData, "CLIENT", "CLIENTREF"},
    {"Running Sheets", "runsht", kData, "RUNNINGSHEET", "RUNREF"},
    {"Quotes", "Qinvoice", kData, "QINVOICE", "QORDER"},
    {"Quote Items", "qdeliv", kData, "QDELIVERY", "QORDER"},
    {"Optimiser Jobs", "optom", kData, "OPTJOB", "OPTREF"},
    {"Speed Payments", "speedpay", kData, "SPEEDPAY", ""},
    {"Purchase Orders", "purchase", kData, "PURCHASEORDER", "SREFNUM"},
    {"Purchase Order Items", "items", kData, "PITEMS", "PREFNUM"},
    {"Manufactured Components", "construc", kData, "CONSTRUC", "PRODUCTREF"},
    {"History", "clihist", kData, "HISTORY", "CLIENTREF"},
    {"A/R Invoices", "INvoice", kData, "INVOICE", "ORDER"},
    {"A/R Invoice Items", "delivery", kData, "DELIVERY", "ORDER"},
    {"NCRs", "ncr", kData, "NCR", "NCRREF"},
    {"A/R Payments", "payment", kData, "PAYMENT", "CLIENTREF"},
    {"Service Link - Orders", "delserv", kData, "DELSERV", "DELREF"},
    {"Service Link - Stock", "delservs", kData, "DELSERVSTOCK", "DELREF"},
    {"Service Link - Purchase Orders", "delservp", kData, "DELSERVPO", "DELREF"},
    {"Service Link - Quotes", "delservq", kData, "DELSERVQUOTE", "DELREF"},
    {"Service Link - Contract Items", "delservj", kData, "DELSERVJ", "DELREF"},
    {"Services", "service", kData, "SERVICE", "SERVICEREF"},
    {"Special Service Prices", "cliserv", kData, "SPECIALSERVICE", "CLIENTREF"},
    {"Special Service Prices - Pending", "cliservp", kData, "CLISERVP", ""},
    {"Special Stock Prices", "prices", kData, "SPECIALPRICE", "CLIENTREF"},
    {"Special Stock Prices - Pending", "pricepen", kData, "PRICEPEN", ""},
    {"Stock", "stock", kData, "STOCK", "PRODUCTREF"},
    {"Stock Sizes", "product2", kData, "STOCKSIZE", "PRODUCTREF"},
    {"Stock Sizes Branch", "ssbranch", kData, "SSBRANCH", "BRANCHREF"},
    {"Stock Sizes Stock Take", "stockidt", kData, "STOCKIDT", ""},
    {"Users", "employee", kData, "USERS", "PAY_NO"},
    {"Dates", "DATEs", kData, "DATES", "LOCKDATE"},
    {"Containers", "contain", kData, "CONTAINER", "CONTAINREF"},
    {"Branch", "branch", kData, "BRANCH", "CLIENTREF"},
    {"Running Sheet Area", "runarea", kData, "RUNAREA", "AREAREF"},
    {"Post Codes", "pcode", kData, "POST_CODE", ""},
    {"Letters", "letstore", kData, "LETTER", ""},
    {"Stock Movement", "store", kData, "STORE", "PRODUCTREF"},
    {"Stations", "STATIon", kData, "STATION", "STATIONREF"},
    {"Machines", "machine", kData, "MACHINE", "STATIONREF"},
    {"Locations", "LOCAtion", kData, "LOCATION", "LOCREF"},
    {"Production Batches", "prodbat", kData, "PRODBAT", "PRODBATCH"},
    {"Production Batch Items", "proditem", kData, "PRODITEM", "PRODBATCH"},
    {"Attached Files", "scanned", kData, "SCANNED", "CLIENTREF"},
    {"Contracts", "job", kData, "JOB", "JOBREF"},
    {"Contract Items", "jobitem", kData, "JOBITEM", "JOBREF"},
    {"Client Contacts", "contact", kData, "CONTACT", "CONTACTREF"},
    {"Report Definition Files", "reports", kData, "REPORTS", "TITLE"},
    {"Re Batches", "rebatch", kData, "REBATCH", "RBREF"},
    {"Client Stock Codes", "clistock", kData, "CLISTOCK", "CLIENTREF"},
    {"Client Service Codes", "cservice", kData, "CLIENTSERVICE", "CLIENTREF"},
    {"Toughened Station Samples", "tsample", kData, "TSAMPLE", "TSREF"},
    {"Production Streams", "pstream", kData, "PSTREAM", "STREAMREF"},
    {"Production Stream Service Station Link", "pssslink", kData, "PSSSLINK", "STREAMREF"},
    {"Global Settings", "globset", kData, "GLOBSET", ""},
    {"Report Menu Security", "secmen", kData, "SECMEN", ""},
    {"Stock Levels", "stocklvl", kData, "STOCKLVL", ""},
    {"Bank Accounts", "bankacc", kData, "BANKACCOUNT", ""},
    {"Dictionary", "diction", kData, "DICTION", ""},
    {"Report Orders", "oecut", kReport, "OECUT", ""},
    {"Report Items", "oeitem", kReport, "OEITEM", ""},
    {"Report Services", "oeserv", kReport, "OESERV", ""},
    {"Report Notes", "oenotes", kReport, "OENOTES", ""},
    {"Report History", "oehist", kReport, "OEHIST", ""},
};
// The selection edition's own files.
const Entry kSelection[] = {
    {"AS 1288 Span Constants", "span1288", kData, "SPAN1288", ""},
    {"AS 1288 Table A4", "tablea4", kData, "TABLEA4", ""},
    {"Corvan Universal Stock", "cgstock", kData, "CGSTOCK", ""},
};
// Both editions'.
const Entry kCommon[] = {
    {"Suppliers", "supplier", kData, "SUPPLIER", "SREFNUM"},
    {"Common Counters (GCP)", "gcp", kData, "GCP", ""},
    {"Branch Counters (Glass)", "glass", kData, "GLASS", ""},
    {"System Tables", "tables", kData, "TABLES", ""},
    {"Statement Notes", "statenot", kData, "STATENOT", ""},
    {"Racks", "racks", kData, "RACKS", ""},
    {"Slots", "slots", kData, "SLOTS", ""},
    {"Item Rack Slot", "rackslot", kData, "RACKSLOT", ""},
};

// N is deduced from the array, so a row added to one of the tables above needs no count changed
// here.
template <std::size_t N>
void Append(std::vector<DataFileRow>& rows, const Entry (&entries)[N], const std::string& data,
            const std::string& report) {
  // Rows keep the order of the constant table, and rows already in the vector stay in front. The
  // texts are copied into strings, so the result does not depend on the folder arguments
  // afterwards.
  for (const Entry& e : entries) {
    rows.push_back({e.title, e.baseName, e.folder == kReport ? report : data, e.tableClass, e.keyField, 0});
  }
}

}  // namespace

// The full edition gives 62 own rows plus 8 common ones, 70 in all; the selection edition gives 3
// plus 8, so 11. A row added to the common table raises both totals.
std::vector<DataFileRow> FilesArray(uint32_t applicationId, const std::string& dataFolder,
                                    const std::string& reportFolder) {
  std::vector<DataFileRow> rows;
  // Just this id selects the short table; any other, such as 16 for the production edition, falls
  // through to the full one.
  if (applicationId == 2048) {
    Append(rows, kSelection, dataFolder, reportFolder);
  } else {
    Append(rows, kFull, dataFolder, reportFolder);
  }
  // The shared rows come last, so a row's position depends on the edition: "Suppliers" is at index
  // 3 in the selection edition and at index 62 in the full one. Look rows up by title or class
  // rather than by a fixed index.
  Append(rows, kCommon, dataFolder, reportFolder);
  return rows;
}

// Id and folders are read at each call, so call it again after the data path changes.
std::vector<DataFileRow> FILESARRAY() {
  return FilesArray(peldll::ApplicationID(), pel3dll::SetDataPath(), pel3dll::SetRepPath());
}

// Gives one table per row in the same order, including rows whose class is not registered.
std::vector<peldll::ReIndexTable> ReIndexCatalogue(const std::vector<DataFileRow>& rows) {
  std::vector<peldll::ReIndexTable> tables;
  for (const DataFileRow& r : rows) {
    // Find may give null. Otherwise the result holds a pointer to the registered description, not
    // a copy, so the registration must outlive the returned tables.
    const peldll::RegisteredTable* known = ProgramTables().Find(r.tableClass);
    // No separator is inserted, so the folder must already end in one: "data/" with "INvoice"
    // gives "data/INvoice.dbf". The letter case of the base name is passed on unchanged.
    tables.push_back({r.title, r.folder + r.baseName + ".dbf", known ? &known->description() : nullptr});
  }
  return tables;
}

}  // namespace didodevo
