#include "didodevo/data/stock/stock_numbers.h"

#include "helpers/pel3dll/counters.h"
#include "helpers/pel3dll/log_file.h"
#include "helpers/pel3dll/web_record.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

namespace {
int64_t Refuse(const std::string& message, std::string* refusal, bool log = true) {
  if (log) pel3dll::LogMessage(message);
  if (refusal != nullptr) *refusal = message;
  return 0;
}

// Puts the numbered table back on its row (or its end) after the seeks.
class KeepRow {
 public:
  explicit KeepRow(xbase::Table& t) : t_(t), order_(t.orderName()), recno_(t.recNo()), eof_(t.eof()) {}
  ~KeepRow() {
    (void)(order_.empty() ? t_.setOrder(0) : t_.setOrder(order_));
    if (eof_) {
      (void)t_.goBottom();
      (void)t_.skip(1);
    } else {
      (void)t_.goTo(recno_);
    }
  }

 private:
  xbase::Table& t_;
  std::string order_;
  uint32_t recno_;
  bool eof_;
};
}  // namespace

int64_t NextFreeNumber(const pel3dll::TableRef& counters, std::string_view field, const pel3dll::TableRef& numbered,
                       std::string_view tag, std::string* refusal) {
  xbase::Table& rows = numbered.table();
  KeepRow keep(rows);
  if (!rows.setOrder(tag)) {
    return Refuse("Unable to Update Counter " + runtime::Upper(field) + " - File : " + numbered.name() +
                      " has no order " + std::string(tag),
                  refusal);
  }
  pel3dll::WebRecordEdit edit(counters, pel3dll::EditMode::kLock, false);
  if (!edit) {
    return Refuse(
        "Unable to Update Counter " + runtime::Upper(field) + " - File : " + counters.name() + ": Record In Use",
        refusal);
  }
  int64_t number = 0;
  std::string why;
  do {
    number = pel3dll::WebGetNextReference(counters, field, &why);
  } while (number > 0 && rows.seek(runtime::Value(static_cast<double>(number))));
  if (!edit.commit() && number > 0) {
    return Refuse("Unable to Update Counter " + runtime::Upper(field) + " - File : " + counters.name(), refusal);
  }
  // The counter helper logged its own refusal.
  if (number <= 0)
    return Refuse(
        why.empty() ? "Unable to Update Counter " + runtime::Upper(field) + " - File : " + counters.name() : why,
        refusal, false);
  return number;
}

int64_t NEWPRODUCTREF(const pel3dll::TableRef& gcp, const pel3dll::TableRef& stock, std::string* refusal) {
  return NextFreeNumber(gcp, "PRODUCTREF", stock, "PPRODREF", refusal);
}

int64_t NEWITEMCODE(const pel3dll::TableRef& gcp, const pel3dll::TableRef& sizes, std::string* refusal) {
  return NextFreeNumber(gcp, "ITEMCODE", sizes, "ITEMCODE", refusal);
}

}  // namespace didodevo
