#pragma once
// The client reports' menu symbols: the client window's "List of Invoices"
// and "List of NCRs" (from its orders or NCR page), the client lists'
// "Price List Print" over the selected clients, and the reports menu's
// overdue accounts and new clients reports.
#include <cstdint>
#include <vector>

#include "platform/gui/commands.h"

class QWidget;

namespace didodevo::reports {

void AddClientReportCommands(gui::Commands& commands);

// The record numbers of the clients selected in the active client list,
// first selected first; the current client when none is selected; empty
// when no client list is active.
std::vector<uint32_t> SelectedClientRecords(QWidget* active);

}  // namespace didodevo::reports
