#pragma once
// ReportChartData: what the chart window gathers from a report grid before
// it paints: the chart parameters (59 elements, see ConfigInit), the value
// range rounded outwards, the point labels, the legend and the series, by
// one of eight data configurations over the grid's selected rows and the
// choices the user made. It reads the grid and never writes to it; every
// configuration leaves the grid's server on the record it found.
//
// Values: the configurations chart every numeric cell as it stands
// (Whole), decimals and sign kept; a negative cell is drawn below the
// origin and widens the value range downwards.
#include <QColor>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/value.h"

namespace grid {
class GlassGrid;
class GridColumn;
}  // namespace grid

namespace peldll {

// Graph types (the values of the graph-type list; scatter and spline have
// no row in it).
enum GraphType : int {
  kGraphBar = 1,
  kGraphIntegral = 2,
  kGraphLine = 3,
  kGraphPillar = 4,
  kGraphMultiBar = 5,
  kGraphScatter = 6,
  kGraphSpline = 7,
};

// Data configurations a report window chooses.
enum ChartConfiguration : int {
  kConfigSimple = 1,
  kConfigGroup = 2,
  kConfigAnnual = 3,
  kConfigConsolidate = 4,
  kConfigConsolidateSplit = 5,
  kConfigAnnualRows = 6,
  kConfigConsolidateComplex = 7,
  kConfigSimpleColumn = 8,
};

// A row of a choice control: the text shown and the value it carries (a
// grid column's open position or name, a record number, a measure number).
struct ChoiceRow {
  std::string text;
  runtime::Value value;
};
using ChoiceRows = std::vector<ChoiceRow>;
// {text, value} pairs (a plain text gets its position as value).
ChoiceRows ChoiceRowsOf(const runtime::Array& pairs);

// One group row: the caption a grid column group (or column) carries, and
// the label its point shows.
struct GroupLabel {
  std::string caption;
  std::string label;
};
using GroupLabels = std::vector<GroupLabel>;
GroupLabels GroupLabelsOf(const runtime::Array& pairs);

// A point {x, value}; x 0 stands for "no point number".
struct ChartPair {
  int x = 0;
  double value = 0;
  bool operator==(const ChartPair&) const = default;
};
// A point of several series; an empty value is one no column matched.
struct ChartStack {
  int x = 0;
  std::vector<std::optional<double>> values;
  bool operator==(const ChartStack&) const = default;
};
// The data to paint, by graph type: Bar and Spline one series of pairs;
// Line and Scatter one row of pairs per series; Integral, Pillar and Multi
// Bar one row per point with a value per series.
struct ChartSeries {
  std::vector<ChartPair> bars;
  std::vector<std::vector<ChartPair>> lines;
  std::vector<ChartStack> stacks;
};

struct LegendRow {
  std::string text;
  QColor colour;
};

// The cell as the configurations chart it: the number as it stands,
// bounded to +-4294967295; a value that is not a number is 0.
double Whole(const runtime::Value& v);
// The value range rounded outwards to one significant digit: {-37.5, 87}
// gives {-40, 90}, {0, 1234.56} gives {-1, 2000}.
double RangeFloor(double low);
double RangeCeiling(double high);
// The twelve month rows of a July to June year: {"July", "Jul"} ...
GroupLabels Columns12Months();
// A point label from a cell: a date as a day (3), week (1) or month label
// (any other kind); a text as its first five characters in proper case; a
// number as its trimmed text; nothing for another type.
std::optional<std::string> PointLabel(const runtime::Value& v, int dateLabels);
// A column's caption, trimmed, after "<group caption> - " when it is in a
// group with a caption.
std::string GetColumnCaption(const grid::GridColumn& column);

// The choices as the controls hold them when Draw is pressed.
struct ChartChoices {
  std::optional<ChoiceRow> label;  // ComboBox1's entry
  std::optional<ChoiceRow> value;  // ComboXColumn's entry
  ChoiceRows values;               // ListXColumns' chosen entries, in list order
};

class ReportChartData {
 public:
  static constexpr int kParams = 59;
  static constexpr int kColours = 12;

  ReportChartData();

  // --- set-up (SetBrowser keeps these)
  grid::GlassGrid* oBrowser = nullptr;
  int nConfiguration = kConfigSimple;
  int nDateLabels = 0;
  int nSplitColumn = 0;
  GroupLabels aGroupLabels;
  ChoiceRows aComplexY;
  std::string cValueTitleDefault;
  QColor captionColour = Qt::black;
  QColor backgroundColour = Qt::white;
  std::vector<QColor> aColours;  // kColours series colours

  // --- one draw
  int nGraphType = kGraphBar;
  bool lMultiColumn = false;
  ChartChoices choices;

  // --- what a draw leaves
  int nChartWidth = 0, nChartHeight = 0, nChartLeft = 100, nChartBottom = 100;
  runtime::Array aChartParams;  // element n at n - 1
  ChartSeries aSeries;
  double aValueRange[2] = {0, 0};
  int nPoints = 0;
  std::vector<std::string> aXLabels;
  std::string cLabelTitle, cValueTitle;
  std::optional<std::vector<LegendRow>> aLegend;  // nullopt: one series, no legend

  // Element n (1-based) of the chart parameters.
  runtime::Value& Param(int n) { return aChartParams.at(static_cast<size_t>(n - 1)); }
  const runtime::Value& Param(int n) const { return aChartParams.at(static_cast<size_t>(n - 1)); }

  // Fresh parameters, value range {0, 0}, the default value title.
  void ConfigInit();
  // The configuration of nConfiguration over the grid's selected rows; the
  // grid does not repaint meanwhile and stands on its record again after.
  void ConfigData();
  // The drawing area of a canvas of that size: 100 less wide, 60 less
  // high, the chart's origin offsets 100 and 100.
  void GraphSize(int deviceWidth, int deviceHeight);
  // After ConfigData, the parameters of the drawing area and the points:
  // elements 2, 4, 10, 1 (the label-axis shift), 15 and 26.
  void SetDrawParams();
  // The label-axis shift for the points: 55 - 1.5 x points, cut.
  int LabelShift() const;
  // Rounds aValueRange outwards and copies it into elements 27 and 28.
  void YCeilingSet();

  void ConfigDataSimple();
  void ConfigDataSimpleColumn();
  void ConfigDataGroup();
  void ConfigDataAnnual();
  void ConfigDataAnnualRows();
  void ConfigDataConsolidate();
  void ConfigDataConsolidateSplit();
  void ConfigDataConsolidateComplex();

 private:
  grid::GridColumn* ColumnByKey(const runtime::Value& key) const;
  std::vector<grid::GridColumn*> OpenColumns() const;
  std::vector<uint32_t> SelectedRows() const;
  bool GoTo(const runtime::Value& recno) const;
  runtime::Value CellOf(grid::GridColumn* column) const;
  int Chosen() const;
  std::string LabelText() const;
  std::string ValueText() const;
  void ParamsOfType(int type);
  void LabelPut(grid::GridColumn* column, int index);
  void SetGroupLabels();
  void Widen(double v);
  void LegendOfChosen(bool trim);
  void SetParams(std::initializer_list<std::pair<int, runtime::Value>> values);
  void ConsolidateFrame(int kind);
  // Sets nPoints (element 4) and the legend of the chosen series; their count.
  size_t StartPoints(size_t points);
  // Widens the range to each stack's total; a multi bar's bars stand apart.
  void WidenToTotals(int type);
  // For bar to multi bar: rounds the range and sets the type's elements.
  void FinishBuilt(int type);
  // The label and value titles into elements 15 and 39.
  void PutTitles();
};

}  // namespace peldll
