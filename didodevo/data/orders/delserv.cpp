/*
 * Turns the station numbers in a service row into station names and columns, through one station
 * lookup held as long as the server.
 */
#include "didodevo/data/orders/delserv.h"

#include "platform/runtime/strfuncs.h"

namespace didodevo {

// The deferring base constructor does not call Init, so it is called here.
DELSERVLIST::DELSERVLIST(const peldll::OpenArgs& args) : DELSERV(peldll::DeferOpen{}) {
  Init(args);
  station_ = std::make_unique<orders::StationLookup>();
}

DELSERVLIST::~DELSERVLIST() = default;

std::string DELSERVLIST::SHOWSTATION(std::string_view column) {
  // The fraction is dropped before the test: 0.6 gives "Nil", 12.7 seeks station 12.
  const double n = static_cast<double>(static_cast<int64_t>(fieldGet(column).number()));
  if (n == 0) return "Nil";
  if (station_->Seek(n)) return station_->Text("DESCRIPT");
  return runtime::NTrim(n) + " Not Found";
}

runtime::Value DELSERVLIST::STATIONFIELD(std::string_view rowColumn, std::string_view stationColumn) {
  return station_->Column(static_cast<double>(static_cast<int64_t>(fieldGet(rowColumn).number())), stationColumn);
}

// Passes the number on uncut, unlike STATIONFIELD.
runtime::Value DELSERVLIST::STATIONFIELDINT(double station, std::string_view stationColumn) {
  return station_->Column(station, stationColumn);
}

int DELSERVLIST::STATIONSEQUENCE() { return static_cast<int>(STATIONFIELD("STATIONREF", "STATSEQ").number()); }

std::string DELSERVLIST::STATIONLETTER() { return STATIONFIELD("STATIONREF", "LABELLET").text(); }

// The joining blank stays when both comments are empty, so the result is never empty.
std::string DELSERVLIST::SHOWCOMMENTS() {
  return runtime::AllTrim(fieldGet("COMMENTS").text()) + " " + runtime::AllTrim(fieldGet("COMMENT2").text());
}

}  // namespace didodevo
