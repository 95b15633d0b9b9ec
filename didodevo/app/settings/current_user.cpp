/*
 * Keeps the logged-on user's id in one string for the whole process and answers look-ups by pay
 * number from the users table. SHOWUSERID and USERNAME both go through USERFIELD, which opens its
 * own users table on each call and closes it before returning, and they turn a value that is not
 * text into an empty string.
 */
#include "didodevo/app/settings/current_user.h"

#include "didodevo/data/settings/users.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

namespace {
std::string& CurrentUserId() {
  static std::string id;
  return id;
}
}  // namespace

std::string SETUSERID(std::string_view userId) {
  if (!runtime::AllTrim(userId).empty()) CurrentUserId() = runtime::AllTrim(userId);
  return CurrentUserId();
}

// The empty value is chosen from the column's type before the seek, so a missing order, a failed
// seek or a pay number of 0 still gives a value of that type; a field that is not found gives a
// default-built Value.
runtime::Value USERFIELD(double payNo, std::string_view field) {
  USERS users;
  const int pos = users.fieldPos(field);
  runtime::Value value;
  if (pos > 0) {
    const char type = users.field(pos).type;
    value = type == 'N'   ? runtime::Value(0.0)
            : type == 'L' ? runtime::Value(false)
            : type == 'D' ? runtime::Value(runtime::Date())
                          : runtime::Value(std::string());
    if (payNo > 0 && users.setOrder("PAY_NO") && users.seek(runtime::Value(payNo)) && !users.eof()) {
      value = users.fieldGet(pos);
    }
  }
  users.close();
  return value;
}

std::string SHOWUSERID(double payNo) {
  if (payNo <= 0) return {};
  const runtime::Value v = USERFIELD(payNo, "USERID");
  return v.isText() ? runtime::AllTrim(v.text()) : std::string();
}

std::string USERNAME(double payNo) {
  if (payNo <= 0) return {};
  const runtime::Value names = USERFIELD(payNo, "CNAMES");
  const runtime::Value surname = USERFIELD(payNo, "SURNAME");
  const std::string given = names.isText() ? runtime::AllTrim(names.text()) : std::string();
  const std::string last = surname.isText() ? runtime::AllTrim(surname.text()) : std::string();
  return given.empty() ? last : given + " " + last;
}

}  // namespace didodevo
