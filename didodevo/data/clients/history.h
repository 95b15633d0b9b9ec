#pragma once
// HISTORY: the client history, "CLIHIST.dbf" with its memo file and
// "CLIHIST.CDX" (eight tags); opens in natural order. A line is appended by
// the caller (AddRec or a RecordEdit) and filled by one of the SAVE
// operations below, which write the current record the caller holds.
#include <string>
#include <string_view>

#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"
#include "platform/xbase/data_server.h"

namespace didodevo {

#define TABLE_COLUMNS HISTORY, "didodevo/data/clients/history.def"
#include "peldll/tables/table_columns.h"

// What a history line records besides its client, order and text.
struct HistoryLine {
  double amount = 0;     // not 0: " - Amount : $..." follows the text
  bool system = false;   // written by the system, not entered by a user
  bool alert = false;
  double delRef = 0;     // order item
  double jobRef = 0;     // contract
  bool hidden = false;
};

class HISTORY : public peldll::dbServerData {
 public:
  explicit HISTORY(const peldll::OpenArgs& args = {}) : dbServerData(Description()) { Init(args); }
  static const peldll::TableDesc& Description() { return HISTORYDescription(); }

  // The line's text: text without trailing blanks, then, for an amount
  // other than 0, " - Amount : " and the amount in "$999,999,999.99".
  static std::string LineText(std::string_view text, double amount);

  // CLIENTREF and ORDER from the current records of client and order (0
  // for a null table), DESCRIPT = LineText, the flags and references of
  // line, then SAVEBASE(not system). False when a write failed.
  bool SAVEDATA(xbase::DataServer* client, xbase::DataServer* order, std::string_view text,
                const HistoryLine& line = {});
  // CLIENTREF, ORDER and DESCRIPT as given, then SAVEBASE(false);
  // SAVENOTIFICATION also sets NOTIFIE.
  bool SAVEEMAIL(double clientRef, double order, std::string_view text);
  bool SAVENOTIFICATION(double clientRef, double order, std::string_view text);
  // PAY_NO = the logged-on user's pay number, EVENTDATE = today,
  // EVENTTIME = now ("hh:mm:ss"), INTFLAG = userMade.
  bool SAVEBASE(bool userMade);
};

}  // namespace didodevo
