// An item save re-totals its order from the header and the lines it wrote:
// on a big order, with and without a deposit, and on a small one the
// minimum raises, every change leaves the totals a re-total from scratch
// gives; a stale line elsewhere in a big order is left to the order's own
// re-total.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "didodevo/orders/invoice_balance.h"
#include "didodevo/orders/item_writer.h"
#include "helpers/pel3dll/record_edit.h"
#include "helpers/pel3dll/scoped_change.h"
#include "tests/didodevo/orders/items/items_fixture.h"
#include "tests/support/account_check.h"

namespace items_testing {
namespace item_writer_totals_test {

using didodevo::orders::items::ItemRow;
using didodevo::orders::items::ItemRowBuffer;
using didodevo::orders::items::ItemWriteRequest;
using didodevo::orders::items::ItemWriteResult;
using didodevo::orders::items::ServiceRow;
using runtime::Date;
using runtime::Value;

const Date kDue = Date::FromYmd(2027, 2, 15);

ServiceRow Edging(double rate, int edges) {
  ServiceRow r;
  r.SERVICEREF = 20;
  r.SERVCOST = rate;
  r.EDGES = edges;
  r.OLENGTH = 2;
  r.OWIDTH = 2;
  r.fixedRate = true;
  return r;
}

// What a re-total writes: the header's money and kinds of glass, and each
// live line's amounts and allowances.
struct Totals {
  std::vector<double> header;
  std::vector<std::vector<double>> lines;
  bool operator==(const Totals&) const = default;
};

Totals TotalsOf(double order) {
  Totals t;
  didodevo::INVOICE h;
  EXPECT_TRUE(h.setOrder("IORDER") && h.seek(Value(order)));
  for (const char* c : {"COST", "ROUNDING", "PREVBAL", "STAX", "PAID", "BAL", "INVMIN", "DEBIT"})
    t.header.push_back(Num(h, c));
  didodevo::DELIVERY d;
  (void)d.setOrder(0);
  for (bool more = d.goTop(); more && !d.eof(); more = d.skip(1)) {
    if (d.table().deleted() || Num(d, "ORDER") != order) continue;
    std::vector<double> line = {static_cast<double>(d.recNo())};
    for (const char* c : {"NETT", "SERVICES", "DEBIT", "CREDIT", "OLENGTH", "OWIDTH", "DISCOUNT"})
      line.push_back(Num(d, c));
    t.lines.push_back(line);
  }
  return t;
}

std::string Text(const std::vector<double>& v) {
  std::string s;
  for (double x : v) s += runtime::NTrim(x) + " ";
  return s;
}

class ItemSaveTotals : public ItemsFolder {
 protected:
  // Its payment rows and balances are written as rows.
  glass_test::AccountsLeftOff leftOff_{"Its payment rows and balances are written as rows."};

 public:
  using ItemsFolder::Save;
  // The order's rows as one save: the first toughened, the rest float or
  // laminated, each edged. Small: two rows the minimum raises.
  std::vector<int64_t> FillOrder(double order, bool big, bool deposit) {
    AddOrder(order, kDue);
    ItemRowBuffer rows = {Row(2, 5, 1, 500, 500, 90)};
    const int n = big ? 120 : 2;
    for (int i = 1; i < n; ++i)
      rows.push_back(big ? Row(i % 3 == 0 ? 3 : 1, 1, 1 + i % 4, 600 + i * 7, 400 + i * 3, 40 + i % 9)
                         : Row(1, 1, 1, 400, 500, 40));
    ItemWriteRequest req;
    req.services = {big ? Edging(4.5, 2) : Edging(1, 1)};
    const ItemWriteResult res = Save(order, rows, req);
    EXPECT_TRUE(res.ok) << res.message;
    if (deposit) AddDeposit(order, 100);
    return res.delrefs;
  }
  // A payment allocated to the order: its line and the order's paid total.
  static void AddDeposit(double order, double amount) {
    AddRow<didodevo::DELIVERY>(
        {{"ORDER", order}, {"TRANTYPE", 1.0}, {"PAYREF", 9.0}, {"DESCRIPT", std::string("DEP")}});
    didodevo::DELIVERY line;
    ASSERT_TRUE(line.goBottom());
    didodevo::INVOICE h;
    ASSERT_TRUE(h.setOrder("IORDER") && h.seek(Value(order)));
    ASSERT_TRUE(line.PAYBALANCE(amount, &h));
    (void)pel3dll::ReleaseTable(line, 0);
    (void)pel3dll::ReleaseTable(h, 0);
  }
  // An edit of the item delref, as the item form saves it.
  ItemWriteResult Edit(double order, int64_t delref, const ItemRow& row, const std::vector<ServiceRow>& services,
                       bool replace) {
    didodevo::DELIVERYLIST items;
    didodevo::DELSERV lines;
    didodevo::INVOICE header;
    didodevo::CLIENTPARENT client;
    EXPECT_TRUE(header.setOrder("IORDER") && header.seek(Value(order)));
    EXPECT_TRUE(client.setOrder("CLREF") && client.seek(Value(7.0)));
    EXPECT_TRUE(items.setOrder("DELREF") && items.seek(Value(double(delref))));
    ItemWriteRequest edit;
    edit.isNew = false;
    edit.replaceServices = replace;
    edit.services = services;
    edit.rates = kRates;
    edit.today = Date::FromYmd(2027, 1, 4);
    return didodevo::orders::items::ITEMSAVETEMPLATE(items, lines, header, &client, {row}, edit);
  }
  // The item delref and its services deleted in one change with the
  // order's re-total from the line alone.
  static bool Delete(double order, int64_t delref) {
    didodevo::DELIVERYLIST items;
    didodevo::DELSERV services;
    didodevo::INVOICE header;
    if (!(header.setOrder("IORDER") && header.seek(Value(order)) && items.setOrder("DELREF") &&
          items.seek(Value(double(delref))) && services.setOrder("DELSERV")))
      return false;
    pel3dll::ScopedChange change(nullptr);
    const uint32_t head = change.lock(header, pel3dll::Rank::kHeader);
    const uint32_t line = change.lock(items, pel3dll::Rank::kItem);
    const didodevo::orders::LineShare before = didodevo::orders::StoredShare(items, order);
    std::vector<uint32_t> own;
    if (services.seek(Value(runtime::Str(double(delref), 8)), true))
      for (; !services.eof() && Num(services, "DELREF") == delref; (void)services.skip(1))
        own.push_back(services.recNo());
    for (uint32_t s : own) (void)(change.lock(services, s, pel3dll::Rank::kDetail) && change.deleteRecord(services, s));
    (void)change.deleteRecord(items, line);
    return head != 0 && change &&
           didodevo::orders::InvoiceBalanceAfter(kRates, items, header, &services, {{line, before}}, &change) &&
           change.commit();
  }
};

TEST_F(ItemSaveTotals, EveryChangeLeavesTheTotalsARetotalFromScratchGives) {
  struct Case {
    const char* name;
    std::function<bool(ItemSaveTotals&, double order, const std::vector<int64_t>& items)> change;
    bool underMinimum = false;  // the order ends raised to the minimum
  };
  const std::vector<Case> cases = {
      {"a new item with its services",
       [](ItemSaveTotals& f, double order, const std::vector<int64_t>&) {
         ItemWriteRequest req;
         req.services = {Edging(10, 4)};
         return f.Save(order, {Row(1, 1, 2, 1000, 800, 40)}, req).ok;
       }},
      {"a made-up item and its components",
       [](ItemSaveTotals& f, double order, const std::vector<int64_t>&) {
         ItemRow main = Row(1, 3, 1, 1000, 1000, 0);
         main.CUTFLAG = true;
         ItemRow part = Row(1, 1, 1, 1000, 1000, 12.5);
         part.ITEMFLAG = true;
         return f.Save(order, {main, part, part}).ok;
       }},
      {"a new item at a nett its rate does not give, re-priced",
       [](ItemSaveTotals& f, double order, const std::vector<int64_t>&) {
         ItemRow row = Row(1, 1, 2, 1000, 800, 40);
         row.NETT = 999;
         return f.Save(order, {row}).ok;
       }},
      {"an item resized at another rate",
       [](ItemSaveTotals& f, double order, const std::vector<int64_t>& items) {
         return f.Edit(order, items[1], Row(1, 1, 3, 1500, 900, 55), {}, false).ok;
       }},
      {"an item's services replaced",
       [](ItemSaveTotals& f, double order, const std::vector<int64_t>& items) {
         return f.Edit(order, items[1], Row(1, 1, 1, 400, 500, 40), {Edging(7, 3), Edging(2, 1)}, true).ok;
       }},
      {"an item's services deleted",
       [](ItemSaveTotals& f, double order, const std::vector<int64_t>& items) {
         return f.Edit(order, items[1], Row(1, 1, 1, 400, 500, 40), {}, true).ok;
       }},
      {"the only toughened item made float",
       [](ItemSaveTotals& f, double order, const std::vector<int64_t>& items) {
         return f.Edit(order, items[0], Row(1, 1, 1, 500, 500, 40), {}, true).ok;
       }},
      {"an item credited so that the order falls under the minimum",
       [](ItemSaveTotals& f, double order, const std::vector<int64_t>& items) {
         didodevo::INVOICE h;
         didodevo::DELIVERY d;
         if (!(h.setOrder("IORDER") && h.seek(Value(order)) && d.setOrder("DELREF") && d.seek(Value(double(items[1])))))
           return false;
         // One square metre at the rate that leaves the goods at 30.
         const double rate = 30 - (Num(h, "COST") - Num(h, "ROUNDING") - Num(d, "DEBIT"));
         return f.Edit(order, items[1], Row(1, 1, 1, 1000, 1000, rate), {}, true).ok;
       },
       true},
      {"an item deleted with its services",
       [](ItemSaveTotals&, double order, const std::vector<int64_t>& items) { return Delete(order, items[1]); }},
  };
  double order = 100;
  for (const Case& c : cases)
    for (bool big : {true, false})
      for (bool deposit : {false, true}) {
        SCOPED_TRACE(std::string(c.name) + (big ? ", a big order" : ", a small order") +
                     (deposit ? " with a deposit" : ""));
        const std::vector<int64_t> items = FillOrder(++order, big, deposit);
        ASSERT_GE(items.size(), 2u);
        const Totals before = TotalsOf(order);
        ASSERT_TRUE(c.change(*this, order, items));
        const Totals after = TotalsOf(order);
        EXPECT_NE(after, before) << "the change moved nothing";
        didodevo::DELIVERYLIST lines;
        didodevo::DELSERV services;
        didodevo::INVOICE header;
        ASSERT_TRUE(header.setOrder("IORDER") && header.seek(Value(order)));
        ASSERT_TRUE(didodevo::orders::InvoiceBalanceWith(kRates, lines, header, &services, true));
        const Totals fresh = TotalsOf(order);
        EXPECT_EQ(Text(after.header), Text(fresh.header)) << "the header";
        ASSERT_EQ(after.lines.size(), fresh.lines.size());
        for (size_t i = 0; i < fresh.lines.size(); ++i)
          EXPECT_EQ(Text(after.lines[i]), Text(fresh.lines[i])) << "line " << i;
        if (deposit) {
          EXPECT_EQ(after.header[4], 100) << "the deposit stays paid";
        }
        if (!big) {
          EXPECT_NE(before.header[1], 0) << "the small order was raised to the minimum";
        }
        if (c.underMinimum) {
          EXPECT_EQ(after.header[0], 50) << "raised to the minimum";
          EXPECT_EQ(after.header[1], 20);
        }
      }
}

// A line made stale behind the program's back: a save into a big order
// reads only the lines it writes and leaves it to the order's own
// re-total; in an order the minimum raises, the save reads the whole order
// and re-prices it.
TEST_F(ItemSaveTotals, ASaveIntoABigOrderReadsOnlyTheLinesItWrites) {
  for (bool big : {true, false}) {
    SCOPED_TRACE(big ? "a big order" : "a small order");
    const double order = big ? 100 : 200;
    const std::vector<int64_t> items = FillOrder(order, big, false);
    {
      didodevo::DELIVERYLIST other;
      ASSERT_TRUE(other.setOrder("DELREF") && other.seek(Value(double(items[1]))));
      pel3dll::RecordEdit edit(other, pel3dll::EditMode::kLock, nullptr, false);
      ASSERT_TRUE(edit);
      edit.put("NETT", Value(1.0));
      ASSERT_TRUE(edit.commit());
    }
    ASSERT_TRUE(Save(order, {Row(1, 1, 2, 1000, 800, 40)}).ok);
    didodevo::DELIVERYLIST line;
    ASSERT_TRUE(line.setOrder("DELREF") && line.seek(Value(double(items[1]))));
    if (big) {
      EXPECT_EQ(Num(line, "NETT"), 1) << "left for the order's re-total";
    } else {
      EXPECT_NE(Num(line, "NETT"), 1) << "re-priced with the whole order";
    }
  }
}

// The re-total of a save takes the client's minimum from the client the
// form holds, read again as the save stands: a minimum changed on another
// workstation since the form read its client raises the order as a fresh
// re-total does, and one changed back lowers it again.
TEST_F(ItemSaveTotals, TheFormsClientGivesItsMinimumAsItStandsAtTheSave) {
  const double order = 300;
  AddOrder(order, kDue);
  didodevo::DELIVERYLIST items;
  didodevo::DELSERV services;
  didodevo::INVOICE header;
  didodevo::CLIENTPARENT client;
  ASSERT_TRUE(header.setOrder("IORDER") && header.seek(Value(order)));
  ASSERT_TRUE(client.setOrder("CLREF") && client.seek(Value(7.0)));
  ItemWriteRequest req;
  req.rates = kRates;
  req.today = Date::FromYmd(2027, 1, 4);
  for (double minimum : {400.0, 0.0}) {
    SCOPED_TRACE(minimum);
    (void)Num(client, "MINORDVAL");  // the form has read its client
    {
      didodevo::CLIENTPARENT elsewhere;
      ASSERT_TRUE(elsewhere.setOrder("CLREF") && elsewhere.seek(Value(7.0)));
      pel3dll::RecordEdit edit(elsewhere, pel3dll::EditMode::kLock, nullptr, false);
      ASSERT_TRUE(edit);
      edit.put("MINORDVAL", Value(minimum));
      ASSERT_TRUE(edit.commit());
    }
    const ItemWriteResult res =
        didodevo::orders::items::ITEMSAVETEMPLATE(items, services, header, &client, {Row(1, 1, 1, 400, 500, 40)}, req);
    ASSERT_TRUE(res.ok) << res.message;
    didodevo::INVOICE saved;
    ASSERT_TRUE(saved.setOrder("IORDER") && saved.seek(Value(order)));
    const std::array<double, 4> written = Money(saved);
    EXPECT_EQ(written, FreshTotals(order));
    EXPECT_EQ(Num(saved, "COST"), minimum > 0 ? minimum : 50.0) << "the minimum of the order at kRates is 50";
  }
}

}  // namespace item_writer_totals_test
}  // namespace items_testing
