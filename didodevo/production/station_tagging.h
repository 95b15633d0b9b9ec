#pragma once
// Tagging pieces of order items into and out of one station, as a
// workstation's tag-in and tag-out dialogs do after each scan.
//
// Each tag is one change of several records (helpers/pel2dll/scoped_change.h):
// the order item is taken first and held for the whole tag, so that two
// workstations tagging the same item queue on it and every count is read
// under its lock; then the movement records, the service records and the
// order header it moves are taken, and all are committed or none. A refused
// tag is told in a warning box and changes nothing.
//
// Whole-item mode (the works does not tag piece by piece): a tag-in books
// one piece into the item's movement record at the station; a tag-out books
// one piece out and, when it was the last piece in, completes the item at the
// station (its date and processed count, or its service's) and moves the
// item on to its next station. Piece mode: a tag-in records the scanned
// quantity as a movement of its own, against the pieces available; a
// tag-out takes the quantity from the station's available count into its
// processed count, records the movement, hands the pieces on to the next
// monitored station and, when the station's work is done, makes that the
// item's current station.
#include <memory>
#include <string>
#include <vector>

#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/proditem.h"
#include "didodevo/data/production/station.h"
#include "didodevo/production/station_route.h"

namespace didodevo::production {

// The station's kind and the order-item (or service) columns it counts in.
struct StationKind {
  int code = 1;           // -1 cut, 0 service, -2 tough, -3 despatch, -4 assembly, -5 wash, -6 paint; 1 unknown
  std::string dateField;  // "" for an unknown kind
  std::string processedField;
  std::string batchField;  // "" at washing
  bool serviceStation() const { return code == 0 || code == -6; }
};
StationKind KindOf(const std::string& stattype);

struct TagResult {
  bool booked = false;     // a piece was booked
  bool completed = false;  // the item (or its service) was completed at the station
};

// Seconds since midnight, local time.
double SecondsOfDay();

class StationTagging {
 public:
  // Opens the workstation's own order items, services, order headers,
  // movements and station look-up in the data folder and finds the station.
  StationTagging(double stationRef, bool pieceMode);
  ~StationTagging();

  // The station was found and every table is open.
  bool ready() const { return ready_; }
  const std::string& stationName() const { return name_; }
  double station() const { return station_; }
  bool pieceMode() const { return pieceMode_; }

  // The tag of the reference typed or scanned; quantity counts in piece
  // mode only. Tells each refusal itself.
  TagResult TagIn(double delref, int quantity);
  TagResult TagOut(double delref, int quantity);

  DELIVERY& items() { return items_; }
  PRODITEM& moves() { return moves_; }

 private:
  bool Locate(double delref);
  bool SampleOk();
  TagResult ItemIn();
  TagResult PieceIn(int q);
  TagResult ItemOut();
  TagResult PieceOut(int q);

  double station_;
  bool pieceMode_;
  bool ready_ = false;
  std::string name_;
  StationKind kind_;
  DELIVERY items_;
  DELSERV services_;
  INVOICE orders_;
  PRODITEM moves_;
  STATIONLOOKUP stations_;
  STATIONLOOKUP route_;  // the look-up the route reads, so stations_ stays on this station
};

// The key of an item's movement at a station ("statdel").
std::string MovementKey(double station, double delref);

}  // namespace didodevo::production
