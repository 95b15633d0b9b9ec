// The glass label's rules: the label counts, the twenty lines, and the
// safety stamp that only toughened glass carries.
#include "didodevo/documents/label_rules.h"

#include <gtest/gtest.h>

namespace didodevo::documents {
namespace {

// The limit is inclusive: with a limit of 50, 50 pieces still get 50 labels, while 51 drop to the
// fixed count of 2. A limit of 0 switches the rule off, so 60 pieces get 60 labels, and zero
// pieces get none in either mode.
TEST(LabelRules, LabelCounts) {
  struct Case {
    bool perPiece;
    int n, labelMax, labelMqty, labels;
    const char* rule;
  } cases[] = {
      {false, 60, 50, 2, 1, "one per line item"}, {true, 60, 50, 2, 2, "above the limit"},
      {true, 50, 50, 2, 50, "at the limit"},      {true, 51, 50, 2, 2, "one past the limit"},
      {true, 60, 0, 2, 60, "no limit"},           {true, 60, 50, 0, 0, "nothing above the limit"},
      {true, 0, 50, 2, 0, "no pieces"},           {false, 0, 50, 2, 0, "no pieces, one per line item"},
      {true, -3, 0, 2, 0, "a negative count"},
  };
  for (const Case& c : cases) EXPECT_EQ(LABELCOUNT(c.perPiece, c.n, c.labelMax, c.labelMqty), c.labels) << c.rule;
}

LabelItem Piece(bool toughened) {
  LabelItem l;
  OptimiserItem& it = l.item;
  it.order = 12345;
  it.blocks = 3;
  it.delref = 900001;
  // The padding is deliberate: the seventh expected line, "Kitchen GLAZING", shows that the
  // description is trimmed before the department is joined to it.
  it.descript = " Kitchen ";
  it.department = "GLAZING";
  it.searchName = "SMITH";
  it.custOrdNo = "PO-77";
  it.sizeString = "800 x 600";
  it.areaName = "North";
  it.weight = 9.2;
  it.tobedel = runtime::Date::FromYmd(2027, 1, 5);
  it.assemLabel = "A1";
  it.labelLetter = "B";
  it.toughened = toughened;
  // Sequences 1 and 9 surround those of the services, which run from 2 to 10, so that D ties with
  // Svc7 at 9. Svc1 alone has the flag that keeps a service off the label.
  it.stations = {{"C", 1}, {"D", 9}};
  for (int i = 0; i < 9; ++i)
    it.services.push_back({"Svc" + std::to_string(i), "x", i == 1, std::string(1, 'a' + i), 2 + i});
  l.stockDisplay = "6mm Clear";
  l.pieceArea = 0.48;
  l.thick = 6;
  return l;
}

TEST(LabelRules, TheTwentyLines) {
  LabelSettings s;
  s.licenceName = "Corvan Glass";
  s.labelDued = true;
  s.opDelref = true;
  const std::vector<std::string> lines = GlassLabelLines(Piece(true), 10, s);
  ASSERT_EQ(lines.size(), 20u);
  const std::vector<std::string> expected = {
      "Corvan Glass", "SMITH", "PO-77", "6mm Clear", "800 x 600  0.48 Req:05/01/2027", "12345/3x10", "Kitchen GLAZING",
      "North", "10",
      // seven printed services, the one kept off the labels passed over
      "Svc0 x", "Svc2 x", "Svc3 x", "Svc4 x", "Svc5 x", "Svc6 x", "Svc7 x", "05/01/2027", "A1", "TB", "*900001*"};
  EXPECT_EQ(lines, expected);
  // Index 5 is the sixth line, order/blocks x pieces, and the helper appends its number to it as
  // "/4".
  EXPECT_EQ(LabelLine6(lines[5], 4), "12345/3x10/4");

  s.useStationLetters = true;
  s.labelDued = false;
  s.opDelref = false;
  // With no area and no due date the size line ends after its separating space, so that trailing
  // space belongs to the expected text.
  LabelItem noArea = Piece(false);
  noArea.pieceArea = 0;
  const std::vector<std::string> other = GlassLabelLines(noArea, 1, s);
  EXPECT_EQ(other[4], "800 x 600 ");
  EXPECT_EQ(other[18], "CacdefgDh") << "by sequence, the item's own first on a tie; only printed services add theirs";
  EXPECT_EQ(other[19], "900001");
}

TEST(LabelRules, OnlyToughenedGlassCarriesTheSafetyStamp) {
  LabelSettings s;
  s.certId = "SAI123";
  s.standard = "AS/NZS2208";
  s.grade = "Grade A";
  // Both pieces are stamped from the same settings, so any difference between the two stamps comes
  // from the toughened flag alone.
  const LabelStamp toughened = GlassLabelStamp(Piece(true), s);
  EXPECT_EQ(toughened.glassType, "Toughened");
  EXPECT_EQ(toughened.certId, "SAI123");
  EXPECT_EQ(toughened.standard, "AS/NZS2208");
  EXPECT_EQ(toughened.grade, "Grade A");
  EXPECT_EQ(toughened.thickness, "6.00mm ");
  const LabelStamp annealed = GlassLabelStamp(Piece(false), s);
  EXPECT_EQ(annealed.glassType, "");
  EXPECT_EQ(annealed.certId, "");
  EXPECT_EQ(annealed.standard, "");
  EXPECT_EQ(annealed.grade, "");
  EXPECT_EQ(annealed.thickness, "6.00mm ") << "the thickness is no safety marking";
}

}  // namespace
}  // namespace didodevo::documents
