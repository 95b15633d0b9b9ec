#pragma once
// HISTORY: the client history, "CLIHIST.dbf" with its memo file and
// "CLIHIST.CDX" (eight tags); opens in natural order. A line is appended by
// the caller (AddRec or a RecordEdit) and filled by one of the SAVE
// operations below, which write the current record the caller holds.
#include <memory>
#include <string>
#include <string_view>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/settings/users.h"

#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"
#include "platform/xbase/data_server.h"

namespace didodevo {

#define TABLE_COLUMNS HISTORY, "didodevo/data/clients/history.def"
#include "peldll/tables/table_columns.h"

// What a history line records besides its client, order and text.
struct HistoryLine {
  double amount = 0;    // not 0: " - Amount : $..." follows the text
  bool system = false;  // written by the system, not entered by a user
  bool alert = false;
  double delRef = 0;  // order item
  double jobRef = 0;  // contract
  bool hidden = false;
};

class HISTORY : public peldll::dbServerData {
 public:
  explicit HISTORY(const peldll::OpenArgs& args = {}) : HISTORY(peldll::DeferOpen{}) { Init(args); }
  static const peldll::TableDesc& Description() { return HISTORYDescription(); }

  // The line's text: text without trailing blanks, then, for an amount
  // other than 0, " - Amount : " and the amount in "$999,999,999.99".
  static std::string LineText(std::string_view text, double amount);

  // CLIENTREF and ORDER from the current records of client and order (0
  // for a null table), DESCRIPT = LineText, the flags and references of
  // line, then SAVEBASE(not system). False when a write failed.
  bool SAVEDATA(xbase::DataServer* client, xbase::DataServer* order, std::string_view text,
                const HistoryLine& line = {});
  // The same with the client's and the order's numbers as given.
  bool SAVEDATA(double clientRef, double order, std::string_view text, const HistoryLine& line = {});
  // CLIENTREF, ORDER and DESCRIPT as given, then SAVEBASE(false);
  // SAVENOTIFICATION also sets NOTIFIE.
  bool SAVEEMAIL(double clientRef, double order, std::string_view text);
  bool SAVENOTIFICATION(double clientRef, double order, std::string_view text);
  // PAY_NO = the logged-on user's pay number, EVENTDATE = today,
  // EVENTTIME = now ("hh:mm:ss"), INTFLAG = userMade.
  bool SAVEBASE(bool userMade);

 protected:
  explicit HISTORY(peldll::DeferOpen) : dbServerData(Description()) {}
};

// The history as the history lists show it, with the names of the line's
// client and user, each from a table of its own opened on first use.
class HISTORYCLIENT : public HISTORY {
 public:
  explicit HISTORYCLIENT(const peldll::OpenArgs& args = {}) : HISTORY(peldll::DeferOpen{}) { Init(args); }
  ~HISTORYCLIENT() override;

  // The line's client's name, trimmed; "Client Not Found" when no client
  // has its CLIENTREF.
  std::string SHOWCLIENTNAME();
  // "System" for a line without a user, or whose user is not in the users
  // table; else the user's name, given names first, in proper case.
  std::string SHOWUSERNAME();
  // The user id of the line's user, trimmed; empty for a line without a
  // user or whose user is not in the users table.
  std::string SHOWUSERID();

 private:
  // The users table on the line's user; null when there is none.
  USERS* Users();

  std::unique_ptr<CLIENTLOOKUP> clients_;
  std::unique_ptr<USERS> users_;
};

}  // namespace didodevo
