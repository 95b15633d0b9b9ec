#pragma once
// The one writer of client history records (the client history table
// HISTORY, "CLIHIST.dbf", and its SAVE operations). A record is
// appended with the logging helpers: a failure is logged and the caller is
// not held up. Every record is stamped with the logged-on user's pay
// number, today's date and the time of day.
#include <string>

#include "platform/xbase/data_server.h"

namespace pel3dll {
class ScopedChange;
}

namespace didodevo {

struct HistoryEntry {
  enum class Kind { kData, kNotification, kEmail };
  Kind kind = Kind::kData;
  double clientRef = 0;
  double order = 0;
  std::string text;
  double amount = 0;     // kData: " - Amount : " and the amount follow the text when not 0
  bool logical = false;  // kData: stored inverted in INTFLAG
  bool alert = false;
  double delref = 0;
  double jobref = 0;
  bool hidden = false;
};

// Writes one record; false when it could not be appended or filled (logged).
bool HISTORYSAVEARRAY(const HistoryEntry& entry);
// Appends one record in within, the change of the save it tells of: it is
// on file once that change commits and never without it. False when it
// could not be appended or filled: the change has then ended (told as the
// change tells), so nothing of the save is kept.
bool HISTORYSAVEARRAY(const HistoryEntry& entry, pel3dll::ScopedChange& within);
// A data record for the client and order the tables stand on (either may be
// none: 0 is stored).
bool HISTORYADD(xbase::DataServer* client, xbase::DataServer* order, const std::string& text, double amount,
                bool logical, bool alert = false, double delref = 0, double jobref = 0, bool hidden = false);
// The text a data record stores: the text without trailing blanks, then
// " - Amount : " and the amount in "$999,999,999.99" when it is not 0.
std::string HistoryText(const std::string& text, double amount);

}  // namespace didodevo
