#pragma once
// Station pick lists: {name as stored, reference} rows for the combo and
// list boxes that choose a station, and the station table scoped to one
// kind. Each call reads the table afresh and takes no lock.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "didodevo/data/production/station.h"

namespace didodevo::production {

using StationPick = std::pair<std::string, double>;

// The stations whose kind is either argument (both empty: every station),
// by reference.
std::vector<StationPick> ASTATION(const std::string& kind1, const std::string& kind2);
// ASTATION(kind, "") and then {"All Stations", 0}.
std::vector<StationPick> ASTATIONALL(const std::string& kind);
// The stations of one kind by name, letter case ignored.
std::vector<StationPick> ASERVICESTATION(const std::string& kind);
// The station look-up in order "stattype", scoped to kind; the caller owns it.
std::unique_ptr<STATIONLOOKUP> SETASERVER(const std::string& kind);
// The stations whose kind is exactly kind (empty: none), by reference.
std::vector<StationPick> STATIONSLIST(const std::string& kind);

}  // namespace didodevo::production
