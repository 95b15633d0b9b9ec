// Rows of the action table that only frame a page.
#include "didodevo/web/cgi/portal.h"
#include "didodevo/web/cgi/portal_actions.h"

namespace didodevo::web {

namespace {
// The invoice form's edit button: the page shows the portal heading only.
void InvoiceEdit(PELHTTPGLASS&) {}
}  // namespace

PORTAL_ACTION(170, "invedit", InvoiceEdit, 0, kUnchanged, kUnchanged);

}  // namespace didodevo::web
