// The chart painter on QPainter: each of the 59 parameter positions
// validated by a table of cases, the tick positions, the automatic scale of
// the worked examples, and charts of each kind rendered to PNG, with
// negative and decimal values drawn where they belong.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QDir>
#include <QImage>
#include <cmath>
#include <optional>

#include "peldll/graphs/chart_painter.h"

namespace {

using namespace peldll;
using runtime::Array;
using runtime::Value;

// Tests the chart painter at three levels: the parameter array, whose bad entries are replaced in
// place by defaults; the numbers worked out from it, namely tick positions and the automatic
// scale; and finished charts, read back pixel by pixel. Params builds the array from 1-based
// positions, and ValidateChartParams, SetAutoScale or PaintChartEmpty then changes it, so checks
// read the same array afterwards. The rendering fixture paints the empty chart first, each test
// adds its data, and Save has to end the painting before pixels are read.
QGuiApplication& Gui() {
  // QGuiApplication keeps a reference to argc, so it must outlive this call.
  static int argc = 1;
  static char name[] = "chart_painter_test";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = [] {
    // A platform chosen from outside wins; otherwise no display is needed. This has to be settled
    // before the application is built.
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QGuiApplication(argc, argv);
  }();
  return *app;
}

Value Params(std::initializer_list<std::pair<int, Value>> set) {
  Value p{Array(kChartParams)};
  for (const auto& [pos, v] : set) p.array()[static_cast<size_t>(pos - 1)] = v;
  return p;
}

// One value, good or bad, for position pos, with others holding the entries its default depends
// on, such as the first offset when the second is missing.
struct ParamCase {
  const char* name;
  int pos;
  Value given;
  Value expected;
  std::vector<std::pair<int, Value>> others = {};
};

ChartRow R(std::vector<double> v) { return ChartRow{std::move(v), std::nullopt}; }

// Compares by content. Numbers may differ by less than 1e-9, arrays must match item by item to any
// depth, and values of different kinds are unequal, so a missing value never passes for 0 or an
// empty text.
bool Same(const Value& a, const Value& b) {
  if (a.isArray() && b.isArray()) {
    if (a.array().size() != b.array().size()) return false;
    for (size_t i = 0; i < a.array().size(); ++i)
      if (!Same(a.array()[i], b.array()[i])) return false;
    return true;
  }
  if (a.isNumber() && b.isNumber()) return std::fabs(a.number() - b.number()) < 1e-9;
  if (a.isText() && b.isText()) return a.text() == b.text();
  return a.isNil() && b.isNil();
}

class Validation : public testing::TestWithParam<ParamCase> {};

TEST_P(Validation, BadValueTakesItsDefaultWrittenBack) {
  const ParamCase& c = GetParam();
  Value p = Params({});
  for (const auto& [pos, v] : c.others) p.array()[static_cast<size_t>(pos - 1)] = v;
  p.array()[static_cast<size_t>(c.pos - 1)] = c.given;
  ValidateChartParams(p);
  ASSERT_EQ(p.array().size(), 59u);
  EXPECT_TRUE(Same(ChartParam(p, c.pos), c.expected)) << c.name << " position " << c.pos;
}

const Value kText(std::string("x"));
const double kBlack = 0;

// Positions of the vertical axis lie 24 above the horizontal ones: 25 pairs with 1, 30 with 6 and
// 45 with 21. Some defaults follow other entries. A first offset of -50 gives a second of -50 +
// 200 = 150; offsets 300 and 0 mark the axis as reversed, and the start and end values then come
// from the ordered pair, 0 and 300. A lone font number of 7 becomes the pair 7, 7, while 51 is
// refused and yields 6, 9.
INSTANTIATE_TEST_SUITE_P(
    Positions, Validation,
    testing::Values(
        ParamCase{"OffsetMissing", 1, Value(), Value(-100.0)},
        ParamCase{"OffsetTooFar", 1, Value(1000000001.0), Value(-100.0)},
        ParamCase{"OffsetAtBound", 1, Value(-1000000000.0), Value(-1000000000.0)},
        ParamCase{"SecondOffsetDefault", 2, Value(), Value(-50.0 + 200), {{1, Value(-50.0)}}},
        ParamCase{"ReversedWhenFirstGreater", 21, Value(), Value(1.0), {{1, Value(300.0)}, {2, Value(0.0)}}},
        ParamCase{"NotReversed", 21, Value(7.0), Value(0.0)},
        ParamCase{"StartValueFromOrderedOffsets", 3, kText, Value(0.0), {{1, Value(300.0)}, {2, Value(0.0)}}},
        ParamCase{"EndValueFromOrderedOffsets", 4, Value(), Value(300.0), {{1, Value(300.0)}, {2, Value(0.0)}}},
        ParamCase{"StepTooSmall", 5, Value(0.1), Value(20.0)}, ParamCase{"StepNegative", 5, Value(-5.0), Value(20.0)},
        ParamCase{"StepTooBig", 5, Value(201.0), Value(20.0)}, ParamCase{"StepKept", 5, Value(2.5), Value(2.5)},
        ParamCase{"TickMarksOutOfRange", 6, Value(4.0), Value(2.0)},
        ParamCase{"TickMarksNotWhole", 6, Value(1.5), Value(2.0)},
        ParamCase{"VerticalTickMarksDefault", 30, Value(), Value(1.0)},
        ParamCase{"TickLength", 7, Value(1001.0), Value(10.0)}, ParamCase{"Alignment", 8, Value(3.0), Value(0.0)},
        ParamCase{"LabelSide", 9, kText, Value(3.0)}, ParamCase{"LabelDirection", 10, Value(2.0), Value(0.0)},
        ParamCase{"FormatterLeftEmpty", 11, kText, Value()}, ParamCase{"LabelColour", 12, Value(-1.0), Value(kBlack)},
        ParamCase{"LabelColourKept", 12, Value(255.0), Value(255.0)},
        ParamCase{"LabelFontNumber", 13, Value(7.0), Value(Array{Value(7.0), Value(7.0)})},
        ParamCase{"LabelFontTooLarge", 13, Value(51.0), Value(Array{Value(6.0), Value(9.0)})},
        ParamCase{"LabelFontPairKept", 13, Value(Array{Value(5.0), Value(8.0)}), Value(Array{Value(5.0), Value(8.0)})},
        ParamCase{"Gap", 14, kText, Value(0.0)}, ParamCase{"TitleNotText", 15, Value(3.0), Value(std::string())},
        ParamCase{"TitleSideThreeWithTitle", 16, Value(3.0), Value(4.0), {{15, Value(std::string("Month"))}}},
        ParamCase{"TitleSideThreeNoTitle", 16, Value(3.0), Value(0.0)},
        ParamCase{"TitleSideZeroClearsPlace",
                  17,
                  Value(2.0),
                  Value(0.0),
                  {{15, Value(std::string("Month"))}, {16, Value(0.0)}}},
        ParamCase{"TitlePlaceZeroClearsSide",
                  16,
                  Value(1.0),
                  Value(0.0),
                  {{15, Value(std::string("Month"))}, {17, Value(0.0)}}},
        ParamCase{"TitleFont", 19, Value(), Value(Array{Value(8.0), Value(12.0)})},
        ParamCase{"Hidden", 20, Value(2.0), Value(0.0)}, ParamCase{"LineColour", 22, kText, Value(kBlack)},
        ParamCase{"Arrow", 23, Value(4.0), Value(0.0)},
        ParamCase{"ArrowFill", 24, Value(16777216.0), Value(ColourNumber(QColor(0, 128, 0)))},
        ParamCase{"VerticalTwinOffset", 25, kText, Value(-100.0)},
        ParamCase{"VerticalReversed", 45, Value(), Value(1.0), {{25, Value(10.0)}, {26, Value(-10.0)}}},
        ParamCase{"FrameWidth", 49, Value(51.0), Value(1.0)}, ParamCase{"FrameColour", 50, Value(), Value(kBlack)},
        ParamCase{"FrameDrawn", 51, Value(true), Value(0.0)}, ParamCase{"Grid", 52, Value(-1.0), Value(0.0)},
        ParamCase{"Background", 53, Value(), Value(ColourNumber(Qt::white))},
        ParamCase{"BackgroundFilled", 54, Value(1.0), Value(1.0)},
        ParamCase{"TickListsFresh", 55, Value(Array{Value(1.0)}), Value(Array{})},
        ParamCase{"TickListKind", 56, Value(3.0), Value(0.0)}, ParamCase{"GridColour", 57, kText, Value(kBlack)},
        ParamCase{"LabelSizing", 58, Value(3.0), Value(4.0)}, ParamCase{"TitleSizing", 59, Value(5.0), Value(5.0)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ValidationWhole, MissingOrShortArrayBecomesEveryDefault) {
  Value missing;
  ValidateChartParams(missing);
  ASSERT_EQ(missing.array().size(), 59u);
  EXPECT_EQ(ChartNumber(missing, 1), -100);
  EXPECT_EQ(ChartNumber(missing, 2), 100);
  EXPECT_EQ(ChartNumber(missing, 5), 20);
  Value shorter(Array{Value(0.0), Value(400.0)});
  ValidateChartParams(shorter);
  ASSERT_EQ(shorter.array().size(), 59u);
  EXPECT_EQ(ChartNumber(shorter, 4), 400);
}

// Ticks relative to the origin, through position 55.
std::vector<double> Ticks(double alignment) {
  Gui();
  QImage img(400, 300, QImage::Format_ARGB32);
  QPainter painter(&img);
  ChartCanvas canvas(painter, 400, 300);
  // The axis runs from -50 to 150 with one value per unit, so ticks and offsets read alike.
  // Position 44 is the vertical twin of 20 and hides that axis, leaving one tick list in position
  // 55.
  Value p = Params({{1, Value(-50.0)},
                    {2, Value(150.0)},
                    {3, Value(-50.0)},
                    {4, Value(150.0)},
                    {5, Value(40.0)},
                    {8, Value(alignment)},
                    {56, Value(1.0)},
                    {44, Value(1.0)}});
  PaintChartEmpty(canvas, 100, 100, p, {});
  std::vector<double> out;
  const Value& lists = ChartParam(p, 55);
  EXPECT_EQ(lists.array().size(), 1u) << "the hidden vertical axis adds nothing";
  for (const Value& v : lists.array()[0].array()) out.push_back(std::round(v.number() * 1000) / 1000);
  return out;
}

TEST(Ticks, OnTheOriginOrFromTheAxisStart) {
  // Alignment 0 puts ticks on multiples of 40 inside -50..150, the first being -40. Alignment 2
  // counts from the axis start instead: -50, -10 and so on up to 150.
  EXPECT_EQ(Ticks(0), (std::vector<double>{-40, 0, 40, 80, 120}));
  EXPECT_EQ(Ticks(2), (std::vector<double>{-50, -10, 30, 70, 110, 150}));
}

struct ScaleCase {
  const char* name;
  std::vector<ScaleRow> rows;
  int parts, type;
  double lo, hi, step;
  double first = 0, second = 0;  // vertical offsets afterwards (0: not checked)
};

class AutoScale : public testing::TestWithParam<ScaleCase> {};

TEST_P(AutoScale, RangeAndStep) {
  const ScaleCase& c = GetParam();
  Value p = Params({{25, Value(0.0)}, {26, Value(400.0)}});
  SetAutoScale(p, c.rows, 0, c.parts, c.type);
  EXPECT_NEAR(ChartNumber(p, 27), c.lo, 1e-9);
  EXPECT_NEAR(ChartNumber(p, 28), c.hi, 1e-9);
  EXPECT_NEAR(ChartNumber(p, 29), c.step, 1e-9);
  if (c.first != 0) {
    EXPECT_NEAR(ChartNumber(p, 25), c.first, 0.01);
    EXPECT_NEAR(ChartNumber(p, 26), c.second, 0.01);
  }
}

// Type 1 scales the row sums: 600 + 634 = 1234 needs a top of 1300, though no single value passes
// 634. With -34 and 120 the range is -35..130, 165 in all; on 400 units the part below zero takes
// 35 / 165 * 400 = 84.85, so the offsets become -84.85 and 315.15 and value 0 sits at the origin.
// Equal values have no spread of their own, so 40 and 40 are given the range 20..81.
INSTANTIATE_TEST_SUITE_P(
    Examples, AutoScale,
    testing::Values(
        ScaleCase{"SumsTo1234", {{1, {600, 634}}, {2, {100, 20}}}, 5, 1, 0, 1300, 300},
        ScaleCase{"NegativeKeepsZeroAtOrigin", {{1, {-34}}, {2, {120}}, {3, {5}}}, 4, 3, -35, 130, 50, -84.85, 315.15},
        ScaleCase{"AllEqual", {{1, {40}}, {2, {40}}}, 5, 0, 20, 81, 20},
        ScaleCase{"DecimalsKept", {{1, {0.25}}, {2, {2.75}}}, 5, 3, 0, 2.9, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A chart of each kind on fixture data, saved as PNG and read back by pixel.
class Render : public testing::Test {
 protected:
  void SetUp() override {
    Gui();
    img = QImage(600, 400, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it is filled before painting starts.
    img.fill(Qt::white);
    painter.begin(&img);
    canvas.emplace(painter, 600, 400);
    // Rows 1..4 at 80 units each; values -20..40 across -100..200 (0 at the origin).
    params = Params({{1, Value(0.0)},
                     {2, Value(400.0)},
                     {3, Value(0.0)},
                     {4, Value(5.0)},
                     {5, Value(1.0)},
                     {25, Value(-100.0)},
                     {26, Value(200.0)},
                     {27, Value(-20.0)},
                     {28, Value(40.0)},
                     {29, Value(10.0)},
                     {15, Value(std::string("Month"))},
                     {39, Value(std::string("Value"))},
                     {52, Value(2.0)},
                     {23, Value(1.0)},
                     {47, Value(1.0)},
                     {51, Value(1.0)}});
    PaintChartEmpty(*canvas, 100, 150, params, {"", "Jan", "Feb", "Mar", "Apr"});
  }
  void Save(const char* name) {
    // No more drawing is possible after this, so tests paint everything first, then save, then
    // probe pixels; img stays in memory for that.
    painter.end();
    const QString dir = qEnvironmentVariable("GLASS_CHART_DIR", QDir::tempPath());
    EXPECT_TRUE(img.save(dir + "/" + name));
  }
  // The pixel at a world point.
  QColor At(double x, double y) const {
    // World y grows upwards while image rows grow downwards; Map converts between them, and the
    // casts drop the fraction.
    const QPointF d = canvas->Map(x, y);
    return img.pixelColor(static_cast<int>(d.x()), static_cast<int>(d.y()));
  }
  // Declared in this order so that destruction runs backwards: canvas, then painter, then the
  // image being painted on.
  QImage img;
  QPainter painter;
  std::optional<ChartCanvas> canvas;
  Value params;
};

TEST_F(Render, PillarsStackAndGoBelowZero) {
  std::vector<QColor> colours{Qt::red, Qt::blue};
  // Row 2 is -12.5: drawn below the origin, as deep as its value.
  PaintChartPillar(*canvas, 100, 150, params, {R({10.5, 20}), R({-12.5}), R({30, 5}), R({0.75})}, colours);
  Save("chart-pillar.png");
  // x of row j: 100 + 80 j. Vertical: 5 units per value.
  EXPECT_EQ(At(180, 150 + 10), QColor(Qt::red)) << "10.5 reaches 52.5 above the origin";
  // The first segment ends at 52.5 and the second adds 20 * 5 = 100, so blue fills 52.5 to 152.5
  // and 60 lies inside.
  EXPECT_EQ(At(180, 150 + 60), QColor(Qt::blue)) << "the second segment stacks on the first";
  EXPECT_EQ(At(260, 150 - 30), QColor(Qt::red)) << "a negative value is drawn below the origin";
  EXPECT_NE(At(260, 150 - 70), QColor(Qt::red)) << "and no deeper than -12.5";
  // 0.75 * 5 is 3.75 units high: 2 lies inside and 6 above. Cut to a whole 0, the pillar would
  // leave nothing at 2.
  EXPECT_EQ(At(420, 150 + 2), QColor(Qt::red)) << "0.75 keeps its decimals";
  EXPECT_NE(At(420, 150 + 6), QColor(Qt::red));
}

TEST_F(Render, MultiBarsSideBySide) {
  std::vector<QColor> colours{Qt::red, Qt::blue, Qt::darkGreen};
  PaintChartMultiBar(*canvas, 100, 150, params, {R({10, 20, -5}), R({15, 5, 30})}, colours, 0);
  Save("chart-multibar.png");
  // Three bars share row 1, centred on x 180, so probes 46 to either side hit the outer two. Their
  // heights are 50, 100 and -25 units, with the probes at 20, 60 and -10.
  EXPECT_EQ(At(180 - 46, 150 + 20), QColor(Qt::red));
  EXPECT_EQ(At(180, 150 + 60), QColor(Qt::blue));
  EXPECT_EQ(At(180 + 46, 150 - 10), QColor(Qt::darkGreen)) << "-5 drawn below";
}

TEST_F(Render, ScatterAndSpline) {
  PaintChartScatter(*canvas, 100, 150, params, {{1, -10.5}, {2.5, 25}, {4, 0}}, Qt::magenta);
  PaintChartSpline(*canvas, 100, 150, params, {R({-10}), R({20}), R({35}), R({5})}, Qt::darkBlue, true);
  Save("chart-scatter-spline.png");
  // x is 100 + 2.5 * 80 = 300 and y is 150 + 25 * 5 = 275: scatter points may fall between rows.
  EXPECT_EQ(At(300, 150 + 125), QColor(Qt::magenta)) << "the point at (2.5, 25)";
  EXPECT_EQ(At(420, 150), QColor(Qt::magenta)) << "the point at (4, 0)";
}

}  // namespace
