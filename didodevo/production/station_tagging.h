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
//
// Piece mode also keeps the assembly counts: pieces handed on to the
// assembly station make assemblies available (the fewest whole units the
// components allow), an assembly handed on uses its components' pieces,
// and an assembly's pieces leaving a station free the rack slots its
// components held. An item that reaches its last station, when every item
// of its order is at despatch, puts the order in despatch with the client's
// ready-for-delivery notice. A tag that dates an item delivered (its
// despatch station's) takes the item's stock in the same change, and an
// order delivered and invoiced takes no tag-out.
#include <memory>
#include <string>
#include <vector>

#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/data/production/proditem.h"
#include "didodevo/data/production/rackslot.h"
#include "didodevo/data/production/slots.h"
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

// What the tagging dialog says after each tag, so a scan never passes in
// silence: verb ("Tagged In", "Tagged Out"), the pieces booked and the item,
// "Tagged Out : 2 Pieces - Item 1001 - Order 500", with " - Complete" when
// the tag completed the item at the station; "Not Booked - Item 1001" when
// the tag booked nothing (its reason told as a message, or, off the item's
// route, only here).
std::string TagBookedText(const std::string& verb, const TagResult& r, double delref, int pieces, double order);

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
  // The works lets a monitored station tag an item that stands at another
  // station (GETSTATIONBYPASS): the pieces counted there are the production
  // pieces less those processed, and the earlier stations catch up.
  void setBypass(bool on) { bypass_ = on; }

  // The tag of the reference typed or scanned; quantity counts in piece
  // mode only. Tells each refusal itself.
  TagResult TagIn(double delref, int quantity);
  TagResult TagOut(double delref, int quantity);
  // Completes the item at this station at once (the tag-completed action):
  // today and the production pieces into the station's date and processed
  // columns (of its service at a service station), then the item's position
  // moves on as after a completing tag-out. Tells a missing item or service.
  // At a service station, service names the service record to complete (0:
  // the item's first service at this station).
  TagResult TagComplete(double delref, uint32_t service = 0);
  // The checks of a tag without its booking: the item found and its sample
  // (each told) and, with onRoute, this station on the item's route (untold).
  bool Check(double delref, bool onRoute);
  // Whole-item mode: books one piece of the item as re-batched at the
  // station, completing it there when it was the last piece in.
  TagResult RebatchOne(double delref);

  // The assembly headers whose available assemblies the last tag-out
  // changed (each an assembly label, where the station prints them).
  const std::vector<double>& assembliesChanged() const { return assembliesChanged_; }

  DELIVERY& items() { return items_; }
  PRODITEM& moves() { return moves_; }

 private:
  bool Locate(double delref);
  bool SampleOk();
  TagResult ItemIn();
  TagResult PieceIn(int q);
  // One piece out (column QTYOUT) or re-batched (QTYRB) in whole-item mode.
  TagResult ItemOut(const char* column = "QTYOUT");
  TagResult PieceOut(int q);

  // The rest of a tag, in the change that holds the item (record item).
  // Completes the item (its service at a service station) here and moves
  // it on; false when the change has ended (told).
  bool CompleteAt(pel3dll::ScopedChange& change, uint32_t item, uint32_t service = 0);
  // The item's position after row tagged is done: current, next monitored
  // and next station, the stamps of the stages passed, the automatic tag-in
  // at the new station, the services' current station, and the pieces to
  // load with the order's despatch check once no monitored station is left.
  void Regenerate(pel3dll::ScopedChange& change, uint32_t item, const std::vector<StationRow>& rows, int tagged);
  // Frees up to count rack slots of each component of the assembly delref.
  void SlotRemove(pel3dll::ScopedChange& change, double delref, int count);
  // A component's pieces reached assembly: the assemblies its header has
  // available. Tells a missing header.
  void AssemblyAvailable(pel3dll::ScopedChange& change, uint32_t item);
  // An assembly's pieces reached assembly: its components' pieces are used.
  void ConsumeComponents(pel3dll::ScopedChange& change, uint32_t item, bool complete);
  // Holds the header of the order of the item items_ stands on in change,
  // before the item: an order's header is held before its lines, as every
  // change of the whole order holds them, so that a tag-out beside Tag For
  // Invoicing of its order never holds what the other waits for. False
  // when the change has ended (told).
  bool HoldOrderFirst(pel3dll::ScopedChange& change);
  // The order orders_ stands on (held in change) takes tag-outs: not when
  // it is delivered and invoiced (told, the change abandoned).
  bool OrderOpen(pel3dll::ScopedChange& change);
  // An item dated delivered by this tag (datedBefore: it had a DELDATE as
  // the tag took it) takes its stock in the tag's own change, as every
  // delivery of a line does (orders::LineStock). False when the change has
  // ended.
  bool TakeDeliveredStock(pel3dll::ScopedChange& change, uint32_t item, bool datedBefore);
  // Stamps the order into despatch with the client's notice bits.
  void MarkDespatched(pel3dll::ScopedChange& change, double order);
  // The records of items_ whose key in tag starts at value, while column equals it.
  std::vector<uint32_t> RecordsOf(const char* tag, const char* column, double value);

  double station_;
  bool pieceMode_;
  bool ready_ = false;
  bool bypass_ = false;
  std::string name_;
  StationKind kind_;
  DELIVERY items_;
  DELSERV services_;
  INVOICEBLIST orders_;  // with the client, for the despatch notice
  PRODITEM moves_;
  STATIONLOOKUP stations_;
  STATIONLOOKUP route_;  // the look-up the route reads, so stations_ stays on this station
  SLOTS slots_;
  RACKSLOT rackSlots_;
  std::vector<double> assembliesChanged_;
};

// The key of an item's movement at a station ("statdel").
std::string MovementKey(double station, double delref);

}  // namespace didodevo::production
