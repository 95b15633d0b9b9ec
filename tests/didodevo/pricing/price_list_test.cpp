// The client stock price list: which products a list shows, what each
// column prices at, and the visible-department mask.
#include "didodevo/pricing/price_list.h"

#include <gtest/gtest.h>

#include <map>

namespace didodevo::pricing {
namespace {

// A product whose unit prices at level L are base + L for each kind.
PriceListProduct Product(double ref, const std::string& name, int department, double base = 10) {
  // Each price tells where it came from: base, plus 100 for each kind, plus the level counted from
  // 1. With base 10, kind 2 at level 7 is 10 + 200 + 7 = 217, so a mix-up of kind or level shows
  // in the number.
  PriceListProduct p;
  p.ref = ref;
  p.name = name;
  p.thick = 4;
  p.department = department;
  for (StockKind k : kStockKinds)
    for (int level = 0; level < 9; ++level) p.prices.kind(k)[level].unit = base + static_cast<int>(k) * 100 + level + 1;
  return p;
}

PriceListChoice AllColumns(int type) {
  PriceListChoice c;
  c.stockType = type;
  c.columns.fill(true);
  c.departments = {1, 2, 3};
  return c;
}

// Each price level is different, from 3 for bulk to 8 for toughened IGU, so an expected rate names
// the level it was read at. The mask 0b111 shows departments 1 to 3. The levels for lengths, units
// and manufactured goods are left for the test that needs them.
PriceListClient Client() {
  PriceListClient c;
  c.ref = 125;
  c.mask = 0b111;
  c.bulk = 3;
  c.sheet = 4;
  c.cts = 5;
  c.tough = 6;
  c.igu = 7;
  c.igut = 8;
  return c;
}

TEST(PriceListDepartments, MaskRoundTrip) {
  std::vector<bool> boxes(25, false);
  boxes[0] = boxes[2] = true;
  // Box i stands for the bit of value 2 to the power i: boxes 0 and 2 give 1 + 4 = 5. All 25 boxes
  // give 2 to the power 25 less 1, which is 33554431.
  EXPECT_EQ(MaskFromBoxes(boxes), 5);
  EXPECT_EQ(BoxesFromMask(5, std::vector<bool>(25, false)), boxes);
  EXPECT_EQ(MaskFromBoxes(std::vector<bool>(25, true)), 33554431);
  // A box beyond the 25th is never stored.
  EXPECT_EQ(MaskFromBoxes(std::vector<bool>(26, true)), 33554431);
  // A mask of 0 leaves the boxes as they were.
  EXPECT_EQ(BoxesFromMask(0, boxes), boxes);
  // A client's mask of 0 falls back on the company's 6; any other value, here 1, is used as it is
  // and not combined with the company's.
  EXPECT_EQ(ClientDepartmentMask(0, 6), 6);
  EXPECT_EQ(ClientDepartmentMask(1, 6), 1);
  EXPECT_FALSE(DepartmentVisible(0b111, 0));
  // 16777216 is 2 to the power 24, the bit of department 25. Departments count from 1 and bits
  // from 0, so department 24 must not match it.
  EXPECT_TRUE(DepartmentVisible(16777216, 25));
  EXPECT_FALSE(DepartmentVisible(16777216, 24));
}

TEST(PriceListCaptions, ByTypeAndTicks) {
  PriceListChoice c = AllColumns(4);
  c.columns[0] = false;
  auto caps = StockColumnCaptions(c);
  EXPECT_EQ(caps[0], " ");
  EXPECT_EQ(caps[2], "Lengths");
  EXPECT_EQ(caps[3], "Lengths");
  c.stockType = 2;
  EXPECT_EQ(StockColumnCaptions(c)[3], "Units");
  c.stockType = 1;
  caps = StockColumnCaptions(c);
  EXPECT_EQ(caps[2], "Sheets");
  EXPECT_EQ(caps[3], "Sqs Cts");
  EXPECT_EQ(caps[7], "IGU Tough");
}

TEST(PriceListRows, FiltersAndOrder) {
  // Each product is there for one reason to be kept or dropped, and its name says which. "Other
  // client" belongs to client 99 and still shows, because attachment counts only when attachedOnly
  // is set.
  std::vector<PriceListProduct> products = {
      Product(1, "Clear", 1),  Product(2, "Grey", 2),   Product(3, "Old", 1),        Product(4, "Hidden", 1),
      Product(5, "Nodept", 0), Product(6, "Masked", 4), Product(7, "Unselected", 3), Product(8, "Other client", 1)};
  products[2].inactive = true;
  products[3].excluded = true;
  products[7].clientRef = 99;
  PriceListChoice choice = AllColumns(1);
  // A product must have its department both ticked here and set in the client's mask 0b111.
  // "Masked" in 4 passes only the first, "Unselected" in 3 only the second, so neither is listed.
  choice.departments = {1, 2, 4};  // 4 is selected but masked off for the client
  auto rows = StockPriceListRows(Client(), products, {}, choice);
  std::vector<double> refs;
  for (auto& r : rows) refs.push_back(r.productRef);
  EXPECT_EQ(refs, (std::vector<double>{1, 2, 8}));
  choice.attachedOnly = true;
  // With attachedOnly the product's clientRef must equal the client's ref of 125, so product 8
  // drops out now and product 1 is the only one left.
  products[0].clientRef = 125;
  rows = StockPriceListRows(Client(), products, {}, choice);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].productRef, 1);
  // No department selected: no list.
  choice.departments.clear();
  EXPECT_TRUE(StockPriceListRows(Client(), products, {}, choice).empty());
}

TEST(PriceListRows, SpecialPricesAndFallbacks) {
  const PriceListClient client = Client();
  std::map<double, SpecialStock> specials;
  SpecialStock s;
  s.cases = 1.5;
  s.pack = 2.5;   // blocks
  s.block = 3.5;  // sheets
  // What 0 means depends on the column: here and for iguAnn it means no special price and the
  // price book steps in, while the blocks-cut-to-size column has no fallback and a -1 there ends
  // as 0.
  s.sheets = 0;   // squares cut to size: none, falls back
  s.cut = -1;     // blocks cut to size: none, 0
  s.tough1 = 6.5;
  s.iguAnn = 0;
  s.iguTough = 8.5;
  specials[1] = s;
  // The lookup says "no special record" with nullopt, which is different from a record full of
  // zeros only in how it is found, and sends each column to its fallback.
  auto lookup = [&](double ref) -> std::optional<SpecialStock> {
    auto it = specials.find(ref);
    if (it == specials.end()) return std::nullopt;
    return it->second;
  };
  const std::vector<PriceListProduct> products = {Product(1, "Clear", 1), Product(2, "Grey", 1)};
  auto rows = StockPriceListRows(client, products, lookup, AllColumns(1));
  ASSERT_EQ(rows.size(), 2u);
  // Cut to size is kind 0, blocks 1, IGU 2, toughened 3, sheets 4, toughened IGU 5.
  EXPECT_EQ(rows[0].rates, (std::array<double, 8>{1.5, 2.5, 3.5, 10 + 5, 0, 6.5, 210 + 7, 8.5}));
  // Product 2 has no special record, so blocks are kind 1 at level 3, 113, and sheets kind 4 at
  // level 4, 414. Columns 0 and 4 have nothing to fall back on and stay 0.
  EXPECT_EQ(rows[1].rates, (std::array<double, 8>{0, 110 + 3, 410 + 4, 15, 0, 310 + 6, 217, 510 + 8}));

  // Special prices only: no price-book fallback.
  PriceListChoice only = AllColumns(1);
  only.specialsOnly = true;
  rows = StockPriceListRows(client, products, lookup, only);
  // The product without special prices keeps its row, with all rates at 0; specialsOnly alone
  // changes prices and doesn't remove products.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].rates, (std::array<double, 8>{1.5, 2.5, 3.5, 0, 0, 6.5, 0, 8.5}));
  EXPECT_EQ(rows[1].rates, (std::array<double, 8>{}));
  // ... and with non-zero only the product without specials drops out.
  only.nonZeroOnly = true;
  rows = StockPriceListRows(client, products, lookup, only);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].productRef, 1);

  // An unticked column stays 0.
  PriceListChoice some = AllColumns(1);
  some.columns = {false, true, false, false, false, false, false, false};
  rows = StockPriceListRows(client, products, lookup, some);
  EXPECT_EQ(rows[1].rates, (std::array<double, 8>{0, 113, 0, 0, 0, 0, 0, 0}));
}

TEST(PriceListRows, CutToSizeFallbackByType) {
  PriceListClient client = Client();
  // The three levels differ from the cut-to-size level 5 of Client(), so each case shows which
  // level its stock type reads.
  client.length = 1;
  client.unit = 2;
  client.man = 9;
  PriceListProduct p = Product(1, "T", 1);
  PriceListProduct component = Product(2, "C", 1, 40);
  struct Case {
    const char* name;
    int type;
    bool templatePrice;
    int prodType;
    bool withComponent;
    double want;
  };
  // The product's own cut-to-size prices are 10 + level and the component's 40 + level. A
  // manufactured product and a template read level 9: 19 for their own price, 49 for the
  // component's. For the template sold as sheets, 0.375 x 49 = 18.375, rounded to 18.38.
  const Case cases[] = {
      {"sheets at the cut-to-size level", 1, false, 0, false, 15},
      {"lengths at the lengths level", 4, false, 0, false, 11},
      {"units", 2, false, 0, false, 12},
      {"manufactured", 3, false, 0, false, 19},
      {"template priced itself", 6, true, 1, true, 19},
      {"template from its component", 6, false, 0, true, 49},
      {"template sold as sheets: component at the area, to cents", 6, false, 1, true, 18.38},
      {"template without a component", 6, false, 1, false, 0},
      {"no type", 0, false, 0, false, 0},
      {"IGU type", 7, false, 0, false, 0},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so that a component set in one case can't reach the next, where
    // its absence may be the point.
    PriceListProduct q = p;
    q.templatePrice = c.templatePrice;
    q.prodType = c.prodType;
    if (c.withComponent) q.component = component.prices;
    q.componentArea = 0.375;
    PriceListChoice choice = AllColumns(c.type);
    auto rows = StockPriceListRows(client, {q}, {}, choice);
    ASSERT_EQ(rows.size(), 1u) << c.name;
    EXPECT_DOUBLE_EQ(rows[0].rates[3], c.want) << c.name;
  }
}

TEST(PriceListRows, ToughenedSizes) {
  SpecialStock s;
  s.labels[0] = "Up to 1m2  ";
  s.tough[0] = 80;
  s.labels[3] = "Over 3m2";
  // A label with a price of 0 still makes a row, while the 99 below without a label makes none:
  // the label decides whether a size exists, the price does not.
  s.tough[3] = 0;
  s.tough[5] = 99;  // no label: not listed
  PriceListProduct clear = Product(1, "Clear", 1);
  PriceListProduct grey = Product(2, "Grey", 1);
  grey.toughenedName = "Grey Tough  ";
  auto lookup = [&](double ref) -> std::optional<SpecialStock> {
    if (ref == 3) return std::nullopt;
    return s;
  };
  PriceListChoice choice = AllColumns(5);
  auto rows = StockPriceListRows(Client(), {clear, grey, Product(3, "Plain", 1)}, lookup, choice);
  // Two labelled sizes for each of the first two products. Product 3 has no special record and so
  // no rows.
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].product, "Clear - Toughened - Up to 1m2");
  EXPECT_EQ(rows[0].rates, (std::array<double, 8>{0, 0, 0, 80, 0, 0, 0, 0}));
  EXPECT_EQ(rows[1].product, "Clear - Toughened - Over 3m2");
  // A product with its own toughened name is listed under that name, trimmed; without one, "-
  // Toughened" is added to the ordinary name, as for Clear.
  EXPECT_EQ(rows[2].product, "Grey Tough - Up to 1m2");
  // Now a price of 0 does matter: "Over 3m2" drops out and "Up to 1m2" at 80 stays.
  choice.nonZeroOnly = true;
  EXPECT_EQ(StockPriceListRows(Client(), {clear}, lookup, choice).size(), 1u);
  // Sizes are priced in column 3 alone, so without that column there is nothing left to list,
  // whatever the other ticks are.
  choice.columns[3] = false;
  EXPECT_TRUE(StockPriceListRows(Client(), {clear}, lookup, choice).empty());
}

}  // namespace
}  // namespace didodevo::pricing

namespace didodevo::pricing {
namespace {

TEST(PriceListDialogRules, BandCaptionsAndPresets) {
  // The first four bands end at their limit, while the fifth is open at the top and so starts with
  // ">". The numbers are padded to one width, hence the two blanks before 7.000. The report
  // caption drops the "mm".
  const auto caps = ServiceBandCaptions({7, 13, 19, 25, 25});
  EXPECT_EQ(caps[0], "<=  7.000mm");
  EXPECT_EQ(caps[1], "<= 13.000mm");
  EXPECT_EQ(caps[3], "<= 25.000mm");
  EXPECT_EQ(caps[4], "> 25.000mm");
  EXPECT_EQ(ServiceBandReportCaption(caps[0]), "<=  7.000");
  EXPECT_EQ(PriceListStockTypes().size(), 11u);
  struct Case {
    std::vector<int> types;
    std::array<bool, 8> want;
  };
  // The presets are ticked columns for a set of types. An empty set, or types without a preset
  // such as 8, leave all columns unticked.
  const Case cases[] = {
      {{8}, {}},
      {{9, 11}, {}},
      {{}, {}},
      {{1, 7}, {true, true, true, true, true, true, true, true}},
      {{4}, {false, false, true, false, false, false, false, false}},
      {{5, 6}, {false, false, false, true, false, true, false, false}},
      {{12}, {true, true, true, true, true, true, false, false}},
  };
  for (const Case& c : cases) EXPECT_EQ(PresetStockColumns(c.types), c.want);
}

}  // namespace
}  // namespace didodevo::pricing

namespace didodevo::pricing {
namespace {

TEST(PriceListServices, RowsByKindAndBand) {
  PriceListService edge{1, "Edge - Per Metre", "Services", false, {}, std::nullopt};
  for (int k = 0; k < 3; ++k)
    for (int b = 0; b < 5; ++b) edge.listPrice[k][b] = 10 * (k + 1) + b;
  PriceListService hole = edge;
  hole.ref = 2;
  hole.description = "Hole - Each";
  hole.group = "Drilling";
  std::array<std::array<double, 5>, 3> special;
  // A special price of -1 means none and must be filled in explicitly, as a 0 is a real price. The
  // two set below make band 1 free and band 2 cost 4.5.
  for (auto& kind : special) kind.fill(-1);
  special[0][0] = 0;  // a special price of 0 is a price of 0
  special[0][1] = 4.5;
  hole.special = special;
  PriceListService gone = edge;
  gone.ref = 3;
  gone.excluded = true;
  const std::vector<PriceListService> services = {edge, hole, gone};

  // Annealed and toughened are ticked, the middle kind is not, so the two services left on the
  // list give two rows each. The excluded one gives none.
  auto rows = ServicePriceListRows(services, {true, false, true}, {true, true, false, false, false}, false);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], (ServiceRow{1, "Edge - Per Metre", "Services - Annealed", {10, 11, 0, 0, 0}}));
  EXPECT_EQ(rows[1].department, "Services - Toughened");
  EXPECT_EQ(rows[1].rates, (std::array<double, 5>{30, 31, 0, 0, 0}));
  // The special 0 replaces the list price of 10. In the toughened row that follows, the specials
  // are all -1 and the list prices of 30 and 31 apply.
  EXPECT_EQ(rows[2], (ServiceRow{2, "Hole - Each", "Drilling - Annealed", {0, 4.5, 0, 0, 0}}));
  EXPECT_EQ(rows[3].department, "Drilling - Toughened");

  // Special prices only: only the hole's annealed specials are left.
  rows = ServicePriceListRows(services, {true, true, true}, {true, true, true, true, true}, true);
  // The toughened kinds of the hole have only -1, which counts as 0 here, and the edge has no
  // specials, so their rows add up to 0 and are dropped.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].rates, (std::array<double, 5>{0, 4.5, 0, 0, 0}));
  // Bands adding up to 0 give no row; no band ticked gives no rows at all.
  EXPECT_TRUE(ServicePriceListRows(services, {true, false, false}, {true, false, false, false, false}, true).empty());
  EXPECT_TRUE(ServicePriceListRows(services, {true, true, true}, {}, false).empty());
}

}  // namespace
}  // namespace didodevo::pricing

namespace didodevo::pricing {
namespace {

TEST(PriceListMail, FilesBodyAndHistory) {
  // The folder is put in front as it stands, so it has to end with a slash. The reference, though
  // a number with decimals in other places, is written as a plain 125.
  EXPECT_EQ(PriceListFileBase("/tmp/", 125, "Stock"), "/tmp/125Stock");
  const auto both = ClientPriceListMail("/tmp/", 125, true, true, "05/03/2026", {"Prod Id", "Thick"},
                                        {"Service Id", "Service"}, "Harbour Glass");
  EXPECT_EQ(both.attachments, (std::vector<std::string>{"/tmp/125Stock.pdf", "/tmp/125Stock.txt",
                                                        "/tmp/125Services.pdf", "/tmp/125Services.txt"}));
  // Each list has its own paragraph followed by the column headings of its text file, one to a
  // line, because the text file itself carries no heading row. A blank line separates the two
  // lists.
  EXPECT_EQ(both.body,
            "Please See Stock Price List As At:05/03/2026.\r\n\r\nColumn Headings For Attached Stock txt File = "
            "\r\nProd Id\r\nThick\r\n\r\nPlease See Services Price List As At:05/03/2026.\r\n\r\n"
            "Column Headings For Attached Services txt File = \r\nService Id\r\nService");
  EXPECT_EQ(both.subject, "Harbour Glass - Price List(s)");
  EXPECT_EQ(both.history, "Stock And Services Price List:05/03/2026 emailed.");
  const auto services = ClientPriceListMail("/tmp/", 7, false, true, "01/01/2026", {}, {"Service Id"}, "X");
  EXPECT_EQ(services.attachments, (std::vector<std::string>{"/tmp/7Services.pdf", "/tmp/7Services.txt"}));
  // Finding the text at position 0 means the body starts with it, so the separator belongs between
  // two lists and isn't written before a single one.
  EXPECT_EQ(services.body.rfind("Please See Services", 0), 0u) << "no blank lines before the first list";
  EXPECT_EQ(services.history, "Services Price List:01/01/2026 emailed.");
  // With neither list wanted there is nothing to attach.
  EXPECT_TRUE(ClientPriceListMail("/tmp/", 7, false, false, "", {}, {}, "X").attachments.empty());
}

}  // namespace
}  // namespace didodevo::pricing
