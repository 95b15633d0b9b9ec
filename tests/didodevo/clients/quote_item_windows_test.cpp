// A quote's lines entered and changed through the running program: the
// quote window's Items page opens the item window in quote mode on Add,
// Details and Item Services; a save writes the line priced as shown, its
// services and the quote's re-total in one change (nothing of it when the
// quote is held elsewhere, the window keeping what was typed).
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "didodevo/clients/client_rules.h"
#include "didodevo/clients/quote_details.h"
#include "didodevo/clients/quote_items.h"
#include "didodevo/clients/quote_list.h"
#include "didodevo/clients/quote_rules.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/scanned.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/quotes/delservquote.h"
#include "didodevo/data/quotes/qdelivery.h"
#include "didodevo/data/quotes/qinvoice.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/orders/item_details.h"
#include "didodevo/orders/item_form.h"
#include "didodevo/orders/order_files.h"
#include "helpers/pel2dll/scoped_change.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/record_lock.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/app/shell_fixture.h"

namespace clients {
namespace {

using runtime::Date;
using runtime::Value;

double Num(xbase::DataServer& s, const char* column) {
  const Value v = s.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}

template <class Table>
uint32_t Add(const std::map<std::string, Value>& values) {
  Table t;
  EXPECT_TRUE(t.table().append());
  for (const auto& [column, value] : values) EXPECT_TRUE(t.fieldPut(column, value)) << column;
  EXPECT_TRUE(t.table().commit().ok());
  t.table().unlock();
  return t.recNo();
}

// Every live record of T.
template <class Table>
std::vector<uint32_t> Records() {
  Table t;
  (void)t.setOrder(0);
  std::vector<uint32_t> recs;
  for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1))
    if (!t.deleted()) recs.push_back(t.recNo());
  return recs;
}

struct QuoteTotals {
  double cost = 0, stax = 0, rounding = 0;
};
QuoteTotals TotalsOf(double quote) {
  didodevo::QINVOICE q;
  (void)q.setOrder("QIQORDER");
  if (!q.seek(Value(quote))) return {-1, -1, -1};
  return {Num(q, "COST"), Num(q, "STAX"), Num(q, "ROUNDING")};
}

// The quote re-totalled afresh from what is stored.
QuoteTotals FreshTotals(double quote) {
  didodevo::QINVOICE q;
  (void)q.setOrder("QIQORDER");
  if (!q.seek(Value(quote))) return {-1, -1, -1};
  didodevo::CLIENTPARENT client;
  (void)client.setOrder("CLREF");
  (void)client.SEEKCLIENT(Num(q, "CLIENTREF"));
  pel2dll::ScopedChange change;
  EXPECT_TRUE(BalanceQuote(change, q, &client, didodevo::CurrentOrderRates()));
  return TotalsOf(quote);
}

double GcpNext() {
  didodevo::GCP g;
  return g.goTop() ? Num(g, "DELREF") : -1;
}

// Lets closed windows go.
void Settle() {
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QStringList Tabs(peldll::TabDataWindow& w) {
  QStringList tabs;
  for (int i = 0; i < w.oTabControl->count(); ++i) tabs << w.oTabControl->tabText(i);
  return tabs;
}

// What the form showed when it was saved.
struct Shown {
  double pieces, metres, unit, nett, services, debit;
};
Shown ShownOn(orders::ORDERITEMFORM& f) {
  return {f.Value(f.MPIECES), f.Value(f.MMETRES),   f.Value(f.MUNITCOST),
          f.Value(f.MNETT),   f.Value(f.MSERVICES), f.Value(f.MDEBIT)};
}

class QuoteItemWindows : public shelltest::ProgramShell {
 protected:
  QuoteItemWindows() { edition_ = didodevo::editions::kFull; }
  void SetUp() override {
    ASSERT_TRUE(Start());
    peldll::ModuleID(kModuleQuotes);
    pel3dll::SetLockPause([](int) {});
    Add<didodevo::CLIENT>(
        {{"CLIENTREF", 1.0}, {"SEARCHNAME", std::string("Harbour Glaziers")}, {"LIMIT", 5000.0}, {"BOOKED", 300.0}});
    Add<didodevo::STOCK>({{"PRODUCTREF", 11.0},
                          {"TYPE", 1.0},
                          {"PRODUCT", std::string("CLEAR FLOAT")},
                          {"THICK", 6.0},
                          {"PRODTYPE", 1.0}});
    Add<didodevo::SERVICE>({{"SERVICEREF", 31.0}, {"TYPE", std::string("POLISH")}, {"PRICING", 1.0}});
    Add<didodevo::QINVOICE>({{"QORDER", 101.0},
                             {"CLIENTREF", 1.0},
                             {"QDATE", Date::FromYmd(2026, 3, 1)},
                             {"TOBEDEL", Date::FromYmd(2026, 4, 1)}});
  }
  void TearDown() override {
    pel3dll::SetLockPause({});
    peldll::ModuleID(-1);
  }
  QUOTEITEMLIST* OpenItems() {
    if (Shell().runCommand("QUOTELIST") != gui::Answered::kCreated) return nullptr;
    QMdiSubWindow* frame = Shell().mdiArea()->activeSubWindow();
    auto* list = frame ? qobject_cast<QUOTELIST*>(frame->widget()) : nullptr;
    if (!list || !list->quotes().seek(Value(101.0))) return nullptr;
    QUOTEDETAILS* details = list->SHOWDATA(kQuoteItemsPage, false);
    return details ? details->itemList() : nullptr;
  }
  // A priced Sheets line with one listed service.
  static void Enter(orders::ORDERITEMFORM& f, double pieces, double rate, double serviceCost) {
    f.ChooseStock(11);
    const auto type = [&f](quil::quillet* box, double v) {
      box->setValue(Value(v));
      f.EditFocusChange(box);
    };
    type(f.MPIECES, pieces);
    type(f.MLENGTH, 1000);
    type(f.MWIDTH, 500);
    type(f.MUNITCOST, rate);
    if (serviceCost == 0) return;
    pricing::ServiceBufferRow s;
    s.serviceRef = 31;
    s.servCost = serviceCost;
    s.units = 1;
    s.cost = serviceCost * pieces;
    f.serviceBuffer() = {s};
    f.SERVICEBALANCE();
  }
  static orders::ORDERITEMDETAILS* ItemWindow(QUOTEITEMLIST& items) {
    return qobject_cast<orders::ORDERITEMDETAILS*>(items.lastItem());
  }
};

TEST_F(QuoteItemWindows, ALineAddedAndChangedIsSavedToTheCentWithItsServicesAndTheQuoteReTotalled) {
  QUOTEITEMLIST* items = OpenItems();
  ASSERT_NE(items, nullptr);
  const double next = GcpNext() + 1;  // the counter holds the last number given

  items->ADDRECORD();
  orders::ORDERITEMDETAILS* w = ItemWindow(*items);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Quote Item Details");
  EXPECT_EQ(w->STATUSTEXT->text(), "Quote");
  EXPECT_EQ(w->DOCLABEL->text(), "Quote");
  EXPECT_EQ(w->DOCNUMBER->text(), "101");
  EXPECT_EQ(Tabs(*w), QStringList{"Details"});
  orders::ORDERITEMFORM* f = w->form();
  ASSERT_NE(f, nullptr);
  Enter(*f, 2, 42.35, 7.15);
  const Shown added = ShownOn(*f);
  ASSERT_GT(added.nett, 0);
  EXPECT_DOUBLE_EQ(added.nett, runtime::Round(added.metres * 42.35, 2));
  EXPECT_DOUBLE_EQ(added.services, 14.30);

  // Save and Exit takes the listed services with the line (Apply waits while services are listed).
  QPointer<orders::ORDERITEMDETAILS> first(w);
  w->SAVEEXITBUTTON();
  Settle();
  EXPECT_TRUE(first.isNull()) << (sink_.texts().empty() ? std::string() : sink_.texts().back());

  const std::vector<uint32_t> lines = Records<didodevo::QDELIVERY>();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(Records<didodevo::DELIVERYBASE>().empty()) << "no order item";
  didodevo::QDELIVERY line;
  ASSERT_TRUE(line.goTo(lines[0]));
  EXPECT_EQ(Num(line, "QORDER"), 101);
  EXPECT_EQ(Num(line, "TRANTYPE"), 3);
  EXPECT_EQ(Num(line, "DELREF"), next);
  EXPECT_EQ(Num(line, "PRODUCTREF"), 11);
  EXPECT_DOUBLE_EQ(Num(line, "PIECES"), added.pieces);
  EXPECT_DOUBLE_EQ(Num(line, "METRES"), added.metres);
  EXPECT_DOUBLE_EQ(Num(line, "COST"), added.unit);
  EXPECT_DOUBLE_EQ(Num(line, "NETT"), added.nett);
  EXPECT_DOUBLE_EQ(Num(line, "SERVICES"), added.services);
  EXPECT_DOUBLE_EQ(Num(line, "DEBIT"), added.debit);
  EXPECT_EQ(Num(line, "PRIORITY"), 0) << "a quote line carries no order fields";
  EXPECT_TRUE(line.fieldGet("CUTSCHED").date().isBlank());
  EXPECT_EQ(GcpNext(), next);

  const std::vector<uint32_t> links = Records<didodevo::DELSERVQUOTE>();
  ASSERT_EQ(links.size(), 1u);
  didodevo::DELSERVQUOTE link;
  ASSERT_TRUE(link.goTo(links[0]));
  EXPECT_EQ(Num(link, "DELREF"), next);
  EXPECT_EQ(Num(link, "SERVICEREF"), 31);
  EXPECT_DOUBLE_EQ(Num(link, "COST"), 14.30);

  const QuoteTotals saved = TotalsOf(101);
  EXPECT_GE(saved.cost, added.debit - 0.001) << "the quote's goods are its line";
  const QuoteTotals fresh = FreshTotals(101);
  EXPECT_DOUBLE_EQ(saved.cost, fresh.cost);
  EXPECT_DOUBLE_EQ(saved.stax, fresh.stax);
  EXPECT_DOUBLE_EQ(saved.rounding, fresh.rounding);
  didodevo::CLIENTPARENT client;
  ASSERT_TRUE(client.setOrder("CLREF"));
  (void)client.SEEKCLIENT(1);
  ASSERT_FALSE(client.eof());
  EXPECT_DOUBLE_EQ(Num(client, "BOOKED"), 300) << "a quote books nothing";

  // Details on the line changes it: one more piece, the stored service kept.
  items->GetData();
  ASSERT_FALSE(items->items().eof());
  items->ViewForm();
  w = ItemWindow(*items);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Tabs(*w), (QStringList{"Attached Files", "Details", "Services"})) << "a quote is not produced";
  f = w->form();
  ASSERT_NE(f, nullptr);
  EXPECT_DOUBLE_EQ(f->Value(f->MNETT), added.nett) << "the stored line loads";
  f->MPIECES->setValue(Value(3.0));
  f->EditFocusChange(f->MPIECES);
  const Shown changed = ShownOn(*f);
  EXPECT_GT(changed.nett, added.nett);
  ASSERT_TRUE(w->ApplyButton());
  ASSERT_TRUE(line.goTo(lines[0]));
  EXPECT_EQ(Records<didodevo::QDELIVERY>().size(), 1u) << "changed, not added";
  EXPECT_DOUBLE_EQ(Num(line, "PIECES"), 3);
  EXPECT_DOUBLE_EQ(Num(line, "NETT"), changed.nett);
  EXPECT_DOUBLE_EQ(Num(line, "SERVICES"), 14.30);
  EXPECT_DOUBLE_EQ(Num(line, "DEBIT"), changed.nett + 14.30);
  EXPECT_EQ(Records<didodevo::DELSERVQUOTE>().size(), 1u);
  EXPECT_EQ(GcpNext(), next) << "an edit takes no number";
  const QuoteTotals again = TotalsOf(101);
  EXPECT_GT(again.cost, saved.cost);
  EXPECT_DOUBLE_EQ(again.cost, FreshTotals(101).cost);
  w->CancelButton();
  QApplication::processEvents();

  // Item Services opens the line's Services page with its stored service.
  items->GetData();
  items->QUOTESERVICELIST();
  w = ItemWindow(*items);
  ASSERT_NE(w, nullptr);
  auto* page = qobject_cast<orders::ORDERITEMSERVICESPLAIN*>(w->currentPage());
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->list()->topLevelItemCount(), 1);
  EXPECT_EQ(page->list()->topLevelItem(0)->text(0), "POLISH");
  EXPECT_EQ(page->list()->topLevelItem(0)->text(3), "14.30");
  w->CancelButton();
}

TEST_F(QuoteItemWindows, AHeldQuoteRefusesTheSaveKeepsTheFormAndWritesNothing) {
  QUOTEITEMLIST* items = OpenItems();
  ASSERT_NE(items, nullptr);
  const double next = GcpNext();
  const QuoteTotals before = TotalsOf(101);
  items->ADDRECORD();
  QPointer<orders::ORDERITEMDETAILS> w(ItemWindow(*items));
  ASSERT_FALSE(w.isNull());
  orders::ORDERITEMFORM* f = w->form();
  ASSERT_NE(f, nullptr);
  Enter(*f, 2, 42.35, 7.15);
  const Shown typed = ShownOn(*f);

  // Another workstation holds the quote.
  didodevo::QINVOICE other;
  ASSERT_TRUE(other.setOrder("QIQORDER") && other.seek(Value(101.0)));
  ASSERT_TRUE(pel3dll::TryLock(other, pel3dll::LockKind::kRecord, false));
  const size_t told = sink_.texts().size();
  w->SAVEEXITBUTTON();
  Settle();
  ASSERT_FALSE(w.isNull()) << "the window stays";
  EXPECT_GT(sink_.texts().size(), told) << "the refusal is told";
  EXPECT_TRUE(w->ACTION) << "still a new line";
  EXPECT_DOUBLE_EQ(f->Value(f->MNETT), typed.nett);
  EXPECT_DOUBLE_EQ(f->Value(f->MPIECES), typed.pieces);
  EXPECT_EQ(f->serviceBuffer().size(), 1u) << "the listed service stays";
  EXPECT_TRUE(Records<didodevo::QDELIVERY>().empty());
  EXPECT_TRUE(Records<didodevo::DELSERVQUOTE>().empty());
  EXPECT_EQ(GcpNext(), next) << "no number taken";
  EXPECT_DOUBLE_EQ(TotalsOf(101).cost, before.cost);

  // Released, the same entry saves once.
  (void)pel3dll::ReleaseTable(other, 0);
  w->SAVEEXITBUTTON();
  Settle();
  EXPECT_EQ(Records<didodevo::QDELIVERY>().size(), 1u);
  EXPECT_EQ(Records<didodevo::DELSERVQUOTE>().size(), 1u);
  EXPECT_DOUBLE_EQ(TotalsOf(101).cost, FreshTotals(101).cost);
}

// A quote's ORDER names the order it became: a document dropped on one of
// its lines is filed under the client and the line, never that order.
TEST_F(QuoteItemWindows, AFileDroppedOnAQuoteLineIsFiledUnderTheLineAndNotTheOrderTheQuoteBecame) {
  Add<didodevo::QDELIVERY>({{"QORDER", 101.0}, {"DELREF", 9001.0}, {"TRANTYPE", 3.0}, {"PRODUCTREF", 11.0}});
  {
    didodevo::QINVOICE q;
    ASSERT_TRUE(q.setOrder("QIQORDER") && q.seek(Value(101.0)));
    ASSERT_TRUE(pel3dll::TryLock(q, pel3dll::LockKind::kRecord, false));
    ASSERT_TRUE(q.fieldPut("ORDER", 555.0));
    ASSERT_TRUE(q.table().commit().ok());
    (void)pel3dll::ReleaseTable(q, 0);
  }
  const std::string store = start_ + "store/";
  ASSERT_TRUE(std::filesystem::create_directories(store));
  pel3dll::SetAttPath(store);
  const std::string photo = start_ + "chip.jpg";
  std::FILE* out = std::fopen(photo.c_str(), "w");
  ASSERT_NE(out, nullptr);
  std::fclose(out);

  QUOTEITEMLIST* items = OpenItems();
  ASSERT_NE(items, nullptr);
  ASSERT_FALSE(items->items().eof());
  items->ViewForm();
  orders::ORDERITEMDETAILS* w = ItemWindow(*items);
  ASSERT_NE(w, nullptr);
  w->ShowPage(orders::kItemFilesPage);
  auto* files = w->findChild<orders::CLIENTSCAN*>();
  ASSERT_NE(files, nullptr);
  ASSERT_EQ(files->DROP({photo}), 1);
  didodevo::SCANNED scanned;
  ASSERT_TRUE(scanned.goTop() && !scanned.eof());
  EXPECT_EQ(Num(scanned, "DELREF"), 9001);
  EXPECT_EQ(Num(scanned, "CLIENTREF"), 1);
  EXPECT_EQ(Num(scanned, "ORDER"), 0);
  w->CancelButton();
}

TEST_F(QuoteItemWindows, Screenshots) {
  const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
  if (dir == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR is not set";
  QUOTEITEMLIST* items = OpenItems();
  ASSERT_NE(items, nullptr);
  // The Items page's Add line of the shell's menu.
  ASSERT_NE(Shell().runCommand("ADDRECORD"), gui::Answered::kNone);
  orders::ORDERITEMDETAILS* w = ItemWindow(*items);
  ASSERT_NE(w, nullptr);
  Enter(*w->form(), 2, 42.35, 7.15);
  QTest::qWait(300);
  Shell().grab().save(QDir(dir).filePath("quote-item-details.png"));
}

}  // namespace
}  // namespace clients
