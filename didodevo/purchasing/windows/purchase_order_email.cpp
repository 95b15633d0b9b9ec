/*
 * Sends a purchase order by e-mail, records the outcome, and removes its file when the window
 * closes without having sent it.
 */
#include "didodevo/purchasing/windows/purchase_order_email.h"

#include <filesystem>

#include "didodevo/purchasing/purchase_order_submit.h"

namespace didodevo::purchasing {

EMAILSENDPURCHASEORDER::EMAILSENDPURCHASEORDER(QObject* owner, double prefnum, std::string file,
                                               const runtime::Array& params)
    : EMAILSENDGLASSBASE(owner, 0, nullptr, params), prefnum_(prefnum), file_(std::move(file)) {}

EMAILSENDPURCHASEORDER::~EMAILSENDPURCHASEORDER() {
  std::error_code ec;
  if (!file_.empty()) std::filesystem::remove(file_, ec);
}

bool EMAILSENDPURCHASEORDER::SendProc(bool showResult) {
  const bool sent = Transmit(showResult);
  (void)PurchaseOrderEmailed(prefnum_, sent, subjectAsPassed(), sent ? file_ : std::string());
  // With the name cleared the destructor removes nothing; after a failed send it stays for another
  // try.
  if (sent) file_.clear();
  return sent;
}

}  // namespace didodevo::purchasing
