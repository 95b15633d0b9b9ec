/*
 * Opens the details window for a client given either as a positioned table or as a number. The
 * number form seeks in a table it creates, then hands that table to the first form, so both
 * windows are set up alike.
 */
#include "didodevo/clients/windows/client_open.h"

#include <QWidget>

#include "didodevo/clients/windows/client_details.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/window_services.h"

namespace didodevo::clients {

CLIENTDETAILS* OpenClient(std::shared_ptr<didodevo::CLIENTPARENT> client, int tab, peldll::BBROWSERCOLORBASE* caller,
                          QObject* owner) {
  if (!client || !client->isOpen() || client->eof()) return nullptr;
  QObject* shell = peldll::WindowOwner(owner);
  // Ownership of the table passes to the window here, so client must not be used after this line.
  auto* w = new CLIENTDETAILS(shell, std::move(client), false, tab, caller);
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
  return w;
}

CLIENTDETAILS* OpenClient(double clientRef, int tab, peldll::BBROWSERCOLORBASE* caller, QObject* owner) {
  auto client = std::make_shared<didodevo::CLIENTPARENT>();
  // The tests run left to right: the seek relies on an open table with the CLREF order set.
  if (clientRef == 0 || !client->isOpen() || !client->setOrder("CLREF") || !client->seek(runtime::Value(clientRef)) ||
      client->eof())
    return nullptr;
  return OpenClient(std::move(client), tab, caller, owner);
}

}  // namespace didodevo::clients
