/*
 * Turns the rows selected in a grid into points, series, axis labels, a value range and the
 * numbered parameter list a chart is drawn from. ConfigData picks a method by nConfiguration, and
 * that method picks its branch by nGraphType. The methods move the grid's server with GoTo, read
 * cells of the current record with CellOf and stretch aValueRange with Widen. Afterwards the range
 * is rounded and stored with the titles. ConfigInit has to run before a drawing and SetDrawParams
 * after ConfigData, because both work on the same aChartParams.
 */
#include "peldll/graphs/report_chart_data.h"

#include <algorithm>
#include <cmath>

#include "peldll/app/palette.h"
#include "peldll/app/small_functions.h"
#include "platform/grid/glass_grid.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

namespace {

using runtime::AllTrim;
using runtime::Value;

// Series colours and their palette entries.
constexpr int kColourEntries[ReportChartData::kColours] = {342, 398, 121, 82, 126, 348, 381, 14, 319, 37, 371, 404};

// QColor::rgb() carries alpha in its top byte. The mask leaves the red, green and blue bytes, so
// pure red becomes 16711680.
Value ColourValue(const QColor& c) { return Value(static_cast<double>(c.rgb() & 0xFFFFFFu)); }
Value Size(int w, int h) { return Value(runtime::Array{Value(w), Value(h)}); }

// Empty, text and date cells count as 0. Unlike Whole it does not bound the number.
double Number(const Value& v) { return v.isNumber() ? v.number() : 0; }

// Trims both sides and then compares exactly, so upper and lower case still matter.
bool SameTrimmed(const QString& caption, const std::string& text) {
  return AllTrim(caption.toStdString()) == AllTrim(text);
}

}  // namespace

// Takes two shapes of element: an array of text and value, or a plain text whose value is its
// position. Other elements and empty arrays are left out but still counted, so in {"A", 5, "B"}
// the text "B" gets the value 3.
ChoiceRows ChoiceRowsOf(const runtime::Array& pairs) {
  ChoiceRows out;
  int n = 0;
  for (const Value& p : pairs) {
    ++n;
    if (p.isArray() && !p.array().empty()) {
      const runtime::Array& a = p.array();
      out.push_back({a[0].isText() ? a[0].text() : std::string(), a.size() > 1 ? a[1] : Value()});
    } else if (p.isText()) {
      out.push_back({p.text(), Value(n)});
    }
  }
  return out;
}

GroupLabels GroupLabelsOf(const runtime::Array& pairs) {
  GroupLabels out;
  for (const Value& p : pairs) {
    // An element without both a caption and a label is dropped, so the number of points can be
    // smaller than the number of elements passed.
    if (!p.isArray() || p.array().size() < 2) continue;
    const runtime::Array& a = p.array();
    out.push_back({a[0].isText() ? a[0].text() : std::string(), a[1].isText() ? a[1].text() : std::string()});
  }
  return out;
}

double Whole(const Value& v) {
  // The value as it stands, decimals and sign kept (the painter draws
  // negatives below the origin); only what no chart can hold is bounded.
  if (!v.isNumber() || !std::isfinite(v.number())) return 0;
  // An amount of 12.5 stays 12.5 and 5000000000 becomes 4294967295. Values that are not finite
  // have already become 0, since one of them would spoil every total it was added to.
  return std::clamp(v.number(), -4294967295.0, 4294967295.0);
}

// Rounds the lower end away from zero to the next step of its leading digit. For -250 the
// magnitude has three digits and starts with 2, giving -(2 + 1) * 100 = -300. The range starts at
// 0 and Widen can only lower this end, so low is 0 or less.
double RangeFloor(double low) {
  const double a = std::fabs(low);
  const int k = static_cast<int>(runtime::NTrim(std::ceil(a)).size());
  const std::string text = runtime::NTrim(a);
  const int d = !text.empty() && text[0] >= '0' && text[0] <= '9' ? text[0] - '0' : 0;
  return -(d + 1) * std::pow(10.0, k - 1);
}

// The counterpart for the upper end: 1234 has four digits and starts with 1, giving 2 * 1000 =
// 2000. A round value still moves up, 300 to 400, which leaves room above the highest point.
double RangeCeiling(double high) {
  const int k = static_cast<int>(runtime::NTrim(std::ceil(high)).size());
  const std::string text = runtime::NTrim(high);
  // A text that does not start with a digit counts as a leading 0, so the result is one unit of
  // the highest place.
  const int d = !text.empty() && text[0] >= '0' && text[0] <= '9' ? text[0] - '0' : 0;
  return (d + 1) * std::pow(10.0, k - 1);
}

GroupLabels Columns12Months() {
  GroupLabels out;
  for (int r = 1; r <= 12; ++r) {
    // The year runs from month 7: r = 1 to 6 gives months 7 to 12, and r = 7 to 12 gives months 1
    // to 6.
    const std::string name = runtime::CMonth(r <= 6 ? r + 6 : r - 6);
    out.push_back({name, runtime::Left(name, 3)});
  }
  return out;
}

// dateLabels matters for dates alone: 3 labels the day, 1 the week, anything else the month. Text
// is cut to five characters before Proper. A value of another kind gives no label, and LabelPut
// then leaves the old one standing.
std::optional<std::string> PointLabel(const Value& v, int dateLabels) {
  if (v.isDate()) {
    if (dateLabels == 3) return DateToDayLabel(v.date());
    if (dateLabels == 1) return DateToWeekLabel(v.date());
    return DateToMonthLabel(v.date());
  }
  if (v.isText()) return runtime::Proper(runtime::Left(v.text(), 5));
  if (v.isNumber()) return runtime::NTrim(v.number());
  return std::nullopt;
}

std::string GetColumnCaption(const grid::GridColumn& column) {
  std::string caption = AllTrim(column.caption().toStdString());
  const std::string group = AllTrim(column.groupCaption().toStdString());
  // The prefix needs both a group name and a group caption, giving for example "Jan - Sales". It
  // tells apart columns that carry the same caption in different groups.
  if (!column.groupName().empty() && !group.empty()) caption = group + " - " + caption;
  return caption;
}

ReportChartData::ReportChartData() {
  for (int n : kColourEntries) aColours.push_back(G4ToColor(n));
  ConfigInit();
}

void ReportChartData::ConfigInit() {
  // The data methods overwrite cValueTitle, so each drawing starts again from the default set
  // through SetLabels.
  cValueTitle = cValueTitleDefault;
  const Value cap = ColourValue(captionColour);
  // Entries are addressed by position, counted from 1 through Param(n), and ReportCentreGraph
  // reads two of them by index as well. Order and length must stay as they are. Some empty entries
  // are filled later, such as the second one, which SetDrawParams sets to the chart's width.
  aChartParams = runtime::Array{
      Value(10),
      Value(),
      Value(0),
      Value(),
      Value(1),
      Value(0),
      Value(1),
      Value(1),
      Value(3),
      Value(0),  // 1-10
      Value(),
      cap,
      Size(4, 8),
      Value(0.0),
      Value(cLabelTitle),
      Value(2),
      Value(3),
      cap,
      Size(6, 9),
      Value(0),  // 11-20
      Value(0),
      cap,
      Value(0),
      cap,
      Value(0),
      Value(),
      Value(0),
      Value(nChartHeight),
      Value(0),
      Value(1),  // 21-30
      Value(0),
      Value(1),
      Value(3),
      Value(1),
      Value(),
      cap,
      Size(4, 8),
      Value(0),
      Value(cValueTitle),
      Value(4),  // 31-40
      Value(3),
      cap,
      Size(8, 12),
      Value(0),
      Value(0),
      cap,
      Value(0),
      cap,
      Value(1),
      cap,  // 41-50
      Value(1),
      Value(3),
      ColourValue(backgroundColour),
      Value(1),
      Value(),
      Value(0),
      cap,
      Value(4),
      Value(4),  // 51-59
  };
  // The range starts at 0 on both ends, so it includes zero even when all values lie on one side
  // of it.
  aValueRange[0] = aValueRange[1] = 0;
}

void ReportChartData::GraphSize(int deviceWidth, int deviceHeight) {
  // The 100 taken off the width equals the left margin set below, so the margin and the chart
  // together fill the device's width.
  nChartWidth = deviceWidth - 100;
  nChartHeight = deviceHeight - 60;
  nChartLeft = 100;
  nChartBottom = 100;
}

// The shift shrinks as the points move closer together: 10 points give 40, 30 give 10, and 40 give
// -5. The cast drops the fraction, so 7 points give 44 and not 44.5.
int ReportChartData::LabelShift() const { return static_cast<int>(55 - 1.5 * nPoints); }

void ReportChartData::SetDrawParams() {
  Param(2) = Value(nChartWidth);
  Param(4) = Value(nPoints);
  // Twelve points, such as the months of a year, still get 0; the switch comes with the
  // thirteenth.
  Param(10) = Value(nPoints < 13 ? 0 : 1);
  Param(1) = Value(LabelShift());
  Param(15) = Value(cLabelTitle);
  Param(26) = Value(nChartHeight);
}

// Overwrites aValueRange with the rounded ends, so it must run once per drawing: a second pass
// would take an upper end of 250 from 300 on to 400. It also has to come before ParamsOfType,
// which empties Param(27) again for the stacked types.
void ReportChartData::YCeilingSet() {
  aValueRange[0] = RangeFloor(aValueRange[0]);
  Param(27) = Value(aValueRange[0]);
  aValueRange[1] = RangeCeiling(aValueRange[1]);
  Param(28) = Value(aValueRange[1]);
}

void ReportChartData::ConfigData() {
  if (!oBrowser) return;
  xbase::DataServer* server = oBrowser->server();
  // The methods below move the server from record to record. The current record number is kept to
  // restore it, and 0 means there is none to return to.
  const uint32_t back = server ? server->recNo() : 0;
  oBrowser->suspendNotification();
  switch (nConfiguration) {
    case kConfigSimple:
      ConfigDataSimple();
      break;
    case kConfigGroup:
      ConfigDataGroup();
      break;
    case kConfigAnnual:
      ConfigDataAnnual();
      break;
    case kConfigConsolidate:
      ConfigDataConsolidate();
      break;
    case kConfigConsolidateSplit:
      ConfigDataConsolidateSplit();
      break;
    case kConfigAnnualRows:
      ConfigDataAnnualRows();
      break;
    case kConfigConsolidateComplex:
      ConfigDataConsolidateComplex();
      break;
    case kConfigSimpleColumn:
      ConfigDataSimpleColumn();
      break;
    default:
      break;
  }
  // The record is restored while notification is still suspended, so the grid is not told of the
  // moves made in between.
  if (server && back) (void)server->goTo(back);
  oBrowser->resetNotification();
}

// --- helpers

grid::GridColumn* ReportChartData::ColumnByKey(const Value& key) const {
  if (!oBrowser) return nullptr;
  // A number is the column's place among the open columns, counted from 1 as in OpenColumns; a
  // text is its name, trimmed and in upper case. An unknown kind of key gives null, which CellOf
  // accepts and answers with an empty value.
  if (key.isNumber()) return oBrowser->getOpenColumn(static_cast<int>(key.number()));
  if (key.isText()) return oBrowser->getOpenColumn(runtime::Upper(AllTrim(key.text())));
  return nullptr;
}

std::vector<grid::GridColumn*> ReportChartData::OpenColumns() const {
  std::vector<grid::GridColumn*> out;
  if (!oBrowser) return out;
  for (int i = 1; i <= oBrowser->openColumnCount(); ++i) out.push_back(oBrowser->getOpenColumn(i));
  return out;
}

std::vector<uint32_t> ReportChartData::SelectedRows() const {
  return oBrowser ? oBrowser->selectedRecnos() : std::vector<uint32_t>{};
}

bool ReportChartData::GoTo(const Value& recno) const {
  xbase::DataServer* server = oBrowser ? oBrowser->server() : nullptr;
  // Choice values come in as any type, so everything but a number of at least 1 is refused before
  // the cast to an unsigned record number.
  if (!server || !recno.isNumber() || recno.number() < 1) return false;
  return server->goTo(static_cast<uint32_t>(recno.number()));
}

// Reads the record the server stands on, so the caller must have called GoTo first. A null column
// or server gives an empty value, which Number and Whole turn into 0.
Value ReportChartData::CellOf(grid::GridColumn* column) const {
  xbase::DataServer* server = oBrowser ? oBrowser->server() : nullptr;
  if (!column || !server) return Value();
  return column->value(*server);
}

void ReportChartData::LabelPut(grid::GridColumn* column, int index) {
  // index counts from 1, and aXLabels must already have its full size: a position outside it is
  // ignored, not added.
  if (index < 1 || static_cast<size_t>(index) > aXLabels.size()) return;
  if (std::optional<std::string> label = PointLabel(CellOf(column), nDateLabels))
    aXLabels[static_cast<size_t>(index - 1)] = *label;
}

void ReportChartData::SetGroupLabels() {
  aXLabels.clear();
  for (const GroupLabel& g : aGroupLabels) aXLabels.push_back(g.label);
}

// The range can grow but not shrink. Running sums passed in here therefore leave their highest and
// lowest states in it, even if the final sum is smaller.
void ReportChartData::Widen(double v) {
  aValueRange[0] = std::min(aValueRange[0], v);
  aValueRange[1] = std::max(aValueRange[1], v);
}

void ReportChartData::LegendOfChosen(bool trim) {
  // With a single value column there is no legend at all, which is different from an empty one.
  if (!lMultiColumn) {
    aLegend.reset();
    return;
  }
  std::vector<LegendRow> rows;
  for (size_t i = 0; i < choices.values.size(); ++i) {
    const std::string& text = choices.values[i].text;
    // The colours start over when there are more series than colours.
    rows.push_back({trim ? AllTrim(text) : text, aColours[i % aColours.size()]});
  }
  aLegend = std::move(rows);
}

// The list may still have selected rows while a single column is charted, so the mode is asked
// before the selection. A result of 0 makes the series loops do nothing.
int ReportChartData::Chosen() const { return lMultiColumn ? static_cast<int>(choices.values.size()) : 0; }

std::string ReportChartData::LabelText() const { return choices.label ? choices.label->text : std::string(); }
std::string ReportChartData::ValueText() const { return choices.value ? choices.value->text : std::string(); }

void ReportChartData::SetParams(std::initializer_list<std::pair<int, Value>> values) {
  for (const auto& [n, v] : values) Param(n) = v;
}

// Runs after YCeilingSet. For the stacked types it empties Param(27), so the rounded lower end is
// discarded and PainterFrame can choose one for Pillar and Multi Bar.
void ReportChartData::ParamsOfType(int type) {
  switch (type) {
    case kGraphBar:
    case kGraphLine:
      SetParams({{3, Value(0)}, {5, Value(1)}, {25, Value(0)}, {38, Value(1)}});
      break;
    case kGraphIntegral:
    case kGraphPillar:
      SetParams({{5, Value(1)}, {8, Value(1)}, {14, Value(1)}, {27, Value()}, {38, Value(1)}});
      break;
    case kGraphMultiBar:
      SetParams({{5, Value(1)}, {8, Value(1)}, {14, Value(1)}, {25, Value(0)}, {27, Value()}, {38, Value(1)}});
      break;
    case kGraphSpline:
      SetParams({{3, Value(1)}, {5, Value(1)}, {25, Value(0)}, {38, Value(1)}});
      break;
    default:
      break;
  }
}

namespace {
// Multi Bar belongs here because it stores its values by point in stacks like the other two. Where
// totals matter it is treated apart, as in WidenToTotals.
bool IsStacked(int type) { return type == kGraphIntegral || type == kGraphPillar || type == kGraphMultiBar; }
double SumOf(const ChartStack& s) {
  double total = 0;
  for (const std::optional<double>& v : s.values) total += v.value_or(0);
  return total;
}
// Points 1 to points, each with series empty values.
std::vector<ChartStack> EmptyStacks(size_t points, size_t series) {
  std::vector<ChartStack> out(points);
  // Points are numbered from 1. An empty optional marks a value that no column supplied, and SumOf
  // counts it as 0.
  for (size_t j = 0; j < points; ++j) out[j] = {static_cast<int>(j + 1), std::vector<std::optional<double>>(series)};
  return out;
}
}  // namespace

// Common start of the methods whose number of points is known in advance. It returns the number of
// series, which is 0 for a single value column, so branches that use choices.values must size
// their loops by it.
size_t ReportChartData::StartPoints(size_t points) {
  nPoints = static_cast<int>(points);
  Param(4) = Value(nPoints);
  LegendOfChosen(false);
  return static_cast<size_t>(Chosen());
}

void ReportChartData::WidenToTotals(int type) {
  // Integral and Pillar pile the values of a point up, so the axis has to reach their sum: 30 and
  // 50 need 80. For Multi Bar the single values are enough.
  if (type != kGraphMultiBar)
    for (const ChartStack& s : aSeries.stacks) Widen(SumOf(s));
}

void ReportChartData::FinishBuilt(int type) {
  if (type >= kGraphBar && type <= kGraphMultiBar) {
    // Rounding comes first, because ParamsOfType may take back one of the two entries it writes.
    YCeilingSet();
    ParamsOfType(type);
  }
}

void ReportChartData::PutTitles() {
  // Called at the end of a method, when both titles have their final text. SetDrawParams repeats
  // Param(15) but not Param(39), so the value title depends on this write.
  Param(15) = Value(cLabelTitle);
  Param(39) = Value(cValueTitle);
}

// --- simple rows (1) and columns as points (8)

void ReportChartData::ConfigDataSimple() {
  const std::vector<uint32_t> rows = SelectedRows();
  // Each selected row is one point here, and each chosen column one series.
  const size_t S = StartPoints(rows.size());
  cLabelTitle = LabelText();
  grid::GridColumn* labelColumn = ColumnByKey(choices.label ? choices.label->value : Value());
  const int type = nGraphType;
  if (type == kGraphBar) {
    cValueTitle = ValueText();
    grid::GridColumn* valueColumn = ColumnByKey(choices.value ? choices.value->value : Value());
    aSeries.bars.assign(rows.size(), {});
    // Sized before the loop, since LabelPut ignores positions beyond the end.
    aXLabels.assign(rows.size(), {});
    for (size_t x = 0; x < rows.size(); ++x) {
      (void)GoTo(Value(rows[x]));
      aSeries.bars[x] = {static_cast<int>(x + 1), Number(CellOf(valueColumn))};
      LabelPut(labelColumn, static_cast<int>(x + 1));
      Widen(aSeries.bars[x].value);
    }
  } else if (type == kGraphLine) {
    aXLabels.assign(rows.size(), {});
    aSeries.lines.assign(S, std::vector<ChartPair>(rows.size()));
    for (size_t i = 0; i < S; ++i) {
      grid::GridColumn* column = ColumnByKey(choices.values[i].value);
      for (size_t x = 0; x < rows.size(); ++x) {
        (void)GoTo(Value(rows[x]));
        // The same rows are visited once for each series, so the labels are taken on the first
        // pass alone.
        if (i == 0) LabelPut(labelColumn, static_cast<int>(x + 1));
        const double v = Whole(CellOf(column));
        aSeries.lines[i][x] = {static_cast<int>(x + 1), v};
        Widen(v);
      }
    }
  } else if (IsStacked(type)) {
    aXLabels.assign(rows.size(), {});
    aSeries.stacks.assign(rows.size(), {});
    for (size_t x = 0; x < rows.size(); ++x) {
      (void)GoTo(Value(rows[x]));
      LabelPut(labelColumn, static_cast<int>(x + 1));
      ChartStack& point = aSeries.stacks[x];
      point.x = static_cast<int>(x + 1);
      point.values.assign(S, std::nullopt);
      double total = 0;
      for (size_t j = 0; j < S; ++j) {
        const double v = Whole(CellOf(ColumnByKey(choices.values[j].value)));
        point.values[j] = v;
        total += v;
        if (type == kGraphMultiBar) aValueRange[1] = std::max(aValueRange[1], v);
      }
      // A row with 30 and 50 raises the upper end to 50 for Multi Bar and to 80 for the other two,
      // which RangeCeiling then turns into 60 and 90.
      if (type != kGraphMultiBar) aValueRange[1] = std::max(aValueRange[1], total);
    }
  }
  FinishBuilt(type);
  PutTitles();
}

void ReportChartData::ConfigDataSimpleColumn() {
  // Turns the grid round: a point is a column whose caption matches a group label, and a series is
  // a record. The chosen values are therefore record numbers for GoTo.
  const size_t S = StartPoints(aGroupLabels.size());
  std::vector<Value> rowList;
  if (lMultiColumn) {
    for (const ChoiceRow& r : choices.values) rowList.push_back(r.value);
  } else if (choices.value) {
    rowList.push_back(choices.value->value);
  }
  cLabelTitle.clear();
  SetGroupLabels();
  const std::vector<grid::GridColumn*> columns = OpenColumns();
  const size_t P = aGroupLabels.size();
  const int type = nGraphType;
  auto isPoint = [&](const grid::GridColumn* c, size_t j) {
    // Compares the column's own caption, while the group and month methods compare the caption of
    // its group.
    return SameTrimmed(c->caption(), aGroupLabels[j].caption);
  };
  if (type == kGraphBar) {
    cLabelTitle = ValueText();
    aSeries.bars.assign(P, {});
    for (size_t x = 0; x < P; ++x) {
      double total = 0;
      for (grid::GridColumn* c : columns) {
        if (!isPoint(c, x)) continue;
        for (const Value& rec : rowList)
          if (GoTo(rec)) total += Whole(CellOf(c));
      }
      aSeries.bars[x] = {static_cast<int>(x + 1), total};
      Widen(total);
    }
  } else if (type == kGraphLine) {
    aSeries.lines.assign(S, std::vector<ChartPair>(P));
    for (size_t i = 0; i < S; ++i) {
      for (size_t x = 0; x < P; ++x) {
        // Each point gets its x and a 0 first, so a label without a matching column still has a
        // place on the line.
        aSeries.lines[i][x] = {static_cast<int>(x + 1), 0};
        for (grid::GridColumn* c : columns) {
          // S is above 0 only with several value columns, and rowList then has exactly S entries,
          // so the index i is within bounds.
          if (!isPoint(c, x) || !GoTo(rowList[i])) continue;
          const double v = Whole(CellOf(c));
          aSeries.lines[i][x] = {static_cast<int>(x + 1), v};
          Widen(v);
        }
      }
    }
  } else if (IsStacked(type)) {
    aSeries.stacks = EmptyStacks(P, S);
    for (grid::GridColumn* c : columns) {
      for (size_t j = 0; j < P; ++j) {
        if (!isPoint(c, j)) continue;
        for (size_t k = 0; k < rowList.size() && k < S; ++k) {
          if (!GoTo(rowList[k])) continue;
          const double v = Whole(CellOf(c));
          aSeries.stacks[j].values[k] = v;
          Widen(v);
        }
      }
    }
    // The single values are already in the range, and the totals are added to it. With 50 and -20
    // the total is 30, yet the axis must still reach 50 and -20.
    WidenToTotals(type);
  }
  FinishBuilt(type);
  // Set after the bars and lines are built and just before PutTitles, which copies it into the
  // parameters.
  cValueTitle = LabelText();
  PutTitles();
}

// --- column groups as points (2)

void ReportChartData::ConfigDataGroup() {
  // Each column group is one point and each chosen measure one series. The value is the sum of
  // that measure's column over the selected rows.
  const size_t S = StartPoints(aGroupLabels.size());
  cLabelTitle = LabelText();
  SetGroupLabels();
  const std::vector<uint32_t> rows = SelectedRows();
  const std::vector<grid::GridColumn*> columns = OpenColumns();
  const size_t P = aGroupLabels.size();
  // Walks all selected rows for one column and leaves the server on the last one. Rows of 10 and
  // 20 give 30, and a row that cannot be reached adds nothing.
  auto total = [&](grid::GridColumn* c) {
    double sum = 0;
    for (uint32_t r : rows)
      if (GoTo(Value(r))) sum += Whole(CellOf(c));
    return sum;
  };
  auto inGroup = [&](const grid::GridColumn* c, size_t j) {
    return SameTrimmed(c->groupCaption(), aGroupLabels[j].caption);
  };
  const int type = nGraphType;
  if (type == kGraphLine) {
    aSeries.lines.assign(S, std::vector<ChartPair>(P));
    for (size_t i = 0; i < S; ++i) {
      const std::string m = AllTrim(choices.values[i].text);
      // Replaced for each series, so with several measures the axis carries the text of the last
      // one.
      cValueTitle = m;
      for (size_t j = 0; j < P; ++j) {
        aSeries.lines[i][j] = {static_cast<int>(j + 1), 0};
        for (grid::GridColumn* c : columns) {
          if (!inGroup(c, j) || !SameTrimmed(c->caption(), m)) continue;
          const double t = total(c);
          aSeries.lines[i][j] = {static_cast<int>(j + 1), t};
          Widen(t);
        }
      }
    }
  } else if (IsStacked(type)) {
    aSeries.stacks = EmptyStacks(P, S);
    for (size_t i = 0; i < S; ++i) {
      const std::string m = AllTrim(choices.values[i].text);
      cValueTitle = m;
      for (grid::GridColumn* c : columns) {
        if (!SameTrimmed(c->caption(), m)) continue;
        for (size_t k = 0; k < P; ++k) {
          if (!inGroup(c, k)) continue;
          const double t = total(c);
          aSeries.stacks[k].values[i] = t;
          // Multi Bar takes the range from each measure's sum; the piled types get it from
          // WidenToTotals once all series are in.
          if (type == kGraphMultiBar) Widen(t);
        }
      }
    }
    WidenToTotals(type);
  } else if (type == kGraphBar || type == kGraphSpline) {
    const std::string m = ValueText();
    cValueTitle = m;
    aSeries.bars.assign(P, {});
    for (size_t j = 0; j < P; ++j) {
      double running = 0;
      // A column must match both the group's caption and the measure's. If several do, their sums
      // are added into one bar.
      for (grid::GridColumn* c : columns)
        if (inGroup(c, j) && SameTrimmed(c->caption(), m)) running += total(c);
      aSeries.bars[j] = {static_cast<int>(j + 1), running};
      Widen(running);
    }
  } else if (type == kGraphScatter) {
    // Here the points are the selected rows and not the groups, so the count, Param(4) and the
    // labels set at the start are replaced.
    nPoints = static_cast<int>(rows.size());
    Param(4) = Value(nPoints);
    grid::GridColumn* labelColumn = ColumnByKey(choices.label ? choices.label->value : Value());
    aXLabels.assign(rows.size(), {});
    aSeries.lines.assign(S, std::vector<ChartPair>(rows.size()));
    for (size_t i = 0; i < S; ++i) {
      grid::GridColumn* column = ColumnByKey(choices.values[i].value);
      // The legend first held the choice's text. It gets the column's full caption with its group,
      // or an empty text when the key finds no column.
      if (aLegend && i < aLegend->size()) (*aLegend)[i].text = column ? GetColumnCaption(*column) : std::string();
      for (size_t x = 0; x < rows.size(); ++x) {
        (void)GoTo(Value(rows[x]));
        if (i == 0) LabelPut(labelColumn, static_cast<int>(x + 1));
        aSeries.lines[i][x] = {static_cast<int>(x + 1), Whole(CellOf(column))};
      }
    }
  }
  if (type >= kGraphBar && type <= kGraphSpline && type != kGraphScatter) {
    YCeilingSet();
    ParamsOfType(type);
  } else if (type == kGraphScatter) {
    SetParams({{3, Value(0)}, {5, Value(1)}, {25, Value(0)}});
  }
  PutTitles();
}

// --- months as points, rows as series (3, 6)

void ReportChartData::ConfigDataAnnual() {
  // Months are the points, the chosen records the series, and ComboBox1 names the measure to look
  // for in the columns.
  const size_t P = aGroupLabels.size();
  const size_t S = StartPoints(P);
  std::vector<Value> records;
  if (lMultiColumn) {
    for (const ChoiceRow& r : choices.values) records.push_back(r.value);
  } else {
    // Without a choice an empty value goes in, which GoTo refuses, so the bars come out as 0 and
    // the loops need no special case.
    records.push_back(choices.value ? choices.value->value : Value());
  }
  // isMeasure reads this member through its capture, so it has to be set before the columns are
  // searched.
  cLabelTitle = AllTrim(LabelText());
  SetGroupLabels();
  const std::vector<grid::GridColumn*> columns = OpenColumns();
  auto isMeasure = [&](const grid::GridColumn* c) { return SameTrimmed(c->caption(), cLabelTitle); };
  auto hasGroup = [](const grid::GridColumn* c) { return !c->groupName().empty(); };
  auto inMonth = [&](const grid::GridColumn* c, size_t j) {
    return SameTrimmed(c->groupCaption(), aGroupLabels[j].caption);
  };
  const int type = nGraphType;
  if (type == kGraphMultiBar || type == kGraphIntegral || type == kGraphPillar) {
    aSeries.stacks = EmptyStacks(P, S);
    for (grid::GridColumn* c : columns) {
      if (!isMeasure(c)) continue;
      for (size_t j = 0; j < P; ++j) {
        // A column without a group stands in every month of a multi bar.
        if (type == kGraphMultiBar ? (hasGroup(c) && !inMonth(c, j)) : !inMonth(c, j)) continue;
        for (size_t k = 0; k < records.size() && k < S; ++k) {
          if (!GoTo(records[k])) continue;
          const double v = Whole(CellOf(c));
          aSeries.stacks[j].values[k] = v;
          Widen(v);
        }
      }
    }
    WidenToTotals(type);
  } else if (type == kGraphBar) {
    aSeries.bars.assign(P, {});
    for (size_t i = 0; i < P; ++i) {
      double total = 0;
      for (grid::GridColumn* c : columns) {
        // For a bar, a column without a group passes this test for every month: an ungrouped
        // amount of 5 adds 5 to each bar.
        if (hasGroup(c) && !inMonth(c, i)) continue;
        if (!isMeasure(c)) continue;
        for (const Value& rec : records)
          if (GoTo(rec)) total += Whole(CellOf(c));
      }
      aSeries.bars[i] = {static_cast<int>(i + 1), total};
      Widen(total);
    }
  } else if (type == kGraphLine) {
    aSeries.lines.assign(S, std::vector<ChartPair>(P));
    for (size_t i = 0; i < S; ++i) {
      for (size_t j = 0; j < P; ++j) {
        aSeries.lines[i][j] = {static_cast<int>(j + 1), 0};
        for (grid::GridColumn* c : columns) {
          if (!inMonth(c, j) || !isMeasure(c) || !GoTo(records[i])) continue;
          const double v = Whole(CellOf(c));
          aSeries.lines[i][j] = {static_cast<int>(j + 1), v};
          Widen(v);
        }
      }
    }
  }
  FinishBuilt(type);
  cValueTitle = LabelText();
  PutTitles();
}

void ReportChartData::ConfigDataAnnualRows() {
  // Like the annual method, months are points and records are series, but the measure's caption is
  // held in cValueTitle.
  const size_t P = aGroupLabels.size();
  const size_t S = StartPoints(P);
  SetGroupLabels();
  // isMeasure and the bar branch compare captions with this title, so it must be in place before
  // they run.
  cValueTitle = LabelText();
  const std::vector<grid::GridColumn*> columns = OpenColumns();
  auto inMonth = [&](const grid::GridColumn* c, size_t j) {
    return SameTrimmed(c->groupCaption(), aGroupLabels[j].caption);
  };
  auto isMeasure = [&](const grid::GridColumn* c) { return AllTrim(c->caption().toStdString()) == cValueTitle; };
  const int type = nGraphType;
  if (type == kGraphBar || type == kGraphSpline) {
    // The one chosen row across the months; a caption that begins with the
    // measure's text carries it too.
    aSeries.bars.assign(P, {});
    for (size_t j = 0; j < P; ++j) aSeries.bars[j] = {static_cast<int>(j + 1), 0};
    // All bars were set to 0 beforehand. A missing choice, an empty value or a record that cannot
    // be reached leaves them so.
    if (choices.value && !choices.value->value.isEmpty() && GoTo(choices.value->value)) {
      for (size_t j = 0; j < P; ++j) {
        for (grid::GridColumn* c : columns) {
          if (!inMonth(c, j) || !runtime::Equal(Value(c->caption().toStdString()), Value(cValueTitle))) continue;
          aSeries.bars[j].value = Number(CellOf(c));
          Widen(aSeries.bars[j].value);
        }
      }
    }
  } else if (type == kGraphLine) {
    aSeries.lines.assign(S, std::vector<ChartPair>(P));
    for (size_t i = 0; i < S; ++i) {
      // Nothing in the inner loops moves the server, so one move per series is enough. If it
      // fails, the points are still numbered but keep 0.
      const bool on = GoTo(choices.values[i].value);
      for (size_t j = 0; j < P; ++j) {
        aSeries.lines[i][j] = {static_cast<int>(j + 1), 0};
        if (!on) continue;
        for (grid::GridColumn* c : columns) {
          if (!inMonth(c, j) || !isMeasure(c)) continue;
          const double v = Whole(CellOf(c));
          aSeries.lines[i][j] = {static_cast<int>(j + 1), v};
          Widen(v);
        }
      }
    }
  } else if (IsStacked(type)) {
    aSeries.stacks = EmptyStacks(P, S);
    for (size_t i = 0; i < S; ++i) {
      if (!GoTo(choices.values[i].value)) continue;
      for (grid::GridColumn* c : columns) {
        if (!isMeasure(c)) continue;
        for (size_t k = 0; k < P; ++k) {
          if (!inMonth(c, k)) continue;
          if (type == kGraphMultiBar) {
            const double v = Whole(CellOf(c));
            aSeries.stacks[k].values[i] = v;
            Widen(v);
          } else {
            aSeries.stacks[k].values[i] = Number(CellOf(c));
          }
        }
      }
    }
    // The sums go through Whole, so a total is held within the same bounds as a single value.
    if (type != kGraphMultiBar)
      for (const ChartStack& s : aSeries.stacks) Widen(Whole(Value(SumOf(s))));
  }
  if (type >= kGraphBar && type <= kGraphSpline && type != kGraphScatter) {
    YCeilingSet();
    ParamsOfType(type);
    if (IsStacked(type)) Param(28) = Value(aValueRange[1]);
  }
  // cLabelTitle is not changed in this method, so the value title is the one to store;
  // SetDrawParams writes the label title later.
  Param(39) = Value(cValueTitle);
}

// --- distinct keys as points (4, 5, 7)

void ReportChartData::ConfigDataConsolidate() { ConsolidateFrame(kConfigConsolidate); }
void ReportChartData::ConfigDataConsolidateSplit() { ConsolidateFrame(kConfigConsolidateSplit); }
void ReportChartData::ConfigDataConsolidateComplex() { ConsolidateFrame(kConfigConsolidateComplex); }

// Merges the selected rows by key: rows with an equal key share one point and their values are
// added. Plain consolidation makes a series from each chosen column, while the other two kinds
// take one value column and sort each row into a series by the text of the split column.
void ReportChartData::ConsolidateFrame(int kind) {
  const std::vector<uint32_t> rows = SelectedRows();
  const size_t R = rows.size();
  const bool complex = kind == kConfigConsolidateComplex;
  // The legend texts double as the lookup table for split values. The complex kind trims them
  // because it compares them with a split text trimmed by AllTrim.
  LegendOfChosen(complex);
  const size_t S = static_cast<size_t>(Chosen());
  const int type = nGraphType;
  grid::GridColumn* keyColumn = nullptr;
  grid::GridColumn* valueColumn = nullptr;
  if (complex) {
    // In the complex kind the key comes from the first entry of aComplexY, and ComboBox1 names the
    // value column; in the others ComboBox1 names the key.
    cLabelTitle = aComplexY.empty() ? std::string() : aComplexY.front().text;
    cValueTitle = LabelText();
    keyColumn = aComplexY.empty() ? nullptr : ColumnByKey(aComplexY.front().value);
    valueColumn = ColumnByKey(choices.label ? choices.label->value : Value());
  } else {
    cLabelTitle = LabelText();
    if (type == kGraphBar || type == kGraphMultiBar) cValueTitle = ValueText();
    keyColumn = ColumnByKey(choices.label ? choices.label->value : Value());
    valueColumn = ColumnByKey(choices.value ? choices.value->value : Value());
  }
  grid::GridColumn* splitColumn = kind == kConfigConsolidate ? nullptr : ColumnByKey(Value(nSplitColumn));
  // Keys stay in order of first appearance, and the position plus 1 is the point. Keys A, B, A
  // give the points 1, 2, 1. The search is linear, so the work grows with rows times distinct
  // keys.
  std::vector<Value> keys;
  // The point of the current row: its key's position, a new point (and
  // its label) for a key not met yet.
  auto pointOf = [&](bool* made) {
    const Value key = CellOf(keyColumn);
    for (size_t p = 0; p < keys.size(); ++p)
      if (runtime::Equal(keys[p], key)) {
        *made = false;
        return p + 1;
      }
    keys.push_back(key);
    *made = true;
    return keys.size();
  };
  const bool built = type >= kGraphBar && type <= kGraphMultiBar;
  if (type == kGraphBar) {
    aSeries.bars.clear();
    aXLabels.clear();
    for (uint32_t r : rows) {
      (void)GoTo(Value(r));
      const double v = Number(CellOf(valueColumn));
      bool made = false;
      const size_t p = pointOf(&made);
      if (made) {
        aSeries.bars.push_back({static_cast<int>(p), v});
        aXLabels.emplace_back();
        LabelPut(keyColumn, static_cast<int>(p));
      } else {
        aSeries.bars[p - 1].value += v;
      }
      // Rows A 10, B 5, A 7 end as bars of 17 and 5. The range is widened with the running sum at
      // each row, so it also covers sums that a later negative value brings down again.
      Widen(aSeries.bars[p - 1].value);
    }
  } else if (built) {
    const bool whole = type != kGraphMultiBar;
    if (type == kGraphLine) {
      // The number of distinct keys is not known yet but cannot exceed the number of rows. The
      // series are sized for R points and shortened to the keys found after the loop.
      aSeries.lines.assign(S, std::vector<ChartPair>(R));
      for (auto& line : aSeries.lines)
        for (size_t p = 0; p < R; ++p) line[p] = {static_cast<int>(p + 1), 0};
    } else {
      aSeries.stacks.assign(R, {});
      for (size_t p = 0; p < R; ++p)
        aSeries.stacks[p] = {type == kGraphMultiBar ? 0 : static_cast<int>(p + 1),
                             std::vector<std::optional<double>>(S, 0.0)};
    }
    aXLabels.assign(R, {});
    auto add = [&](size_t p, size_t k, const Value& cell) {
      // Multi Bar takes the plain number, while the other types here get the bounded one.
      const double v = whole ? Whole(cell) : Number(cell);
      double sum = 0;
      if (type == kGraphLine) {
        // Adds to the point and yields the new sum in one expression, so Widen sees the
        // accumulated value and not the single cell.
        sum = aSeries.lines[k][p - 1].value += v;
      } else {
        std::optional<double>& c = aSeries.stacks[p - 1].values[k];
        c = c.value_or(0) + v;
        sum = *c;
      }
      Widen(sum);
    };
    for (uint32_t r : rows) {
      (void)GoTo(Value(r));
      bool made = false;
      if (kind == kConfigConsolidate) {
        const size_t p = pointOf(&made);
        if (made) LabelPut(keyColumn, static_cast<int>(p));
        // In the plain kind one row feeds all series, one column for each, and the loop moves on
        // without looking at a split.
        for (size_t k = 0; k < S; ++k) add(p, k, CellOf(ColumnByKey(choices.values[k].value)));
        continue;
      }
      const Value split = CellOf(splitColumn);
      if (!split.isText()) continue;  // a split needs a text column
      // The padding of the stored field is no part of the text.
      const Value text(complex ? AllTrim(split.text()) : runtime::Trim(split.text()));
      // S stands for "not found", being one past the last valid series.
      size_t k = S;
      for (size_t i = 0; i < S && aLegend; ++i)
        if (runtime::Equal(Value((*aLegend)[i].text), text)) {
          k = i;
          break;
        }
      // Leaves before pointOf, so a key whose rows match no chosen series does not become an empty
      // point. Otherwise rows (A, red, 3), (A, blue, 4), (A, red, 2) give one point with red 5 and
      // blue 4.
      if (k == S) continue;
      const size_t p = pointOf(&made);
      if (made) LabelPut(keyColumn, static_cast<int>(p));
      add(p, k, CellOf(valueColumn));
    }
  }
  if (built) {
    // StartPoints was not used because the count was unknown until now. The labels and series are
    // cut to the same number, so no unused places are drawn after the last key.
    nPoints = static_cast<int>(keys.size());
    Param(4) = Value(nPoints);
    const size_t n = keys.size();
    aXLabels.resize(n);
    if (type == kGraphLine) {
      for (auto& line : aSeries.lines) line.resize(n);
    } else if (type != kGraphBar) {
      aSeries.stacks.resize(n);
    }
    YCeilingSet();
    ParamsOfType(type);
  }
  PutTitles();
}

}  // namespace peldll
