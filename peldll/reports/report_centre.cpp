/*
 * Builds the common report window and keeps its criteria controls. The constructor creates the
 * controls, places them from one 905 by 467 design, evens out the button columns and then hides
 * most of them, so that a subclass's set-up calls can show the ones its report needs. Those calls
 * fill, caption and show a control, and the accessors read and write its value. The date presets
 * run from QuickDates through QuickDateSetting to SetDates, which takes the first day of a range
 * from RangeStart. Opening and closing depend on two shared flags: lAbort asks a run to stop, and
 * lCanClose, false during a run, holds the window open until it has.
 */
#include "peldll/reports/report_centre.h"

#include "platform/gui/command_timer.h"
#include "platform/gui/shell_frame.h"

#include <QCloseEvent>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <algorithm>
#include <tuple>
#include <vector>

#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/dates.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/app_dialog.h"
#include "peldll/app/small_functions.h"
#include "peldll/reports/report_restrictions.h"
#include "platform/runtime/strfuncs.h"
#include "platform/gui/dialog_units.h"

namespace peldll {

namespace {
// The window's 905 by 467 dialog units, narrowed to the shell's room, less
// a little for captions that grow to fit their font.
gui::DialogUnits CentreUnits() {
  // Multiplies before dividing because the arithmetic is in whole numbers: a room 1000 pixels wide
  // gives 1000 * 96 / 100 = 960, while 96 / 100 worked out first would give 0. The height is
  // passed on uncut.
  const QSize room = gui::ChildWindowRoom();
  return gui::FitUnits(gui::UnitsOf(), 905, 467, QSize(room.width() * 96 / 100, room.height()));
}
}  // namespace

namespace {

// In dialog units, not pixels. The lists end at 20 + 71 = 91, so the grid starts 3 units below
// them at the earliest; resizeEvent puts it lower when the button columns reach further down.
constexpr int kGridTop = 94;
// The right-hand buttons take the room up to the edge, so that "Export To
// CSV" is not clipped.
constexpr int kRightColumnWidth = 57;

// A button that runs the window operation of its name.
template <class Button, class Window, class Handler>
Button* MakeButton(Window* w, const char* name, const QString& caption, Handler handler) {
  auto* b = new Button(w, caption);
  b->setObjectName(QString::fromLatin1(name));
  b->setText(caption);
  QFont f = b->font();
  f.setPointSize(8);  // the template's size: "Export To CSV" fits on one line
  b->setFont(f);
  // A pointer to a virtual method calls the version of the window's real class, so a subclass's
  // ProcessButton runs although the constructor names ReportCentre's. With w as the context
  // object, the connection ends with the window.
  QObject::connect(b, &QPushButton::clicked, w, [w, handler] { (w->*handler)(); });
  return b;
}

// A right-aligned caption given after the template was fitted: it takes
// the room it needs to its left, before its box.
void GrowLeft(QLabel* label) {
  // The right edge stays put and the left one moves. QRect's right() is the last pixel inside,
  // hence the + 1: a label at x 100 and 50 wide has right 149, and a need of 70 gives left 149 + 1
  // - 70 = 80. A label that is wide enough is left alone, so a shorter caption does not shrink it.
  const int need = label->sizeHint().width();
  if (label->width() >= need) return;
  QRect g = label->geometry();
  g.setLeft(g.right() + 1 - need);
  label->setGeometry(g);
}

PelFixedTextB* MakeLabel(QWidget* w, const char* name, const QString& text, Qt::Alignment align) {
  auto* l = new PelFixedTextB(w, text);
  l->setObjectName(QString::fromLatin1(name));
  l->setAlignment(align | Qt::AlignVCenter);
  return l;
}

PelCheckBox* MakeCheckBox(QWidget* w, const char* name, const QString& text) {
  auto* b = new PelCheckBox(w, text);
  b->setObjectName(QString::fromLatin1(name));
  b->setLayoutDirection(Qt::RightToLeft);  // text left of the box
  QFont f = b->font();
  f.setPointSize(8);  // the template's size: the long captions fit their place
  b->setFont(f);
  return b;
}

QListWidget* MakeList(QWidget* w, const char* name, bool multiple) {
  auto* l = new QListWidget(w);
  l->setObjectName(QString::fromLatin1(name));
  l->setSelectionMode(multiple ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
  // Items are ordered by their text, not by when they were added, so a position means list order.
  // The leading space of " Not Specified" brings it before entries that start with a letter or
  // digit.
  l->setSortingEnabled(true);
  l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  l->setFrameShape(QFrame::Box);
  return l;
}

PelcomboBox* MakeCombo(QWidget* w, const char* name) {
  auto* c = new PelcomboBox(w);
  c->setObjectName(QString::fromLatin1(name));
  c->setEditable(true);
  return c;
}

quil::DateSle* MakeDate(QWidget* w, const char* name) {
  auto* d = new quil::DateSle(w);
  d->setObjectName(QString::fromLatin1(name));
  // The template's 8 points (and a little more room than it gives): a whole
  // date fits beside the calendar button.
  QFont f = d->font();
  f.setPointSize(8);
  d->setFont(f);
  return d;
}

QProgressBar* MakeBar(QWidget* w, const char* name) {
  auto* b = new QProgressBar(w);
  b->setObjectName(QString::fromLatin1(name));
  b->setOrientation(Qt::Vertical);
  b->setTextVisible(false);
  // The value starts at the lower end of the range, so the bar draws empty. The range must not
  // become 0 to 0, which Qt shows as a busy indicator.
  b->setRange(1, 100);
  b->setValue(1);
  return b;
}

// The current item is the one the keyboard is on; in a multiple-selection list it need not be
// among the chosen ones. Without a current item the value is empty.
runtime::Value CurrentValue(const QListWidget* list) { return ListItemValue(list->currentItem()); }

}  // namespace

// Works from its arguments alone and does not read the clock, so the same day gives the same
// setting. In a range, months counts from the month of the end date: 0 starts in that same month,
// and -11 from a June end starts in the July before, which makes twelve months.
DateSetting QuickDateSetting(QuickDate which, runtime::Date today) {
  // Going back by the day's own number lands on the last day of the month before: from the 15th,
  // 15 days back is day 0 of this month. This needs no table of month lengths and holds in January
  // too.
  const runtime::Date lastMonthEnd = today.addDays(-today.day());
  switch (which) {
    case QuickDate::kRangeThisMonth:
      return {2, 0, pel3dll::EndOfMonth(today)};
    case QuickDate::kRangeLastMonth:
      return {2, 0, lastMonthEnd};
    case QuickDate::kRangeNextMonth:
      return {2, 0, pel3dll::EndOfMonth(pel3dll::NEXTMTH(today, 1))};
    case QuickDate::kRangeThisYear:
      return {2, -11, pel3dll::EndOfYear(today, true)};
    case QuickDate::kRangeLastYear:
      return {2, -11, pel3dll::EndOfYear(today, false)};
    case QuickDate::kThisMonth:
      // From here on the mode is 1, a single date. ReportCentre's SetDates uses months in mode 2
      // alone, so the end date is what counts in these cases.
      return {1, 0, pel3dll::EndOfMonth(today)};
    case QuickDate::kLastMonth:
      return {1, 0, lastMonthEnd};
    case QuickDate::kThisYear:
      return {1, -11, pel3dll::EndOfYear(today, true)};
    case QuickDate::kLastYear:
      return {1, 0, pel3dll::EndOfYear(today, false)};
  }
  // Reached by a value outside the enumeration; the struct's defaults then stand: mode 2, months 0
  // and a default-made date.
  return {};
}

runtime::Date RangeStart(runtime::Date end, int months) {
  // Just the month NEXTMTH lands in matters, since the next step replaces the day: day 30 plus (1
  // - 30) days is day 1. An end of 30 June with months -11 so gives 1 July of the year before, and
  // months 0 gives 1 June.
  const runtime::Date d = pel3dll::NEXTMTH(end, months);
  return d.addDays(1 - d.day());
}

ReportCentre::ReportCentre(QObject* owner, xbase::DataServer* server, const runtime::Array& extra)
    : ReportCentreBase(owner, server, extra) {
  // The report window keeps whatever width the user gives it.
  nWidthMin = -1;
  nWindowWidth = -1;

  // The order of the steps below matters: the controls must exist before they are placed, be
  // placed before StackButtons measures them, and carry the window's title before SetDefaults uses
  // it.
  oListBox1 = MakeList(this, "ListBox1", true);
  oAllButton1 = MakeButton<ButtonSelectAll>(this, "AllButton1", "All", &ReportCentre::AllButton1);
  oClearButton1 = MakeButton<ButtonSelectNone>(this, "ClearButton1", "Clear", &ReportCentre::ClearButton1);
  oListBox2 = MakeList(this, "ListBox2", true);
  oAllButton2 = MakeButton<ButtonSelectAll>(this, "AllButton2", "All", &ReportCentre::AllButton2);
  oClearButton2 = MakeButton<ButtonSelectNone>(this, "ClearButton2", "Clear", &ReportCentre::ClearButton2);
  oListBox3 = MakeList(this, "ListBox3", true);
  oAllButton3 = MakeButton<ButtonSelectAll>(this, "AllButton3", "All", &ReportCentre::AllButton3);
  oClearButton3 = MakeButton<ButtonSelectNone>(this, "ClearButton3", "Clear", &ReportCentre::ClearButton3);
  oSDate = MakeDate(this, "sDate");
  oEDate = MakeDate(this, "eDate");
  oBox1 = MakeCheckBox(this, "Box1", {});
  oBox2 = MakeCheckBox(this, "Box2", {});
  oComboBox1 = MakeCombo(this, "ComboBox1");
  oComboBox2 = MakeCombo(this, "ComboBox2");
  oProcessButton = MakeButton<ButtonBase>(this, "ProcessButton", "Process", &ReportCentre::ProcessButton);
  oProcessButton->setToolTip("Process the report and display the data in the table.");
  oPreviewButton = MakeButton<ButtonPreview>(this, "PreviewButton", "Preview", &ReportCentre::PreviewButton);
  oPrintButton = MakeButton<ButtonPrint>(this, "PrintButton", "Print", &ReportCentre::PrintButton);
  oExportButton = MakeButton<ButtonBase>(this, "ExportButton", "Export", &ReportCentre::ExportButton);
  oCancelButton = MakeButton<ButtonCancel>(this, "CancelButton", "Cancel", &ReportCentre::CancelButton);
  oBBROWSER1 = new BBROWSERCOLOR(this);
  oBBROWSER1->setObjectName("BBROWSER1");
  oDATETEXT1 = MakeLabel(this, "DATETEXT1", "Start ", Qt::AlignRight);
  oDATETEXT2 = MakeLabel(this, "DATETEXT2", "End ", Qt::AlignRight);
  oLISTTEXT1 = MakeLabel(this, "LISTTEXT1", "Fixed Text", Qt::AlignLeft);
  oLISTTEXT2 = MakeLabel(this, "LISTTEXT2", "Fixed Text", Qt::AlignLeft);
  oLISTTEXT3 = MakeLabel(this, "LISTTEXT3", "Fixed Text", Qt::AlignLeft);
  oCOMBOTEXT1 = MakeLabel(this, "COMBOTEXT1", "Fixed Text", Qt::AlignRight);
  oCOMBOTEXT2 = MakeLabel(this, "COMBOTEXT2", "Fixed Text", Qt::AlignRight);
  oPBAR = MakeBar(this, "PBAR");
  oAbortButton = MakeButton<ButtonBase>(this, "AbortButton", "Abort Process", &ReportCentre::AbortButton);
  oAbortButton->setToolTip("Abort report processing.");
  oHelpButton = MakeButton<ButtonBase>(this, "HelpButton", "Help", &ReportCentre::HelpButton);
  oListBox4 = MakeList(this, "ListBox4", true);
  oLISTTEXT4 = MakeLabel(this, "LISTTEXT4", "Fixed Text", Qt::AlignLeft);
  oClearButton4 = MakeButton<ButtonSelectNone>(this, "ClearButton4", "Clear", &ReportCentre::ClearButton4);
  oAllButton4 = MakeButton<ButtonSelectAll>(this, "AllButton4", "All", &ReportCentre::AllButton4);
  oExportBrowserButton =
      MakeButton<ButtonBase>(this, "ExportBrowserButton", "Export To CSV", &ReportCentre::ExportBrowserButton);
  oExportBrowserButton->setToolTip("Export report to comma separated variable text file.");
  oSpareButton1 = MakeButton<ButtonBase>(this, "SpareButton1", "Spare", &ReportCentre::SpareButton1);
  oSpareButton2 = MakeButton<ButtonBase>(this, "SpareButton2", "Spare", &ReportCentre::SpareButton2);
  oImportButton = MakeButton<ButtonBase>(this, "ImportButton", "Import", &ReportCentre::ImportButton);
  oGraphButtonSuper = MakeButton<ButtonBase>(this, "GraphButtonSuper", "Graph", &ReportCentre::GraphButtonSuper);
  oTotalNonSelectedBox = MakeCheckBox(this, "TotalNonSelectedBox", "Total Non Selected Rows Into 'Other' : ");
  oListBox5 = MakeList(this, "ListBox5", false);
  oPBARS = MakeBar(this, "PBARS");
  oBranchBox = MakeCheckBox(this, "BranchBox", "Display Branch : ");

  // The five lists share one handler, which tells them apart by the pointer. The signal also comes
  // when code changes the choice, so MakeCurrent can lead to ListBoxSelect just as a click does. l
  // is captured by value because the loop variable is gone by the time the signal fires.
  for (QListWidget* l : {oListBox1, oListBox2, oListBox3, oListBox4, oListBox5}) {
    connect(l, &QListWidget::itemSelectionChanged, this, [this, l] { ListBoxSelect(l); });
  }

  // Positions are units of the 905 by 467 design, so they can be checked against each other: this
  // list ends at 9 + 133 = 142 and the next begins at 149. A control that is moved must keep clear
  // of its neighbours in these units.
  Place(oListBox1, 9, 20, 133, 71);
  Place(oAllButton1, 86, 5, 26, 12);
  Place(oClearButton1, 116, 5, 26, 12);
  Place(oListBox2, 149, 20, 133, 71);
  Place(oAllButton2, 226, 5, 26, 12);
  Place(oClearButton2, 256, 5, 26, 12);
  Place(oListBox3, 290, 20, 133, 71);
  Place(oAllButton3, 366, 5, 26, 12);
  Place(oClearButton3, 396, 5, 26, 12);
  Place(oSDate, 592, 3, 73, 12);
  Place(oEDate, 686, 3, 72, 12);
  Place(oBox1, 569, 41, 183, 11);
  Place(oBox2, 569, 51, 183, 11);
  Place(oComboBox1, 642, 64, 110, 12);
  Place(oComboBox2, 642, 79, 110, 12);
  Place(oProcessButton, 759, 2, 53, 12);
  // The right column ends at 846 + 57 = 903, two units inside the design's width of 905.
  Place(oPreviewButton, 846, 2, kRightColumnWidth, 12);
  Place(oPrintButton, 846, 17, kRightColumnWidth, 13);
  Place(oExportButton, 846, 33, kRightColumnWidth, 12);
  Place(oCancelButton, 846, 79, kRightColumnWidth, 12);
  Place(oDATETEXT1, 566, 3, 26, 12);
  // 668 + 18 = 686, exactly where the end date begins. SetDates relies on that edge when it gives
  // this label a wider place.
  Place(oDATETEXT2, 668, 3, 18, 12);
  Place(oLISTTEXT1, 9, 5, 67, 12);
  Place(oLISTTEXT2, 149, 5, 67, 12);
  Place(oLISTTEXT3, 289, 5, 67, 12);
  Place(oCOMBOTEXT1, 569, 64, 70, 12);
  Place(oCOMBOTEXT2, 569, 79, 70, 12);
  Place(oPBAR, 816, 2, 13, 89);
  Place(oAbortButton, 759, 17, 53, 13);
  Place(oHelpButton, 759, 79, 53, 12);
  Place(oListBox4, 429, 20, 133, 71);
  Place(oLISTTEXT4, 429, 5, 67, 12);
  Place(oClearButton4, 536, 5, 26, 12);
  Place(oAllButton4, 506, 5, 26, 12);
  Place(oExportBrowserButton, 846, 48, kRightColumnWidth, 12);
  Place(oSpareButton1, 759, 48, 53, 12);
  Place(oSpareButton2, 759, 64, 53, 12);
  Place(oImportButton, 759, 33, 53, 12);
  Place(oGraphButtonSuper, 846, 64, kRightColumnWidth, 12);
  Place(oTotalNonSelectedBox, 569, 19, 183, 11);
  Place(oListBox5, 9, 20, 133, 71);
  Place(oPBARS, 829, 2, 13, 89);
  Place(oBranchBox, 569, 30, 183, 11);
  // Comes after the Place calls, because it starts from the positions they set, and before the
  // window takes its size, because resizeEvent needs buttonsBottom_ to know where the grid may
  // begin.
  StackButtons();
  resize(gui::UnitsRect(CentreUnits(), 0, 0, 905, 467).size());
  gui::FitLabels(this);
  // The boxes keep the template's places; a whole date shows beside the
  // calendar button.
  gui::FitEditText(oSDate, QStringLiteral("00/00/0000"));
  gui::FitEditText(oEDate, QStringLiteral("00/00/0000"));

  // Set ahead of SetDefaults, which builds the export name from the title.
  setWindowTitle("Report Centre");
  setObjectName("ReportCentre");
  SetDefaults();
  // The qualified name picks this version directly, without virtual dispatch.
  PelDataWindow::PostInit();
}

ReportCentre::~ReportCentre() = default;

void ReportCentre::Place(QWidget* w, int x, int y, int width, int height) {
  w->setGeometry(gui::UnitsRect(CentreUnits(), x, y, width, height));
}

// The two columns of buttons, six rows each, take the height their style
// asks for (the template's 12 units are too low for a caption on a small
// screen); the grid starts below them.
void ReportCentre::StackButtons() {
  const std::vector<std::vector<QPushButton*>> columns = {
      {oProcessButton, oAbortButton, oImportButton, oSpareButton1, oSpareButton2, oHelpButton},
      {oPreviewButton, oPrintButton, oExportButton, oExportBrowserButton, oGraphButtonSuper, oCancelButton}};
  // One height serves both columns, the greatest that any of the twelve buttons has or asks for,
  // so that the rows line up across the columns.
  int high = 0;
  for (const auto& column : columns) {
    for (QPushButton* b : column) high = std::max({high, b->height(), b->sizeHint().height()});
  }
  // Both columns were placed at unit row 2, so the Process button's top stands for either.
  const int top = oProcessButton->y();
  const int gap = 2;
  for (const auto& column : columns) {
    for (size_t i = 0; i < column.size(); ++i) {
      QPushButton* b = column[i];
      b->setGeometry(b->x(), top + static_cast<int>(i) * (high + gap), b->width(), high);
    }
  }
  // With top 4, height 22 and gap 2 the rows are 24 pixels apart: the sixth button starts at 4 + 5
  // * 24 = 124, and this gives 4 + 6 * 24 = 148, one gap below its end. The first column's length
  // is used for both, so the columns must stay equally long.
  buttonsBottom_ = top + static_cast<int>(columns.front().size()) * (high + gap);
  // Each list's All and Clear end just above their list, at their height.
  const std::vector<std::tuple<QListWidget*, QPushButton*, QPushButton*>> lists = {
      {oListBox1, oAllButton1, oClearButton1},
      {oListBox2, oAllButton2, oClearButton2},
      {oListBox3, oAllButton3, oClearButton3},
      {oListBox4, oAllButton4, oClearButton4}};
  for (const auto& row : lists) {
    QListWidget* list = std::get<0>(row);
    for (QPushButton* b : {std::get<1>(row), std::get<2>(row)}) {
      // The button grows upwards, away from its list: for a list at y 32 and a button 24 tall, y
      // becomes 32 - 24 - 1 = 7, which leaves one pixel between them. The 0 keeps a very tall
      // button from starting above the window's edge.
      const int tall = std::max(b->height(), b->sizeHint().height());
      b->setGeometry(b->x(), std::max(0, list->y() - tall - 1), b->width(), tall);
    }
  }
  for (QWidget* bar : {static_cast<QWidget*>(oPBAR), static_cast<QWidget*>(oPBARS)}) {
    QRect g = bar->geometry();
    // Stretches the bar to the last pixel of the lowest button. QRect's bottom() is inclusive, so
    // in the example above 148 - 2 - 1 = 145, and the sixth button covers 124 to 145. The larger
    // value is taken, so a bar that is already longer keeps its length.
    g.setBottom(std::max(g.bottom(), buttonsBottom_ - gap - 1));
    bar->setGeometry(g);
  }
}

void ReportCentre::resizeEvent(QResizeEvent* event) {
  ReportCentreBase::resizeEvent(event);
  // Takes the lower of the design's row and the real end of the button columns, since StackButtons
  // may have pushed the buttons past row 94. In a window shorter than this top the grid gets
  // height 0 instead of a negative one.
  const int top = std::max(gui::UnitsRect(CentreUnits(), 0, kGridTop, 0, 0).y(), buttonsBottom_ + 2);
  oBBROWSER1->setGeometry(0, top, width(), std::max(0, height() - top));
}

void ReportCentre::SetDefaults() {
  // The filling stands before the hiding loop because SetListBox1 also shows its list; the other
  // way round, the Branch list would be in view in each report. As this runs inside the
  // constructor, ReportCentre's own SetListBox1 is called, not a subclass's.
  if (SysBranchN() > 0) {
    runtime::Array branches = ABranch();
    SetListBox1("Branch", branches, 0);
  }
  // Left out of this loop are the Process, Cancel and Help buttons, the main progress bar, the
  // grid and TotalNonSelectedBox, which stay in view, and BranchBox, which is hidden at the end.
  // The explicit hide() is also what isHidden() reports later, so SetDates and DateRangeLabel can
  // rely on it before the window has been shown.
  for (QWidget* w : std::initializer_list<QWidget*>{oBox1,          oBox2,
                                                    oComboBox1,     oCOMBOTEXT1,
                                                    oComboBox2,     oCOMBOTEXT2,
                                                    oListBox1,      oLISTTEXT1,
                                                    oListBox2,      oLISTTEXT2,
                                                    oListBox3,      oLISTTEXT3,
                                                    oListBox4,      oLISTTEXT4,
                                                    oListBox5,      oAllButton1,
                                                    oAllButton2,    oAllButton3,
                                                    oAllButton4,    oClearButton1,
                                                    oClearButton2,  oClearButton3,
                                                    oClearButton4,  oExportButton,
                                                    oImportButton,  oExportBrowserButton,
                                                    oPreviewButton, oPrintButton,
                                                    oAbortButton,   oGraphButtonSuper,
                                                    oSDate,         oEDate,
                                                    oDATETEXT1,     oDATETEXT2,
                                                    oSpareButton1,  oSpareButton2,
                                                    oPBARS}) {
    w->hide();
  }
  cFieldSeparator = ",";
  // DTOS writes the date as digits without separators, which suits a file name. The day is the one
  // on which the window was made: a window kept open past midnight does not get a new name from
  // here.
  cExportName = runtime::AllTrim(windowTitle().toStdString()) + " " + runtime::DTOS(runtime::Date::Today());
  lNoGraph = false;
  // closeEvent lets the window go while this is true; entering a run sets it to false.
  lCanClose = true;
  lAlternateRows = true;
  oBranchBox->hide();
}

// --- accessors

runtime::Value ReportCentre::ListBox1() const { return CurrentValue(oListBox1); }
runtime::Value ReportCentre::ListBox2() const { return CurrentValue(oListBox2); }
runtime::Value ReportCentre::ListBox3() const { return CurrentValue(oListBox3); }
runtime::Value ReportCentre::ListBox4() const { return CurrentValue(oListBox4); }
runtime::Value ReportCentre::ListBox5() const { return CurrentValue(oListBox5); }
runtime::Date ReportCentre::sDate() const { return oSDate->value().date(); }
runtime::Date ReportCentre::eDate() const { return oEDate->value().date(); }
// Like the other writing accessors, this returns its argument and does not read the control back.
runtime::Date ReportCentre::sDate(runtime::Date d) {
  oSDate->setValue(runtime::Value(d));
  return d;
}
runtime::Date ReportCentre::eDate(runtime::Date d) {
  oEDate->setValue(runtime::Value(d));
  return d;
}
bool ReportCentre::Box1() const { return oBox1->isChecked(); }
bool ReportCentre::Box2() const { return oBox2->isChecked(); }
// 0 stands for no choice, the same meaning SelectComboValue gives it, so an entry whose own value
// is 0 could not be told from none.
int ReportCentre::ComboBox1() const {
  return oComboBox1->currentIndex() < 0 ? 0 : oComboBox1->valueAt(oComboBox1->currentIndex());
}
int ReportCentre::ComboBox2() const {
  return oComboBox2->currentIndex() < 0 ? 0 : oComboBox2->valueAt(oComboBox2->currentIndex());
}
bool ReportCentre::TotalNonSelectedBox() const { return oTotalNonSelectedBox->isChecked(); }
bool ReportCentre::BranchBox() const { return oBranchBox->isChecked(); }

runtime::Value ReportCentre::MakeCurrent(QListWidget* list, const runtime::Value& value) {
  QListWidgetItem* found = nullptr;
  // The search ends at the first match, so of two items with equal values the upper one is taken.
  for (int i = 0; i < list->count() && !found; ++i) {
    if (SameListValue(ListItemValue(list->item(i)), value)) found = list->item(i);
  }
  // As a click on it: the item becomes current and chosen, the other
  // choices of a multiple-selection list stay.
  if (found) {
    list->setCurrentItem(found);
  } else {
    // Takes away the current item alone; NoUpdate leaves the chosen items as they were. The value
    // is returned even though no item has it, so the result does not tell whether one was found.
    list->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  }
  return value;
}
runtime::Value ReportCentre::ListBox1(const runtime::Value& v) { return MakeCurrent(oListBox1, v); }
runtime::Value ReportCentre::ListBox2(const runtime::Value& v) { return MakeCurrent(oListBox2, v); }
runtime::Value ReportCentre::ListBox3(const runtime::Value& v) { return MakeCurrent(oListBox3, v); }
runtime::Value ReportCentre::ListBox4(const runtime::Value& v) { return MakeCurrent(oListBox4, v); }
runtime::Value ReportCentre::ListBox5(const runtime::Value& v) { return MakeCurrent(oListBox5, v); }

namespace {
bool Tick(QCheckBox* box, bool ticked) {
  // setChecked emits toggled but not clicked, so work that is tied to a click does not run for a
  // tick set here.
  box->setChecked(ticked);
  return ticked;
}
}  // namespace
bool ReportCentre::Box1(bool ticked) { return Tick(oBox1, ticked); }
bool ReportCentre::Box2(bool ticked) { return Tick(oBox2, ticked); }
bool ReportCentre::TotalNonSelectedBox(bool ticked) { return Tick(oTotalNonSelectedBox, ticked); }
bool ReportCentre::BranchBox(bool ticked) { return Tick(oBranchBox, ticked); }

int ReportCentre::SelectComboValue(PelcomboBox* box, int value) {
  // Index -1 means no entry, and findData also gives -1 for a value it cannot find. Asking for 7
  // in a box without it therefore clears the choice; this call still returns 7, while ComboBox1()
  // then reads 0.
  box->setCurrentIndex(value == 0 ? -1 : box->findData(value));
  return value;
}
int ReportCentre::ComboBox1(int value) { return SelectComboValue(oComboBox1, value); }
int ReportCentre::ComboBox2(int value) { return SelectComboValue(oComboBox2, value); }

// --- combo boxes, check boxes, dates

void ReportCentre::SetComboBox(PelcomboBox* box, PelFixedTextB* label, const std::string& caption, runtime::Array items,
                               int item) {
  box->show();
  label->show();
  label->setText(QString::fromStdString(caption + " : "));
  // Measures the label, so the caption has to be set first.
  GrowLeft(label);
  box->FillUsing(items);
  // Comes after the filling, since an entry can be found by its value just when it is in the box.
  // With item 0 it also clears whatever entry the filling made current.
  SelectComboValue(box, item);
}

void ReportCentre::SetComboBox1(const std::string& caption, runtime::Array items, int item) {
  SetComboBox(oComboBox1, oCOMBOTEXT1, caption, std::move(items), item);
}
void ReportCentre::SetComboBox2(const std::string& caption, runtime::Array items, int item) {
  SetComboBox(oComboBox2, oCOMBOTEXT2, caption, std::move(items), item);
}

void ReportCentre::SetCheckBox1(const std::string& caption) {
  oBox1->show();
  oBox1->setText(QString::fromStdString(caption + " : "));
}
void ReportCentre::SetCheckBox2(const std::string& caption) {
  oBox2->show();
  oBox2->setText(QString::fromStdString(caption + " : "));
}

void ReportCentre::SetDates(int mode, int months, runtime::Date end) {
  oEDate->show();
  oDATETEXT2->show();
  eDate(end);
  // The mode is not stored in a field. What remains of it is whether the start date is hidden, and
  // DateRangeLabel goes by that.
  if (mode == 2) {
    oSDate->show();
    oDATETEXT1->show();
    sDate(RangeStart(end, months));
  } else {
    // While the start date is hidden, the label moves to unit 652 with width 34. It still ends at
    // 652 + 34 = 686, where the end date begins, and takes 13 units of the start date's place,
    // which ends at 592 + 73 = 665.
    oDATETEXT2->setText("As At :");
    // The longer caption takes room from the start date this mode leaves hidden.
    if (oSDate->isHidden()) Place(oDATETEXT2, 652, 3, 34, 12);
    // A font that needs more than those units is met by growing further left, so the caption does
    // not run into the end date.
    GrowLeft(oDATETEXT2);
  }
}

void ReportCentre::QuickDates(QuickDate which) {
  // SetDates is virtual, so a subclass that replaces it changes what the nine presets below do,
  // without replacing them one by one.
  const DateSetting s = QuickDateSetting(which, runtime::Date::Today());
  SetDates(s.mode, s.months, s.end);
}

void ReportCentre::SetDatesThisMOnth() { QuickDates(QuickDate::kRangeThisMonth); }
void ReportCentre::SetDatesLastMonth() { QuickDates(QuickDate::kRangeLastMonth); }
void ReportCentre::SetDatesNextMonth() { QuickDates(QuickDate::kRangeNextMonth); }
void ReportCentre::SetDatesThisYear() { QuickDates(QuickDate::kRangeThisYear); }
void ReportCentre::SetDatesLastYear() { QuickDates(QuickDate::kRangeLastYear); }
void ReportCentre::SetDateThisMOnth() { QuickDates(QuickDate::kThisMonth); }
void ReportCentre::SetDateLastMonth() { QuickDates(QuickDate::kLastMonth); }
void ReportCentre::SetDateThisYear() { QuickDates(QuickDate::kThisYear); }
void ReportCentre::SetDateLastYear() { QuickDates(QuickDate::kLastYear); }

std::string ReportCentre::DateRangeLabel() const {
  // isHidden() tells whether the control itself was hidden, not whether it can be seen now, so the
  // label comes out right even while the window is not on screen.
  if (oSDate->isHidden()) return "As At : " + runtime::DTOC(eDate());
  return runtime::DTOC(sDate()) + " to " + runtime::DTOC(eDate());
}

// --- selecting rows

void ReportCentre::SELECTAll() {
  BrowseDataBase::SELECTAll();
  // 1 after selecting all and -1 after selecting none: a mark of the last command, not a number of
  // rows. The totals are set last, once the new selection and this mark both stand.
  nSelected = 1;
  SetColumnTotals();
}

void ReportCentre::SELECTNone() {
  BrowseDataBase::SELECTNone();
  nSelected = -1;
  SetColumnTotals();
}

bool ReportCentre::PrintReport(int mode) {
  SetListBoxReportLabel();
  return ReportCentreBase::PrintReport(mode);
}

// --- opening and closing

void ReportCentre::showEvent(QShowEvent* event) {
  ReportCentreBase::showEvent(event);
  // A window gets a show event each time it is shown again, but the restriction is checked on the
  // first one alone.
  if (shownOnce_) return;
  shownOnce_ = true;
  // Every subclass has its caption by now, whoever asked for the window.
  // The symbol of the command that opened it, else its class name, as the
  // menu commands name it.
  std::string symbol = property(gui::kCommandSymbolProperty).toString().toStdString();
  if (symbol.empty()) {
    // className() includes the namespace: "peldll::StockReport" has its last colon at index 7, so
    // 8 characters go and "StockReport" remains. A subclass without Q_OBJECT reports the nearest
    // parent that has it, and would be checked under that name.
    symbol = metaObject()->className();
    if (const size_t colon = symbol.rfind(':'); colon != std::string::npos) symbol.erase(0, colon + 1);
  }
  if (!ReportWindowAllowed(runtime::AllTrim(windowTitle().toStdString()), symbol)) {
    // The close is put off to a later turn, so the window is not closed from inside its own show
    // event.
    gui::Later(this, [this] { CloseRefused(); });
  }
}

void ReportCentre::CloseRefused() {
  // A run under way (one begun before the refusal's turn came) is stopped
  // and the window closes once it has ended, never under the run itself.
  lAbort = true;
  // While a run is on, close() would end in closeEvent's warning and be refused. This method
  // therefore queues itself again until the run has seen lAbort and lCanClose is true.
  if (!lCanClose) {
    gui::Later(
        this, [this] { CloseRefused(); }, 100);
    return;
  }
  // In the MDI area the frame around the window is the one to close. The cast gives null for no
  // parent or a parent of another kind, and the window then closes itself.
  auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
  if (frame) {
    frame->close();
  } else {
    close();
  }
}

void ReportCentre::closeEvent(QCloseEvent* event) {
  // Returning before the base class is reached keeps its closing work from starting under a run;
  // ignore() tells Qt to leave the window open.
  if (!lCanClose) {
    pel2dll::WarningMessage("Cannot Exit Application Whilst Processing - Abort Processing, Then Exit");
    event->ignore();
    return;
  }
  ReportCentreBase::closeEvent(event);
}

}  // namespace peldll
