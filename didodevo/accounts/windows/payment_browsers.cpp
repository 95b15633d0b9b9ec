/*
 * Sets up two grids, one over payments and one over the rows that allocate them to invoices. Each
 * function first binds the grid to its table with the stored fields, then adds columns whose
 * values are worked out when the grid asks for them, and sets the window options last. Those value
 * functions refer to the caller's table, so the table must outlive the grid's use of it.
 */
#include "didodevo/accounts/windows/payment_browsers.h"

#include <cmath>
#include <memory>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/invoice.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::accounts {

void PAYMENTBROWSER(peldll::BBROWSERCOLOR& g, didodevo::PAYMENT& payments, bool withClient,
                    std::vector<peldll::SearchField> sorts, int contextGroup) {
  g.use(&payments, {"AMOUNT", "ALLOCATED", "PAYREF", "PAYDATE", "DESCRIPT"});
  const std::pair<const char*, const char*> captions[] = {{"AMOUNT", "Amount"},
                                                          {"ALLOCATED", "Allocated"},
                                                          {"PAYREF", "Reference"},
                                                          {"PAYDATE", "Received"},
                                                          {"DESCRIPT", "Description"}};
  for (const auto& [field, caption] : captions) {
    // A field the grid has no column for is passed over.
    if (auto* c = g.getColumn(field)) c->setCaption(caption);
  }
  if (auto* c = g.getColumn("PAYDATE")) c->setWidth(80);
  if (auto* c = g.getColumn("DESCRIPT")) c->setWidth(300);
  // Asks the payment table itself for the text, not the server passed in, and gives an empty text
  // when the table stands past its end.
  auto* type = g.addColumn(grid::GridColumn("TYPE", 'C', [&payments](xbase::DataServer&) {
    return runtime::Value(payments.eof() ? std::string() : runtime::AllTrim(payments.TypeText()));
  }));
  type->setCaption("Type");
  type->setLength(30);
  g.openColumn(type, 1);
  if (withClient) {
    // The column's value function shares ownership of this lookup, which therefore stays open
    // after this function returns.
    auto clients = std::make_shared<didodevo::CLIENTLOOKUP>();
    (void)clients->setOrder("CLREF");
    auto* c = g.addColumn(grid::GridColumn("CLIENT", 'C', [clients](xbase::DataServer& s) {
      // A reference that is not a number is looked up as 0.
      const runtime::Value ref = s.fieldGet("CLIENTREF");
      return runtime::Value(clients->SEEKCLIENT(ref.isNumber() ? ref.number() : 0));
    }));
    c->setCaption("Client");
    c->setLength(50);
    c->setWidth(160);
    // Also opened at position 1, after Type was, so that Client comes to stand before Type.
    g.openColumn(c, 1);
  }
  const auto open = [](grid::RowInfo& r) {
    const auto num = [&r](const char* column) {
      const runtime::Value v = r.server.fieldGet(column);
      // Amounts are compared in whole cents, since sums of doubles rarely match exactly: 0.1 + 0.2
      // and 0.3 both become 30. A value that is not a number counts as 0.
      return v.isNumber() ? std::round(v.number() * 100) : 0.0;
    };
    return num("AMOUNT") != num("ALLOCATED");
  };
  const QColor red(255, 0, 0);
  // Both conditions paint the text red; the first also gives even rows the alternative background.
  // It is listed before the plain one because that one holds for even rows as well.
  g.SetColorCondition({grid::ColorCondition([open](grid::RowInfo& r) { return open(r) && r.orderPosition % 2 == 0; },
                                            red, g.GetAlternative()),
                       grid::ColorCondition(open, red)});
  g.SetWindow(std::move(sorts), {contextGroup}, 1);
}

void PAYMENTITEMBROWSER(peldll::BBROWSERCOLOR& g, didodevo::DELIVERYLISTPROD& rows) {
  g.use(&rows, {"ORDER", "CREDIT", "DELDATE"});
  g.SetColorCondition({});
  // Adds one calculated column and opens it at the given position. The calls below run from 4 to
  // 7, behind the three stored fields.
  const auto column = [&g](const char* name, char type, const char* caption, grid::GridColumn::ValueFunction get,
                           int position) {
    auto* c = g.addColumn(grid::GridColumn(name, type, std::move(get)));
    c->setCaption(caption);
    c->setWidth(80);
    g.openColumn(c, position);
  };
  // The invoice columns are empty when the row's invoice is not on file.
  const auto found = [&rows] { return !rows.eof() && !rows.Order().eof(); };
  // Each value function keeps its own copy of found, as the local one is gone by the time the grid
  // draws. An empty value, unlike 0, shows that there is no invoice to read from.
  column(
      "INVPAID", 'N', "Invoice Credit",
      [&rows, found](xbase::DataServer&) {
        return found() ? runtime::Value(rows.SHOWINVOICEPAID()) : runtime::Value();
      },
      4);
  column(
      "INVBAL", 'N', "Invoice Bal",
      [&rows, found](xbase::DataServer&) {
        return found() ? runtime::Value(rows.SHOWINVOICEBALANCE()) : runtime::Value();
      },
      5);
  column(
      "INVPRINTED", 'D', "Invoiced",
      [&rows, found](xbase::DataServer&) {
        return found() ? runtime::Value(rows.SHOWINVOICEPRINTED()) : runtime::Value();
      },
      6);
  column(
      "INVCREATED", 'D', "Created",
      [&rows, found](xbase::DataServer&) {
        return found() ? runtime::Value(rows.SHOWINVOICECREATED()) : runtime::Value();
      },
      7);
  const std::pair<const char*, const char*> captions[] = {
      {"ORDER", "Invoice"}, {"CREDIT", "Allocated"}, {"DELDATE", "Date"}};
  for (const auto& [field, caption] : captions) {
    if (auto* c = g.getColumn(field)) c->setCaption(caption);
  }
  g.SetWindow({}, {}, 0);
}

}  // namespace didodevo::accounts
