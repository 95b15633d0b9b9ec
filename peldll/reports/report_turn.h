#pragma once
// ReportPrint: one print of a report work table at a time over one report
// data folder. Every workstation of a data folder fills the same REP* work
// tables in its report folder; a table is emptied as it opens and read again
// by the layout once closed, so a second workstation's print in between
// would print the other's rows, or empty them. While a ReportPrint lasts,
// each REP* work table takes its turn (its WorkTableGuard) before it opens
// and keeps it until the print is done; a print inside another shares its
// turns. A turn another workstation keeps is waited for a moment, then the
// user is told and the table stays shut, its rows the other's.
#include <string>

namespace peldll {

inline constexpr char kReportTurnRefusedText[] = "The Report Is Being Printed On Another Workstation - Try Again";

class ReportPrint {
 public:
  ReportPrint();
  ~ReportPrint();
  ReportPrint(const ReportPrint&) = delete;
  ReportPrint& operator=(const ReportPrint&) = delete;

  // True once a table's turn was refused in the print under way (the user
  // was told once).
  static bool Refused();
};

// Takes the turn of the work table fileName ("Repsales.dbf") for the print
// under way, as its opening does; true outside a print. False, after the
// user was told, when another workstation keeps it.
bool TakeReportTurn(const std::string& fileName);

}  // namespace peldll
