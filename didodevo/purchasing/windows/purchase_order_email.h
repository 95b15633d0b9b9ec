#pragma once
// The e-mail that carries a purchase order's exchange file to its
// supplier. It writes no client history (a purchase order number is no
// client's): the outcome goes on the purchase order's notes, and the file
// is removed once it has gone, or when the window closes unsent.
#include "didodevo/business/windows/glass_senders.h"

namespace didodevo::purchasing {

class EMAILSENDPURCHASEORDER : public didodevo::EMAILSENDGLASSBASE {
  Q_OBJECT

 public:
  EMAILSENDPURCHASEORDER(QObject* owner, double prefnum, std::string file, const runtime::Array& params);
  ~EMAILSENDPURCHASEORDER() override;
  bool SendProc(bool showResult) override;

 private:
  double prefnum_;
  std::string file_;
};

}  // namespace didodevo::purchasing
