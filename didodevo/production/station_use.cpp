/*
 * Answers whether a station or rack may be deleted by looking for rows that still refer to it. For
 * a station the tables are tried one after another, by a full pass or by an index seek, and the
 * first use found ends the search with its refusal text. For a rack only its own slots are read.
 * Nothing is written.
 */
#include "didodevo/production/station_use.h"

#include <initializer_list>

#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/production/machine.h"
#include "didodevo/data/production/pstream.h"
#include "didodevo/data/production/racks.h"
#include "didodevo/data/production/slots.h"
#include "didodevo/data/settings/users.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::production {

namespace {

// A column the table lacks, or one that holds no number, reads as 0.
double Number(xbase::DataServer& s, int pos) {
  if (pos <= 0) return 0;
  const runtime::Value v = s.fieldGet(pos);
  return v.isNumber() ? v.number() : 0;
}

// Whether a row of the table holds value in one of fields (a whole pass,
// stopping at the first; deletes are rare and must see every row).
bool AnyRowNames(xbase::DataServer& t, std::initializer_list<const char*> fields, double value) {
  if (!t.isOpen()) return false;
  std::vector<int> pos;
  for (const char* f : fields) {
    // Columns the table does not have are dropped, so the pass runs on those that remain.
    if (const int p = t.fieldPos(f); p > 0) pos.push_back(p);
  }
  if (pos.empty()) return false;
  (void)t.setOrder(0);
  for (bool more = t.goTop(); more && !t.eof(); more = t.skip()) {
    for (int p : pos) {
      if (Number(t, p) == value) return true;
    }
  }
  return false;
}

std::string Refusal(const char* what, const char* user) {
  return std::string(what) + " In Use By " + user + " - Cannot Delete";
}

}  // namespace

std::string StationInUse(double station) {
  // Unset station columns read as 0, so a search for 0 would match nearly any row.
  if (station == 0) return {};
  {
    DELIVERY items;
    if (AnyRowNames(items, {"CUTSTAT", "WASHSTAT", "TOUGHSTAT", "ASSEMSTAT", "DESSTAT"}, station))
      return Refusal("Station", "Order Items");
  }
  {
    DELSERV services;
    if (AnyRowNames(services, {"STATIONREF"}, station)) return Refusal("Station", "Order Item Services");
  }
  {
    PSTREAM streams;
    if (AnyRowNames(streams, {"CUT", "WASHING", "PAINTING", "TOUGH", "ASSEMBLY", "DESPATCH"}, station))
      return Refusal("Station", "Production Streams");
  }
  {
    MACHINE machines;
    if (machines.isOpen() && machines.setOrder("station") && machines.seek(runtime::Value(station)))
      return Refusal("Station", "Machines");
  }
  {
    RACKS racks;
    // This index is sought with the station as text six wide, unlike the numeric seek on the
    // machines; the column is then compared because the seek may land on another station.
    if (racks.isOpen() && racks.setOrder("station") && racks.seek(runtime::Value(runtime::Str(station, 6)), true) &&
        !racks.eof() && racks.fieldGet("STATIONREF").number() == station)
      return Refusal("Station", "Racks");
  }
  {
    USERS users;
    if (AnyRowNames(users, {"PRODSTAT", "PRODSTAT1", "PRODSTAT2", "PRODSTAT3", "PRODSTAT4", "PRODSTAT5"}, station))
      return Refusal("Station", "Users");
  }
  return {};
}

std::string RackInUse(double rack) {
  SLOTS slots;
  if (!slots.isOpen() || !slots.setOrder("rack")) return {};
  const int delref = slots.fieldPos("DELREF");
  const int item = slots.fieldPos("ITEMNUMBER");
  (void)slots.seek(runtime::Value(runtime::Str(rack, 6)), true);
  // Ends at the first slot of another rack. Either reference being set is enough to count the slot
  // as filled.
  for (; !slots.eof() && slots.fieldGet("RACKREF").number() == rack; slots.skip()) {
    if (Number(slots, delref) != 0 || Number(slots, item) != 0) return "Rack Slots Hold Pieces - Cannot Delete";
  }
  return {};
}

}  // namespace didodevo::production
