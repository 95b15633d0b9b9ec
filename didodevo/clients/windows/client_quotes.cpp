/*
 * Prepares the quote and contract grids and runs the client window's two list pages on top of
 * them. QUOTEBROWSER and CONTRACTBROWSER bind a grid to a table and set its columns, captions, row
 * colours and typed searches; the pages call them without the client column. Both pages work on
 * tables and a client record held by reference, so these must outlive the page, and the
 * destructors detach the grid. The current client record governs the key, the reset and the
 * opening of a quote: with no current client these return empty, false or null.
 */
#include "didodevo/clients/windows/client_quotes.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "didodevo/business/credit_check.h"
#include "peldll/app/palette.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::clients {

namespace {

// A value that is not a number reads as 0, so the colour rules, the client key and the lookups
// need no type test of their own.
double NumberOf(xbase::DataServer& s, const char* column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}

// A field without a column in the grid is skipped; QUOTEBROWSER relies on this when it has left
// COST out.
void Caption(peldll::BBROWSERCOLOR& g, const std::vector<std::pair<const char*, const char*>>& captions) {
  for (const auto& [field, caption] : captions) {
    if (auto* c = g.getColumn(field)) c->setCaption(caption);
  }
}

// Two colours by a row rule, each on the alternate band on even rows.
void Colour(peldll::BBROWSERCOLOR& g, std::function<bool(xbase::DataServer&)> first,
            std::function<bool(xbase::DataServer&)> second) {
  // In both pairs the banded condition stands ahead of its plain twin: an even position such as 4
  // meets both, an odd one such as 5 meets the plain one alone.
  const QBrush band = g.GetAlternative();
  const QColor invoiced = peldll::G4ToColor(38), limit = peldll::G4ToColor(44);
  g.SetColorCondition(
      {grid::ColorCondition([first](grid::RowInfo& r) { return first(r.server) && r.orderPosition % 2 == 0; }, invoiced,
                            band),
       grid::ColorCondition([first](grid::RowInfo& r) { return first(r.server); }, invoiced),
       grid::ColorCondition([second](grid::RowInfo& r) { return second(r.server) && r.orderPosition % 2 == 0; }, limit,
                            band),
       grid::ColorCondition([second](grid::RowInfo& r) { return second(r.server); }, limit)});
}

// The reference is padded to six characters, so client 42 gives "    42". Without a current client
// there is no key at all, rather than the key of client 0.
std::optional<std::string> ClientKey(didodevo::CLIENTPARENT& client) {
  if (!client.isOpen() || client.eof()) return std::nullopt;
  return runtime::Str(NumberOf(client, "CLIENTREF"), 6);
}

}  // namespace

void QUOTEBROWSER(peldll::BBROWSERCOLOR& g, didodevo::QINVOICE& quotes, bool withClient,
                  std::vector<peldll::SearchField> sorts) {
  // A user "Disable Order Pricing" restricts sees no quote's price, nor its
  // order by price.
  const bool prices = didodevo::USERORDERPRICE();
  std::vector<std::string> fields = {"QORDER", "CUSTORDNO", "COST", "QDATE", "TOBEDEL", "USERID", "NOTES", "ORDER"};
  if (!prices) {
    std::erase(fields, std::string("COST"));
    std::erase_if(sorts, [](const peldll::SearchField& f) { return f.field == "COST"; });
  }
  g.use(&quotes, fields);
  // The sign of ORDER picks the colour: above 0 the first, below 0 the second. A quote with 0
  // meets neither rule and stays uncoloured.
  Colour(
      g, [](xbase::DataServer& s) { return NumberOf(s, "ORDER") > 0; },
      [](xbase::DataServer& s) { return NumberOf(s, "ORDER") < 0; });
  if (withClient) {
    // The column's function shares ownership of the lookup table, which therefore lives as long as
    // the column needs it. Its seeks move its own cursor and leave the quotes' position alone.
    auto clients = std::make_shared<didodevo::CLIENTLOOKUP>();
    (void)clients->setOrder("CLREF");
    auto* c = g.addColumn(grid::GridColumn("CLIENT", 'C', [clients](xbase::DataServer& s) {
      return runtime::Value(clients->SEEKCLIENT(NumberOf(s, "CLIENTREF")));
    }));
    c->setCaption("Client");
    c->setLength(50);
    c->setWidth(160);
    g.openColumn(c, 2);
  }
  Caption(g, {{"QORDER", "Quote No."},
              {"CUSTORDNO", "Customer Ref."},
              {"COST", "Cost"},
              {"QDATE", "Date Rec."},
              {"TOBEDEL", "Required"},
              {"USERID", "Sales"},
              {"ORDER", "Order"}});
  g.SearchTypeSet(2);
  g.SetWindow(std::move(sorts), {27}, 1);
}

void CONTRACTBROWSER(peldll::BBROWSERCOLOR& g, didodevo::JOB& contracts, bool withClient,
                     std::vector<peldll::SearchField> sorts, std::vector<int> contextGroups) {
  g.use(&contracts, {"JOBREF", "JOBDATE", "MEASDATE", "JOBPRICE", "BAL", "SUBURB", "STREET1", "SITEPHONE"});
  if (withClient) {
    auto clients = std::make_shared<didodevo::CLIENTLOOKUP>();
    (void)clients->setOrder("CLREF");
    auto* c = g.addColumn(grid::GridColumn("CLIENT", 'C', [clients](xbase::DataServer& s) {
      return runtime::Value(clients->SEEKCLIENT(NumberOf(s, "CLIENTREF")));
    }));
    c->setCaption("Client");
    c->setLength(50);
    c->setWidth(160);
    g.openColumn(c, 1);
  }
  Caption(g, {{"JOBREF", "Reference"},
              {"JOBDATE", "Date"},
              {"MEASDATE", "Measured"},
              {"JOBPRICE", "Price"},
              {"BAL", "Balance"},
              {"SUBURB", "Address"},
              {"STREET1", "Street"},
              {"SITEPHONE", "Site Phone"}});
  // Status 3 takes the first colour and 2 the second; a contract of another status matches no
  // condition.
  Colour(
      g, [](xbase::DataServer& s) { return NumberOf(s, "JOBSTATUS") == 3; },
      [](xbase::DataServer& s) { return NumberOf(s, "JOBSTATUS") == 2; });
  g.SetWindow(std::move(sorts), contextGroups, 3);
}

CLIENTQUOTELIST::CLIENTQUOTELIST(QObject* owner, didodevo::QINVOICE& quotes, didodevo::CLIENTPARENT& client)
    : BrowseData(owner, nullptr, {}), quotes_(quotes), client_(client) {
  setWindowTitle("Quotes");
  oGrid->GridSet(4);
  QUOTEBROWSER(*oGrid, quotes_, false,
               {{"QDATE", 0, 3, "qocliref"}, {"COST", 0, 4, "clicost"}, {"CUSTORDNO", 0, 1, "clicustord"}});
  // Newest first: the client's tag runs from the latest date.
  quotes_.table().setDescending(true);
  // The direction has to be set before this move, otherwise the list would open on the oldest
  // quote.
  quotes_.goTop();
  oGrid->goTop();
  setAMenu({4, 2, 1, 27});
}

// The quote table belongs to the caller, so the grid lets go of it before the page and its widgets
// are destroyed.
CLIENTQUOTELIST::~CLIENTQUOTELIST() { oGrid->use(nullptr); }

std::optional<std::string> CLIENTQUOTELIST::BaseKeyGet() { return ClientKey(client_); }

// Repositions the client on the record it already stands on and then moves the quotes to their
// first row, in that order. With no current client it returns false and moves nothing.
bool CLIENTQUOTELIST::RelationReset() {
  if (!client_.isOpen() || client_.eof()) return false;
  (void)client_.goTo(client_.recNo());
  quotes_.goTop();
  return true;
}

// Opens the quote window on a fresh table, so moving about or editing there does not shift this
// list's cursor. For a new quote that table is passed on without being positioned; otherwise it is
// first brought to the highlighted quote by number.
QUOTEDETAILS* CLIENTQUOTELIST::DISPLAYTAB(bool newQuote, int page) {
  if (!client_.isOpen() || client_.eof()) return nullptr;
  auto quotes = std::make_shared<didodevo::QINVOICE>();
  if (!newQuote) {
    if (quotes_.eof()) return nullptr;
    (void)quotes->setOrder("QIQORDER");
    // The highlighted quote may no longer be found in the fresh table; then no window opens and
    // details_ keeps its former value.
    if (!quotes->seek(quotes_.fieldGet("QORDER"))) return nullptr;
  }
  details_ = OpenQuote(this, quotes, newQuote, page, NumberOf(client_, "CLIENTREF"), oGrid);
  return details_;
}

CLIENTCONTRACT::CLIENTCONTRACT(QObject* owner, didodevo::JOB& contracts, didodevo::CLIENTPARENT& client)
    : BrowseData(owner, nullptr, {}), contracts_(contracts), client_(client) {
  setWindowTitle("Contracts");
  // No search fields are passed, so this list, unlike the quotes, sets up no typed search.
  CONTRACTBROWSER(*oGrid, contracts_, false, {}, {19});
  contracts_.goTop();
  oGrid->goTop();
  setAMenu({4, 2, 1, 19});
}

CLIENTCONTRACT::~CLIENTCONTRACT() { oGrid->use(nullptr); }

std::optional<std::string> CLIENTCONTRACT::BaseKeyGet() { return ClientKey(client_); }

// Works as in the quote list: the client is repositioned first, then the contracts go to their
// top.
bool CLIENTCONTRACT::RelationReset() {
  if (!client_.isOpen() || client_.eof()) return false;
  (void)client_.goTo(client_.recNo());
  contracts_.goTop();
  return true;
}

}  // namespace didodevo::clients
