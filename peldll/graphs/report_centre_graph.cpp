/*
 * Builds the chart window, turns the user's choices into a drawing and puts that drawing on
 * screen, on paper or into an image. SetBrowser fills the choice controls for a configuration.
 * Draw then resets the parameters, collects the choices, lets data_ read the grid and hands the
 * resulting series to one of two surfaces. oCanvas takes the types that go through oGraphics,
 * while oPainted replays a stored paint job for Pillar and Multi Bar. Both surfaces share one
 * rectangle and ShowPainted swaps them, so printing and Picture ask Shown which one holds the
 * chart.
 */
#include "peldll/graphs/report_centre_graph.h"

#include <QChart>
#include <QChartView>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QWidget>
#include <algorithm>

#include "peldll/app/colour_schemes.h"
#include "peldll/app/palette.h"
#include "peldll/app/shell_window.h"
#include "peldll/graphs/chart_painter.h"
#include "peldll/windows/window_services.h"
#include "platform/gui/dialog_units.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

namespace {

// The form, in dialog units.
constexpr double kFormWidth = 680;
constexpr double kFormHeight = 399;
constexpr double kCanvasTop = 100;

// The graph types of the list, at positions equal to their codes.
const ChoiceRows& GraphTypes() {
  // ComboGraph(int) looks a type up as row type - 1, so the row order and the numbers must stay in
  // step; a row put in the middle would shift the types after it.
  static const ChoiceRows rows{{"Bar", runtime::Value(1)},
                               {"Integral", runtime::Value(2)},
                               {"Line", runtime::Value(3)},
                               {"Pillar", runtime::Value(4)},
                               {"Multi Bar", runtime::Value(5)}};
  return rows;
}

// Shortens the list in place and leaves one within the limit alone. SetBrowser calls it before
// ChoiceRowsOf converts the rows, so the controls filled from that array see the shortened list.
void Cut(runtime::Array& rows, unsigned max) {
  if (rows.size() > max) rows.resize(max);
}

int ModuleColour() { return SysModuleColour().window; }

// The painter's view: runs its job on every paint, white without one.
class PaintedChart : public QWidget {
 public:
  explicit PaintedChart(QWidget* parent) : QWidget(parent) {
    // Qt does not clear the background of an opaque widget, so paintEvent has to cover the whole
    // rectangle itself before the job runs.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
  }
  // Replaced by ShowPainted, and also called directly by PrintOn with a painter on the page, so a
  // job must draw through the painter it is given and not rely on this widget.
  std::function<void(QPainter&, const QSize&)> job;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (job) job(p, size());
  }
};

// The rows the series painters take; an empty value is 0.
std::vector<ChartRow> Rows(const std::vector<ChartStack>& stacks) {
  std::vector<ChartRow> rows;
  for (const ChartStack& s : stacks) {
    ChartRow r;
    // The position in values is the series number, which also picks the colour. A missing value
    // therefore becomes 0 and is not dropped, or the later series would move up one place.
    for (const std::optional<double>& v : s.values) r.values.push_back(v.value_or(0));
    rows.push_back(std::move(r));
  }
  return rows;
}

// The legend at the top right: a swatch and the name of each series.
void PaintLegendRows(ChartCanvas& c, double worldWidth, double worldHeight, const std::vector<QString>& names,
                     const std::vector<QColor>& colours) {
  const QSizeF font(6, 9);
  // World y grows upwards, so the rows step down from the top. With a worldHeight of 500 the first
  // swatch spans 470 to 480 and the second 454 to 464. The x offset of 150 is the strip
  // PainterFrame adds to the width.
  double y = worldHeight - 20;
  for (size_t i = 0; i < names.size() && i < colours.size(); ++i) {
    const double x = worldWidth - 150;
    c.Rect(x, y - 10, x + 12, y, colours[i], Qt::black);
    c.Text(x + 18, y - 5, names[i], 1, font, 0, Qt::black);
    y -= 16;
  }
}

}  // namespace

ReportCentreGraph::ReportCentreGraph(QObject* owner, WindowRecord record, const runtime::Array& extra,
                                     const QString& caption)
    : PelGraphicWindow(owner, std::move(record), extra) {
  setObjectName("ReportCentreGraph");
  oComboGraph = new PelcomboBox(this);
  oComboGraph->setObjectName("ComboGraph");
  oComboBox1 = new PelcomboBox(this);
  oComboBox1->setObjectName("ComboBox1");
  oComboXColumn = new PelcomboBox(this);
  oComboXColumn->setObjectName("ComboXColumn");
  oListXColumns = new QListWidget(this);
  oListXColumns->setObjectName("ListXColumns");
  oListXColumns->setSelectionMode(QAbstractItemView::MultiSelection);
  oListXColumns->setFrameShadow(QFrame::Sunken);
  oGraphButton = new ButtonSave(this, "Draw");
  oGraphButton->setObjectName("GraphButton");
  oPrintButton = new ButtonPrint(this, "Print");
  oPrintButton->setObjectName("PrintButton");
  oCancelButton = new ButtonCancel(this, "Cancel");
  oCancelButton->setObjectName("CancelButton");
  oComboText1 = new PelFixedTextB(this, "Fixed Text");
  oComboText1->setObjectName("ComboText1");
  oComboText2 = new PelFixedTextB(this, "Fixed Text");
  oComboText2->setObjectName("ComboText2");
  oComboText3 = new PelFixedTextB(this, "Graph Type :");
  oComboText3->setObjectName("ComboText3");
  oSelectAllButton = new ButtonSelectAll(this, "Select All");
  oSelectAllButton->setObjectName("SelectAllButton");
  for (PelFixedTextB* t : {oComboText1, oComboText2, oComboText3}) {
    t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    t->setAutoFillBackground(false);
  }
  oCanvas = new QChartView(this);
  oCanvas->setObjectName("Canvas");
  oCanvas->setFocusPolicy(Qt::NoFocus);
  oPainted = new PaintedChart(this);
  oPainted->setObjectName("PaintedChart");
  oPainted->hide();
  SetBackground(Qt::white);

  // The layout below is written for a form of 680 by 399 units and goes through this one
  // conversion, so the controls, the window size and the minimum size keep the same scale.
  const gui::DialogUnits units = gui::FitUnits(gui::UnitsOf(font()), kFormWidth, kFormHeight, gui::ChildWindowRoom());
  auto place = [&](QWidget* w, double x, double y, double width, double height) {
    w->setGeometry(gui::UnitsRect(units, x, y, width, height));
  };
  place(oComboText3, 9, 8, 63, 12);
  place(oComboGraph, 79, 8, 110, 13);
  place(oComboText1, 206, 8, 63, 12);
  place(oComboBox1, 272, 8, 110, 13);
  place(oComboText2, 399, 8, 63, 12);
  place(oComboXColumn, 466, 8, 110, 13);
  // The list starts at the same corner as oComboXColumn. The two may overlap because SetListBox
  // shows one of them at a time.
  place(oListXColumns, 466, 8, 110, 86);
  place(oGraphButton, 599, 14, 53, 13);
  place(oPrintButton, 599, 45, 53, 12);
  place(oCancelButton, 599, 76, 53, 12);
  place(oSelectAllButton, 402, 45, 54, 12);
  place(oCanvas, 0, kCanvasTop, kFormWidth, kFormHeight - kCanvasTop);
  place(oPainted, 0, kCanvasTop, kFormWidth, kFormHeight - kCanvasTop);
  resize(gui::UnitsRect(units, 0, 0, kFormWidth, kFormHeight).size());
  setMinimumSize(gui::UnitsRect(units, 0, 0, 400, 200).size());
  setTabOrder(oComboGraph, oComboBox1);
  setTabOrder(oComboBox1, oComboXColumn);
  setTabOrder(oComboXColumn, oListXColumns);
  setTabOrder(oListXColumns, oGraphButton);

  setWindowTitle(caption.isEmpty() ? QStringLiteral("Chart") : caption);
  ChoiceRows types;
  FillCombo(oComboGraph, types, GraphTypes());
  // The combo's signal is connected further down, so this first choice does not run ListBoxSelect.
  // The single-column controls that go with a bar chart are set by hand in the next call.
  ComboGraph(kGraphBar);
  SetListBox(false);
  // The chart's background is the module's, lightened; its bars the module's colour.
  data_.backgroundColour = G4ToBackgroundColour(ModuleColour());
  // Made after the canvas has its geometry. The size taken here is a starting value; GraphDraw
  // measures again for each drawing because the window can be resized.
  oGraphics = std::make_unique<PELGraphics>(oCanvas);
  data_.GraphSize(oGraphics->getDeviceWidth(), oGraphics->getDeviceHeight());

  connect(oGraphButton, &QPushButton::clicked, this, [this] { GraphButton(); });
  connect(oPrintButton, &QPushButton::clicked, this, [this] { (void)PrintButton(); });
  connect(oCancelButton, &QPushButton::clicked, this, [this] { CancelButton(); });
  connect(oSelectAllButton, &QPushButton::clicked, this, [this] { SelectAllButton(); });
  connect(oComboGraph, &QComboBox::currentIndexChanged, this, [this] { ListBoxSelect(oComboGraph); });
  PostInit({});
  oComboGraph->setFocus();
}

ReportCentreGraph::~ReportCentreGraph() = default;

// --- set-up

void ReportCentreGraph::FillCombo(PelcomboBox* box, ChoiceRows& store, const ChoiceRows& rows) {
  // The store keeps the rows in the order given while the box shows them sorted by text, and each
  // item carries its position in the store. Rows "Sales", "Cost" appear as "Cost" with data 1 and
  // "Sales" with data 0, which is how Choices gets back to the right row.
  store = rows;
  std::vector<size_t> order(rows.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return rows[a].text < rows[b].text; });
  // Clearing and refilling a QComboBox changes its current index, and listeners should not take
  // those steps for a choice by the user. The former blocking state is put back at the end.
  const bool was = box->blockSignals(true);
  box->clear();
  for (size_t i : order) box->addItem(QString::fromStdString(rows[i].text), static_cast<int>(i));
  // QComboBox selects the first item added to an empty box, so the choice is cleared again and the
  // caller decides on the default.
  box->setCurrentIndex(-1);
  box->blockSignals(was);
}

// defaultRow counts from 1 in the order of rows as passed, before sorting, and is found through
// the item data. With "Sales", "Cost" and default 1 the box shows "Sales", although it stands
// second in the list.
void ReportCentreGraph::SetComboBox1(const std::string& caption, const ChoiceRows& rows, int defaultRow) {
  oComboBox1->show();
  oComboText1->show();
  oComboText1->setText(QString::fromStdString(caption + " : "));
  FillCombo(oComboBox1, combo1Rows_, rows);
  // The entry of the default row; no value for a row outside the list.
  oComboBox1->setCurrentIndex(defaultRow >= 1 ? oComboBox1->findData(defaultRow - 1) : -1);
}

// The caption grows to its left when its text is wider than its place.
void ReportCentreGraph::SetValueCaption(const std::string& caption) {
  oComboText2->setText(QString::fromStdString(caption + " : "));
  const int need = oComboText2->fontMetrics().horizontalAdvance(oComboText2->text()) + 6;
  QRect g = oComboText2->geometry();
  if (g.width() < need) {
    // QRect::right() is left + width - 1, hence the + 1. A caption at 100 with width 50 has right
    // 149; a need of 70 moves its left to 80 and gives a width of exactly 70.
    g.setLeft(g.right() + 1 - need);
    oComboText2->setGeometry(g);
  }
}

// Unlike in SetComboBox1, defaultRow is a place in the sorted box: with "Sales", "Cost" and
// default 1 this picks "Cost". A number outside the box leaves no choice.
void ReportCentreGraph::SetComboXColumn(const std::string& caption, const ChoiceRows& rows, int defaultRow) {
  SetValueCaption(caption);
  FillCombo(oComboXColumn, comboXRows_, rows);
  oComboXColumn->setCurrentIndex(defaultRow >= 1 && defaultRow <= oComboXColumn->count() ? defaultRow - 1 : -1);
}

// Shares the caption label oComboText2 with SetComboXColumn. SetBrowser calls this one last, so
// the plural caption is the one that stays.
void ReportCentreGraph::SetListXColumns(const std::string& caption, const ChoiceRows& rows, int defaultRow) {
  SetValueCaption(caption);
  listRows_ = rows;
  std::vector<size_t> order(rows.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return rows[a].text < rows[b].text; });
  oListXColumns->clear();
  for (size_t i : order) {
    // An item constructed with the list as its parent inserts itself there and is owned by it, so
    // no addItem or delete is needed.
    auto* item = new QListWidgetItem(QString::fromStdString(rows[i].text), oListXColumns);
    item->setData(Qt::UserRole, static_cast<int>(i));
  }
  if (defaultRow >= 1 && defaultRow <= oListXColumns->count()) {
    // NoUpdate moves the current row without touching the selection. The row is then selected
    // explicitly, since Choices looks at selected items and not at the current one.
    oListXColumns->setCurrentRow(defaultRow - 1, QItemSelectionModel::NoUpdate);
    oListXColumns->item(defaultRow - 1)->setSelected(true);
  }
}

// choices1 and choices2 are references, so a cut reaches the caller, while listColumns is a copy
// of its own. The order matters: the limit is set first, the array is cut next, and the controls
// are filled from what remains.
void ReportCentreGraph::SetBrowser(BBROWSERCOLORBASE* browser, runtime::Array& choices1, int default1,
                                   runtime::Array& choices2, int default2, const runtime::Array& groupLabels,
                                   int dateLabels, int configuration, int splitColumn, runtime::Array listColumns,
                                   unsigned maxColumns) {
  nMaxColumns = maxColumns == 0 ? 10 : maxColumns;
  browser_ = browser;
  data_.oBrowser = browser;
  if (browser) data_.captionColour = browser->CaptionColour();
  data_.nDateLabels = dateLabels;
  data_.nConfiguration = configuration;
  data_.nSplitColumn = splitColumn;
  // Whatever goes into ComboBox1 comes back as choices.label and the other two controls as
  // choices.value and choices.values. For kConfigAnnual the label is thus the measure's caption
  // and the values are record numbers, and ConfigDataAnnual depends on that assignment.
  switch (configuration) {
    case kConfigAnnual:
      Cut(choices1, nMaxColumns);
      SetComboBox1("X Axis Label", ChoiceRowsOf(choices2), default2);
      SetComboXColumn("Y Axis Label", ChoiceRowsOf(choices1), default1);
      SetListXColumns("Y Axis Label(s)", ChoiceRowsOf(choices1), default1);
      break;
    case kConfigConsolidateSplit:
      Cut(choices2, nMaxColumns);
      SetComboBox1("Y Axis Column", ChoiceRowsOf(choices1), default1);
      SetComboXColumn("X Axis Column", ChoiceRowsOf(choices2), default2);
      SetListXColumns("X Axis Column(s)", ChoiceRowsOf(listColumns), default2);
      break;
    case kConfigAnnualRows:
      Cut(listColumns, nMaxColumns);
      SetComboBox1("Y Axis Column", ChoiceRowsOf(choices2), default2);
      SetComboXColumn("X Axis Column", ChoiceRowsOf(listColumns), default2);
      SetListXColumns("X Axis Column(s)", ChoiceRowsOf(listColumns), default2);
      break;
    case kConfigConsolidateComplex:
      data_.aComplexY = ChoiceRowsOf(choices1);
      Cut(listColumns, nMaxColumns);
      SetComboBox1("Quantity Type", ChoiceRowsOf(choices2), 1);
      SetComboXColumn("X Axis Column", ChoiceRowsOf(listColumns), default2);
      SetListXColumns("X Axis Column(s)", ChoiceRowsOf(listColumns), default2);
      break;
    case kConfigSimpleColumn:
      Cut(choices2, nMaxColumns);
      SetComboBox1("Y Axis", ChoiceRowsOf(choices2), default2);
      SetComboXColumn("Y Axis Column", ChoiceRowsOf(choices1), default1);
      SetListXColumns("Y Axis Column(s)", ChoiceRowsOf(choices1), default1);
      break;
    default:
      Cut(choices2, nMaxColumns);
      SetComboBox1("Y Axis Column", ChoiceRowsOf(choices1), default1);
      SetComboXColumn("X Axis Column", ChoiceRowsOf(choices2), default2);
      SetListXColumns("X Axis Column(s)", ChoiceRowsOf(choices2), default2);
      break;
  }
  // Converted after the switch, so for the configurations that cut listColumns this holds the
  // shortened list.
  aListColumns = ChoiceRowsOf(listColumns);
  data_.aGroupLabels = GroupLabelsOf(groupLabels);
}

void ReportCentreGraph::SetListBox(bool multi) {
  lMultiColumn = multi;
  oListXColumns->setVisible(multi);
  oSelectAllButton->setVisible(multi);
  oComboXColumn->setVisible(!multi);
}

void ReportCentreGraph::SetLabels(const std::string& valueTitle, const std::string& labelTitle) {
  // This default becomes cValueTitle at the next ConfigInit, and several of the data methods then
  // replace it with the text of a chosen column.
  data_.cValueTitleDefault = runtime::AllTrim(valueTitle);
  data_.cLabelTitle = labelTitle;
}

int ReportCentreGraph::ComboGraph() const {
  const int i = oComboGraph->currentIndex();
  if (i < 0) return 0;
  // The box is sorted, so its index is not the type. "Multi Bar" stands at index 3, its item data
  // is 4, and row 4 of GraphTypes gives type 5.
  return static_cast<int>(GraphTypes()[static_cast<size_t>(oComboGraph->itemData(i).toInt())].value.number());
}

// Type 4 looks for item data 3 and finds "Pillar". A type outside the list gives -1, which clears
// the choice and makes the getter answer 0.
void ReportCentreGraph::ComboGraph(int type) { oComboGraph->setCurrentIndex(oComboGraph->findData(type - 1)); }

void ReportCentreGraph::ListBoxSelect(QWidget* control) {
  PelGraphicWindow::ListBoxSelect(control);
  if (control != oComboGraph) return;
  const int type = ComboGraph();
  // With no type chosen the controls stay as they are.
  if (type != 0) SetListBox(type != kGraphBar);
}

ChartChoices ReportCentreGraph::Choices() const {
  ChartChoices c;
  auto entry = [](const PelcomboBox* box, const ChoiceRows& rows) -> std::optional<ChoiceRow> {
    const int i = box->currentIndex();
    if (i < 0) return std::nullopt;
    const auto row = static_cast<size_t>(box->itemData(i).toInt());
    if (row >= rows.size()) return std::nullopt;
    return rows[row];
  };
  c.label = entry(oComboBox1, combo1Rows_);
  c.value = entry(oComboXColumn, comboXRows_);
  // The walk follows the sorted list and not the order of clicking, so series numbers, colours and
  // legend rows follow the captions' order.
  for (int i = 0; i < oListXColumns->count(); ++i) {
    QListWidgetItem* item = oListXColumns->item(i);
    if (!item->isSelected()) continue;
    const auto row = static_cast<size_t>(item->data(Qt::UserRole).toInt());
    if (row < listRows_.size()) c.values.push_back(listRows_[row]);
  }
  return c;
}

// --- drawing

void ReportCentreGraph::GraphButton() {
  // Brings the canvas back before anything is drawn. Pillar and Multi Bar switch to the painter's
  // view again when their data is ready.
  ShowPainted(nullptr);
  data_.ConfigInit();
  // Must be set before the type's method runs, because the data methods take their series from
  // choices.values only when it is true. The bar case turns it off and uses the single choice.
  data_.lMultiColumn = true;
  switch (ComboGraph()) {
    case kGraphBar:
      data_.lMultiColumn = false;
      GraphButtonBar();
      break;
    case kGraphLine:
      GraphButtonLine();
      break;
    case kGraphMultiBar:
      GraphButtonMultiBar();
      break;
    case kGraphPillar:
      GraphButtonPillar();
      break;
    case kGraphIntegral:
      GraphButtonIntegral();
      break;
    default:
      return;
  }
  lMultiColumn = data_.lMultiColumn;
  // Pillar and Multi Bar paint the legend inside their job, so the canvas legend is left out while
  // the painter's view is visible.
  if (data_.lMultiColumn && data_.aLegend && !data_.aLegend->empty() && !oPainted->isVisible())
    oGraphics->paintChartLegend(*data_.aLegend);
}

// Expects nGraphType and lMultiColumn to be set, since ConfigData branches on them. The caller
// adds the series afterwards, on top of the empty chart.
void ReportCentreGraph::GraphDraw(int mode) {
  (void)mode;  // the painter scales from the parameters and the data
  data_.GraphSize(oGraphics->getDeviceWidth(), oGraphics->getDeviceHeight());
  // browser_ is a QPointer and turns null when the grid is destroyed. Copying it afresh before
  // each reading keeps data_ from using a dangling pointer, and ConfigData returns at once on
  // null.
  data_.oBrowser = browser_.data();
  data_.choices = Choices();
  data_.ConfigData();
  // Follows ConfigData because the number of points, and with it the label shift, is known only
  // once the data is read.
  data_.SetDrawParams();
  oGraphics->xLabelPut(data_.aXLabels);
  oGraphics->paintChartEmpty(data_.aChartParams);
}

std::vector<QString> ReportCentreGraph::LegendNames() const {
  std::vector<QString> names;
  if (data_.aLegend)
    for (const LegendRow& r : *data_.aLegend) names.push_back(QString::fromStdString(r.text));
  return names;
}

void ReportCentreGraph::GraphButtonBar() {
  data_.nGraphType = kGraphBar;
  GraphDraw(3);
  oGraphics->paintChartBar(data_.aSeries.bars, QString::fromStdString(data_.cValueTitle), G4ToColor(ModuleColour()));
}

void ReportCentreGraph::GraphButtonIntegral() {
  data_.nGraphType = kGraphIntegral;
  GraphDraw(4);
  oGraphics->paintChartIntegral(data_.aSeries.stacks, LegendNames(), data_.aColours);
}

void ReportCentreGraph::GraphButtonLine() {
  data_.nGraphType = kGraphLine;
  GraphDraw(0);
  const std::vector<QString> names = LegendNames();
  // The constructor of data_ gives one colour for each of kColours, and i indexes that list, so
  // further lines are not drawn. A line without a legend row gets an empty name.
  const size_t n = std::min<size_t>(data_.aSeries.lines.size(), ReportChartData::kColours);
  for (size_t i = 0; i < n; ++i)
    oGraphics->paintChartLine(data_.aSeries.lines[i], i < names.size() ? names[i] : QString(), data_.aColours[i],
                              static_cast<int>(i));
}

ReportCentreGraph::PaintFrame ReportCentreGraph::PainterFrame(int mode) const {
  PaintFrame f;
  f.params = runtime::Value(data_.aChartParams);
  runtime::Array& a = f.params.array();
  // The value range the data gave; an open lower end starts at the data's.
  if (a.size() >= 28 && !a[26].isNumber()) a[26] = runtime::Value(std::min(0.0, data_.aValueRange[0]));
  // Keeps the upper end above the lower one so that the axis has a height: with both ends at 0 the
  // upper becomes 1.
  if (a.size() >= 28 && (!a[27].isNumber() || a[27].number() <= a[26].number()))
    a[27] = runtime::Value(std::max(data_.aValueRange[1], a[26].number() + 1));
  if (mode != 0) {
    std::vector<ScaleRow> rows;
    for (const ChartStack& st : data_.aSeries.stacks) {
      ScaleRow r;
      // Counted here and not taken from st.x, which ConsolidateFrame sets to 0 for a multi bar.
      r.x = static_cast<double>(rows.size() + 1);
      for (const std::optional<double>& v : st.values) r.values.push_back(v.value_or(0));
      rows.push_back(std::move(r));
    }
    SetAutoScale(f.params, rows, 0, data_.nPoints, mode);
  }
  // Room round the axes for the labels, the titles and the legend.
  f.worldWidth = data_.nChartWidth + 2.0 * data_.nChartLeft + 150;
  f.worldHeight = data_.nChartHeight + 2.0 * data_.nChartBottom;
  return f;
}

// An empty job hands the place back to the canvas; any other job shows the painter's view. The
// cast holds because the constructor puts a PaintedChart in oPainted.
void ReportCentreGraph::ShowPainted(std::function<void(QPainter&, const QSize&)> job) {
  auto* view = static_cast<PaintedChart*>(oPainted);
  view->job = std::move(job);
  view->setGeometry(oCanvas->geometry());
  // Asks the stored job, since the parameter has been moved from and no longer tells whether a job
  // was passed.
  const bool painted = static_cast<bool>(view->job);
  view->setVisible(painted);
  oCanvas->setVisible(!painted);
  view->update();
}

QWidget* ReportCentreGraph::Shown() const { return oPainted && oPainted->isVisible() ? oPainted : oCanvas; }

void ReportCentreGraph::GraphButtonPillar() {
  data_.nGraphType = kGraphPillar;
  GraphDraw(1);
  const PaintFrame frame = PainterFrame(1);
  const std::vector<ChartRow> rows = Rows(data_.aSeries.stacks);
  const std::vector<QString> names = LegendNames();
  const std::vector<std::string> labels = data_.aXLabels;
  const double ox = data_.nChartLeft, oy = data_.nChartBottom;
  std::vector<QColor> colours = data_.aColours;
  // The job outlives this call and runs at each repaint and print. It captures its own rows,
  // names, labels and colours by value, so later changes to data_ do not alter a chart already
  // drawn. The frame goes first, then the bars over it, then the legend.
  ShowPainted([=](QPainter& p, const QSize&) mutable {
    ChartCanvas c(p, frame.worldWidth, frame.worldHeight);
    runtime::Value params = frame.params;
    // The frame at the series' origin, so the ticks stand under the bars.
    PaintChartEmpty(c, ox, oy, params, labels);
    PaintChartPillar(c, ox, oy, params, rows, colours);
    PaintLegendRows(c, frame.worldWidth, frame.worldHeight, names, colours);
  });
}

void ReportCentreGraph::GraphButtonMultiBar() {
  data_.nGraphType = kGraphMultiBar;
  // Follows the same course as GraphButtonPillar with scale mode 2. For this type the value range
  // covers single values, because WidenToTotals leaves it out.
  GraphDraw(2);
  const PaintFrame frame = PainterFrame(2);
  const std::vector<ChartRow> rows = Rows(data_.aSeries.stacks);
  const std::vector<QString> names = LegendNames();
  const std::vector<std::string> labels = data_.aXLabels;
  const double ox = data_.nChartLeft, oy = data_.nChartBottom;
  std::vector<QColor> colours = data_.aColours;
  ShowPainted([=](QPainter& p, const QSize&) mutable {
    ChartCanvas c(p, frame.worldWidth, frame.worldHeight);
    runtime::Value params = frame.params;
    // The frame at the series' origin, so the ticks stand under the bars.
    PaintChartEmpty(c, ox, oy, params, labels);
    PaintChartMultiBar(c, ox, oy, params, rows, colours, 0);
    PaintLegendRows(c, frame.worldWidth, frame.worldHeight, names, colours);
  });
}

// GraphButton has no case for this type, so a direct caller starts from the parameters and range
// of the last ConfigInit and needs data().lMultiColumn set to get any series. ConfigDataGroup has
// the branch that fills the lines for it.
void ReportCentreGraph::GraphButtonScatter() {
  data_.nGraphType = kGraphScatter;
  GraphDraw(0);
  const std::vector<QString> names = LegendNames();
  const size_t n = std::min<size_t>(data_.aSeries.lines.size(), ReportChartData::kColours);
  for (size_t i = 0; i < n; ++i)
    oGraphics->paintChartScatter(data_.aSeries.lines[i], i < names.size() ? names[i] : QString(), data_.aColours[i],
                                 static_cast<int>(i));
}

// Also reached by a direct call. It takes the single series in bars, which ConfigDataGroup and
// ConfigDataAnnualRows fill for this type.
void ReportCentreGraph::GraphButtonSpline() {
  data_.nGraphType = kGraphSpline;
  GraphDraw(0);
  oGraphics->paintChartSpline(data_.aSeries.bars, QString::fromStdString(data_.cValueTitle), data_.aColours[0]);
}

// --- the other buttons

bool ReportCentreGraph::PrintOn(QPagedPaintDevice& device) {
  QPainter painter;
  if (!painter.begin(&device)) return false;
  const QRect page = painter.viewport();
  QWidget* shown = Shown();
  QSize size = shown->size();
  // The largest size of the same shape that fits the page: a view of 800 by 400 on a page of 2000
  // by 3000 becomes 2000 by 1000.
  size.scale(page.size(), Qt::KeepAspectRatio);
  if (shown == oPainted) {
    // The painter draws again at the page's resolution, not a screen copy.
    painter.setViewport(QRect(page.topLeft(), size));
    // Window and viewport have the same size, so one logical unit is one device pixel and only the
    // origin moves to the page's corner.
    painter.setWindow(QRect(QPoint(0, 0), size));
    // ShowPainted makes the view visible only together with a job, so there is one to call here.
    // The Pillar and Multi Bar jobs ignore the size argument.
    static_cast<PaintedChart*>(oPainted)->job(painter, shown->size());
  } else {
    oCanvas->render(&painter, QRect(page.topLeft(), size));
  }
  return painter.end();
}

bool ReportCentreGraph::PrintButton() {
  PelShellWindow* shell = MainShell();
  QPrinter own;
  // The local printer serves when there is no shell or the shell has no printer. Otherwise the
  // settings below are made on the shell's own printer and remain there after this print.
  QPrinter* printer = shell && shell->Printer() ? shell->Printer() : &own;
  printer->setPageOrientation(QPageLayout::Landscape);
  printer->setDocName(windowTitle());
  return PrintOn(*printer);
}

QImage ReportCentreGraph::Picture() {
  QWidget* shown = Shown();
  QImage image(shown->size(), QImage::Format_ARGB32);
  // A new QImage holds undefined pixels, so it is filled before the widget is rendered into it.
  image.fill(Qt::white);
  QPainter painter(&image);
  shown->render(&painter);
  // Painting has to end before the image is handed out, as the painter still refers to it.
  painter.end();
  return image;
}

void ReportCentreGraph::CancelButton() { close(); }

// Adds the first nMaxColumns entries in displayed order to the selection; with 14 entries and a
// limit of 10 the last four keep the state they had.
void ReportCentreGraph::SelectAllButton() {
  const int n = std::min<int>(oListXColumns->count(), static_cast<int>(nMaxColumns));
  for (int i = 0; i < n; ++i) oListXColumns->item(i)->setSelected(true);
}

void ReportCentreGraph::resizeEvent(QResizeEvent* event) {
  PelGraphicWindow::resizeEvent(event);
  if (!oCanvas) return;
  // The canvas keeps its top edge and takes all the room below the controls. A window shorter than
  // the controls gives height 0 and not a negative one.
  const int top = oCanvas->geometry().top();
  oCanvas->setGeometry(0, top, width(), std::max(0, height() - top));
  if (oPainted) oPainted->setGeometry(oCanvas->geometry());
}

}  // namespace peldll
