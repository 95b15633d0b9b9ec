/*
 * Fills history lines and looks up the names shown beside them. The SAVE operations put the line's
 * own columns first and end in SAVEBASE, which stamps user, date, time and origin; each chain
 * stops at the first write that fails. HISTORYCLIENT opens its client and user tables on first
 * need and keeps them, moving them to the current line's numbers at each call.
 */
#include "didodevo/data/clients/history.h"

#include <cmath>
#include <ctime>

#include "helpers/pel3dll/counters.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

namespace {
// A missing table or a missing column both give 0, the value for no reference.
double RefOf(xbase::DataServer* table, std::string_view column) {
  if (table == nullptr || table->fieldPos(column) == 0) return 0;
  return table->fieldGet(column).number();
}

std::string TimeOfDay() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Eight characters such as "14:05:09" and the closing null fill this exactly; a longer format
  // needs a larger buffer.
  char text[9];
  std::strftime(text, sizeof text, "%H:%M:%S", &local);
  return text;
}
}  // namespace

// The picture changes half a cent below a billion because 999,999,999.996 rounds to
// 1,000,000,000.00, which needs the wider one. The absolute value makes negative amounts switch at
// the same size.
std::string HISTORY::LineText(std::string_view text, double amount) {
  std::string out = runtime::Trim(text);
  // A billion or more takes the "$" place of the usual picture: one group more.
  const char* picture = std::abs(amount) < 999999999.995 ? "$999,999,999.99" : "$999,999,999,999.99";
  if (amount != 0) out += " - Amount : " + runtime::Transform(runtime::Value(amount), picture);
  return out;
}

bool HISTORY::SAVEDATA(xbase::DataServer* client, xbase::DataServer* order, std::string_view text,
                       const HistoryLine& line) {
  return SAVEDATA(RefOf(client, "CLIENTREF"), RefOf(order, "ORDER"), text, line);
}

bool HISTORY::SAVEDATA(double clientRef, double order, std::string_view text, const HistoryLine& line) {
  // A failure part way returns false but does not undo the columns already put, so the caller must
  // decide what becomes of the record.
  return fieldPut("CLIENTREF", runtime::Value(clientRef)) && fieldPut("ORDER", runtime::Value(order)) &&
         fieldPut("DESCRIPT", runtime::Value(LineText(text, line.amount))) &&
         fieldPut("ALERTFLAG", runtime::Value(line.alert)) && fieldPut("DELREF", runtime::Value(line.delRef)) &&
         fieldPut("JOBREF", runtime::Value(line.jobRef)) && fieldPut("HIDEIT", runtime::Value(line.hidden)) &&
         SAVEBASE(!line.system);
}

// The text goes in as given, without LineText's trimming or amount, and the alert, hidden, item
// and contract columns are not touched.
bool HISTORY::SAVEEMAIL(double clientRef, double order, std::string_view text) {
  return fieldPut("CLIENTREF", runtime::Value(clientRef)) && fieldPut("ORDER", runtime::Value(order)) &&
         fieldPut("DESCRIPT", runtime::Value(std::string(text))) && SAVEBASE(false);
}

bool HISTORY::SAVENOTIFICATION(double clientRef, double order, std::string_view text) {
  return SAVEEMAIL(clientRef, order, text) && fieldPut("NOTIFIE", runtime::Value(true));
}

bool HISTORY::SAVEBASE(bool userMade) {
  return fieldPut("PAY_NO", runtime::Value(static_cast<double>(pel3dll::SetPayno()))) &&
         fieldPut("EVENTDATE", runtime::Value(runtime::Date::Today())) &&
         fieldPut("EVENTTIME", runtime::Value(TimeOfDay())) && fieldPut("INTFLAG", runtime::Value(userMade));
}

HISTORYCLIENT::~HISTORYCLIENT() = default;

std::string HISTORYCLIENT::SHOWCLIENTNAME() {
  if (!clients_) clients_ = std::make_unique<CLIENTLOOKUP>();
  const double ref = fieldGet("CLIENTREF").number();
  if (!clients_->isOpen() || ref == 0 || !clients_->seek(runtime::Value(ref))) return "Client Not Found";
  return clients_->CLIENTNAME();
}

// The pointer stays owned by this object, and the next call may move the same table to another
// user, so read from it at once and do not keep it.
USERS* HISTORYCLIENT::Users() {
  const double payNo = fieldGet("PAY_NO").number();
  if (payNo == 0) return nullptr;
  if (!users_) {
    users_ = std::make_unique<USERS>();
    if (users_->isOpen()) (void)users_->setOrder("PAY_NO");
  }
  if (!users_->isOpen() || !users_->seek(runtime::Value(payNo))) return nullptr;
  return users_.get();
}

std::string HISTORYCLIENT::SHOWUSERNAME() {
  USERS* user = Users();
  return user ? user->USERNAMECOMPOSED() : "System";
}

std::string HISTORYCLIENT::SHOWUSERID() {
  USERS* user = Users();
  if (!user) return {};
  const runtime::Value id = user->fieldGet("USERID");
  return id.isText() ? runtime::AllTrim(id.text()) : std::string();
}

}  // namespace didodevo
