/*
 * Produces the price lists of the requested clients one at a time: it collects a client's stock
 * and service rows, writes them to a work table and prints them from there. Stock and services go
 * through the same table with the same layout, so each list is printed before the next is written.
 * For e-mail the rows are also written as text files into a temporary folder, mailed with whatever
 * else the print left there, noted in the client's history, and the folder is removed. A failure
 * ends only that list or client, and PriceListOutcome gathers the names for the summary.
 */
#include "didodevo/pricing/windows/price_list_run.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "didodevo/business/app_getters.h"
#include "didodevo/business/client_history.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/construc.h"
#include "didodevo/data/reports/repspl.h"
#include "didodevo/data/services/cliserv.h"
#include "didodevo/data/services/prices.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/pricing/windows/column_values.h"
#include "didodevo/pricing/windows/price_book_run.h"
#include "didodevo/pricing/windows/price_list_departments.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/report_print.h"
#include "platform/os/file_spec.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::pricing {

namespace {

using runtime::Value;

// The department is a position counted from 1, so 1 reads list[0]. Out of range, or with an entry
// of another form, the name is empty and the row is still written, with a blank department.
std::string DepartmentName(int department) {
  const runtime::Array& list = didodevo::ASTOCKDEPARTMENT();
  if (department < 1 || department > static_cast<int>(list.size())) return {};
  const Value& entry = list[department - 1];
  if (!entry.isArray() || entry.array().empty() || !entry.array()[0].isText()) return {};
  return runtime::AllTrim(entry.array()[0].text());
}

// Str pads to 20 places, so the result is trimmed: 12.5 with 2 decimals gives 12.50.
std::string NumberText(double n, int decimals) { return runtime::AllTrim(runtime::Str(n, 20, decimals)); }

// A work-table column's decimals, from the table's description.
int Decimals(const std::string& column) {
  // Built on the first call and kept, as this is asked for each number of each text line. A column
  // not in the description counts as having no decimals.
  static const xbase::TableSpec spec = didodevo::REPSPECIALPRICELIST::Description().Spec();
  for (const xbase::FieldSpec& f : spec.fields)
    if (f.name == column) return f.decimals;
  return 0;
}

// Drops the blanks that pad a text field to its width before adding the quotes; an empty field
// gives a pair of quotes.
std::string Quoted(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return "\"" + text + "\"";
}

// The rows into the work table; the text copy of the listed columns.
template <class Row, class Put>
bool FillWorkTable(const std::vector<Row>& rows, const orders::ClientLists& lists,
                   const std::vector<std::string>& textColumns, const std::string& textBase, const Put& put) {
  // Shared by both lists; put fills the columns that differ between them. Each failure shows its
  // own message here, so the callers need only skip the print when the result is false.
  didodevo::REPSPECIALPRICELIST work;
  const std::string name = runtime::AllTrim(lists.client.searchName);
  if (!work.isOpen()) {
    pel2dll::WarningMessage("Unable To Connect To Data Source - Try Again");
    return false;
  }
  std::string text;
  for (const Row& row : rows) {
    // The chain stops at the first step that fails, so no field is put after a failed append.
    bool ok = work.table().append() && work.fieldPut("CLIENT", Value(runtime::Left(name, 40))) &&
              work.fieldPut("CLIENTREF", Value(lists.client.ref));
    ok = ok && put(work, row);
    if (!ok) {
      work.close();
      pel2dll::WarningMessage("Unable To Print - Try Again : A Price List Row Of " + name + " Does Not Fit");
      return false;
    }
    // An empty base means preview or print, where only the work table is needed.
    if (textBase.empty()) continue;
    std::string line;
    for (const std::string& column : textColumns) {
      // An empty line marks the first column. This works because each value adds at least one
      // character, a blank text still giving its two quotes.
      if (!line.empty()) line += ",";
      // Read back from the table, not from the row, so the text file carries the values as the
      // fields hold them.
      const Value v = work.fieldGet(column);
      line += v.isText() ? Quoted(v.text()) : NumberText(v.isNumber() ? v.number() : 0, Decimals(column));
    }
    text += line + "\r\n";
  }
  // The result is kept and the table closed before any message, so a waiting message box does not
  // hold the table open.
  const bool committed = work.table().commit().ok();
  work.close();
  if (!committed) {
    pel2dll::WarningMessage("Unable To Print - Try Again : The Price List Of " + name + " Could Not Be Stored");
    return false;
  }
  if (textBase.empty()) return true;
  // The file is made here, owner-only, in the run's private folder.
  const std::string path = textBase + ".txt";
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  // The whole text must go out in one write; a short write counts as a failure.
  bool written = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  // Close runs even after a failed write, so the descriptor is released, and its own result counts
  // because some write errors show up only then.
  if (fd >= 0) written = ::close(fd) == 0 && written;
  if (!written) pel2dll::WarningMessage("ERROR WRITING " + path);
  // False makes the caller leave out the print as well, even though the rows are already stored in
  // the work table.
  return written;
}

// The private folder of one client's e-mail files; empty when it could
// not be made.
std::string PrivateFolder() {
  // Uses the configured temporary path, or the system's when that is empty or not a directory. The
  // caller owns the folder and has to remove it, as RunPriceLists does after sending.
  std::string base = os::MapPath(pel3dll::SetTempPath());
  std::error_code ec;
  if (base.empty() || !std::filesystem::is_directory(base, ec))
    base = std::filesystem::temp_directory_path(ec).string();
  std::string pattern = os::WithSeparator(base) + "pricelist-XXXXXX";
  // mkdtemp replaces the six X's in the string itself and creates the folder for its owner only,
  // so pattern then holds the real name.
  if (::mkdtemp(pattern.data()) == nullptr) return {};
  return pattern + "/";
}

// The error_code form does not throw; a path that cannot be examined counts as absent.
bool Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

void Print(const runtime::Array& heads, int mode, const std::string& fileBase) {
  // Both lists use the one layout, so heads alone tells them apart for the report.
  peldll::AEmailgoprint({Value("Price List")}, 1, kPriceListLayout, mode == 3 ? 3 : mode, heads, fileBase, 1, false);
}

std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

}  // namespace

// Each entry gives name, type (C text, N number), width, decimals and title. The width includes
// the point and the decimals, so a rate of 10 with 2 holds up to 9999999.99. RATE7 and RATE8 stand
// at the end, after THICK, not beside the other rates.
const peldll::ReportStructure& PriceListShape() {
  static const peldll::ReportStructure shape = {{"CLIENT", 'C', 40, 0, "Client"},
                                                {"CLIENTREF", 'N', 6, 0, "Client Id"},
                                                {"PRODUCT", 'C', 40, 0, "Product"},
                                                {"PRODUCTREF", 'N', 4, 0, "Prod Id"},
                                                {"RATE1", 'N', 10, 2, "Rate1"},
                                                {"RATE2", 'N', 10, 2, "Rate2"},
                                                {"RATE3", 'N', 10, 2, "Rate3"},
                                                {"RATE4", 'N', 10, 2, "Rate4"},
                                                {"RATE5", 'N', 10, 2, "Rate5"},
                                                {"RATE6", 'N', 10, 2, "Rate6"},
                                                {"DEPARTMENT", 'C', 100, 0, "Department"},
                                                {"THICK", 'N', 5, 2, "Thick"},
                                                {"RATE7", 'N', 10, 2, "Rate7"},
                                                {"RATE8", 'N', 10, 2, "Rate8"}};
  return shape;
}

std::array<std::string, 8> StockColumnCaptions(const PriceListChoice& choice, const std::vector<int>& types) {
  PriceListChoice c = choice;
  // Captions for one particular type are asked for only when all selected types agree: {2, 2}
  // gives 2, while {1, 2} and an empty selection give 0. This replaces the first selected type
  // that choice carries.
  const bool allOne = !types.empty() && std::all_of(types.begin(), types.end(), [&](int t) { return t == types[0]; });
  c.stockType = allOne ? types[0] : 0;
  return StockColumnCaptions(c);
}

// The values count by position: client, heading, captions 1 to 5, notes at index 7, date at 8,
// then captions 6 to 8. The first nine places match those of ServiceListHeads, which goes to the
// same layout.
runtime::Array StockListHeads(const orders::PriceListRequest& r, const std::string& client) {
  const auto caps = StockColumnCaptions(r.choice, r.stockTypes);
  return {Value(client),  Value(r.heading), Value(caps[0]), Value(caps[1]), Value(caps[2]), Value(caps[3]),
          Value(caps[4]), Value(r.notes),   Value(r.date),  Value(caps[5]), Value(caps[6]), Value(caps[7])};
}

runtime::Array ServiceListHeads(const orders::PriceListRequest& r, const std::string& client) {
  runtime::Array heads{Value(client), Value(r.heading)};
  // A band not ticked gets an empty caption instead of being left out, which keeps the notes at
  // index 7 and the date at 8.
  for (int b = 0; b < 5; ++b) heads.push_back(Value(r.bands[b] ? ServiceBandReportCaption(r.bandCaptions[b]) : ""));
  heads.push_back(Value(r.notes));
  heads.push_back(Value(r.date));
  return heads;
}

// Must keep the order of textColumns in RunPriceLists: number, thickness, product, then the ticked
// columns. A change to one needs the same change to the other.
std::vector<std::string> StockTextHeadings(const orders::PriceListRequest& r) {
  std::vector<std::string> h = {"Prod Id", "Thick", "Product"};
  const auto caps = StockColumnCaptions(r.choice, r.stockTypes);
  for (int c = 0; c < 8; ++c)
    if (r.choice.columns[c]) h.push_back(caps[c]);
  return h;
}

// Goes with the fixed column list in WriteServiceList, so all five bands are named whether ticked
// or not.
std::vector<std::string> ServiceTextHeadings(const orders::PriceListRequest& r) {
  std::vector<std::string> h = {"Service Id", "Service", "Department"};
  for (const std::string& c : r.bandCaptions) h.push_back(c);
  return h;
}

bool WriteStockList(const orders::ClientLists& lists, const std::vector<std::string>& textColumns,
                    const std::string& textBase) {
  return FillWorkTable(
      lists.stock, lists, textColumns, textBase, [](didodevo::REPSPECIALPRICELIST& w, const PriceListRow& row) {
        // The product is cut to 40 characters before it is put. The first refused field ends the
        // chain, and FillWorkTable then reports the row and stops.
        bool ok = w.fieldPut("PRODUCTREF", Value(row.productRef)) &&
                  w.fieldPut("DEPARTMENT", Value(DepartmentName(row.department))) &&
                  w.fieldPut("THICK", Value(row.thick)) && w.fieldPut("PRODUCT", Value(runtime::Left(row.product, 40)));
        for (int c = 0; ok && c < 8; ++c) ok = w.fieldPut("RATE" + std::to_string(c + 1), Value(row.rates[c]));
        return ok;
      });
}

// Service rows borrow the stock columns: PRODUCTREF takes the service number and PRODUCT its name.
// Thickness is put as 0, and only the first five rates are filled.
bool WriteServiceList(const orders::ClientLists& lists, const std::string& textBase) {
  return FillWorkTable(lists.services, lists,
                       {"PRODUCTREF", "PRODUCT", "DEPARTMENT", "RATE1", "RATE2", "RATE3", "RATE4", "RATE5"}, textBase,
                       [](didodevo::REPSPECIALPRICELIST& w, const ServiceRow& row) {
                         bool ok = w.fieldPut("PRODUCTREF", Value(row.serviceRef)) &&
                                   w.fieldPut("PRODUCT", Value(runtime::Left(row.service, 40))) &&
                                   w.fieldPut("DEPARTMENT", Value(runtime::Left(row.department, 100))) &&
                                   w.fieldPut("THICK", Value(0.0));
                         for (int b = 0; ok && b < 5; ++b)
                           ok = w.fieldPut("RATE" + std::to_string(b + 1), Value(row.rates[b]));
                         return ok;
                       });
}

// With neither flag set the text would say Services, so the caller asks only when at least one
// list was written. Stock alone, sent without a date, gives "Stock Price List: emailed."
std::string PriceListHistoryText(bool stock, bool services, const std::string& date, bool sent) {
  const std::string kinds = stock && services ? "Stock And Services" : stock ? "Stock" : "Services";
  return kinds + " Price List:" + date + (sent ? " emailed." : " not emailed - sending failed.");
}

bool SendPriceListMail(const runtime::Array& message) {
  // No answer from the shell counts as not sent.
  return gui::Services::shell().ask(kSendPriceListMail, message).value_or(false);
}

// The first sentence appears even for 0 clients; each further group appears only when it has
// names, set off by a blank line.
std::string PriceListOutcome::Summary() const {
  std::string s = "Price Lists Emailed To " + std::to_string(emailed.size()) + " Client(s).";
  if (!failed.empty()) s += "\r\n\r\nFailed To Send To: " + Joined(failed);
  if (!noAddress.empty()) s += "\r\n\r\nNot Sent - No Email Address: " + Joined(noAddress);
  if (!nothing.empty()) s += "\r\n\r\nNo Price List - Nothing Matches The Choices: " + Joined(nothing);
  if (aborted) s += "\r\n\r\nAborted - The Remaining Clients Were Not Processed.";
  return s;
}

// In an e-mail run, a client whose lists were collected ends in exactly one of nothing, noAddress,
// emailed and failed. Preview and print fill only nothing and the counters.
PriceListOutcome RunPriceLists(const orders::PriceListRequest& request, int mode, const peldll::RunProgress& progress,
                               const PriceListSender& send) {
  PriceListOutcome outcome;
  const unsigned count = static_cast<unsigned>(request.clients.size());
  const std::string date = request.date.isBlank() ? std::string() : runtime::DTOC(request.date);
  std::vector<std::string> textColumns = {"PRODUCTREF", "THICK", "PRODUCT"};
  // With columns 1 and 4 ticked, the text lines hold PRODUCTREF, THICK, PRODUCT, RATE1 and RATE4.
  for (int c = 0; c < 8; ++c)
    if (request.choice.columns[c]) textColumns.push_back("RATE" + std::to_string(c + 1));
  for (unsigned i = 0; i < count; ++i) {
    // Asked before a client is begun, so an abort leaves none half done. An empty progress
    // function lets the run go through to the end.
    if (progress && !progress(i + 1, count)) {
      outcome.aborted = true;
      break;
    }
    didodevo::orders::ClientLists lists;
    if (!didodevo::orders::CollectClientLists(request, request.clients[i], &lists)) continue;
    ++outcome.clients;
    const std::string name = runtime::AllTrim(lists.client.searchName);
    const bool stock = !lists.stock.empty(), services = !lists.services.empty();
    if (!stock && !services) {
      outcome.nothing.push_back(name);
      continue;
    }
    const bool email = mode == 3;
    if (email && lists.email.empty()) {
      // Nothing is written for a client the lists cannot reach.
      outcome.noAddress.push_back(name);
      continue;
    }
    std::string folder;
    // The folder is made inside the condition, so only for e-mail. Without one the client counts
    // as failed and nothing is written for it.
    if (email && (folder = PrivateFolder()).empty()) {
      pel2dll::WarningMessage("Unable To Create A Private Folder For The Price Lists Of " + name);
      outcome.failed.push_back(name);
      continue;
    }
    const std::string stockBase = email ? PriceListFileBase(folder, lists.client.ref, "Stock") : std::string();
    const std::string serviceBase = email ? PriceListFileBase(folder, lists.client.ref, "Services") : std::string();
    bool stockDone = false, servicesDone = false;
    // Stock is written and printed before WriteServiceList opens the same work table. Either list
    // may fail without holding back the other.
    if (stock && WriteStockList(lists, textColumns, stockBase)) {
      Print(StockListHeads(request, lists.client.searchName), mode, stockBase);
      ++outcome.lists;
      stockDone = true;
    }
    if (services && WriteServiceList(lists, serviceBase)) {
      Print(ServiceListHeads(request, lists.client.searchName), mode, serviceBase);
      ++outcome.lists;
      servicesDone = true;
    }
    // Preview and print are finished here; the rest concerns mail, history and the folder.
    if (!email) continue;
    PriceListMail m =
        ClientPriceListMail(folder, lists.client.ref, stockDone, servicesDone, date, StockTextHeadings(request),
                            ServiceTextHeadings(request), peldll::LicenceName());
    // A list whose layout was missing has no PDF: only the files written go.
    std::vector<std::string> attachments;
    for (const std::string& a : m.attachments)
      if (Exists(a)) attachments.push_back(a);
    bool sent = false;
    // When neither list could be written there is no mail and no history line, and the client goes
    // to failed.
    if (stockDone || servicesDone) {
      runtime::Array files;
      for (const std::string& a : attachments) files.push_back(Value(a));
      // The message is read by position: files, body, subject, recipients, licence name, account
      // and two empty arrays. The single address still goes inside an array.
      const runtime::Array message{Value(files),
                                   Value(m.body),
                                   Value(m.subject),
                                   Value(runtime::Array{Value(lists.email)}),
                                   Value(peldll::LicenceName()),
                                   Value(didodevo::GETEMAILACCOUNT()),
                                   Value(runtime::Array{}),  // the history line follows, with the outcome
                                   Value(runtime::Array{})};
      // An empty sender counts as a failed sending.
      sent = send && send(message);
      didodevo::HistoryEntry e;
      e.kind = didodevo::HistoryEntry::Kind::kNotification;
      e.clientRef = lists.client.ref;
      // The line is written for a failed sending too, and names only the lists that were really
      // written.
      e.text = PriceListHistoryText(stockDone, servicesDone, date, sent);
      (void)didodevo::HISTORYSAVEARRAY(e);  // a failure is logged
    }
    (sent ? outcome.emailed : outcome.failed).push_back(name);
    // The folder goes whether or not the mail was sent, so send must be done with the attachments
    // when it returns. An error in removing it is ignored and does not change the outcome.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  return outcome;
}

}  // namespace didodevo::pricing
