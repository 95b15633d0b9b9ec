#pragma once
// Moving order items from the stations of their production stream to the
// stations of another stream: the item's cutting, toughening, assembly and
// despatch stations from the from-station's kind on, its current and next
// station with them, and its pending service lines from the from-station's
// sequence on to the target stations chosen for their services. Only
// station references change; a kind the target stream has no station for
// keeps the item's station, so no item loses a station it had.
#include <map>
#include <string>
#include <vector>

namespace didodevo::production {

struct StreamStations {
  double cut = 0, tough = 0, assembly = 0, despatch = 0;
};

struct ItemStations {
  double cut = 0, tough = 0, assembly = 0, despatch = 0;
  double current = 0, next = 0;
  bool operator==(const ItemStations&) const = default;
};

// The item's stations after the transfer from a station of fromKind ("1"
// replaces cutting on, "3" toughening on, "5" assembly on, "4" despatch;
// any other kind none) to the stream's stations. A current or next station
// equal to one of the item's kind stations follows that kind.
ItemStations TransferStations(const ItemStations& item, const std::string& fromKind, const StreamStations& to);

// The services the items carry, once each in the order met: {SERVICEREF,
// the service's name}; unknown items are told ("<ref> - Delref Not Found").
std::vector<std::pair<double, std::string>> ServicesOfItems(const std::vector<double>& delrefs);

// Transfers the items: each item with its pending service lines (no ACTUAL
// date, STATSEQ not below fromSeq) in one change. services maps a
// SERVICEREF to its target station; a service without one stays. Returns
// the number of items moved; an unknown item is told and passed over, a
// refused lock is told and leaves that item as it was.
int TransferItems(const std::vector<double>& delrefs, const std::string& fromKind, double fromSeq,
                  const StreamStations& to, const std::map<double, double>& services);

}  // namespace didodevo::production
