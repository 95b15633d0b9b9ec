/*
 * Copies order or quote records into freshly appended ones inside a caller's change: a header, its
 * items and their service lines. Each copy moves the fields the two tables share, then lays the
 * new record's own numbers and dates over them. The two reset functions then blank what belongs to
 * the original's progress and money, so they have to run after the copy. Nothing here commits: a
 * false return or an empty list leaves earlier puts in the change for the caller to deal with.
 */
#include "didodevo/orders/items/item_copy.h"

#include "platform/runtime/strfuncs.h"
#include "platform/runtime/value.h"

namespace orders::items {
namespace {

// The types not named here, character fields among them, get the empty string.
runtime::Value BlankOf(const xbase::FieldSpec& f) {
  switch (f.type) {
    case 'N':
      return runtime::Value(0.0);
    case 'D':
      return runtime::Value(runtime::Date());
    case 'L':
      return runtime::Value(false);
    default:
      return runtime::Value(std::string());
  }
}

// Names the table does not have are passed over, so one list can serve tables with different
// columns. The first refused put ends the run.
bool ResetFields(pel3dll::ScopedChange& change, const pel3dll::TableRef& t, uint32_t rec,
                 const std::vector<std::string>& fields) {
  xbase::DataServer& s = t.server();
  for (const std::string& name : fields) {
    const int pos = s.fieldPos(name);
    if (pos == 0) continue;
    if (!change.put(t, rec, name, BlankOf(s.field(pos)))) return false;
  }
  return change.ok();
}

// A record's non-empty fields with their types, read before anything is
// written: a put moves the row pointer of the table it writes.
struct Field {
  std::string name;
  // Kept so that PutFields can compare it with the target column's type.
  char type;
  runtime::Value value;
};
std::vector<Field> ReadFields(xbase::DataServer& from) {
  std::vector<Field> out;
  // Field positions count from 1; fieldPos gives 0 for a name not found.
  for (int pos = 1; pos <= from.fieldCount(); ++pos) {
    runtime::Value v = from.fieldGet(pos);
    // An empty source field is left out, so the target keeps what it holds there: the copy suits a
    // new record, not one already filled.
    if (!v.isEmpty()) out.push_back({from.field(pos).name, from.field(pos).type, std::move(v)});
  }
  return out;
}

bool PutFields(pel3dll::ScopedChange& change, const std::vector<Field>& fields, const pel3dll::TableRef& to,
               uint32_t rec) {
  xbase::DataServer& target = to.server();
  for (const Field& f : fields) {
    const int there = target.fieldPos(f.name);
    // A column of the same name but another type is skipped rather than converted.
    if (there == 0 || target.field(there).type != f.type) continue;
    if (!change.put(to, rec, f.name, f.value)) return false;
  }
  return change.ok();
}

}  // namespace

// The source must stand on the record to copy. It is read whole before the first put, so both may
// be the same table.
bool CopyRecord(pel3dll::ScopedChange& change, xbase::DataServer& from, const pel3dll::TableRef& to, uint32_t rec) {
  return PutFields(change, ReadFields(from), to, rec);
}

bool ITEMSAVEHEADER(pel3dll::ScopedChange& change, const pel3dll::TableRef& created, uint32_t rec,
                    xbase::DataServer& old, int priority, std::string_view numberField, int64_t number,
                    std::string_view dateField, runtime::Date today) {
  if (today.isBlank()) today = runtime::Date::Today();
  // Read before the copy, whose puts may move the row pointer if old and created share a table.
  const runtime::Date due = old.fieldGet("TOBEDEL").date();
  if (!CopyRecord(change, old, created, rec)) return false;
  // These follow the copy, which would otherwise bring the original's values back. A blank due
  // date becomes the next day: today 10 March gives 11 March.
  return change.put(created, rec, "PRIORITY", runtime::Value(double(priority))) &&
         change.put(created, rec, "TOBEDEL", runtime::Value(due.isBlank() ? today.addDays(1) : due)) &&
         change.put(created, rec, "UPDATED", runtime::Value(today)) &&
         change.put(created, rec, dateField, runtime::Value(today)) &&
         change.put(created, rec, numberField, runtime::Value(double(number)));
}

bool ITEMSAVEITEMS(pel3dll::ScopedChange& change, const pel3dll::TableRef& created, uint32_t rec,
                   xbase::DataServer& old, int64_t delref, int64_t delrefA, int64_t number,
                   std::string_view numberField) {
  if (!CopyRecord(change, old, created, rec)) return false;
  return change.put(created, rec, numberField, runtime::Value(double(number))) &&
         change.put(created, rec, "DELREF", runtime::Value(double(delref))) &&
         change.put(created, rec, "DELREFA", runtime::Value(double(delrefA)));
}

// Returns the new lines' record numbers in the order the old ones were read. An empty result means
// either no old lines or a refused write; the change's state tells which.
std::vector<uint32_t> ITEMSAVESERVICES(pel3dll::ScopedChange& change, xbase::DataServer& oldServices,
                                       const pel3dll::TableRef& newServices, int64_t oldDelRef, int64_t newDelRef) {
  // The old lines are found first: appending to the same table moves its pointer.
  std::vector<std::vector<Field>> sources;
  const int order = oldServices.orderNumber();
  oldServices.setOrder("DELSERV");
  // The key is the number as text of width 8, so 1234 is sought with four leading spaces. The loop
  // tests DELREF itself, so landing on another item's line copies nothing.
  oldServices.seek(runtime::Value(runtime::Str(double(oldDelRef), 8)), true);
  while (!oldServices.eof() && static_cast<int64_t>(oldServices.fieldGet("DELREF").number()) == oldDelRef) {
    sources.push_back(ReadFields(oldServices));
    oldServices.skip(1);
  }
  // The caller's index order is put back, but not its row position.
  oldServices.setOrder(order);
  std::vector<uint32_t> made;
  for (const std::vector<Field>& src : sources) {
    const uint32_t rec = change.append(newServices);
    if (rec == 0) return {};
    // DELREF comes last because the copied fields carry the old item's number.
    if (!PutFields(change, src, newServices, rec) ||
        !change.put(newServices, rec, "DELREF", runtime::Value(double(newDelRef))))
      return {};
    made.push_back(rec);
  }
  return made;
}

// PRIORITY, TOBEDEL and UPDATED are not listed, so what ITEMSAVEHEADER set there survives the
// reset.
const std::vector<std::string>& CopiedHeaderResets() {
  static const std::vector<std::string> fields = {
      // state: delivered, invoiced, in production, despatched, optimised, locked, checked, on a run
      "DELDATE", "PRINTEDI", "PRINTEDC", "DINDESP", "OPDATE", "COMPLETED", "CUTDATE", "RUNREF", "PACKREF", "LABELS",
      "INTERNET", "CHECKED", "ONHOLD", "EMAILFLAG", "SCDATE", "SCTIME", "SCPRIORITY", "ESTDEL", "NCRREF", "NCRACTION",
      "NCRREASON",
      // money: set again by the re-total from the copied items
      "COST", "STAX", "BAL", "PAID", "DEBIT", "PREVBAL", "ROUNDING", "INVMIN"};
  return fields;
}

// COST, NETT, DEBIT and SERVICES are not listed: a copied item keeps its price. DELREF and DELREFA
// stay as ITEMSAVEITEMS wrote them.
const std::vector<std::string>& CopiedItemResets() {
  static const std::vector<std::string> fields = {
      "DELDATE",    "CUTDATE",    "TOUGHDATE",  "ASSEMDATE", "WASHDATE",  "CUTTICKET",  "OPDATE",     "OPTJOB",
      "STATCURR",   "STATNEXT",   "STATNEXTNM", "SEQNEXT",   "SEQCURR",   "PRODBATCHC", "PRODBATCHT", "PRODBATCHD",
      "PRODBATCHS", "PRODBATCHA", "MACHINEREF", "REBATCH",   "PIECESRB",  "STATRB",     "DELREFRB",   "DELIVERED",
      "CSPROC",     "CSAVAIL",    "TSREQ",      "TSAVAIL",   "TSPROC",    "ASREQ",      "ASAVAIL",    "ASPROC",
      "DSREQ",      "DSAVAIL",    "DSPROC",     "WASHPROC",  "WASHAVAIL", "WASHREQ",    "RSREQ",      "RSLOADED",
      "RACK",       "SLOT",       "SLOTREF",    "LOCREF",    "RUNREF",    "RUNSEQ",     "PACKREF",    "SLIPREF",
      "POSTED",     "LABELFLAG",  "LABELBAR",   "NCRREF",    "NCRVALUE",  "PAYREF",     "CREDIT"};
  return fields;
}

bool ResetCopiedHeader(pel3dll::ScopedChange& change, const pel3dll::TableRef& header, uint32_t rec) {
  return ResetFields(change, header, rec, CopiedHeaderResets());
}

bool ResetCopiedItem(pel3dll::ScopedChange& change, const pel3dll::TableRef& item, uint32_t rec) {
  return ResetFields(change, item, rec, CopiedItemResets());
}

}  // namespace orders::items
