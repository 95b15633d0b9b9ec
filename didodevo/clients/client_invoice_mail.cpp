#include "didodevo/clients/client_invoice_mail.h"

// The mailer is offered by name (kSelectedInvoicesMailer); nothing is held here.
