#pragma once
// The one opener of the client details window for the reports and lists
// that show a client of theirs.
#include <memory>

#include "didodevo/data/clients/client.h"

class QObject;
namespace peldll {
class BBROWSERCOLORBASE;
}

namespace didodevo::clients {

class CLIENTDETAILS;

// The details window of the client `client` stands on, on tab, shown and
// closing for good when closed; owned by the shell, or by owner when there
// is no shell. caller: the list the window follows, or null. Null when
// client stands on no client.
CLIENTDETAILS* OpenClient(std::shared_ptr<didodevo::CLIENTPARENT> client, int tab,
                          peldll::BBROWSERCOLORBASE* caller = nullptr, QObject* owner = nullptr);
// The client of that number, over a client table of the window's own; null
// when no client has the number.
CLIENTDETAILS* OpenClient(double clientRef, int tab, peldll::BBROWSERCOLORBASE* caller = nullptr,
                          QObject* owner = nullptr);

}  // namespace didodevo::clients
