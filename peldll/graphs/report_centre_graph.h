#pragma once
// ReportCentreGraph ("Chart"): the chart window a report window opens on
// the rows selected in its grid. Across the top the graph type, the label
// column (ComboBox1) and the value column (ComboXColumn, for "Bar") or
// value columns (ListXColumns, for the other types); at the right "Draw",
// "Print" and "Cancel"; below, the chart.
//
// The calling protocol of a report window's Graph button:
//   auto* chart = new peldll::ReportCentreGraph(peldll::MainShell(), nullptr, {}, windowTitle());
//   chart->SetBrowser(oBBROWSER1, labelColumns, 1, measures, 1, groupLabels, 0, kConfigGroup, 0, {}, 0);
//   chart->Show();
// The report window keeps no reference to the chart. The chart reads the
// grid only when Draw is pressed, from the grid's selection at that time,
// and puts the grid back on its record after; once the grid is gone (its
// report window closed) Draw paints an empty chart.
#include <QListWidget>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "peldll/graphs/pel_graphics.h"
#include "peldll/graphs/report_chart_data.h"
#include "peldll/windows/bbrowser_color.h"
#include "peldll/windows/pel_graphic_window.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/windows/styled_labels.h"

class QChartView;
class QPagedPaintDevice;

namespace peldll {

class ReportCentreGraph : public PelGraphicWindow {
  Q_OBJECT

 public:
  // caption: the report window's caption, the chart window's own.
  ReportCentreGraph(QObject* owner, WindowRecord record = {}, const runtime::Array& extra = {},
                    const QString& caption = {});
  ~ReportCentreGraph() override;

  PelcomboBox* oComboGraph = nullptr;
  PelcomboBox* oComboBox1 = nullptr;
  PelcomboBox* oComboXColumn = nullptr;
  QListWidget* oListXColumns = nullptr;
  ButtonSave* oGraphButton = nullptr;
  ButtonPrint* oPrintButton = nullptr;
  ButtonCancel* oCancelButton = nullptr;
  PelFixedTextB* oComboText1 = nullptr;
  PelFixedTextB* oComboText2 = nullptr;
  PelFixedTextB* oComboText3 = nullptr;
  ButtonSelectAll* oSelectAllButton = nullptr;
  QChartView* oCanvas = nullptr;
  // Pillar, Multi Bar, Scatter and Spline are drawn by the chart painter
  // (chart_painter.h) in the chart's own world geometry, on this view in
  // the canvas's place; the other types stay on Qt Charts.
  QWidget* oPainted = nullptr;

  bool lMultiColumn = false;
  unsigned nMaxColumns = 10;
  ChoiceRows aListColumns;

  // Hands the grid and the choices to the window and fills the choice
  // controls for the configuration. The array the configuration cuts to
  // maxColumns rows (10 for 0) shrinks in the caller's hands too.
  void SetBrowser(BBROWSERCOLORBASE* browser, runtime::Array& choices1, int default1, runtime::Array& choices2,
                  int default2, const runtime::Array& groupLabels, int dateLabels, int configuration, int splitColumn,
                  runtime::Array listColumns, unsigned maxColumns);
  // "<caption> : " over ComboBox1, its rows, and the row default's value
  // chosen (none for a number outside the rows).
  void SetComboBox1(const std::string& caption, const ChoiceRows& rows, int defaultRow);
  // The value-column controls' caption and rows; the entry default (in
  // the sorted order) made current.
  void SetComboXColumn(const std::string& caption, const ChoiceRows& rows, int defaultRow);
  void SetListXColumns(const std::string& caption, const ChoiceRows& rows, int defaultRow);
  // Several value columns (the list and Select All) or one (the combo box).
  void SetListBox(bool multi);
  // The value-axis title of every drawing from now on, and the label title.
  void SetLabels(const std::string& valueTitle, const std::string& labelTitle);
  const runtime::Array& ConfigureGet() const { return data_.aChartParams; }

  // The graph type of the list (1 Bar .. 5 Multi Bar); 0 when none.
  int ComboGraph() const;
  void ComboGraph(int type);

  // --- Draw and the graph types
  Q_INVOKABLE void GraphButton();
  void GraphButtonBar();
  void GraphButtonIntegral();
  void GraphButtonLine();
  void GraphButtonPillar();
  void GraphButtonMultiBar();
  void GraphButtonScatter();
  void GraphButtonSpline();
  // The drawing area, the data, the empty chart; mode 0 scales nothing.
  void GraphDraw(int mode);
  // Prints the chart on the shell's printer (a printer of its own without
  // a shell) and answers whether it was printed.
  Q_INVOKABLE bool PrintButton();
  // The chart as the canvas shows it, on any paged device (a PDF printer).
  bool PrintOn(QPagedPaintDevice& device);
  // The chart as a picture of the canvas's size.
  QImage Picture();
  Q_INVOKABLE void CancelButton();
  Q_INVOKABLE void SelectAllButton();
  void ListBoxSelect(QWidget* control) override;

  // What the last Draw gathered and painted.
  const ReportChartData& data() const { return data_; }
  ReportChartData& data() { return data_; }
  PELGraphics& graphics() { return *oGraphics; }
  int nGraphType() const { return data_.nGraphType; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void SetValueCaption(const std::string& caption);
  void FillCombo(PelcomboBox* box, ChoiceRows& store, const ChoiceRows& rows);
  ChartChoices Choices() const;
  void PaintLegend();
  std::vector<QString> LegendNames() const;
  // Shows the painter's view with the job that paints it (nullptr: the
  // canvas again).
  void ShowPainted(std::function<void(QPainter&, const QSize&)> job);
  // The widget the chart is on now: the painter's view or the canvas.
  QWidget* Shown() const;
  // The painter's frame at its origin, the value axis scaled for mode (0
  // leaves it), in world units of the view; the canvas to draw series on.
  struct PaintFrame {
    runtime::Value params;
    double worldWidth = 0, worldHeight = 0;
  };
  PaintFrame PainterFrame(int mode) const;

  ReportChartData data_;
  std::unique_ptr<PELGraphics> oGraphics;
  QPointer<BBROWSERCOLORBASE> browser_;
  ChoiceRows combo1Rows_, comboXRows_, listRows_;
};

}  // namespace peldll
