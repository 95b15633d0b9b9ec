#pragma once
// Attaching a service to an item: the texts a line's comments take, the
// station that performs it, the re-pricing of a line by the form's own cost
// rule, and the table-bound writers of a line and of the arris fitting.
//
// The writers work on tables by file and column names: the item services
// lines (DELSERV or a twin: DELREF, SERVICEREF, STATIONREF, SERVCOST,
// UNITS, COST, EDGES, COMMENTS, COMMENT2, PRIORITY, OLENGTH, OWIDTH,
// LNOLABEL), the item (DELREF, OLENGTH, OWIDTH, SERVICES, NETT, DEBIT,
// PRIORITY) and the document header and client rows, which they only hold
// locked while the caller's hooks book and re-total.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "didodevo/pricing/price_rules.h"
#include "helpers/pel3dll/scoped_change.h"
#include "platform/xbase/table.h"

namespace didodevo::pricing {

struct LineComments {
  std::string first;
  std::string second;
};
// The comments after an edge choice, rebuilt from the service's own every
// time (so a second choice replaces the first's edge text): the edge text
// goes after " - " into the first comment while it fits in 47 characters,
// else into the second; each cut to its 50 characters.
LineComments EdgeComments(const std::string& serviceComment, const std::string& serviceComment2,
                          const std::string& edgeText);
// "3 x <service comment>" for units read as a whole number; the comment
// unchanged for 0 units; cut to 50 characters.
std::string UnitsComment(double units, const std::string& serviceComment, const std::string& current);

// The station of a service on an item: the service's toughened-work
// station for a toughened item when it has one, else its own station.
double ItemStation(bool toughened, double stationT, double stationRef);

// A web order's line is priced from the price book, never from the cost it
// arrived with, until its cutting docket is printed.
bool RepriceWebLine(bool webOrder, bool cuttingDocketPrinted);

// A line re-priced for an item by the form's own rule: the units the method
// starts from ("Area" the area of one piece, "Lineal" the edge rule on the
// line's edge code), then COSTCALCULATE.
struct RepriceInput {
  int method = kEach;
  double rate = 0;
  double units = 0;  // the line's units, kept by "Each"
  double pieces = 0;
  double length = 0, width = 0;
  int edges = 8;
  int allowance = 0;
  double minimum = 0;
  int docKind = 1;
  double itemDebit = 0, itemNett = 0, orderCost = 0;
};
struct RepricedLine {
  CostResult cost;
  EdgeWork edges;  // lineal services only
};
RepricedLine RepriceServiceLine(const RepriceInput& in);

// An item's production route: the sequence numbers of its cutting,
// toughening, assembly and despatch stations (0 for none) and the streams
// it uses for the first three.
struct ItemRoute {
  double cut = 0, tough = 0, assem = 0, despatch = 0;
  double psCut = 0, psTough = 0, psAssem = 0;
};
// SERVICECHECK: whether a service whose station has sequence number
// serviceSeq (stationFound false: no such station) and which belongs to
// the streams of its links (in link order) fits the item's route.
bool ServiceFitsRoute(const ItemRoute& route, bool stationFound, double serviceSeq,
                      const std::vector<double>& linkStreams);

// The values a service link writes into its line.
struct ServiceLineValues {
  double serviceRef = 0;
  double station = 0;
  double servCost = 0;
  double units = 0;
  double cost = 0;
  int edges = 0;  // 0 keeps the line's
  std::string comments{};
  std::string comment2{};
  int lengthAllowance = 0;
  int widthAllowance = 0;
  bool noLabel = false;
};
// What the caller does within the save: the credit check (before any lock;
// false saves nothing), the fitting of the item's other lines (with the
// item and the line held, before anything is written: it takes its own
// lines into the change first), the re-total of the item's document and the
// client's booking of the change in the item's services (both with
// everything written and held). A false from any undoes the whole save.
// Empty hooks are skipped.
struct LinkHooks {
  std::function<bool(double change)> creditCheck;
  std::function<bool(double change)> book;
  // The record the booking writes (the account that pays for the order),
  // held with the rest; empty: the client.
  xbase::Table* account = nullptr;
  std::function<bool(pel3dll::ScopedChange& change)> retotal;
  std::function<bool(pel3dll::ScopedChange& change, uint32_t line)> fitting;
  // The column the item and its header share (ORDER, QORDER, JOBREF): an
  // item that no longer carries the header's value was moved off it
  // meanwhile. None: not compared.
  const char* owner = nullptr;
};

// Under the lock of the item (and its header): why nothing may be written
// onto it, in words — deleted by another workstation, or (owner given, see
// LinkHooks) moved off the header since. Empty when it may.
std::string HeldItemRefusal(xbase::Table& item, xbase::Table& header, const char* owner);
// Adds (line 0) or changes a line of the item on which `item` stands, as one
// change (helpers/pel3dll/scoped_change.h): the item, the header and the
// client (when given) are locked, the line appended or locked and the
// fitting's lines locked before anything is written; an item deleted or
// moved since (HeldItemRefusal) or a changed line no longer the item's is
// refused in words, nothing written; a refusal anywhere
// leaves every record as it was (no blank line stays) and is told once. The
// item's cutting allowances take the line's change, its services total the
// cost change and its debit nett + services. The line commits first, then
// the item, the header and the client. The new or changed line's record
// number, or nothing.
std::optional<uint32_t> SaveServiceLine(xbase::Table& lines, xbase::Table& item, xbase::Table& header,
                                        xbase::Table* client, uint32_t line, const ServiceLineValues& v,
                                        const LinkHooks& hooks);

// The minimum toughened service of each band: {service reference, upper
// thickness}, bands 1 to 5.
using Bands = std::array<std::pair<double, double>, 5>;
// The service reference when it is the band's minimum toughened service.
double BANDMINTOUGHSERVICE(double serviceRef, int band, const Bands& bands);
// The comment of a re-cut minimum line: its kept part and the edge text.
std::string RecutComment(const std::string& comment, const std::string& edgeText);

// Fits the item's minimum toughened service line of the band to the edges a
// new lineal service (edge code, its line newLine) leaves: re-cut to the
// remaining edges (its cost following them at its own rate), or deleted when
// none remain, with the item's cutting allowances, services total and debit
// moved alike. The lines are found through the tag "DELSERV" when the table
// has it. Every line to change is taken into the change before any is
// written; when one cannot be, the change ends (false): nothing of it stays.
// REQUIRES: the change holds the item's record. allowanceOf gives a
// service's allowance for the band; edgeTexts the texts of the edge codes 1
// to 8.
bool SETLINEAREDGES(pel3dll::ScopedChange& change, xbase::Table& lines, int edgeCode, xbase::Table& item,
                    uint32_t newLine, int band, const Bands& bands,
                    const std::function<int(double serviceRef)>& allowanceOf,
                    const std::array<std::string, 8>& edgeTexts);

}  // namespace didodevo::pricing
