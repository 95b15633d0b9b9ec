#include "didodevo/clients/client_invoice_mail.h"

namespace clients {

namespace {
SelectedInvoicesMailer& Held() {
  static SelectedInvoicesMailer mailer;
  return mailer;
}
}  // namespace

void SetSelectedInvoicesMailer(SelectedInvoicesMailer mailer) { Held() = std::move(mailer); }
const SelectedInvoicesMailer& SelectedInvoicesMailerGet() { return Held(); }

}  // namespace clients
