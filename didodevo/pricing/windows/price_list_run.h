#pragma once
// The client price list run: for each chosen client its stock list and its
// service list, each written into the work table REPSPECIALPRICELIST and
// printed through the layout "repcspsl.rpt" (preview, print, or a PDF for
// the e-mail), and in e-mail mode the PDFs with delimited text copies of
// the rows sent to the client with a client-history line of the outcome.
//
// The walk is a function of the request (the dialog's choices and the
// clients), reading the data folder's client, stock, special price,
// component, service and special service tables, without locks. E-mail
// files are written in a private folder (mode 0700) of the temporary-files
// folder, made per client and removed with everything in it once the
// client's message has been sent or has failed.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "didodevo/orders/client_price_lists.h"
#include "didodevo/pricing/price_list.h"
#include "peldll/reports/report_run.h"
#include "platform/gui/services.h"
#include "platform/runtime/date.h"
#include "platform/runtime/value.h"

namespace didodevo::pricing {

// The layout and the work table the lists print through.
inline constexpr char kPriceListLayout[] = "repcspsl.rpt";

// The row shape of both lists, in the work table's column order.
const peldll::ReportStructure& PriceListShape();

// The captions of the stock columns over every chosen type: "Lengths" or
// "Units" in the sheets columns only when every chosen type is lengths, or
// every one units.
std::array<std::string, 8> StockColumnCaptions(const PriceListChoice& choice, const std::vector<int>& types);

// The report variables head1 .. of the stock list (12) and the service
// list (9).
runtime::Array StockListHeads(const orders::PriceListRequest& request, const std::string& client);
runtime::Array ServiceListHeads(const orders::PriceListRequest& request, const std::string& client);
// The headings of the e-mailed text files' columns.
std::vector<std::string> StockTextHeadings(const orders::PriceListRequest& request);
std::vector<std::string> ServiceTextHeadings(const orders::PriceListRequest& request);

// Fills the work table with the rows and closes it; false, after telling
// the user, when a row could not be added or a value did not fit. With a
// text file base, also writes the rows of the listed columns as delimited
// text to base + ".txt" (texts in double quotes without trailing blanks,
// numbers trimmed, CR LF lines, no heading line).
bool WriteStockList(const orders::ClientLists& lists, const std::vector<std::string>& textColumns,
                    const std::string& textBase);
bool WriteServiceList(const orders::ClientLists& lists, const std::string& textBase);

// The e-mail of one client's lists; replaced by the tests. True when the
// server took the message.
using PriceListSender = std::function<bool(const runtime::Array& message)>;
// The glass senders' statement mail, without a window: they lie above this
// library and offer it by name (gui::Services).
inline constexpr gui::Service<bool(const runtime::Array& message)> kSendPriceListMail{"SendPriceListMail"};
// The program's sender for statements and price lists: the one offered as
// kSendPriceListMail; false (and logged) when none is.
bool SendPriceListMail(const runtime::Array& message);

// What a run did, for its closing message.
struct PriceListOutcome {
  int clients = 0;                     // clients processed
  int lists = 0;                       // lists handed to the report kit
  std::vector<std::string> emailed;    // client names
  std::vector<std::string> failed;     // the server did not take the message
  std::vector<std::string> noAddress;  // lists produced, no e-mail address
  std::vector<std::string> nothing;    // no list passed the choices
  bool aborted = false;
  // The closing message of an e-mail run.
  std::string Summary() const;
};

// The history line of a client's e-mail: the kinds, the date and the
// outcome ("Stock Price List:19/12/2026 emailed.").
std::string PriceListHistoryText(bool stock, bool services, const std::string& date, bool sent);

// The run: mode 1 preview, 2 print, 3 e-mail. progress is told before each
// client (position 1-based, count); false stops the run there.
PriceListOutcome RunPriceLists(const orders::PriceListRequest& request, int mode,
                               const peldll::RunProgress& progress = peldll::NoProgress,
                               const PriceListSender& send = SendPriceListMail);

}  // namespace didodevo::pricing
