/*
 * Builds station lists by walking the station table from top to end and turning each fitting
 * record into a pair of name and reference. Each list gets its own table object, so no position or
 * scope carries over between calls. ASTATION and STATIONSLIST read the whole table and filter by
 * kind, while ASERVICESTATION leaves the filtering to the scope set by SETASERVER. A table that
 * does not open gives no station rows and no error.
 */
#include "didodevo/production/station_picks.h"

namespace didodevo::production {

namespace {

StationPick Row(STATION& s) { return {s.fieldGet("DESCRIPT").text(), s.fieldGet("STATIONREF").number()}; }

}  // namespace

std::vector<StationPick> ASTATION(const std::string& kind1, const std::string& kind2) {
  std::vector<StationPick> rows;
  STATIONLOOKUP s;
  if (!s.isOpen()) return rows;
  const bool all = kind1.empty() && kind2.empty();
  for (bool more = s.goTop(); more && !s.eof(); more = s.skip()) {
    const std::string kind = s.fieldGet("STATTYPE").text();
    // Compared over the argument's length, as the stored code is one letter.
    const auto matches = [&kind](const std::string& k) { return !k.empty() && kind.compare(0, k.size(), k) == 0; };
    // A single "or" test gives a station one row even when both kinds match it.
    if (all || matches(kind1) || matches(kind2)) rows.push_back(Row(s));
  }
  return rows;
}

std::vector<StationPick> ASTATIONALL(const std::string& kind) {
  std::vector<StationPick> rows = ASTATION(kind, "");
  rows.emplace_back("All Stations", 0);
  return rows;
}

// The pointer is never null, so callers test isOpen instead. The same key at both ends of the
// scope leaves just that kind, and goTop comes last so that it lands inside the scope.
std::unique_ptr<STATIONLOOKUP> SETASERVER(const std::string& kind) {
  auto s = std::make_unique<STATIONLOOKUP>();
  if (!s->isOpen()) return s;
  (void)s->setOrder("stattype");
  (void)s->table().setScope(xbase::ScopeEnd::kTop, runtime::Value(kind));
  (void)s->table().setScope(xbase::ScopeEnd::kBottom, runtime::Value(kind));
  (void)s->goTop();
  return s;
}

std::vector<StationPick> ASERVICESTATION(const std::string& kind) {
  std::vector<StationPick> rows;
  std::unique_ptr<STATIONLOOKUP> s = SETASERVER(kind);
  if (!s->isOpen()) return rows;
  for (bool more = s->goTop(); more && !s->eof(); more = s->skip()) rows.push_back(Row(*s));
  return rows;
}

std::vector<StationPick> STATIONSLIST(const std::string& kind) {
  std::vector<StationPick> rows;
  STATIONLOOKUP s;
  if (!s.isOpen() || kind.empty()) return rows;
  for (bool more = s.goTop(); more && !s.eof(); more = s.skip()) {
    if (s.fieldGet("STATTYPE").text() == kind) rows.push_back(Row(s));
  }
  return rows;
}

}  // namespace didodevo::production
