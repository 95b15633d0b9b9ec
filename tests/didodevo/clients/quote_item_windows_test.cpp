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
#include "didodevo/clients/windows/quote_details.h"
#include "didodevo/clients/windows/quote_items.h"
#include "didodevo/clients/windows/quote_list.h"
#include "didodevo/clients/quote_rules.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/scanned.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/quotes/delservquote.h"
#include "didodevo/data/quotes/qdelivery.h"
#include "didodevo/data/quotes/qinvoice.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/orders/windows/item_details.h"
#include "didodevo/orders/windows/item_form.h"
#include "didodevo/orders/windows/order_files.h"
#include "didodevo/orders/windows/service_link_list.h"
#include "didodevo/pricing/windows/service_link_form.h"
#include "helpers/pel2dll/scoped_change.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/record_lock.h"
#include "platform/grid/grid_column.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/clients/client_tables_fixture.h"
#include "tests/didodevo/orders/wizard_hand_back.h"
#include "tests/didodevo/app/shell_fixture.h"
#include "tests/support/short_folder.h"

namespace didodevo::clients {
namespace {

using runtime::Date;
using runtime::Value;

using clienttest::Add;
using clienttest::Num;
using clienttest::Tabs;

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
  EXPECT_TRUE(BalanceQuote(change, q, &client, didodevo::orders::CurrentOrderRates()));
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

// What the form showed when it was saved.
struct Shown {
  double pieces, metres, unit, nett, services, debit;
};
Shown ShownOn(didodevo::orders::ORDERITEMFORM& f) {
  return {f.Value(f.MPIECES), f.Value(f.MMETRES),   f.Value(f.MUNITCOST),
          f.Value(f.MNETT),   f.Value(f.MSERVICES), f.Value(f.MDEBIT)};
}

// A row of a services list: the service's name and cost.
struct Listed {
  std::string name;
  double cost;
  bool operator==(const Listed&) const = default;
};
std::vector<Listed> ListedOn(didodevo::orders::ORDERITEMSERVICELIST& list) {
  std::vector<Listed> rows;
  grid::GridColumn* name = list.oGrid->getColumn("SERVICE");
  list.oGrid->forEachRow([&](xbase::DataServer& s) {
    rows.push_back({name ? runtime::Trim(name->value(s).text()) : std::string(), Num(s, "COST")});
  });
  return rows;
}

class QuoteItemWindows : public shelltest::ProgramShell {
 protected:
  QuoteItemWindows() { edition_ = didodevo::kFullEdition; }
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
  static void Enter(didodevo::orders::ORDERITEMFORM& f, double pieces, double rate, double serviceCost) {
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
    didodevo::pricing::ServiceBufferRow s;
    s.serviceRef = 31;
    s.servCost = serviceCost;
    s.units = 1;
    s.cost = serviceCost * pieces;
    f.serviceBuffer() = {s};
    f.SERVICEBALANCE();
  }
  static didodevo::orders::ORDERITEMDETAILS* ItemWindow(QUOTEITEMLIST& items) {
    return qobject_cast<didodevo::orders::ORDERITEMDETAILS*>(items.lastItem());
  }
  // Line `rec`'s window `w` as the Items page's Item Services opens it, on
  // its Services page `page`.
  static void ServicesOfLine(QUOTEITEMLIST& items, uint32_t rec, QPointer<didodevo::orders::ORDERITEMDETAILS>& w,
                             didodevo::orders::ORDERITEMSERVICELIST*& page) {
    ASSERT_TRUE(items.items().goTo(rec));
    items.oGrid->followServer();
    items.QUOTESERVICELIST();
    w = ItemWindow(items);
    ASSERT_FALSE(w.isNull());
    page = qobject_cast<didodevo::orders::ORDERITEMSERVICELIST*>(w->currentPage());
    ASSERT_NE(page, nullptr);
  }
  // The service form Add on a Services page opens; null unless it is the
  // only one.
  didodevo::pricing::SERVICELINKFORMITEM* AddOn(didodevo::orders::ORDERITEMSERVICELIST& page) {
    page.ADDRECORD();
    const QList<didodevo::pricing::SERVICELINKFORMITEM*> forms =
        Shell().findChildren<didodevo::pricing::SERVICELINKFORMITEM*>();
    return forms.size() == 1 ? forms.front() : nullptr;
  }
};

TEST_F(QuoteItemWindows, ALineAddedAndChangedIsSavedToTheCentWithItsServicesAndTheQuoteReTotalled) {
  QUOTEITEMLIST* items = OpenItems();
  ASSERT_NE(items, nullptr);
  const double next = GcpNext() + 1;  // the counter holds the last number given

  items->ADDRECORD();
  didodevo::orders::ORDERITEMDETAILS* w = ItemWindow(*items);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Quote Item Details");
  EXPECT_EQ(w->STATUSTEXT->text(), "Quote");
  EXPECT_EQ(w->DOCLABEL->text(), "Quote");
  EXPECT_EQ(w->DOCNUMBER->text(), "101");
  EXPECT_EQ(Tabs(*w), QStringList{"Details"});
  didodevo::orders::ORDERITEMFORM* f = w->form();
  ASSERT_NE(f, nullptr);
  Enter(*f, 2, 42.35, 7.15);
  const Shown added = ShownOn(*f);
  ASSERT_GT(added.nett, 0);
  EXPECT_DOUBLE_EQ(added.nett, runtime::Round(added.metres * 42.35, 2));
  EXPECT_DOUBLE_EQ(added.services, 14.30);

  // Save and Exit takes the listed services with the line (Apply waits while services are listed).
  QPointer<didodevo::orders::ORDERITEMDETAILS> first(w);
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
  auto* page = qobject_cast<didodevo::orders::ORDERITEMSERVICELIST*>(w->currentPage());
  ASSERT_NE(page, nullptr);
  const std::vector<Listed> listed = ListedOn(*page);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].name, "POLISH");
  EXPECT_DOUBLE_EQ(listed[0].cost, 14.30);
  w->CancelButton();
}

// The wizard's toughened row on a quote line: an annealed sheet that may be
// toughened is saved in the toughened group, which a transfer copies; one
// that cannot be is refused in words and nothing is saved.
TEST_F(QuoteItemWindows, TheWizardsToughenedRowIsSavedToughenedOnAQuoteLineOrRefused) {
  Add<didodevo::STOCK>({{"PRODUCTREF", 15.0},
                        {"TYPE", 1.0},
                        {"PRODUCT", std::string("8MM CLEAR FLOAT")},
                        {"THICK", 8.0},
                        {"PRODTYPE", 1.0},
                        {"TOUGH1", 4.0}});
  Add<didodevo::STOCK>({{"PRODUCTREF", 16.0},
                        {"TYPE", 1.0},
                        {"PRODUCT", std::string("8MM GREY FLOAT")},
                        {"THICK", 8.0},
                        {"PRODTYPE", 1.0}});
  QUOTEITEMLIST* items = OpenItems();
  ASSERT_NE(items, nullptr);
  const struct {
    double ref;
    int group;  // saved; 0 refused
  } cases[] = {{15, 5}, {16, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ref);
    items->ADDRECORD();
    didodevo::orders::ORDERITEMDETAILS* w = ItemWindow(*items);
    ASSERT_NE(w, nullptr);
    didodevo::orders::ORDERITEMFORM* f = w->form();
    ASSERT_EQ(f->StockType(), 1) << "the form opens on Sheets";
    const auto type = [f](quil::quillet* box, double v) {
      box->setValue(Value(v));
      f->EditFocusChange(box);
    };
    type(f->MPIECES, 1);
    type(f->MLENGTH, 2200);
    type(f->MWIDTH, 800);
    sink_.boxes.clear();
    const size_t before = Records<didodevo::QDELIVERY>().size();
    EXPECT_EQ(f->TakeChosenGlass(static_cast<int>(c.ref), "8", 4), c.group != 0);
    if (c.group == 0) {
      ASSERT_FALSE(sink_.texts().empty());
      EXPECT_EQ(sink_.texts().back(),
                "No Stock Item Is The Chosen 8 mm Toughened Glass: 8MM GREY FLOAT Is 8 mm Annealed Glass That Cannot "
                "Be Toughened - Please Choose The Stock Item");
      EXPECT_EQ(f->MPRODUCTREF->PRODUCTREF(), 0);
      w->CancelButton();
      Settle();
      EXPECT_EQ(Records<didodevo::QDELIVERY>().size(), before);
      continue;
    }
    type(f->MUNITCOST, 30);
    ASSERT_TRUE(w->ApplyButton()) << (sink_.texts().empty() ? std::string() : sink_.texts().back());
    w->CancelButton();
    Settle();
    const std::vector<uint32_t> lines = Records<didodevo::QDELIVERY>();
    ASSERT_EQ(lines.size(), before + 1);
    didodevo::QDELIVERY line;
    ASSERT_TRUE(line.goTo(lines.back()));
    EXPECT_EQ(Num(line, "PRODUCTREF"), c.ref);
    EXPECT_EQ(Num(line, "NTYPE"), c.group) << "the toughened group, never Sheets";
  }
}

// The wizard's Save on a quote line is judged on the line's own sizes: a
// glass chosen for smaller ones is refused in words naming both, one the
// selection gives at the line's sizes is taken, and the line's save judges
// the wizard's glass again whenever its sizes change after, also once saved.
TEST_F(QuoteItemWindows, TheWizardsGlassIsJudgedOnTheQuoteLinesOwnSizes) {
  Add<didodevo::STOCK>({{"PRODUCTREF", 11.0},
                        {"TYPE", 1.0},
                        {"PRODUCT", std::string("6MM CLEAR FLOAT")},
                        {"THICK", 6.0},
                        {"PRODTYPE", 1.0}});
  Add<didodevo::STOCK>({{"PRODUCTREF", 21.0},
                        {"TYPE", 1.0},
                        {"PRODUCT", std::string("10MM CLEAR FLOAT")},
                        {"THICK", 10.0},
                        {"PRODTYPE", 1.0}});
  glass_testing::TempFolder glass;
  orders_testing::MakeWizardStock(glass.path());
  const std::vector<std::string> path = {"Internal", "Side Panels", "Not Fully Framed No Exposed Edges"};
  QUOTEITEMLIST* items = OpenItems();
  ASSERT_NE(items, nullptr);
  const auto type = [](didodevo::orders::ORDERITEMFORM* f, quil::quillet* box, double v) {
    box->setValue(Value(v));
    f->EditFocusChange(box);
  };
  const auto told = [this] { return sink_.texts().empty() ? std::string() : sink_.texts().back(); };
  const struct Case {
    const char* name;
    int length, width;  // the line's
    orders_testing::WizardChoice choice;
    int taken;  // 0: refused
  } cases[] = {
      {"chosen at the line's sizes", 2200, 800, {0, 0, path, 1, 21}, 21},
      {"chosen for smaller sizes", 2200, 800, {600, 400, path, 1, 11}, 0},
      {"chosen for larger sizes", 600, 400, {2200, 800, path, 1, 21}, 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    items->ADDRECORD();
    didodevo::orders::ORDERITEMDETAILS* w = ItemWindow(*items);
    ASSERT_NE(w, nullptr);
    didodevo::orders::ORDERITEMFORM* f = w->form();
    type(f, f->MPIECES, 1);
    type(f, f->MLENGTH, c.length);
    type(f, f->MWIDTH, c.width);
    sink_.boxes.clear();
    ASSERT_TRUE(orders_testing::SaveFromWizard(*f, glass.path(), c.choice));
    EXPECT_EQ(f->MPRODUCTREF->PRODUCTREF(), c.taken);
    if (c.taken == 0) {
      EXPECT_NE(told().find("600 x 400"), std::string::npos) << told();
      EXPECT_NE(told().find("2200 x 800"), std::string::npos) << told();
    }
    w->CancelButton();
    Settle();
  }

  // Chosen at the line's 600 x 400, then made 2200 x 800: the save refuses
  // in words and writes nothing; at 700 x 500 it saves, and made 2200 x 800
  // once saved it is refused again.
  const size_t before = Records<didodevo::QDELIVERY>().size();
  items->ADDRECORD();
  didodevo::orders::ORDERITEMDETAILS* w = ItemWindow(*items);
  ASSERT_NE(w, nullptr);
  didodevo::orders::ORDERITEMFORM* f = w->form();
  type(f, f->MPIECES, 1);
  type(f, f->MLENGTH, 600);
  type(f, f->MWIDTH, 400);
  ASSERT_TRUE(orders_testing::SaveFromWizard(*f, glass.path(), {0, 0, path, 1, 11}));
  ASSERT_EQ(f->MPRODUCTREF->PRODUCTREF(), 11);
  type(f, f->MUNITCOST, 30);
  type(f, f->MLENGTH, 2200);
  type(f, f->MWIDTH, 800);
  sink_.boxes.clear();
  EXPECT_FALSE(w->ApplyButton());
  EXPECT_EQ(Records<didodevo::QDELIVERY>().size(), before) << "nothing written";
  EXPECT_NE(told().find("2200 x 800"), std::string::npos) << told();
  type(f, f->MLENGTH, 700);
  type(f, f->MWIDTH, 500);
  ASSERT_TRUE(w->ApplyButton()) << told();
  const std::vector<uint32_t> lines = Records<didodevo::QDELIVERY>();
  ASSERT_EQ(lines.size(), before + 1);
  type(f, f->MLENGTH, 2200);
  type(f, f->MWIDTH, 800);
  sink_.boxes.clear();
  EXPECT_FALSE(w->ApplyButton());
  EXPECT_NE(told().find("2200 x 800"), std::string::npos) << told();
  w->CancelButton();
  Settle();
  didodevo::QDELIVERY line;
  ASSERT_TRUE(line.goTo(lines.back()));
  EXPECT_EQ(Num(line, "PRODUCTREF"), 11);
  EXPECT_EQ(Num(line, "LENGTH"), 700) << "the refused edit wrote nothing";
}

TEST_F(QuoteItemWindows, AHeldQuoteRefusesTheSaveKeepsTheFormAndWritesNothing) {
  QUOTEITEMLIST* items = OpenItems();
  ASSERT_NE(items, nullptr);
  const double next = GcpNext();
  const QuoteTotals before = TotalsOf(101);
  items->ADDRECORD();
  QPointer<didodevo::orders::ORDERITEMDETAILS> w(ItemWindow(*items));
  ASSERT_FALSE(w.isNull());
  didodevo::orders::ORDERITEMFORM* f = w->form();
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
  // The stored copy's whole path is filed: a short store of its own.
  const glass_testing::ShortFolder shortStore;
  const std::string store = shortStore.path();
  ASSERT_FALSE(store.empty());
  pel3dll::SetAttPath(store);
  const std::string photo = start_ + "chip.jpg";
  std::FILE* out = std::fopen(photo.c_str(), "w");
  ASSERT_NE(out, nullptr);
  std::fclose(out);

  QUOTEITEMLIST* items = OpenItems();
  ASSERT_NE(items, nullptr);
  ASSERT_FALSE(items->items().eof());
  items->ViewForm();
  didodevo::orders::ORDERITEMDETAILS* w = ItemWindow(*items);
  ASSERT_NE(w, nullptr);
  w->ShowPage(didodevo::orders::kItemFilesPage);
  auto* files = w->findChild<didodevo::orders::CLIENTSCAN*>();
  ASSERT_NE(files, nullptr);
  ASSERT_EQ(files->DROP({photo}), 1);
  didodevo::SCANNED scanned;
  ASSERT_TRUE(scanned.goTop() && !scanned.eof());
  EXPECT_EQ(Num(scanned, "DELREF"), 9001);
  EXPECT_EQ(Num(scanned, "CLIENTREF"), 1);
  EXPECT_EQ(Num(scanned, "ORDER"), 0);
  w->CancelButton();
}

// What a quote line holds of money and allowances.
struct LineMoney {
  double nett, services, debit, olength, owidth;
};
LineMoney MoneyOf(uint32_t rec) {
  didodevo::QDELIVERY line;
  if (!line.goTo(rec)) return {-1, -1, -1, -1, -1};
  return {Num(line, "NETT"), Num(line, "SERVICES"), Num(line, "DEBIT"), Num(line, "OLENGTH"), Num(line, "OWIDTH")};
}

// Two lines of quote 101: 9001 with two services (ARRIS 5.25 at station
// sequence 1, then POLISH 7.10 with its cutting allowances), 9002 with
// POLISH 3.00; an order item's service under the number 9001 is no quote's.
// The quote is balanced as it stands.
struct QuoteLines {
  uint32_t first, second, arris, polish, other;
};
QuoteLines AddQuoteLines() {
  Add<didodevo::SERVICE>({{"SERVICEREF", 32.0}, {"TYPE", std::string("ARRIS")}, {"PRICING", 1.0}});
  QuoteLines q{};
  const auto line = [](double delref, double nett, double services, double olength, double owidth) {
    return Add<didodevo::QDELIVERY>({{"QORDER", 101.0},
                                     {"DELREF", delref},
                                     {"TRANTYPE", 3.0},
                                     {"PRODUCTREF", 11.0},
                                     {"PIECES", 1.0},
                                     {"LENGTH", 1000.0},
                                     {"WIDTH", 500.0},
                                     {"METRES", 0.5},
                                     {"COST", nett * 2},
                                     {"NETT", nett},
                                     {"SERVICES", services},
                                     {"DEBIT", nett + services},
                                     {"OLENGTH", olength},
                                     {"OWIDTH", owidth}});
  };
  q.first = line(9001, 100.00, 12.35, 4, 2);
  q.second = line(9002, 50.00, 3.00, 0, 0);
  const auto service = [](double delref, double ref, double cost, double seq, double allowance) {
    return Add<didodevo::DELSERVQUOTE>({{"DELREF", delref},
                                        {"SERVICEREF", ref},
                                        {"SERVCOST", cost},
                                        {"UNITS", 1.0},
                                        {"COST", cost},
                                        {"STATSEQ", seq},
                                        {"OLENGTH", allowance * 2},
                                        {"OWIDTH", allowance}});
  };
  q.polish = service(9001, 31, 7.10, 2, 2);
  q.arris = service(9001, 32, 5.25, 1, 0);
  q.other = service(9002, 31, 3.00, 0, 0);
  Add<didodevo::DELSERV>({{"DELREF", 9001.0}, {"SERVICEREF", 31.0}, {"COST", 99.00}});
  (void)FreshTotals(101);
  return q;
}

double BookedOf(double client) {
  didodevo::CLIENTPARENT c;
  (void)c.setOrder("CLREF");
  (void)c.SEEKCLIENT(client);
  return c.eof() ? -1 : Num(c, "BOOKED");
}

// The line's services list over the quote page's line, with tables of its
// own for the quote and the client.
struct OwnList {
  didodevo::QINVOICE quote;
  didodevo::CLIENTPARENT client;
  std::unique_ptr<didodevo::orders::ORDERITEMSERVICELIST> list;
  explicit OwnList(didodevo::QDITEMLIST& items) {
    (void)quote.setOrder("QIQORDER");
    (void)quote.seek(Value(101.0));
    (void)client.setOrder("CLREF");
    (void)client.SEEKCLIENT(1);
    list = std::make_unique<didodevo::orders::ORDERITEMSERVICELIST>(nullptr, items, quote, &client,
                                                                    QuoteRetotalOf(&client));
  }
};

// A service deleted from the line's Services page (Item Services of the
// Items page) or from its services list goes with its cost off the line's
// SERVICES and DEBIT and its allowances off the line, and the quote is
// re-totalled in the same change: the line and the quote are what a fresh
// re-total makes them. While the quote is held elsewhere nothing goes and
// the refusal is told. Nothing is booked to the client.
TEST_F(QuoteItemWindows, AQuoteLinesServiceIsDeletedFromItsServicesPageOrListWithTheQuoteReTotalled) {
  const QuoteLines q = AddQuoteLines();
  const LineMoney start = MoneyOf(q.first);
  ASSERT_DOUBLE_EQ(start.services, 12.35);
  const double booked = BookedOf(1);
  QUOTEITEMLIST* items = OpenItems();
  ASSERT_NE(items, nullptr);
  sink_.answer = true;

  struct Case {
    const char* name;
    bool page;  // the item window's Services page, else the list over tables of its own
    bool held;  // the quote held by another workstation
    uint32_t service;
    std::vector<Listed> left;
    double olength, owidth;
  };
  const std::vector<Case> cases = {
      {"the Services page, the quote held", true, true, q.polish, {{"ARRIS", 5.25}, {"POLISH", 7.10}}, 4, 2},
      {"the Services page", true, false, q.polish, {{"ARRIS", 5.25}}, 0, 0},
      {"the services list, the quote held", false, true, q.arris, {{"ARRIS", 5.25}}, 0, 0},
      {"the services list", false, false, q.arris, {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    items->GetData();
    ASSERT_TRUE(items->items().goTo(q.first));
    items->oGrid->followServer();
    QPointer<didodevo::orders::ORDERITEMDETAILS> w;
    std::unique_ptr<OwnList> own;
    didodevo::orders::ORDERITEMSERVICELIST* list = nullptr;
    if (c.page) {
      items->QUOTESERVICELIST();
      w = ItemWindow(*items);
      ASSERT_FALSE(w.isNull());
      list = qobject_cast<didodevo::orders::ORDERITEMSERVICELIST*>(w->currentPage());
    } else {
      own = std::make_unique<OwnList>(items->items());
      list = own->list.get();
    }
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->quote());

    didodevo::QINVOICE other;
    if (c.held) {
      ASSERT_TRUE(other.setOrder("QIQORDER") && other.seek(Value(101.0)));
      ASSERT_TRUE(pel3dll::TryLock(other, pel3dll::LockKind::kRecord, false));
    }
    const size_t told = sink_.texts().size();
    list->oGrid->selectRecord(c.service, true);
    // The page answers the shell's Delete line; the list window is asked itself.
    if (c.page) {
      EXPECT_NE(Shell().runCommand("DELETERECORD"), gui::Answered::kNone);
    } else {
      list->DELETERECORD();
    }
    if (c.held) (void)pel3dll::ReleaseTable(other, 0);

    EXPECT_EQ(ListedOn(*list), c.left) << "the list shows what the line keeps";
    if (c.held) {
      EXPECT_GT(sink_.texts().size(), told + 1) << "the refusal is told after the question";
    }
    double left = 0;
    for (const Listed& l : c.left) left += l.cost;
    const LineMoney line = MoneyOf(q.first);
    EXPECT_DOUBLE_EQ(line.services, runtime::Round(left, 2));
    EXPECT_DOUBLE_EQ(line.debit, runtime::Round(line.nett + line.services, 2));
    EXPECT_DOUBLE_EQ(line.olength, c.olength);
    EXPECT_DOUBLE_EQ(line.owidth, c.owidth);
    const QuoteTotals totals = TotalsOf(101);
    const QuoteTotals fresh = FreshTotals(101);
    EXPECT_DOUBLE_EQ(totals.cost, fresh.cost);
    EXPECT_DOUBLE_EQ(totals.stax, fresh.stax);
    EXPECT_DOUBLE_EQ(totals.rounding, fresh.rounding);
    const LineMoney again = MoneyOf(q.first);
    EXPECT_DOUBLE_EQ(again.services, line.services) << "the line is what a re-total makes it";
    EXPECT_DOUBLE_EQ(again.debit, line.debit);
    EXPECT_DOUBLE_EQ(MoneyOf(q.second).services, 3.00) << "the other line keeps its service";
    EXPECT_EQ(Records<didodevo::DELSERV>().size(), 1u) << "no order item's service goes";
    EXPECT_DOUBLE_EQ(BookedOf(1), booked) << "a quote books nothing";
    if (w) w->CancelButton();
    Settle();
  }
  EXPECT_EQ(Records<didodevo::DELSERVQUOTE>(), std::vector<uint32_t>{q.other});
  EXPECT_LT(TotalsOf(101).cost, 162.35) << "the deleted services left the quote";
}

// Add on a quote line's Services page opens the service form on the
// quote's services: the saved service goes onto the line and the quote is
// re-totalled with it in the one change, nothing booked to the client.
TEST_F(QuoteItemWindows, AServiceAddedOnAQuoteLinesServicesPageIsSavedWithTheQuoteReTotalled) {
  const QuoteLines q = AddQuoteLines();
  const double booked = BookedOf(1);
  QUOTEITEMLIST* items = OpenItems();
  ASSERT_NE(items, nullptr);
  QPointer<didodevo::orders::ORDERITEMDETAILS> w;
  didodevo::orders::ORDERITEMSERVICELIST* page = nullptr;
  ASSERT_NO_FATAL_FAILURE(ServicesOfLine(*items, q.second, w, page));
  didodevo::pricing::SERVICELINKFORMITEM* form = AddOn(*page);
  ASSERT_NE(form, nullptr) << "Add opens one service form";
  form->ChooseService(32);
  form->mCOST->setValue(Value(9.00));
  ASSERT_TRUE(form->SaveButton()) << (sink_.texts().empty() ? std::string() : sink_.texts().back());
  Settle();

  EXPECT_EQ(ListedOn(*page), (std::vector<Listed>{{"POLISH", 3.00}, {"ARRIS", 9.00}}))
      << "the list stays on its line though the save walked the quote's lines";
  const LineMoney line = MoneyOf(q.second);
  EXPECT_DOUBLE_EQ(line.services, 12.00);
  EXPECT_DOUBLE_EQ(line.debit, runtime::Round(line.nett + 12.00, 2));
  const QuoteTotals totals = TotalsOf(101);
  EXPECT_DOUBLE_EQ(totals.cost, FreshTotals(101).cost) << "the quote was re-totalled with the new service";
  EXPECT_DOUBLE_EQ(MoneyOf(q.second).services, 12.00);
  EXPECT_DOUBLE_EQ(BookedOf(1), booked) << "a quote books nothing";
  EXPECT_EQ(Records<didodevo::DELSERV>().size(), 1u) << "nothing written to the order services";
  w->CancelButton();
}

// The service form holds the line's records in tables of its own: the
// line's window closed while the form is open, the form still saves onto
// its line with the quote re-totalled.
TEST_F(QuoteItemWindows, AServiceFormSavesOntoItsLineAfterTheLinesWindowClosed) {
  const QuoteLines q = AddQuoteLines();
  QUOTEITEMLIST* items = OpenItems();
  ASSERT_NE(items, nullptr);
  QPointer<didodevo::orders::ORDERITEMDETAILS> w;
  didodevo::orders::ORDERITEMSERVICELIST* page = nullptr;
  ASSERT_NO_FATAL_FAILURE(ServicesOfLine(*items, q.second, w, page));
  QPointer<didodevo::pricing::SERVICELINKFORMITEM> form(AddOn(*page));
  ASSERT_FALSE(form.isNull()) << "Add opens one service form";
  w->CancelButton();
  Settle();
  ASSERT_TRUE(w.isNull());
  ASSERT_FALSE(form.isNull()) << "the form stays open";
  form->ChooseService(32);
  form->mCOST->setValue(Value(9.00));
  EXPECT_TRUE(form->SaveButton()) << (sink_.texts().empty() ? std::string() : sink_.texts().back());
  Settle();
  const LineMoney line = MoneyOf(q.second);
  EXPECT_DOUBLE_EQ(line.services, 12.00);
  EXPECT_DOUBLE_EQ(line.debit, runtime::Round(line.nett + 12.00, 2));
  EXPECT_DOUBLE_EQ(MoneyOf(q.first).services, 12.35) << "the other line keeps its services";
  EXPECT_DOUBLE_EQ(TotalsOf(101).cost, FreshTotals(101).cost) << "the quote re-totalled with the new service";
}

// What a quote line holds: its money and its services, as the file has them.
std::string LineOf(uint32_t rec) {
  didodevo::QDELIVERY line;
  if (!line.goTo(rec) || line.eof()) return "not on file";
  std::string out;
  for (const char* c : {"COST", "NETT", "SERVICES", "DEBIT"})
    out += std::string(c) + "=" + runtime::NTrim(runtime::Round(Num(line, c), 2)) + " ";
  didodevo::DELSERVQUOTE links;
  for (bool more = links.goTop(); more && !links.eof(); more = links.skip(1))
    if (!links.deleted() && Num(links, "DELREF") == Num(line, "DELREF"))
      out += runtime::NTrim(Num(links, "SERVICEREF")) + ":" + runtime::NTrim(Num(links, "COST")) + " ";
  return out;
}

// A line's window opened from the quote's Items page holds its own line:
// with the list moved on to the quote's other line, each page, made before
// the move or first shown after it, shows the window's line and writes only
// onto it, the quote re-totalled, and nobody else's change is told.
TEST_F(QuoteItemWindows, ALinesWindowActsOnItsOwnLineWhereverTheItemsListMoved) {
  const QuoteLines q = AddQuoteLines();
  QUOTEITEMLIST* items = OpenItems();
  ASSERT_NE(items, nullptr);
  sink_.answer = true;
  enum class Op { kShow, kAdd, kDelete, kApply };
  const struct {
    Op op;
    const char* name;
    int page;
  } ops[] = {{Op::kShow, "Details shown", didodevo::orders::kItemDetailsPage},
             {Op::kShow, "Services shown", didodevo::orders::kItemServicesPage},
             {Op::kAdd, "Services Add", didodevo::orders::kItemServicesPage},
             {Op::kDelete, "Services Delete", didodevo::orders::kItemServicesPage},
             {Op::kApply, "Details Apply", didodevo::orders::kItemDetailsPage}};
  for (const bool before : {true, false}) {
    for (const auto& c : ops) {
      SCOPED_TRACE(std::string(c.name) + (before ? ", the page made before the move" : ", first shown after it"));
      ASSERT_TRUE(items->items().goTo(q.first));
      items->oGrid->followServer();
      const bool details = c.page == didodevo::orders::kItemDetailsPage;
      if (before == details) {
        items->ViewForm();
      } else {
        items->QUOTESERVICELIST();
      }
      QPointer<didodevo::orders::ORDERITEMDETAILS> w(ItemWindow(*items));
      ASSERT_FALSE(w.isNull());
      // Down in the list, to the other line.
      ASSERT_TRUE(items->items().goTo(q.second));
      items->oGrid->followServer();
      w->ShowPage(c.page);
      const std::string ownBefore = LineOf(q.first), otherBefore = LineOf(q.second);
      sink_.boxes.clear();
      auto* services =
          qobject_cast<didodevo::orders::ORDERITEMSERVICELIST*>(w->pageOfId(didodevo::orders::kItemServicesPage));
      didodevo::orders::ORDERITEMFORM* f = w->form();
      switch (c.op) {
        case Op::kShow:
          if (details) {
            ASSERT_NE(f, nullptr);
            EXPECT_DOUBLE_EQ(f->Value(f->MNETT), MoneyOf(q.first).nett) << "the window's own line";
          } else {
            ASSERT_NE(services, nullptr);
            services->oGrid->forEachRow([&](xbase::DataServer& s) { EXPECT_EQ(Num(s, "DELREF"), 9001); });
          }
          break;
        case Op::kAdd: {
          ASSERT_NE(services, nullptr);
          didodevo::pricing::SERVICELINKFORMITEM* form = AddOn(*services);
          ASSERT_NE(form, nullptr) << "Add opens one service form";
          form->ChooseService(32);
          form->mCOST->setValue(Value(9.00));
          EXPECT_TRUE(form->SaveButton());
          Settle();
          EXPECT_NE(LineOf(q.first).find("32:9 "), std::string::npos) << LineOf(q.first);
          break;
        }
        case Op::kDelete: {
          ASSERT_NE(services, nullptr);
          const uint32_t chosen = before ? q.polish : q.arris;
          services->oGrid->selectRecord(chosen, true);
          services->DELETERECORD();
          didodevo::DELSERVQUOTE gone;
          EXPECT_TRUE(gone.goTo(chosen) && gone.deleted()) << "the service chosen went";
          break;
        }
        case Op::kApply:
          ASSERT_NE(f, nullptr);
          f->MUNITCOST->setValue(Value(before ? 300.0 : 320.0));
          f->EditFocusChange(f->MUNITCOST);
          EXPECT_TRUE(w->ApplyButton());
          EXPECT_EQ(LineOf(q.first).find(before ? "COST=300 " : "COST=320 "), 0u) << LineOf(q.first);
          break;
      }
      for (const std::string& text : sink_.texts())
        EXPECT_EQ(text.find("Another Workstation"), std::string::npos) << text;
      EXPECT_EQ(LineOf(q.second), otherBefore) << "the list's line is untouched";
      if (c.op != Op::kShow) {
        EXPECT_NE(LineOf(q.first), ownBefore);
      }
      EXPECT_DOUBLE_EQ(TotalsOf(101).cost, FreshTotals(101).cost);
      if (w) w->CancelButton();
      Settle();
    }
  }
}

// A service added on a line's Services page after another workstation
// deleted the line is refused in words: no service row, the line and the
// quote's totals as they were.
TEST_F(QuoteItemWindows, AServiceAddedOnALineDeletedElsewhereIsRefusedInWords) {
  const QuoteLines q = AddQuoteLines();
  QUOTEITEMLIST* items = OpenItems();
  ASSERT_NE(items, nullptr);
  QPointer<didodevo::orders::ORDERITEMDETAILS> w;
  didodevo::orders::ORDERITEMSERVICELIST* page = nullptr;
  ASSERT_NO_FATAL_FAILURE(ServicesOfLine(*items, q.first, w, page));
  {
    // Another workstation deletes the line, as the Items page deletes it.
    didodevo::QINVOICE header;
    ASSERT_TRUE(header.setOrder("QIQORDER") && header.seek(Value(101.0)));
    didodevo::CLIENTPARENT client;
    (void)client.setOrder("CLREF");
    (void)client.SEEKCLIENT(1);
    ASSERT_EQ(DeleteQuoteItems(header, {q.first}, &client, didodevo::orders::CurrentOrderRates(),
                               [] { return std::make_unique<pel2dll::ScopedChange>(); }),
              1);
  }
  const std::string line = LineOf(q.first);
  const QuoteTotals totals = TotalsOf(101);
  const size_t links = Records<didodevo::DELSERVQUOTE>().size();
  didodevo::pricing::SERVICELINKFORMITEM* form = AddOn(*page);
  ASSERT_NE(form, nullptr) << "Add opens one service form";
  form->ChooseService(32);
  form->mCOST->setValue(Value(9.00));
  sink_.boxes.clear();
  EXPECT_FALSE(form->SaveButton());
  EXPECT_EQ(
      std::ranges::count(sink_.texts(), std::string("Item 9001 Was Deleted By Another Workstation - Nothing Saved")),
      1);
  EXPECT_EQ(LineOf(q.first), line);
  EXPECT_EQ(Records<didodevo::DELSERVQUOTE>().size(), links) << "no service row";
  EXPECT_DOUBLE_EQ(TotalsOf(101).cost, totals.cost);
  form->close();
  w->CancelButton();
  Settle();
}

// The services list over a quote line shows that line's services in
// station order, none of another line's nor an order item's of the same
// number.
TEST_F(QuoteItemWindows, TheServicesListOfAQuoteLineListsOnlyItsServices) {
  const QuoteLines q = AddQuoteLines();
  QUOTEITEMLIST* items = OpenItems();
  ASSERT_NE(items, nullptr);
  struct Case {
    uint32_t line;
    std::vector<Listed> listed;
  };
  for (const Case& c :
       std::vector<Case>{{q.first, {{"ARRIS", 5.25}, {"POLISH", 7.10}}}, {q.second, {{"POLISH", 3.00}}}}) {
    SCOPED_TRACE(c.line);
    ASSERT_TRUE(items->items().goTo(c.line));
    OwnList own(items->items());
    EXPECT_EQ(ListedOn(*own.list), c.listed);
  }
}

TEST_F(QuoteItemWindows, Screenshots) {
  const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
  if (dir == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR is not set";
  QUOTEITEMLIST* items = OpenItems();
  ASSERT_NE(items, nullptr);
  // The Items page's Add line of the shell's menu.
  ASSERT_NE(Shell().runCommand("ADDRECORD"), gui::Answered::kNone);
  didodevo::orders::ORDERITEMDETAILS* w = ItemWindow(*items);
  ASSERT_NE(w, nullptr);
  Enter(*w->form(), 2, 42.35, 7.15);
  QTest::qWait(300);
  Shell().grab().save(QDir(dir).filePath("quote-item-details.png"));
}

// The line's services as Item Services of the Items page shows them.
TEST_F(QuoteItemWindows, LineServicesScreenshots) {
  const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
  if (dir == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR is not set";
  const QuoteLines q = AddQuoteLines();
  QUOTEITEMLIST* items = OpenItems();
  ASSERT_NE(items, nullptr);
  items->GetData();
  ASSERT_TRUE(items->items().goTo(q.first));
  ASSERT_NE(Shell().runCommand("QUOTESERVICELIST"), gui::Answered::kNone);
  didodevo::orders::ORDERITEMDETAILS* w = ItemWindow(*items);
  ASSERT_NE(w, nullptr);
  ASSERT_NE(qobject_cast<didodevo::orders::ORDERITEMSERVICELIST*>(w->currentPage()), nullptr);
  if (auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget())) frame->resize(960, 440);
  QTest::qWait(300);
  Shell().grab().save(QDir(dir).filePath("quote-item-services.png"));
}

}  // namespace
}  // namespace didodevo::clients
