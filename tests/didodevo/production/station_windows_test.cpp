// The station list, its capacity view and the station window through the
// running program on a folder the setup tool made: a station added,
// edited, refused on a lock another process holds (the window keeps its
// values), refused when its counter has no number left; a station in use
// kept on delete; the capacity view's days and loads.
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <set>

#include "didodevo/orders/common_openers.h"
#include "didodevo/stock/windows/stock_choosers.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/production/location.h"
#include "didodevo/data/production/machine.h"
#include "didodevo/data/production/prodbat.h"
#include "didodevo/data/production/rebatch.h"
#include "didodevo/data/production/racks.h"
#include "didodevo/data/production/slots.h"
#include "didodevo/orders/document_services.h"
#include "didodevo/production/windows/default_stations.h"
#include "peldll/reports/report_centre.h"
#include "peldll/tables/supplier.h"
#include "didodevo/production/windows/item_summary.h"
#include "didodevo/production/windows/sample_dialogs.h"
#include "didodevo/data/production/proditem.h"
#include "didodevo/production/windows/location_window.h"
#include "didodevo/production/windows/machine_window.h"
#include "didodevo/production/windows/batch_print_dialog.h"
#include "didodevo/production/windows/batch_window.h"
#include "didodevo/production/windows/production_lists.h"
#include "didodevo/production/windows/rack_list.h"
#include "didodevo/production/station_capacity.h"
#include "didodevo/production/windows/station_form.h"
#include "didodevo/production/station_kinds.h"
#include "didodevo/production/windows/station_list.h"
#include "didodevo/production/windows/station_schedule.h"
#include "didodevo/production/windows/tagging_dialog.h"
#include "didodevo/production/windows/station_stats_page.h"
#include "didodevo/production/windows/station_transfer.h"
#include "didodevo/production/windows/stream_transfer_dialog.h"
#include "didodevo/production/windows/station_window.h"
#include "didodevo/production/windows/stream_window.h"
#include "didodevo/data/production/pssslink.h"
#include "didodevo/data/production/pstream.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/settings/glass.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/record_lock.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/colour_schemes.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/app/corvan_menu.h"
#include "peldll/windows/condition_dialog.h"
#include "platform/gui/command_dispatch.h"
#include "peldll/windows/window_services.h"
#include "peldll/reports/report_layout_files.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/app/shell_fixture.h"
#include "tests/support/typed_text.h"

namespace didodevo::production {
namespace station_windows_test {

struct Cell {
  const char* column;
  runtime::Value value;
};

template <class T>
void AddTo(T& server, std::initializer_list<Cell> cells) {
  ASSERT_TRUE(server.table().append());
  for (const Cell& c : cells) ASSERT_TRUE(server.fieldPut(c.column, c.value)) << c.column;
  ASSERT_TRUE(server.table().commit().ok());
}

// Opens the table afresh, so the name is the stored one and not what a window shows. "(none)" for
// a reference that is not found lets a test check a deletion with a plain comparison.
std::string NameOf(double ref) {
  STATIONLOOKUP s;
  return s.seek(runtime::Value(ref)) ? runtime::Trim(s.fieldGet("DESCRIPT").text()) : std::string("(none)");
}

// Counts by walking the table through a server of its own, whatever filter or order a list window
// has on it.
int Stations() {
  STATION s;
  int n = 0;
  for (bool more = s.goTop(); more && !s.eof(); more = s.skip()) ++n;
  return n;
}

// The counters hold the last number given out: after SetCounter(40) the next station is 41. At
// 999999 no number is left, which is how the tests bring about a refused new record. The other
// counters of GCP go by their column name.
void SetCounter(double value, const char* counter = "STATIONREF") {
  GCP gcp;
  pel2dll::RecordEdit edit(gcp, pel2dll::EditMode::kLock);
  ASSERT_TRUE(edit);
  edit.put(counter, runtime::Value(value));
  ASSERT_TRUE(edit.commit(0));
}

// The captions of a grid's first n open columns.
std::vector<std::string> OpenCaptions(grid::GlassGrid& g, int n) {
  // Columns are numbered from 1. Stopping at the open column count means a grid with too few
  // columns gives a shorter list and a failed comparison, instead of reading a column that is not
  // there.
  std::vector<std::string> captions;
  for (int i = 1; i <= n && i <= g.openColumnCount(); ++i)
    captions.push_back(g.getOpenColumn(i)->caption().toStdString());
  return captions;
}

class StationWindows : public shelltest::ProgramShell {
 protected:
  // Process, then Export To CSV: the file written.
  static std::string ExportedCsv(peldll::ReportCentre& exporter) {
    // Returns the path of the file written, or an empty string if the report gave no table or no
    // file appeared. The caller deletes the file.
    exporter.ProcessButton();
    if (!exporter.Table()) return {};
    const std::string path = pel3dll::SetTempPath() + runtime::AllTrim(exporter.windowTitle().toStdString()) + ".csv";
    // A file left by an earlier run would be taken for this export, so it is removed before the
    // export button is pressed.
    std::remove(path.c_str());
    exporter.ExportBrowserButton();
    exporter.close();
    return std::ifstream(path) ? path : std::string();
  }
  void SetUp() override {
    ASSERT_TRUE(Start());
    // The wait used when a lock is refused is replaced with one that returns at once, so the tests
    // on held locks do not sit through it. TearDown puts the default back.
    pel3dll::SetLockPause([](int) {});
    // The tests start in Utilities, where a station window can save. Those that need the
    // production side switch the module themselves after this.
    peldll::ModuleID(kModuleUtilities);
  }
  // The module and the lock pause are set for the whole process, so they would carry over into the
  // next test if they were not reset here.
  void TearDown() override {
    peldll::ModuleID(-1);
    pel3dll::SetLockPause({});
  }
  STATIONLIST* OpenList(const char* symbol) {
    // Runs the menu command and takes the window it brought to the front. The result is null when
    // there is no such window or it is of another class, so callers check it before use.
    EXPECT_EQ(Shell().runCommand(symbol), gui::Answered::kCreated) << symbol;
    QMdiSubWindow* frame = Shell().mdiArea()->activeSubWindow();
    return frame ? qobject_cast<STATIONLIST*>(frame->widget()) : nullptr;
  }
  // Looks through all the messages shown so far, not just the last, as an action can show a
  // question before or after the text wanted.
  bool Told(const std::string& text) const {
    const std::vector<std::string> t = sink_.texts();
    return std::find(t.begin(), t.end(), text) != t.end();
  }
  // Adds stations 10 and 11 (cutting) and 30 (toughening).
  static void Stations3() {
    // The records are written straight to the table and the station counter is not moved, so a
    // test that adds a station beside these sets the counter itself. Beta Cutter's 1 shift of 10
    // hours at a rate of 10 makes the capacity of 100 that the capacity test expects.
    STATION s;
    AddTo(s, {{"STATIONREF", 10.0}, {"DESCRIPT", "Alpha Cutter"}, {"STATTYPE", "1"}});
    AddTo(s, {{"STATIONREF", 11.0},
              {"DESCRIPT", "Beta Cutter"},
              {"STATTYPE", "1"},
              {"SHIFTDAY", 1.0},
              {"SHIFTHOURS", 10.0},
              {"UPD1", 10.0}});
    // The furnace carries an optimiser value although its kind does not use one; the pages test
    // relies on it to show that a disabled control keeps its value.
    AddTo(s, {{"STATIONREF", 30.0}, {"DESCRIPT", "Furnace"}, {"STATTYPE", "3"}, {"OPTIMISER", 5.0}});
  }
};

TEST_F(StationWindows, TheCreditorIsChosenByNameAndTheStationKeepsItsNumber) {
  {
    // The suppliers are added in a block of their own, so this server is closed before the
    // window's chooser opens the file.
    peldll::Supplier suppliers;
    ASSERT_TRUE(suppliers.isOpen());
    AddTo(suppliers, {{"SREFNUM", 7.0}, {"SUPPNAME", "Acme Toughening"}});
    AddTo(suppliers, {{"SREFNUM", 9.0}, {"SUPPNAME", "Bevel Works"}});
  }
  STATIONLIST* list = OpenList("SHOWSTATIONLIST");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(Shell().runCommand("ADDRECORD"), gui::Answered::kWindow);
  QPointer<STATIONDETAILS> details = list->lastDetails();
  ASSERT_TRUE(details);
  STATIONFORM* form = details->form();
  ASSERT_NE(form, nullptr);
  // The kind is picked before the creditor is touched, and the next steps need the creditor field
  // to be enabled for a toughening station.
  form->KindButton("3")->click();
  QTest::keyClicks(form->Edit("MDESCRIPT"), "Outside Furnace");
  auto* creditor = qobject_cast<didodevo::stock::BCECOMPANYSUPPLIER*>(form->Edit("MSUPPLIER"));
  ASSERT_NE(creditor, nullptr) << "the creditor is a supplier chooser";
  ASSERT_TRUE(creditor->isEnabled());
  creditor->setFocus();
  QTest::keyClick(creditor, Qt::Key_Down);
  // Held in a QPointer because the list belongs to the chooser and may be gone once a row has been
  // picked; a plain pointer would not show that.
  QPointer<didodevo::stock::COMPANYEDITCHOICE> choice = creditor->openList();
  ASSERT_TRUE(choice) << "Down opens the list of creditors";
  ASSERT_TRUE(choice->server()->setOrder("SNAME"));
  // The supplier is looked up by the start of its name in capitals, although the file stores
  // "Bevel Works". The order SNAME takes the key in that form.
  ASSERT_TRUE(choice->server()->seek(runtime::Value(std::string("BEVEL"))));
  choice->CellDoubleClick();
  EXPECT_EQ(creditor->text().trimmed(), "Bevel Works") << "the name as the supplier file stores it";
  EXPECT_EQ(creditor->COMPREF(), 9);
  ASSERT_TRUE(details->ApplyButton()) << (sink_.texts().empty() ? "" : sink_.texts().back());
  // The number is given when the station is saved, so it can be read from the window only after
  // Apply.
  const double ref = details->MSTATIONREF->text().toDouble();
  {
    STATIONLOOKUP s;
    ASSERT_TRUE(s.seek(runtime::Value(ref)));
    EXPECT_EQ(s.fieldGet("SREFNUM").number(), 9) << "the number is stored, not the name";
  }
  details->close();
  QApplication::processEvents();

  // Opened again: the name shows; emptied, the station has no creditor.
  ASSERT_EQ(Shell().runCommand("VIEWFORM"), gui::Answered::kWindow);
  QPointer<STATIONDETAILS> again = list->lastDetails();
  ASSERT_TRUE(again);
  auto* shown = qobject_cast<didodevo::stock::BCECOMPANYSUPPLIER*>(again->form()->Edit("MSUPPLIER"));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->text(), "Bevel Works");
  // Emptying the text is the way to take the creditor off. The stored number must go back to 0,
  // and not stay at 9 behind an empty field.
  shown->clear();
  QTest::keyClicks(again->form()->Edit("MDESCRIPT"), " 2");
  ASSERT_TRUE(again->ApplyButton());
  {
    STATIONLOOKUP s;
    ASSERT_TRUE(s.seek(runtime::Value(ref)));
    EXPECT_EQ(s.fieldGet("SREFNUM").number(), 0);
  }
  again->close();
  QApplication::processEvents();
}

TEST_F(StationWindows, AStationIsAddedEditedAndKeptOnALockAnotherProcessHolds) {
  STATIONLIST* list = OpenList("SHOWSTATIONLIST");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->windowTitle(), "List of Stations");
  ASSERT_EQ(Shell().runCommand("ADDRECORD"), gui::Answered::kWindow);
  QPointer<STATIONDETAILS> details = list->lastDetails();
  ASSERT_TRUE(details);
  EXPECT_EQ(details->oTabControl->count(), 1) << "a new station shows its details only";
  STATIONFORM* form = details->form();
  ASSERT_NE(form, nullptr);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), form->Edit("MDESCRIPT"));
  EXPECT_TRUE(form->Combo("MOPTIMISER")->isEnabled()) << "nothing is disabled before a kind is picked";

  // Picking a kind enables and disables controls. The test goes from cutting to washing and back,
  // to show that a second choice undoes the effects of the first and does not add to them.
  form->KindButton("1")->click();
  EXPECT_TRUE(form->Combo("MOPTIMISER")->isEnabled());
  EXPECT_FALSE(form->Box("MLMONIN")->isEnabled()) << "a cutting station counts no pieces in";
  EXPECT_FALSE(form->Box("MTSFLAG")->isEnabled());
  form->KindButton("7")->click();
  EXPECT_FALSE(form->Combo("MOPTIMISER")->isEnabled()) << "washing undoes what cutting enabled";
  EXPECT_TRUE(form->Box("MLMONIN")->isEnabled());
  // Back to cutting, because the optimiser chosen below is disabled for a washing station.
  form->KindButton("1")->click();

  QTest::keyClicks(form->Edit("MDESCRIPT"), "Bottero Cutter");
  QTest::keyClicks(form->Edit("MSEQ"), "5");
  QTest::keyClicks(form->Edit("MUPD1"), "12.5");
  QTest::keyClicks(form->Edit("MSHIFTDAY"), "2x");
  EXPECT_EQ(form->Edit("MSHIFTDAY")->text(), "2") << "a number edit takes no letters";
  // Picked by its text; the record stores it as a number, 1 for EasyCut, which is checked below.
  form->Combo("MOPTIMISER")->setCurrentIndex(form->Combo("MOPTIMISER")->findText("EasyCut"));
  ASSERT_TRUE(details->ApplyButton()) << (sink_.texts().empty() ? "" : sink_.texts().back());
  // The window turns from adding to editing with its first save. The next Apply therefore changes
  // station 1, and the count stays at 1 instead of going to 2.
  EXPECT_FALSE(details->ACTION);
  EXPECT_EQ(details->MSTATIONREF->text(), "1") << "the next station number";
  EXPECT_EQ(details->MDESCRIPT->text(), "Bottero Cutter");
  {
    STATIONLOOKUP s;
    ASSERT_TRUE(s.seek(runtime::Value(1.0)));
    EXPECT_EQ(s.fieldGet("STATTYPE").text(), "1");
    EXPECT_EQ(s.fieldGet("STATSEQ").number(), 5);
    EXPECT_EQ(s.fieldGet("UPD1").number(), 12.5);
    EXPECT_EQ(s.fieldGet("SHIFTDAY").number(), 2);
    EXPECT_EQ(s.fieldGet("OPTIMISER").number(), 1);
  }

  // Edited: only the name changes.
  form->Edit("MDESCRIPT")->selectAll();
  QTest::keyClicks(form->Edit("MDESCRIPT"), "Bottero Cutter 2");
  ASSERT_TRUE(details->ApplyButton());
  EXPECT_EQ(NameOf(1), "Bottero Cutter 2");
  EXPECT_EQ(Stations(), 1);

  // Another workstation holds the station: Apply and Save and Exit are
  // refused, the window and the entry stay.
  int locked[2], done[2];
  ASSERT_EQ(::pipe(locked), 0);
  ASSERT_EQ(::pipe(done), 0);
  const pid_t other = ::fork();
  ASSERT_GE(other, 0);
  // The child opens its own table server after the fork and reports "l" if it got the lock, "n" if
  // not. It leaves through _exit, so that none of the exit handlers of the test program and of Qt
  // run a second time in the child.
  if (other == 0) {
    STATIONLOOKUP s;
    const bool held = s.seek(runtime::Value(1.0)) && s.table().lockRecord();
    (void)!::write(locked[1], held ? "l" : "n", 1);
    char c = 0;
    (void)!::read(done[0], &c, 1);
    ::_exit(0);
  }
  char c = 0;
  // Blocks until the child has answered, so the save below is sure to meet the lock.
  ASSERT_EQ(::read(locked[0], &c, 1), 1);
  ASSERT_EQ(c, 'l');
  form->Edit("MDESCRIPT")->selectAll();
  QTest::keyClicks(form->Edit("MDESCRIPT"), "While Held");
  EXPECT_FALSE(details->ApplyButton());
  details->SaveExitButton();
  QApplication::processEvents();
  // processEvents does not carry out deferred deletes called for at this level, so they are sent
  // here by hand. Otherwise the window would still be there even if Save and Exit had closed it,
  // and the next check would prove nothing.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(details) << "a refused save keeps the window";
  EXPECT_EQ(form->Edit("MDESCRIPT")->text(), "While Held");
  EXPECT_EQ(NameOf(1), "Bottero Cutter 2");
  // Any byte wakes the child. It is then waited for, and the end of the process gives up its lock
  // before the save is tried again.
  ASSERT_EQ(::write(done[1], "d", 1), 1);
  int status = 0;
  ::waitpid(other, &status, 0);
  for (int fd : {locked[0], locked[1], done[0], done[1]}) ::close(fd);
  details->SaveExitButton();
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(details) << "saved, then closed";
  // The text typed while the lock was held is what is saved now, so the user did not have to type
  // it again.
  EXPECT_EQ(NameOf(1), "While Held");
}

// A rate and a quantity typed in the digits of any script are saved as
// the numbers typed, never as 0 without a word.
TEST_F(StationWindows, NumbersTypedInAnyScriptsDigitsAreSavedAsTyped) {
  const struct Case {
    // The four rows spell the same rate, 12.5, and the same number of days, 3, so one pair of
    // expected values serves them all.
    const char* name;
    const char16_t *rate, *days;
  } cases[] = {
      {"ASCII", u"12.5", u"3"},
      {"Arabic-Indic", u"\u0661\u0662.\u0665", u"\u0663"},
      {"full-width", u"\uFF11\uFF12.\uFF15", u"\uFF13"},
      {"Devanagari", u"\u0967\u0968.\u096B", u"\u0969"},
  };
  STATIONLIST* list = OpenList("SHOWSTATIONLIST");
  ASSERT_NE(list, nullptr);
  // Counts along with the program: the new folder gives its first station number 1, and each case
  // adds one station.
  double station = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Shell().runCommand("ADDRECORD"), gui::Answered::kWindow);
    QPointer<STATIONDETAILS> details = list->lastDetails();
    ASSERT_TRUE(details);
    STATIONFORM* form = details->form();
    form->KindButton("1")->click();
    QTest::keyClicks(form->Edit("MDESCRIPT"), "Cutter");
    // Goes through TypeText because QTest::keyClicks turns each character into Latin-1, where the
    // digits of the other scripts do not exist.
    glass_testing::TypeText(form->Edit("MUPD1"), QString::fromUtf16(c.rate));
    glass_testing::TypeText(form->Edit("MLEADDAYS"), QString::fromUtf16(c.days));
    ASSERT_TRUE(details->ApplyButton()) << (sink_.texts().empty() ? "" : sink_.texts().back());
    STATIONLOOKUP s;
    ASSERT_TRUE(s.seek(runtime::Value(++station)));
    EXPECT_EQ(s.fieldGet("UPD1").number(), 12.5);
    EXPECT_EQ(s.fieldGet("LEADDAYS").number(), 3);
    // Closes the window, so that the next round opens a new one for its own station and does not
    // go on editing this one.
    details->SaveExitButton();
    QApplication::processEvents();
  }
}

// A new station's window opens as wide as its details page asks, so the
// page's labels stand whole rather than behind a sideways scroll.
TEST_F(StationWindows, ANewStationsWindowOpensAsWideAsItsDetailsPage) {
  STATIONLIST* list = OpenList("SHOWSTATIONLIST");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(Shell().runCommand("ADDRECORD"), gui::Answered::kWindow);
  QPointer<STATIONDETAILS> details = list->lastDetails();
  ASSERT_TRUE(details);
  STATIONFORM* form = details->form();
  ASSERT_NE(form, nullptr);
  // Lets the window be laid out and shown first; before that its width would not be the one the
  // user sees.
  QApplication::processEvents();
  EXPECT_GE(details->width(), form->sizeHint().width()) << "the window is narrower than its page";
  details->close();
}

TEST_F(StationWindows, ACounterWithNoNumberLeftRefusesTheNewStationAndKeepsTheEntry) {
  Stations3();
  // With the counter at its end the save must be refused as a whole. Starting again at 1 could
  // give a number that is already in use.
  SetCounter(999999);
  STATIONLIST* list = OpenList("SHOWSTATIONLIST");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(Shell().runCommand("ADDRECORD"), gui::Answered::kWindow);
  QPointer<STATIONDETAILS> details = list->lastDetails();
  ASSERT_TRUE(details);
  STATIONFORM* form = details->form();
  ASSERT_NE(form, nullptr);
  QTest::keyClicks(form->Edit("MDESCRIPT"), "Number One Again");
  form->KindButton("2")->click();
  EXPECT_FALSE(details->ApplyButton());
  // If the window had turned to editing, the next Apply could write the new name over Alpha
  // Cutter, the station the list stands on. The names of stations 10 and 41 are checked at the end
  // for this reason.
  EXPECT_TRUE(details->ACTION) << "still adding, not editing the station the list stands on";
  const std::vector<std::string> told = sink_.texts();
  // Searches the messages for the column name and not for a whole sentence, so the wording may
  // change as long as the counter is named.
  EXPECT_TRUE(std::any_of(told.begin(), told.end(), [](const std::string& t) {
    return t.find("STATIONREF") != std::string::npos;
  })) << "the refusal names the counter";
  EXPECT_EQ(form->Edit("MDESCRIPT")->text(), "Number One Again");
  EXPECT_EQ(Stations(), 3) << "no station 1 made beside the old one";
  EXPECT_EQ(NameOf(10), "Alpha Cutter");

  // With numbers left again, the same window is saved without typing anything anew, and the
  // station becomes 40 + 1 = 41.
  SetCounter(40);
  ASSERT_TRUE(details->ApplyButton());
  EXPECT_EQ(NameOf(41), "Number One Again");
  EXPECT_EQ(NameOf(10), "Alpha Cutter") << "the station the list stood on is untouched";
}

TEST_F(StationWindows, AStationThatItemsNameIsNotDeleted) {
  Stations3();
  {
    DELIVERY d;
    // One item that names station 10 for cutting is enough to keep it. Station 11 is named by
    // nothing and serves as the counterpart.
    AddTo(d, {{"DELREF", 1.0}, {"CUTSTAT", 10.0}});
  }
  STATIONLIST* list = OpenList("STATIONCUTTING");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->windowTitle(), "List of Cutting Station(s)");
  // Answers yes to the questions the window asks, so a station that stays was kept by the check
  // and not by a "no" to the question.
  sink_.answer = true;
  ASSERT_TRUE(list->stations().goTop());
  EXPECT_EQ(list->stations().fieldGet("STATIONREF").number(), 10) << "by name";
  list->DeleteRecord();
  EXPECT_TRUE(Told("Station In Use By Order Items - Cannot Delete"));
  EXPECT_EQ(NameOf(10), "Alpha Cutter");
  // The list is ordered by name, so the row after Alpha Cutter is Beta Cutter, station 11.
  ASSERT_TRUE(list->stations().skip());
  list->DeleteRecord();
  EXPECT_EQ(NameOf(11), "(none)") << "a station nothing names is deleted";
  EXPECT_EQ(Stations(), 2);
}

TEST_F(StationWindows, TheStationWindowOffersThePagesOfItsModule) {
  Stations3();
  // Switches to a production module before the window opens, since the pages offered and the Apply
  // button depend on the module.
  peldll::ModuleID(4);
  STATIONLIST* list = OpenList("STATIONTOUGH");
  ASSERT_NE(list, nullptr);
  // Opens the station's window directly on its Movement page; the list holds one toughening
  // station, so no row has to be chosen.
  list->SHOWMOVEMENT();
  QPointer<STATIONDETAILS> details = list->lastDetails();
  ASSERT_TRUE(details);
  EXPECT_EQ(details->CURRENTTABCAPTION(), "Movement");
  std::vector<std::string> tabs;
  for (int i = 0; i < details->oTabControl->count(); ++i)
    tabs.push_back(details->oTabControl->tabText(i).toStdString());
  EXPECT_EQ(tabs,
            (std::vector<std::string>{"Available", "Completed", "Details", "Machines", "Movement", "Production Batches",
                                      "Re Batches", "Samples", "Statistics", "Total Pending"}))
      << "a toughening station's pages, by caption";
  EXPECT_FALSE(details->applyButton()->isVisible()) << "outside Utilities nothing is saved";
  details->ShowPage(1);
  STATIONFORM* form = details->form();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->KindButton("3")->isChecked());
  EXPECT_TRUE(form->Box("MTSFLAG")->isEnabled());
  EXPECT_FALSE(form->Combo("MOPTIMISER")->isEnabled()) << "a furnace has no optimiser";
  // FastCUT is the text for the value 5 that Stations3 gives the furnace. Showing it even when
  // disabled means that opening the window loses nothing.
  EXPECT_EQ(form->Combo("MOPTIMISER")->currentText(), "FastCUT") << "a disabled control keeps its value";
  EXPECT_EQ(form->BandLabel(5)->text().left(2), "> ");
}

TEST_F(StationWindows, TheCapacityViewShowsThirtyDaysFromTomorrowByLoad) {
  Stations3();
  const runtime::Date tomorrow = runtime::Date::Today().addDays(1);
  {
    DELIVERY d;
    // Makes an item of one piece waiting at Beta Cutter on a given day, with its load in metres.
    const auto cut = [&d](double delref, runtime::Date day, double metres) {
      AddTo(d, {{"DELREF", delref},
                {"PIECES", 1.0},
                {"CSAVAIL", 1.0},
                {"CUTSTAT", 11.0},
                {"CUTSCHED", day},
                {"METRES", metres}});
    };
    cut(1, tomorrow, 80);
    // Just over 80 where the day before has exactly 80, so the check on Day2 also shows that the
    // fraction is kept and not rounded away.
    cut(2, tomorrow.addDays(1), 80.01);
    // Due today and so outside the view. If today were counted in, Day1 would show 80 + 50 = 130.
    cut(3, runtime::Date::Today(), 50);
  }
  STATIONLIST* list = OpenList("STATIONCUTTINGCAP");
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->capacityMode());
  EXPECT_EQ(list->windowTitle(), "List of Cutting Station(s) - 30 Day Capacity");
  xbase::MemTable* table = list->capacity();
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->goTop());
  // The rows are in order of name: Alpha Cutter comes first and the second row is the station the
  // items were planned for.
  ASSERT_TRUE(table->skip());
  EXPECT_EQ(runtime::Trim(table->fieldGet("Station").text()), "Beta Cutter");
  // 1 shift of 10 hours at 10 an hour, as set in Stations3, gives 100.
  EXPECT_EQ(table->fieldGet("Capacity").number(), 100);
  EXPECT_EQ(table->fieldGet("Day1").number(), 80) << "tomorrow is the first day";
  EXPECT_EQ(table->fieldGet("Day2").number(), 80.01);
  grid::GridColumn* day1 = list->Browser()->getColumn("Day1");
  ASSERT_NE(day1, nullptr);
  EXPECT_EQ(day1->caption().toStdString(), DayCaption(tomorrow));
  EXPECT_EQ(day1->colorConditions().size(), 4u);
  // The first day is tomorrow, so the thirtieth is 29 days after that.
  EXPECT_EQ(list->Browser()->getColumn("Day30")->caption().toStdString(), DayCaption(tomorrow.addDays(29)));
  EXPECT_EQ(list->SHOWDETAILS(1, false), nullptr) << "the capacity view opens no station";
  list->DeleteRecord();
  EXPECT_EQ(Stations(), 3) << "and deletes none";

  // The picture is taken only on request, and the checks are done by this point, so returning
  // early skips none of them.
  const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
  if (dir == nullptr) return;
  QTest::qWait(200);
  Shell().grab().save(QDir(dir).filePath("production-station-capacity.png"));
}

TEST_F(StationWindows, AMachineIsAddedAtItsStationUnderTheNextNumber) {
  Stations3();
  // Machines have a counter of their own in the same settings record; the station counter plays no
  // part here.
  SetCounter(999999, "MACHINEREF");
  STATIONLIST* list = OpenList("SHOWSTATIONLIST");
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->stations().goTop());  // Alpha Cutter, 10
  list->SHOWMACHINE();
  QPointer<STATIONDETAILS> station = list->lastDetails();
  ASSERT_TRUE(station);
  EXPECT_EQ(station->CURRENTTABCAPTION(), "Machines");
  auto* page = qobject_cast<STATIONMACHINE*>(station->pageOfId(2));
  ASSERT_NE(page, nullptr);
  page->ADDRECORD();
  QPointer<MACHINEDETAILS> machine = page->lastDetails();
  ASSERT_TRUE(machine);
  EXPECT_TRUE(machine->MSTATIONREF->text().isEmpty()) << "a new machine shows nothing above its page";
  QTest::keyClicks(machine->form()->MDESCRIPT, "Edge Polisher");
  // Refused for want of a number. The window stays in adding mode with its text, as a station
  // window does, and the same entry is saved below once the counter is set.
  EXPECT_FALSE(machine->ApplyButton()) << "the counter has no number left";
  EXPECT_TRUE(machine->ACTION);
  EXPECT_EQ(machine->form()->MDESCRIPT->text(), "Edge Polisher");
  // Sets the last number given to 7, so the machine saved next is 8.
  SetCounter(7, "MACHINEREF");
  ASSERT_TRUE(machine->ApplyButton());
  EXPECT_EQ(machine->MSTATIONREF->text(), "Alpha Cutter");
  {
    MACHINE m;
    ASSERT_TRUE(m.goTop());
    // The station was not typed in: the machine takes number 10 from the station whose page it was
    // added on.
    EXPECT_EQ(m.fieldGet("MACHINEREF").number(), 8);
    EXPECT_EQ(m.fieldGet("STATIONREF").number(), 10);
    EXPECT_EQ(runtime::Trim(m.fieldGet("DESCRIPT").text()), "Edge Polisher");
  }
  // The grid is asked to read its rows again, since the machine was saved by another window.
  page->grid()->refresh();
  EXPECT_EQ(page->grid()->rowCount(), 1u) << "the station's page lists it";

  EXPECT_EQ(Shell().runCommand("MACHINELIST"), gui::Answered::kCreated);
  auto* machines = qobject_cast<MACHINELIST*>(Shell().mdiArea()->activeSubWindow()->widget());
  ASSERT_NE(machines, nullptr);
  EXPECT_EQ(machines->windowTitle(), "List of Machines");
  ASSERT_TRUE(machines->machines().goTop());
  machines->ViewForm();
  ASSERT_TRUE(machines->lastDetails());
  EXPECT_EQ(machines->lastDetails()->MSTATIONREF->text(), "Alpha Cutter") << "the station the machine names";
  QStringList tabs;
  for (const peldll::TabEntry& e : machines->lastDetails()->aTabs) tabs << QString::fromStdString(e.caption);
  EXPECT_EQ(tabs, (QStringList{"Details", "Actual", "Production Batches"}));

  // The list's page lines: each opens a window of its own on its page.
  const struct {
    const char* symbol;
    int page;
  } lines[] = {{"SHOWACTUAL", 3}, {"SHOWBATCH", 4}, {"SHOWNCR", 4}};
  // Collects the windows seen so far. insert reports false for a pointer already in the set, which
  // would mean that a line reused an earlier window.
  std::set<MACHINEDETAILS*> opened;
  for (const auto& line : lines) {
    // The window opened in the round before is now in front. Commands go to the active window, so
    // the list has to be activated again before its next line is run.
    Shell().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(machines->parentWidget()));
    ASSERT_EQ(Shell().runCommand(line.symbol), gui::Answered::kWindow) << line.symbol;
    QPointer<MACHINEDETAILS> w = machines->lastDetails();
    ASSERT_TRUE(w) << line.symbol;
    EXPECT_TRUE(opened.insert(w.data()).second) << line.symbol << ": a new window";
    peldll::PelDataWindow* page = w->currentPage();
    ASSERT_NE(page, nullptr) << line.symbol;
    EXPECT_EQ(page, w->pageOfId(line.page)) << line.symbol;
    auto* list = qobject_cast<peldll::BrowseData*>(page);
    ASSERT_NE(list, nullptr) << line.symbol;
    EXPECT_EQ(list->oGrid->rowCount(), 0u) << line.symbol << ": nothing is recorded per machine";
    EXPECT_EQ(w->MSTATIONREF->text(), "Alpha Cutter");
    if (const char* dir = std::getenv("GLASS_SCREENSHOT_DIR"))
      Shell().grab().save(QString("%1/machine-%2.png").arg(dir).arg(line.page));
  }
  // Apply on a list page saves the machine as before.
  QPointer<MACHINEDETAILS> last = machines->lastDetails();
  EXPECT_TRUE(last->ApplyButton());
  MACHINE m;
  ASSERT_TRUE(m.goTop());
  EXPECT_EQ(runtime::Trim(m.fieldGet("DESCRIPT").text()), "Edge Polisher");
  // Moves one past the last record, where the list stands on no machine. Opening a page from there
  // gives no window.
  machines->machines().goBottom();
  machines->machines().skip(1);
  EXPECT_EQ(machines->Show(3), nullptr) << "no machine, no window";
}

TEST_F(StationWindows, ARackHoldingAPieceIsNotDeletedFromTheRacksPage) {
  {
    STATION s;
    AddTo(s, {{"STATIONREF", 50.0}, {"DESCRIPT", "IGU Line"}, {"STATTYPE", "5"}});
  }
  // Both counters start at 0, so the first rack and the first slot are number 1, which the test
  // uses to find slot 1 of rack 1.
  SetCounter(0, "RACKREF");
  SetCounter(0, "SLOTREF");
  STATIONLIST* list = OpenList("SHOWSTATIONLIST");
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->stations().goTop());
  list->ViewForm();
  QPointer<STATIONDETAILS> station = list->lastDetails();
  ASSERT_TRUE(station);
  // The page must be there before it is shown; it is offered because the station is of the
  // assembly kind and the module is Utilities.
  ASSERT_NE(station->entryOfId(15), nullptr) << "an assembly station has racks in Utilities";
  station->ShowPage(15);
  auto* racks = qobject_cast<RACKLIST*>(station->pageOfId(15));
  ASSERT_NE(racks, nullptr);
  sink_.answer = true;
  // Asks for 2 racks with 3 slots each. The grid then shows 2 rows, one for a rack and not one for
  // a slot.
  QTest::keyClicks(racks->MRACKS, "2");
  QTest::keyClicks(racks->MSLOTS, "3");
  racks->ADDRACKS();
  EXPECT_EQ(racks->rackGrid()->rowCount(), 2u);
  {
    // A slot holds a piece when its DELREF is filled, so setting it stands in for tagging a piece
    // into the rack.
    SLOTS s;  // a piece goes into slot 1 of rack 1
    ASSERT_TRUE(s.setOrder("SLOT") && s.seek(runtime::Value(1.0)));
    pel2dll::RecordEdit e(s, pel2dll::EditMode::kLock);
    e.put("DELREF", runtime::Value(1234.0));
    ASSERT_TRUE(e.commit(0));
  }
  // The slot was changed behind the page's back, so the page reads its tables again before the
  // delete is tried.
  racks->Reload();
  racks->rackGrid()->goTop();
  racks->DELETERACKS();
  EXPECT_TRUE(Told("Rack Slots Hold Pieces - Cannot Delete"));
  EXPECT_EQ(racks->rackGrid()->rowCount(), 2u);
  // Takes the pieces out of the racks. The same delete that was refused before now goes through,
  // which shows that the piece was the reason.
  racks->EMPTYRACKS();
  racks->rackGrid()->goTop();
  racks->DELETERACKS();
  {
    // Counts the racks in the table itself, then the rows on the page, so a page that still shows
    // a deleted rack would be noticed.
    RACKS r;
    int n = 0;
    for (bool more = r.goTop(); more && !r.eof(); more = r.skip()) ++n;
    EXPECT_EQ(n, 1) << "an empty rack is deleted";
  }
  int shown = 0;
  racks->rackGrid()->forEachRow([&shown](xbase::DataServer&) { ++shown; });
  EXPECT_EQ(shown, 1) << "the page shows what is left";
}

TEST_F(StationWindows, AStreamIsAddedUnderTheNextNumberWithItsStationsAndServices) {
  Stations3();
  {
    // The counter for streams is in the GLASS record and not in GCP, so SetCounter cannot be used
    // for it. At 999 it has no number left.
    GLASS g;
    pel2dll::RecordEdit e(g, pel2dll::EditMode::kLock);
    ASSERT_TRUE(e);
    e.put("STREAMREF", runtime::Value(999.0));
    ASSERT_TRUE(e.commit(0));
    SERVICE s;
    AddTo(s, {{"SERVICEREF", 5.0}, {"TYPE", "EDGE POLISH"}, {"STATIONREF", 10.0}});
    // This service has no station and must not be offered further down, when services are linked
    // to the stream.
    AddTo(s, {{"SERVICEREF", 6.0}, {"TYPE", "DELIVERY FEE"}});
  }
  EXPECT_EQ(Shell().runCommand("PRODUCTIONSTREAMLIST"), gui::Answered::kCreated);
  auto* list = qobject_cast<PRODUCTIONSTREAMLIST*>(Shell().mdiArea()->activeSubWindow()->widget());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->windowTitle(), "Production Streams");
  list->ADDRECORD();
  QPointer<PSTREAMDETAILS> details = list->lastDetails();
  ASSERT_TRUE(details);
  EXPECT_EQ(details->oTabControl->count(), 1);
  PRODUCTIONSTREAMFORM* form = details->form();
  ASSERT_NE(form, nullptr);
  QTest::keyClicks(form->MSTREAMNAME, "Toughened Line");
  QComboBox* cut = form->Station("CUT");
  // Stations3 has two cutting stations and a furnace; the box for cutting leaves the furnace out.
  ASSERT_EQ(cut->count(), 2) << "the cutting stations";
  cut->setCurrentIndex(cut->findText("Beta Cutter"));
  // The furnace is the one toughening station, so the first entry is station 30.
  form->Station("TOUGH")->setCurrentIndex(0);
  form->OESELECTBOX->setChecked(true);
  EXPECT_FALSE(details->ApplyButton()) << "the counter has no number left";
  EXPECT_TRUE(details->ACTION);
  EXPECT_EQ(form->MSTREAMNAME->text(), "Toughened Line");
  {
    PSTREAM p;
    // goTop and eof are both looked at, so the check holds whichever of them tells of an empty
    // table.
    EXPECT_FALSE(p.goTop() && !p.eof()) << "no stream 1 made";
    GLASS g;
    pel2dll::RecordEdit e(g, pel2dll::EditMode::kLock);
    // With 4 as the last number given, the stream saved next is 5.
    e.put("STREAMREF", runtime::Value(4.0));
    ASSERT_TRUE(e.commit(0));
  }
  ASSERT_TRUE(details->ApplyButton());
  EXPECT_EQ(details->oTabControl->count(), 2) << "the service page is offered now";
  EXPECT_EQ(details->MDESCRIPT->text(), "Toughened Line");
  {
    PSTREAM p;
    ASSERT_TRUE(p.goTop());
    EXPECT_EQ(p.fieldGet("STREAMREF").number(), 5);
    EXPECT_EQ(p.fieldGet("CUT").number(), 11);
    EXPECT_EQ(p.fieldGet("TOUGH").number(), 30);
    // A stage left without a choice is stored as station 0, which SHOWSTATION shows as "Nil".
    EXPECT_EQ(p.fieldGet("ASSEMBLY").number(), 0);
    EXPECT_TRUE(p.fieldGet("OESELECT").logic());
  }
  list->Browser()->refresh();
  EXPECT_EQ(list->Browser()->getColumn("SCUT")->caption(), "Cutting");
  ASSERT_TRUE(list->streams().goTop());
  STATIONLOOKUP st;
  EXPECT_EQ(runtime::Trim(SHOWSTATION(st, list->streams().fieldGet("CUT").number())), "Beta Cutter");
  EXPECT_EQ(SHOWSTATION(st, 0), "Nil");
  // 77 is a station that does not exist. It reads the same as no station, so a stream that names a
  // deleted station still shows a text.
  EXPECT_EQ(SHOWSTATION(st, 77), "Nil");

  details->ShowPage(2);
  PSSERVICE* links = details->services();
  ASSERT_NE(links, nullptr);
  links->ADDRECORD();
  auto* add = qobject_cast<PSSLINKFORM*>(links->lastDialog());
  ASSERT_NE(add, nullptr);
  ASSERT_EQ(add->SERVICEBOX->count(), 1) << "only services done at a station";
  add->SELECTALLBUTTON();
  // Saving makes a link for each service chosen. The dialog stays open until accept, and the link
  // is read from the table after that.
  ASSERT_TRUE(add->SAVEBUTTON());
  add->accept();
  QApplication::processEvents();
  {
    PSSSLINK l;
    ASSERT_TRUE(l.goTop());
    EXPECT_EQ(l.fieldGet("STREAMREF").number(), 5);
    EXPECT_EQ(l.fieldGet("SERVICEREF").number(), 5);
    EXPECT_EQ(runtime::Trim(l.fieldGet("SERVICENAM").text()), "EDGE POLISH");
  }
  // Says yes to the question before the delete; with a "no" the link would stay and the last check
  // would fail.
  sink_.answer = true;
  links->grid()->goTop();
  links->DeleteRecord();
  {
    PSSSLINK l;
    EXPECT_FALSE(l.goTop() && !l.eof()) << "the link is deleted";
  }
}

TEST_F(StationWindows, ABatchIsMadeOfTheItemsOfTheSelectedStatisticsRows) {
  Stations3();
  const runtime::Date today = runtime::Date::Today();
  {
    DELIVERY d;
    // Items 1 and 2 share product 7 and item 3 has product 8, which makes two rows in the
    // statistics. Item 2 still stands at cutting, so its 2 pieces are pending at the furnace, not
    // available.
    for (double delref : {1.0, 2.0, 3.0}) {
      AddTo(d, {{"DELREF", delref},
                {"PRODUCTREF", delref == 3 ? 8.0 : 7.0},
                {"PIECES", 2.0},
                {"TOUGHSTAT", 30.0},
                {"TSREQ", 2.0},
                {"TSAVAIL", 2.0},
                {"STATCURR", delref == 2 ? 10.0 : 30.0},
                {"TOUGHSCHED", today},
                {"PRIORITY", 5.0},
                {"METRES", 1.0}});
    }
  }
  peldll::ModuleID(4);
  STATIONLIST* list = OpenList("STATIONTOUGH");
  ASSERT_NE(list, nullptr);
  // Opens the window on the statistics page. The dates start as today, the day the items are
  // planned for, so Calculate finds them without any change.
  list->SHOWSTATS();
  QPointer<STATIONDETAILS> details = list->lastDetails();
  ASSERT_TRUE(details);
  EXPECT_EQ(details->CURRENTTABCAPTION(), "Statistics");
  const QString day = QString::fromStdString(runtime::DTOC(today));
  EXPECT_EQ(details->MSDATE->text(), day);
  EXPECT_EQ(details->MEDATE->text(), day);
  EXPECT_EQ(details->MLOW->text(), "99");
  EXPECT_EQ(details->MHIGH->text(), "0");
  EXPECT_TRUE(details->CALCULATEBUTTON->isEnabled());
  auto* stats = qobject_cast<STATIONSTATS*>(details->pageOfId(3));
  ASSERT_NE(stats, nullptr);
  details->CALCULATEBUTTON->click();
  ASSERT_EQ(stats->last().rows.size(), 2u);
  // Row 0 is product 7: the 2 pieces of item 1 are available and the 2 pieces of item 2 are
  // pending. They are kept in separate counts, not added to 4.
  EXPECT_EQ(stats->last().rows[0].qavail, 2) << "item 1 at the furnace";
  EXPECT_EQ(stats->last().rows[0].qpend, 2) << "item 2 still at cutting";
  EXPECT_EQ(stats->grid()->getColumn("qavail")->caption(), "Pieces Available");

  std::vector<uint32_t> batched;
  std::string field;
  // The program's own creation comes back after each.
  {
    // Takes the place of the program's batch service while it is in scope, so the test sees which
    // records would be batched, and for which field, without a batch being made.
    gui::ScopedService batch(kStationBatch,
                             [&](double station, const std::string& f, bool, const std::vector<uint32_t>& records) {
                               EXPECT_EQ(station, 30);
                               field = f;
                               batched = records;
                             });
    stats->grid()->selectRecord(1, true);
    stats->PRODUCTIONBATCHPRINT();
  }
  EXPECT_EQ(field, "PRODBATCHT");
  // The row covers items 1 and 2, but choosing it batches only what is already at the station,
  // which is item 1.
  ASSERT_EQ(batched.size(), 1u) << "the product's item at the station, once";
  DELIVERY d;
  ASSERT_TRUE(d.goTo(batched[0]));
  EXPECT_EQ(d.fieldGet("DELREF").number(), 1);

  // The items behind the first product row, and a batch of one of them.
  stats->grid()->goTop();
  // Lists both items of the product, the waiting one too, so that a single item can be picked.
  QPointer<STATIONSTATSITEMS> items = stats->SHOWITEMS();
  ASSERT_TRUE(items);
  ASSERT_EQ(items->items().recCount(), 2u) << "items 1 and 2 of the product, each once";
  ASSERT_TRUE(items->items().goTop());
  EXPECT_EQ(items->items().fieldGet("Delref").number(), 1);
  EXPECT_EQ(items->items().fieldGet("Quantity").number(), 2);
  EXPECT_EQ(runtime::Trim(items->items().fieldGet("CurrStat").text()), "Furnace");
  {
    gui::ScopedService batch(kStationBatch,
                             [&](double, const std::string& f, bool, const std::vector<uint32_t>& records) {
                               field = f;
                               batched = records;
                             });
    // Here item 2 is picked by itself, and it is handed over although it still stands at cutting.
    // The row above would have left it out.
    items->Browser()->selectRecord(2, true);
    items->PRODUCTIONBATCHPRINT();
  }
  ASSERT_EQ(batched.size(), 1u);
  ASSERT_TRUE(d.goTo(batched[0]));
  EXPECT_EQ(d.fieldGet("DELREF").number(), 2) << "the selected item";
  items->close();

  details->ShowPage(9);
  EXPECT_FALSE(details->CALCULATEBUTTON->isEnabled()) << "only the statistics page calculates";
}

TEST_F(StationWindows, TheStatisticsCreateABatchOfTheSelectedRowsThroughTheBatchDialog) {
  Stations3();
  // The last batch number is set to 500, so the batches made below are 501 and then 502.
  SetCounter(500, "PRODBATCH");
  const runtime::Date today = runtime::Date::Today();
  uint32_t recs[4] = {};
  {
    DELIVERY d;
    // Items 1 and 2 clear float, 3 grey float in batch 99 already, 4 grey
    // float still at cutting: all at the furnace but 4.
    for (double delref : {1.0, 2.0, 3.0, 4.0}) {
      AddTo(d, {{"DELREF", delref},
                {"PRODUCTREF", delref < 3 ? 7.0 : 8.0},
                {"PIECES", 2.0},
                {"TOUGHSTAT", 30.0},
                {"TSREQ", 2.0},
                {"TSAVAIL", 2.0},
                {"STATCURR", delref == 4 ? 10.0 : 30.0},
                {"TOUGHSCHED", today},
                {"PRIORITY", 5.0},
                {"PRODBATCHT", delref == 3 ? 99.0 : 0.0},
                {"METRES", 1.0}});
      // Keeps the record number of each item at the index reference - 1, for batchOf to go
      // straight to it later.
      recs[static_cast<int>(delref) - 1] = d.recNo();
    }
  }
  // Reads the furnace batch of an item from the table. It gives -1 if the record cannot be
  // reached, which no expected value equals.
  auto batchOf = [&](int i) {
    DELIVERY d;
    return d.goTo(recs[i]) ? d.fieldGet("PRODBATCHT").number() : -1;
  };
  peldll::ModuleID(4);
  STATIONLIST* list = OpenList("STATIONTOUGH");
  ASSERT_NE(list, nullptr);
  list->SHOWSTATS();
  QPointer<STATIONDETAILS> details = list->lastDetails();
  ASSERT_TRUE(details);
  auto* stats = qobject_cast<STATIONSTATS*>(details->pageOfId(3));
  ASSERT_NE(stats, nullptr);
  details->CALCULATEBUTTON->click();
  ASSERT_EQ(stats->last().rows.size(), 2u);
  stats->grid()->selectRecord(1, true);
  stats->grid()->selectRecord(2, true);
  // The batch print dialog makes the batch on its first run, not before.
  const auto runDialog = [&]() {
    QApplication::processEvents();
    QPointer<STATIONBATCHREPORT> dialog;
    // Looks for a visible dialog that has no batch yet. On the second run this passes over the
    // first dialog, should it still exist, because that one already has its batch number.
    for (STATIONBATCHREPORT* d : Shell().findChildren<STATIONBATCHREPORT*>())
      if (d->isVisible() && d->batch() == 0) dialog = d;
    ASSERT_TRUE(dialog) << "the batch dialog opens";
    EXPECT_EQ(dialog->windowTitle(), "Station Batch Report");
    dialog->PRINTBATCH->setChecked(false);
    dialog->printButton->click();
    dialog->close();
  };
  stats->PRODUCTIONBATCHPRINT();
  // Opening the dialog must not use up a batch number or touch the items; a user who closes it
  // without running it leaves no batch behind.
  EXPECT_EQ(batchOf(0), 0) << "nothing made while the dialog is open";
  runDialog();
  EXPECT_EQ(batchOf(0), 501);
  EXPECT_EQ(batchOf(1), 501);
  // Both rows were chosen, so item 3 was among the items looked at. It has batch 99 and keeps it,
  // while items 1 and 2 get 501.
  EXPECT_EQ(batchOf(2), 99) << "an item in a batch stays in it";
  EXPECT_EQ(batchOf(3), 0) << "not at the furnace yet";
  {
    PRODBAT p;
    ASSERT_TRUE(p.setOrder("ProdBatch") && p.seek(runtime::Value(501.0)));
    EXPECT_EQ(p.fieldGet("STATIONREF").number(), 30);
    EXPECT_EQ(p.fieldGet("BDATE").date(), today);
    GCP g;
    ASSERT_TRUE(g.goTop());
    // The counter now stands at the number just used, so the next batch cannot get it again.
    EXPECT_EQ(g.fieldGet("PRODBATCH").number(), 501);
  }

  // From the items of the grey float row: the one still at cutting is not
  // listed there, so the batched item alone takes no new batch.
  stats->grid()->selectRecord(1, false);
  // Both ticks are taken off before the other window is opened. The last row is then the current
  // one, and its items are the ones shown.
  stats->grid()->selectRecord(2, false);
  stats->grid()->goBottom();
  QPointer<STATIONSTATSITEMS> items = stats->SHOWITEMS();
  ASSERT_TRUE(items);
  ASSERT_EQ(items->items().recCount(), 2u) << "items 3 and 4 of the grey float";
  // The second row is item 4. Choosing it by hand puts it in the new batch though it is still at
  // cutting; item 3 is not chosen and stays in 99.
  items->Browser()->selectRecord(2, true);
  items->PRODUCTIONBATCHPRINT();
  runDialog();
  EXPECT_EQ(batchOf(3), 502) << "the selected item at cutting";
  EXPECT_EQ(batchOf(2), 99);
  items->close();
}

TEST_F(StationWindows, TheMovementPageShowsTheRowsItemSummaryAndTheViewTagging) {
  Stations3();
  {
    DELIVERY d;
    // The item has 4 pieces to toughen and 1 done. The summary opened from the movement page must
    // show that 1, which it can get only by looking at the counts of the furnace's kind.
    AddTo(d, {{"DELREF", 5.0}, {"ORDER", 70.0}, {"PIECES", 4.0}, {"TOUGHSTAT", 30.0}, {"TSREQ", 4.0}, {"TSPROC", 1.0}});
    PRODITEM m;
    AddTo(m, {{"DELREF", 5.0}, {"STATIONREF", 30.0}, {"QTYIN", 1.0}});
  }
  peldll::ModuleID(4);
  // Made straight from a station number with no list behind it, to show that the window does not
  // need one.
  auto* details = new STATIONDETAILS(nullptr, 30.0);
  peldll::ShowChildWindow(details);
  auto* page = qobject_cast<PRODUCTIONITEMS*>(details->pageOfId(9));
  ASSERT_NE(page, nullptr);
  // The page opens on its first row, shown filled, and the keys act on it.
  details->ShowPage(9);
  // Gives the page a little time in which to fill its grid and place itself on a row; both happen
  // through events after ShowPage has returned.
  for (int i = 0; i < 5; ++i) {
    QApplication::processEvents();
    QTest::qWait(20);
  }
  auto* view = page->findChild<QTableView*>();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->model()->rowCount(), 1);
  QStringList first;
  for (int c = 0; c < view->model()->columnCount(); ++c)
    first << view->model()->index(0, c).data().toString().trimmed();
  EXPECT_TRUE(first.contains("5")) << "the item's reference on the first row: " << first.join("|").toStdString();
  // Record 0 would mean that the page stands past its last row, where a key press would have no
  // item to act on.
  EXPECT_NE(page->movements()->currentRecno(), 0u) << "the current row is the first, not past the end";
  page->movements()->goTop();
  page->VIEWFORM();
  auto* summary = page->findChild<ITEMSUMMARY*>();
  ASSERT_NE(summary, nullptr) << "the current row's item";
  EXPECT_TRUE(summary->values().found);
  EXPECT_EQ(summary->values().delref, 5);
  EXPECT_EQ(summary->values().order, 70);
  // The value is optional, because an item has a processed count only where the station's kind
  // keeps one. Here it must be present and equal to TSPROC.
  EXPECT_EQ(summary->values().processed, std::optional<double>(1.0)) << "at the furnace's kind";
  summary->close();

  details->VIEWATTACHEDFILE();
  EXPECT_EQ(details->CURRENTTABCAPTION(), "Movement");
  EXPECT_NE(qobject_cast<PRODUCTIONITEMVIEW*>(details->tagging()), nullptr) << "the view tagging dialog";
  details->close();
}

// A stream's and a location's windows hold the record they were opened
// on: each page, opened before the list moved on to another record or
// first shown after it, shows that record and writes onto it alone, with
// no false "Changed By Another Workstation".
TEST_F(StationWindows, TheStreamAndLocationPagesHoldTheirRecordWhereverTheListMoved) {
  Stations3();
  {
    SERVICE sv;
    AddTo(sv, {{"SERVICEREF", 5.0}, {"TYPE", "EDGE POLISH"}, {"STATIONREF", 10.0}});
    PSTREAM p;
    AddTo(p, {{"STREAMREF", 1.0}, {"STREAMNAME", "Alpha"}});
    AddTo(p, {{"STREAMREF", 2.0}, {"STREAMNAME", "Beta"}});
    LOCATION l;
    AddTo(l, {{"LOCREF", 1.0}, {"DESCRIPT", "Rack A"}});
    AddTo(l, {{"LOCREF", 2.0}, {"DESCRIPT", "Rack B"}});
    DELIVERY d;
    AddTo(d, {{"DELREF", 9.0}, {"LOCREF", 1.0}});
  }
  // Counts the links of a stream that are not marked as deleted, since a deleted record can stay
  // in the table until it is packed.
  const auto links = [](double stream) {
    PSSSLINK l;
    int n = 0;
    for (bool more = l.goTop(); more && !l.eof(); more = l.skip())
      if (!l.deleted() && l.fieldGet("STREAMREF").number() == stream) ++n;
    return n;
  };
  // Turns to a page as a click on its tab would: the tab is set first and SelectTab then brings up
  // the page for it.
  const auto turn = [](peldll::TabDataWindow& w, int tab) {
    w.SETTAB = tab;
    w.SelectTab();
  };
  // Runs the whole test twice. In the first round the details page is made before the list moves
  // on and the second page after it; in the second round it is the other way about.
  for (const int first : {1, 2}) {
    SCOPED_TRACE(first == 1 ? "Details opened before the move" : "the second page opened before the move");
    EXPECT_EQ(Shell().runCommand("PRODUCTIONSTREAMLIST"), gui::Answered::kCreated);
    auto* streams = qobject_cast<PRODUCTIONSTREAMLIST*>(Shell().mdiArea()->activeSubWindow()->widget());
    ASSERT_NE(streams, nullptr);
    ASSERT_TRUE(streams->streams().goTop());
    ASSERT_EQ(streams->streams().fieldGet("STREAMREF").number(), 1) << "Alpha";
    streams->ViewForm();
    QPointer<PSTREAMDETAILS> w = streams->lastDetails();
    ASSERT_TRUE(w);
    turn(*w, first);
    // From here on the list stands on Beta, or on Rack B further down, and the window must go on
    // working with the record it was opened for. A page that followed the list would write to the
    // wrong record.
    ASSERT_TRUE(streams->streams().skip());  // the list moves on to Beta
    // Messages from earlier steps are dropped, so that the check for no messages after Apply
    // covers this window alone.
    sink_.boxes.clear();
    turn(*w, 2);
    PSSERVICE* page = w->services();
    ASSERT_NE(page, nullptr);
    page->ADDRECORD();
    auto* add = qobject_cast<PSSLINKFORM*>(page->lastDialog());
    ASSERT_NE(add, nullptr);
    add->SELECTALLBUTTON();
    ASSERT_TRUE(add->SAVEBUTTON());
    add->accept();
    QApplication::processEvents();
    EXPECT_EQ(links(1), 1) << "Alpha's link";
    EXPECT_EQ(links(2), 0) << "none on Beta";
    turn(*w, 1);
    ASSERT_NE(w->form(), nullptr);
    // The rounds build on each other: the first saves "Alpha One!", the second finds that name and
    // saves "Alpha Two!".
    const QString alpha = first == 1 ? "Alpha" : "Alpha One!";
    EXPECT_EQ(w->form()->MSTREAMNAME->text(), alpha);
    EXPECT_EQ(w->MDESCRIPT->text(), alpha);
    // setText does not count as typing in Qt, so one character is typed after it. The form then
    // sees an edit like one made by a user.
    w->form()->MSTREAMNAME->setText(first == 1 ? "Alpha One" : "Alpha Two");
    QTest::keyClicks(w->form()->MSTREAMNAME, "!");
    EXPECT_TRUE(w->ApplyButton());
    EXPECT_TRUE(sink_.texts().empty()) << sink_.texts().front();
    PSTREAM p;
    ASSERT_TRUE(p.setOrder("streamref") && p.seek(runtime::Value(1.0)));
    EXPECT_EQ(runtime::Trim(p.fieldGet("STREAMNAME").text()), first == 1 ? "Alpha One!" : "Alpha Two!");
    // Beta is read back as well: its name unchanged shows that the save went to Alpha and not to
    // the record the list stands on.
    ASSERT_TRUE(p.seek(runtime::Value(2.0)));
    EXPECT_EQ(runtime::Trim(p.fieldGet("STREAMNAME").text()), "Beta");
    w->close();
    streams->close();
    QApplication::processEvents();
    // Remove Alpha's link for the next round.
    PSSSLINK l;
    // Without this the second round would find a link already there and count 2 for Alpha.
    for (bool more = l.goTop(); more && !l.eof(); more = l.skip()) {
      pel2dll::RecordEdit edit(l, pel2dll::EditMode::kLock);
      ASSERT_TRUE(edit && edit.deleteRecord() && edit.commit());
    }

    EXPECT_EQ(Shell().runCommand("LOCATIONLIST"), gui::Answered::kCreated);
    auto* locations = qobject_cast<LOCATIONLIST*>(Shell().mdiArea()->activeSubWindow()->widget());
    ASSERT_NE(locations, nullptr);
    ASSERT_TRUE(locations->locations().goTop());
    ASSERT_EQ(locations->locations().fieldGet("LOCREF").number(), 1) << "Rack A";
    // Takes the two ways into a location's window in turn, so that in one round the details page
    // is made first and in the other the items page.
    if (first == 1) {
      locations->ViewForm();
    } else {
      locations->SHOWITEMS();
    }
    QPointer<LOCATIONDETAILS> at = locations->lastDetails();
    ASSERT_TRUE(at);
    ASSERT_TRUE(locations->locations().skip());  // the list moves on to Rack B
    turn(*at, 2);
    auto* items = qobject_cast<LOCATIONITEM*>(at->pageOfId(2));
    ASSERT_NE(items, nullptr);
    int shown = 0;
    // Only item 9 is at Rack A and none is at Rack B, so a page that had followed the list would
    // show 0 rows.
    items->grid()->forEachRow([&shown](xbase::DataServer&) { ++shown; });
    EXPECT_EQ(shown, 1) << "the item at Rack A";
    turn(*at, 1);
    ASSERT_NE(at->form(), nullptr);
    const QString rack = first == 1 ? "Rack A" : "Rack A1";
    EXPECT_EQ(at->form()->MDESCRIPT->text(), rack);
    EXPECT_EQ(at->MDESCRIPT->text(), rack);
    // Each round adds one "1" to the stored name: "Rack A" becomes "Rack A1" and then "Rack A11".
    QTest::keyClicks(at->form()->MDESCRIPT, "1");
    EXPECT_TRUE(at->ApplyButton());
    EXPECT_TRUE(sink_.texts().empty()) << sink_.texts().front();
    LOCATION l2;
    ASSERT_TRUE(l2.setOrder("Reference") && l2.seek(runtime::Value(1.0)));
    EXPECT_EQ(runtime::Trim(l2.fieldGet("DESCRIPT").text()), first == 1 ? "Rack A1" : "Rack A11");
    ASSERT_TRUE(l2.seek(runtime::Value(2.0)));
    EXPECT_EQ(runtime::Trim(l2.fieldGet("DESCRIPT").text()), "Rack B");
    at->close();
    locations->close();
    QApplication::processEvents();
  }
}

TEST_F(StationWindows, ALocationIsAddedAndKeptFromDeleteWhileItemsStandAtIt) {
  // The last number given is 41, so the two locations added below are 42 and 43.
  SetCounter(41, "LOCREF");
  EXPECT_EQ(Shell().runCommand("LOCATIONLIST"), gui::Answered::kCreated);
  auto* list = qobject_cast<LOCATIONLIST*>(Shell().mdiArea()->activeSubWindow()->widget());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->windowTitle(), "List of Locations");
  for (const char* name : {"Trolley A", "Trolley B"}) {
    list->ADDRECORD();
    QPointer<LOCATIONDETAILS> details = list->lastDetails();
    ASSERT_TRUE(details);
    EXPECT_EQ(details->oTabControl->count(), 1);
    QTest::keyClicks(details->form()->MDESCRIPT, name);
    ASSERT_TRUE(details->ApplyButton());
    // The page of items needs a saved location to look for, so a new one has a single tab until
    // the first save and two after it.
    EXPECT_EQ(details->oTabControl->count(), 2) << "the items page is offered now";
    details->close();
    QApplication::processEvents();
  }
  {
    LOCATION l;
    ASSERT_TRUE(l.setOrder("Reference") && l.seek(runtime::Value(42.0)));
    EXPECT_EQ(runtime::Trim(l.fieldGet("DESCRIPT").text()), "Trolley A");
    DELIVERY d;
    // One item at Trolley A is what keeps that location from being deleted. Trolley B stays empty.
    AddTo(d, {{"DELREF", 9.0}, {"LOCREF", 42.0}});
  }
  sink_.answer = true;
  list->Browser()->refresh();
  ASSERT_TRUE(list->locations().goTop());
  EXPECT_EQ(list->locations().fieldGet("LOCREF").number(), 42);
  list->DeleteRecord();
  EXPECT_TRUE(Told("Location Holds Order Items - Cannot Delete"));
  list->SHOWITEMS();
  ASSERT_TRUE(list->lastDetails());
  auto* items = qobject_cast<LOCATIONITEM*>(list->lastDetails()->pageOfId(2));
  ASSERT_NE(items, nullptr);
  int shown = 0;
  items->grid()->forEachRow([&shown](xbase::DataServer&) { ++shown; });
  EXPECT_EQ(shown, 1) << "the item at the location";
  EXPECT_EQ(OpenCaptions(*items->grid(), 4), (std::vector<std::string>{"Qty Req", "Available", "Processed", "Re Bat"}))
      << "the despatch station's item grid";
  EXPECT_NE(items->grid()->getOpenColumn("STOCK"), nullptr);
  // The column would show the same location on every row. The stock column is checked beside it to
  // show that the grid is otherwise the usual one.
  EXPECT_EQ(items->grid()->getOpenColumn("LOCATION"), nullptr) << "a location's items need no location column";
  list->lastDetails()->close();
  QApplication::processEvents();
  // Moves from Trolley A to Trolley B, number 43, which has no items and may be deleted.
  ASSERT_TRUE(list->locations().skip());
  list->DeleteRecord();
  LOCATION l;
  ASSERT_TRUE(l.setOrder("Reference"));
  EXPECT_FALSE(l.seek(runtime::Value(43.0))) << "an empty location is deleted";
  EXPECT_TRUE(l.seek(runtime::Value(42.0)));
}

TEST_F(StationWindows, TheDefaultStationsAreSavedAndARefusedLockKeepsTheWindow) {
  Stations3();
  EXPECT_EQ(Shell().runCommand("DEFAULTSTATIONS"), gui::Answered::kCreated);
  QPointer<DEFAULTSTATIONS> w = qobject_cast<DEFAULTSTATIONS*>(Shell().mdiArea()->activeSubWindow()->widget());
  ASSERT_TRUE(w);
  EXPECT_EQ(w->windowTitle(), "Production Station Defaults");
  // The boxes are filled by kind, so the furnace is the single choice for toughening, and the
  // washing box is empty because Stations3 adds no washer.
  EXPECT_EQ(w->MTOUGH->count(), 1);
  EXPECT_EQ(w->MWASH->count(), 0) << "no washing station";
  w->MTOUGH->setCurrentIndex(0);
  w->HIDESTATIONWASH->setChecked(true);
  {
    // A second server on the settings record takes the lock, as another user would. It is released
    // again before the next try, which must then succeed with the values still in the window.
    GCP other;  // another workstation holds the settings
    ASSERT_TRUE(other.table().lockRecord());
    EXPECT_FALSE(w->SAVEBUTTON());
    QApplication::processEvents();
    ASSERT_TRUE(w) << "the window and its values stay";
    EXPECT_TRUE(w->HIDESTATIONWASH->isChecked());
    ASSERT_TRUE(other.table().unlockRecord(other.recNo()));
  }
  EXPECT_TRUE(w->SAVEBUTTON());
  QApplication::processEvents();
  // The window is deleted by a posted event, which has to be sent by hand before the QPointer can
  // show that it is gone.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(w) << "saved and closed";
  GCP g;
  EXPECT_EQ(g.fieldGet("DEFTOUGHS").number(), 30);
  EXPECT_TRUE(g.fieldGet("NOSWASH").logic());
  // A box left alone is stored as false, so saving changes nothing that the user did not pick.
  EXPECT_FALSE(g.fieldGet("NOSPAINT").logic());
}

TEST_F(StationWindows, TheStationTransferMovesOnlyWorkNotStartedAtTheStation) {
  Stations3();
  {
    STATION s;
    AddTo(s, {{"STATIONREF", 70.0}, {"DESCRIPT", "Washer One"}, {"STATTYPE", "7"}});
    AddTo(s, {{"STATIONREF", 71.0}, {"DESCRIPT", "Washer Two"}, {"STATTYPE", "7"}});
    DELIVERY d;
    // Item 1 has not been started and may move. Item 2 has a piece processed and item 3 has a
    // cutting date, and either of these is enough to keep an item where it is.
    AddTo(d, {{"DELREF", 1.0}, {"CUTSTAT", 10.0}, {"PRODBATCHC", 5.0}});
    AddTo(d, {{"DELREF", 2.0}, {"CUTSTAT", 10.0}, {"PRODBATCHC", 5.0}, {"CSPROC", 1.0}});
    AddTo(d, {{"DELREF", 3.0}, {"CUTSTAT", 10.0}, {"CUTDATE", runtime::Date::Today()}});
    AddTo(d, {{"DELREF", 4.0}, {"WASHSTAT", 70.0}, {"PRODBATCHC", 5.0}});
  }
  // Reads a number from an item by its reference; -1 says that the item was not found, which
  // cannot be mistaken for a station or a batch.
  const auto item = [](double delref, const char* field) {
    DELIVERY d;
    return d.setOrder("DELREF") && d.seek(runtime::Value(delref)) ? d.fieldGet(field).number() : -1;
  };
  EXPECT_EQ(ASTATIONS("1", 10).size(), 1u) << "the other cutting station only";
  STATIONTRANSFER dialog(nullptr, 10, {1, 2, 3});
  ASSERT_EQ(dialog.MSTAT->count(), 1);
  // With no entry chosen in the box the transfer is refused, and item 1 must still be at station
  // 10.
  EXPECT_FALSE(dialog.TRANSFERBUTTON()) << "no station chosen";
  EXPECT_EQ(item(1, "CUTSTAT"), 10);
  dialog.MSTAT->setCurrentIndex(0);
  EXPECT_TRUE(dialog.TRANSFERBUTTON());
  EXPECT_EQ(item(1, "CUTSTAT"), 11);
  // The batch belongs to the old station's work, so the moved item is taken out of it. The items
  // that stay keep both their station and their batch.
  EXPECT_EQ(item(1, "PRODBATCHC"), 0) << "out of its batch";
  EXPECT_EQ(item(2, "CUTSTAT"), 10) << "pieces processed: it stays";
  EXPECT_EQ(item(3, "CUTSTAT"), 10) << "cut: it stays";
  // Washing items have no batch field of their own: the station alone moves.
  EXPECT_EQ(TransferToStation("7", {4}, 71), 1);
  EXPECT_EQ(item(4, "WASHSTAT"), 71);
  EXPECT_EQ(item(4, "PRODBATCHC"), 5) << "the cutting batch is not the washer's";
  EXPECT_EQ(TransferToStation("1", {1}, 0), 0) << "never to no station";
}

TEST(StationSchedule, ExportNamesStayPlainFileNamesInTheirFolder) {
  // Each "..", slash, backslash, colon, line break and tab turns into one underscore, so "../../"
  // becomes four of them and "C:\Temp" becomes "C__Temp". A single dot at the start is dropped,
  // and a blank title becomes "Export" so that the file still has a name.
  const std::pair<const char*, const char*> cases[] = {{"Cutting Table 1 Available", "Cutting Table 1 Available"},
                                                       {"../../etc/passwd Available", "____etc_passwd Available"},
                                                       {"C:\\Temp\\x Completed", "C__Temp_x Completed"},
                                                       {"Line\n2\t", "Line_2_"},
                                                       {"..", "_"},
                                                       {"   ", "Export"},
                                                       {".hidden", "hidden"}};
  for (const auto& [title, name] : cases) EXPECT_EQ(SafeExportName(title), name) << title;
  // The tag is put together from the kind of station and the page number. A page that the kind
  // does not have gives an empty string, as page 13 does for a furnace.
  EXPECT_EQ(ScheduleTag("1", 4), "CUTBATCH");
  EXPECT_EQ(ScheduleTag("6", 5), "STATPEND");
  EXPECT_EQ(ScheduleTag("5", 14), "ASSEMCPEND");
  EXPECT_EQ(ScheduleTag("3", 13), "") << "components are an assembly station's";
  EXPECT_EQ(ScheduleTag("7", 6), "WASHACTUAL");
}

TEST_F(StationWindows, TheSchedulePagesShowTheStationsWorkAndExportIt) {
  Stations3();
  {
    // Items 1 and 2 are at station 10, the second in batch 7; item 3 is at station 11. The page of
    // unbatched work must therefore show 1 row and the page of available work 2.
    DELIVERY d;
    AddTo(d, {{"DELREF", 1.0},
              {"ORDER", 500.0},
              {"PIECES", 2.0},
              {"CSAVAIL", 2.0},
              {"CUTSTAT", 10.0},
              {"CUTSCHED", runtime::Date::Today()}});
    AddTo(d, {{"DELREF", 2.0},
              {"ORDER", 500.0},
              {"PIECES", 2.0},
              {"CSAVAIL", 2.0},
              {"CUTSTAT", 10.0},
              {"PRODBATCHC", 7.0},
              {"CUTSCHED", runtime::Date::Today()}});
    AddTo(
        d,
        {{"DELREF", 3.0}, {"PIECES", 2.0}, {"CSAVAIL", 2.0}, {"CUTSTAT", 11.0}, {"CUTSCHED", runtime::Date::Today()}});
  }
  peldll::ModuleID(4);
  STATIONLIST* list = OpenList("STATIONCUTTING");
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->stations().goTop());
  list->SHOWNOTBATCHED();
  QPointer<STATIONDETAILS> details = list->lastDetails();
  ASSERT_TRUE(details);
  EXPECT_EQ(details->CURRENTTABCAPTION(), "Available - Not Batched");
  auto* notBatched = qobject_cast<STATIONSCHEDULE*>(details->pageOfId(4));
  ASSERT_NE(notBatched, nullptr);
  // Counts by visiting the rows of the page's grid, so it sees what the page shows with its filter
  // applied.
  const auto count = [](STATIONSCHEDULE* page) {
    int n = 0;
    page->grid()->forEachRow([&n](xbase::DataServer&) { ++n; });
    return n;
  };
  EXPECT_EQ(count(notBatched), 1) << "the item of station 10 in no batch";
  details->ShowPage(5);
  auto* available = qobject_cast<STATIONSCHEDULE*>(details->pageOfId(5));
  ASSERT_NE(available, nullptr);
  EXPECT_EQ(count(available), 2);
  // Export opens the report centre's grid export over the tab's grid; its
  // Export To CSV writes the file.
  auto* exporter = qobject_cast<peldll::ReportCentre*>(available->BROWSEREXPORT());
  ASSERT_NE(exporter, nullptr);
  EXPECT_EQ(exporter->windowTitle().toStdString(), "Alpha Cutter Available");
  // The title joins the station's name and the page's caption, and the file is named after it,
  // which is checked next.
  const std::string path = ExportedCsv(*exporter);
  ASSERT_FALSE(path.empty());
  EXPECT_NE(path.find("Alpha Cutter Available.csv"), std::string::npos) << path;
  std::ifstream in(path);
  std::string header, first;
  std::getline(in, header);
  std::getline(in, first);
  // The cutting station's item grid, computed columns too, as it shows,
  // in the report centre's CSV lines.
  const std::string columns = "Qty Req,Processed,Re Bat,Order,Scheduled,Required,Stock";
  // Compares the first columns and then looks for Location further on, so columns between them or
  // after them may change without breaking the test.
  EXPECT_EQ(header.substr(0, columns.size()), columns);
  EXPECT_NE(header.find(",Location,"), std::string::npos) << header;
  // Item 1 read across the columns: 2 required, 0 processed, 0 re-batched, order 500.
  EXPECT_EQ(first.substr(0, 10), "2,0,0,500,") << first;
  std::remove(path.c_str());
}

// The schedule pages are list windows: the list lines answer there as on
// the window's other list pages, and the search dialog's filter and locate
// work on the station's rows.
TEST_F(StationWindows, TheSchedulePagesFilterAndSearchAsTheOtherListPages) {
  Stations3();
  {
    DELIVERY d;
    // Three unbatched items of one station, with order 600 in the middle, so both the filter and
    // the search have to pass over a row of order 500 to get to it.
    for (const auto& [delref, order] : {std::pair{1.0, 500.0}, std::pair{2.0, 600.0}, std::pair{3.0, 500.0}}) {
      AddTo(d, {{"DELREF", delref},
                {"ORDER", order},
                {"PIECES", 2.0},
                {"CSAVAIL", 2.0},
                {"CUTSTAT", 10.0},
                {"CUTSCHED", runtime::Date::Today()}});
    }
  }
  peldll::ModuleID(4);
  STATIONLIST* list = OpenList("STATIONCUTTING");
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->stations().goTop());
  list->SHOWNOTBATCHED();
  QPointer<STATIONDETAILS> details = list->lastDetails();
  ASSERT_TRUE(details);
  const char* const lines[] = {"SELECTALL",   "SELECTNONE",     "FILTERSET",      "FILTERREMOVE", "FILTERSHOW",
                               "LOCATEPLUS",  "LOCATEPLUSNEXT", "WINDOWSTATS",    "GOPAGETOP",    "GOPAGEBOTTOM",
                               "ARROWLEFT",   "ARROWRIGHT",     "KEYCTRLPLUS",    "KEYCTRLMINUS", "KEYCTRLPERIOD",
                               "KEYCTRLZERO", "ROWVARIABLEEN",  "ROWVARIABLEDIS", "WINDOWREFRESH"};
  const auto count = [](STATIONSCHEDULE* page) {
    int n = 0;
    page->grid()->forEachRow([&n](xbase::DataServer&) { ++n; });
    return n;
  };
  // Puts a function in place of the search dialog's modal run. It fills in the column, comparison
  // and value as a user would and presses the button, so the real dialog still builds the
  // condition.
  const auto answer = [](const std::string& comparison, const std::string& value) {
    peldll::SetSearchDialogRunner([=](const peldll::SearchRequest& request) {
      peldll::ConditionDialog d(nullptr, request);
      d.show();
      d.columnBox()->setCurrentText("Order");
      d.operatorBox()->setCurrentText(QString::fromStdString(comparison));
      QTest::keyClicks(d.valueEdit(), QString::fromStdString(value));
      QTest::mouseClick(d.actionButton(), Qt::LeftButton);
    });
  };
  for (int tab : {4, 5, 6}) {
    details->ShowPage(tab);
    auto* page = qobject_cast<STATIONSCHEDULE*>(details->pageOfId(tab));
    ASSERT_NE(page, nullptr) << tab;
    // The lines are checked on three pages of the window, because a line a page does not answer
    // would be of no use there.
    for (const char* line : lines) EXPECT_TRUE(gui::AnswersCommand(page, line)) << tab << " " << line;
  }
  auto* available = qobject_cast<STATIONSCHEDULE*>(details->pageOfId(5));
  ASSERT_EQ(count(available), 3);
  answer("Is Equal To", "600");
  available->FilterSet();
  EXPECT_EQ(count(available), 1) << "the one row of order 600";
  // Removing the filter must bring the other two rows back, so that the search below goes over all
  // three.
  available->FilterRemove();
  EXPECT_EQ(count(available), 3);
  available->LocatePlus();
  ASSERT_NE(available->rows(), nullptr);
  EXPECT_EQ(available->rows()->fieldGet("ORDER").number(), 600) << "the search lands on the order";
  available->SELECTAll();
  EXPECT_EQ(available->ChosenItems().size(), 3u);
  peldll::SetSearchDialogRunner(nullptr);
  details->close();
}

// At a servicing station the schedule pages list service lines in the
// service grid, each row reading its order item through the relation.
TEST_F(StationWindows, AServicingStationsScheduleListsItsServiceLinesWithTheirItems) {
  {
    DELIVERY d;
    AddTo(d, {{"DELREF", 1.0}, {"ORDER", 777.0}, {"PIECES", 2.0}});
    AddTo(d, {{"DELREF", 2.0}, {"ORDER", 778.0}, {"PIECES", 1.0}});
    DELSERV s;
    // The service lines are added in another order than the items they belong to, and the third is
    // at station 21, which the page of station 20 must leave out.
    AddTo(s, {{"DELREF", 2.0}, {"STATIONREF", 20.0}, {"SSREQ", 1.0}, {"SSAVAIL", 1.0}});
    AddTo(s, {{"DELREF", 1.0}, {"STATIONREF", 20.0}, {"SSREQ", 2.0}, {"SSAVAIL", 2.0}});
    AddTo(s, {{"DELREF", 1.0}, {"STATIONREF", 21.0}, {"SSREQ", 2.0}, {"SSAVAIL", 2.0}});
  }
  // Made on its own without a station window: station 20, kind 2 for servicing, page 5 for
  // available work, and the title that also names the export.
  STATIONSCHEDULE page(nullptr, 20, "2", 5, "Edger Available");
  EXPECT_EQ(OpenCaptions(*page.grid(), 3), (std::vector<std::string>{"Qty Req", "Available", "Processed"}));
  auto* exporter = qobject_cast<peldll::ReportCentre*>(page.BROWSEREXPORT());
  ASSERT_NE(exporter, nullptr);
  const std::string path = ExportedCsv(*exporter);
  ASSERT_FALSE(path.empty());
  std::ifstream in(path);
  std::string header, line;
  std::getline(in, header);
  std::vector<std::string> rows;
  while (std::getline(in, line)) rows.push_back(line);
  std::remove(path.c_str());
  ASSERT_EQ(rows.size(), 2u) << "the station's own lines";
  const size_t at = header.find(",Order,");
  ASSERT_NE(at, std::string::npos) << header;
  // Finds the place of the Order column by counting the commas before it. With "Qty
  // Req,Available,Processed,Order," two commas come before the one found, so Order is cell 2 + 1 =
  // 3, counting from 0.
  const auto cells = std::count(header.begin(), header.begin() + static_cast<long>(at), ',');
  std::set<std::string> orders;
  for (const std::string& row : rows) {
    std::stringstream cellsOf(row);
    std::string cell;
    // Reads cells up to and including that place, so cell holds the order number when the loop
    // ends. The body is empty because getline does the work.
    for (long i = 0; i <= cells + 1 && std::getline(cellsOf, cell, ','); ++i) {
    }
    orders.insert(cell);
  }
  // Compared as a set, so the order of the rows does not matter; what counts is that both items'
  // orders appear.
  EXPECT_EQ(orders, (std::set<std::string>{"777", "778"})) << "each line's own item's order";
}

TEST_F(StationWindows, TheStreamTransferMovesTheItemsToTheChosenStreamsStations) {
  Stations3();
  {
    PSTREAM p;
    // The stream names a cutting station and no furnace, and its despatch is 0. Stages it does not
    // name must leave the item's own stations as they are.
    AddTo(p, {{"STREAMREF", 2.0}, {"STREAMNAME", "Fast Line"}, {"CUT", 11.0}, {"DESPATCH", 0.0}});
    SERVICE s;
    AddTo(s, {{"SERVICEREF", 5.0}, {"TYPE", "EDGE POLISH"}, {"STATIONREF", 10.0}});
    AddTo(s, {{"SERVICEREF", 9.0}, {"TYPE", "FAST POLISH"}, {"STATIONREF", 11.0}});
    PSSSLINK l;
    AddTo(l, {{"STREAMREF", 2.0}, {"SERVICEREF", 9.0}, {"SERVICENAM", "FAST POLISH"}});
    DELIVERY d;
    AddTo(d, {{"DELREF", 1.0}, {"CUTSTAT", 10.0}, {"TOUGHSTAT", 30.0}, {"STATCURR", 10.0}});
    DELSERV v;
    // The item carries service 5 at station 10. The stream offers service 9 at station 11, and the
    // transfer has to lead from one to the other.
    AddTo(v, {{"DELREF", 1.0}, {"SERVICEREF", 5.0}, {"STATIONREF", 10.0}});
  }
  PRODUCTIONSTREAMTRANSFER dialog(nullptr, 10, {1});
  EXPECT_EQ(dialog.FCUT->text(), "Alpha Cutter");
  ASSERT_EQ(dialog.services().recCount(), 1u) << "the service the item carries";
  // Nothing has been chosen in the stream box, so the transfer is refused before any item is
  // touched.
  EXPECT_FALSE(dialog.TRANSFERBUTTON()) << "no stream chosen";
  dialog.STREAMBOX->setCurrentIndex(0);
  // The handler is called by the test itself, and the stations of the chosen stream are shown
  // after it. The service box below is handled in the same way.
  dialog.StreamChosen();
  EXPECT_EQ(dialog.TCUT->text(), "Beta Cutter");
  EXPECT_EQ(dialog.TTOUGH->text(), "Nil");
  ASSERT_EQ(dialog.SERVBOX->count(), 1);
  dialog.SERVBOX->setCurrentIndex(0);
  dialog.ServiceChosen();
  EXPECT_TRUE(dialog.TRANSFERBUTTON());
  DELIVERY d;
  ASSERT_TRUE(d.setOrder("DELREF") && d.seek(runtime::Value(1.0)));
  EXPECT_EQ(d.fieldGet("CUTSTAT").number(), 11);
  EXPECT_EQ(d.fieldGet("TOUGHSTAT").number(), 30) << "the stream has no furnace";
  // The item was standing at its old cutting station, so its current station moves along with it.
  // If it stayed at 10, the item would wait at a station that is no longer on its route.
  EXPECT_EQ(d.fieldGet("STATCURR").number(), 11);
  DELSERV v;
  ASSERT_TRUE(v.goTop());
  EXPECT_EQ(v.fieldGet("STATIONREF").number(), 11) << "the line goes to the chosen service's station";
}

TEST_F(StationWindows, LabelLayoutsAndDeletesNeedTheirRightsAndLayoutsStayInTheirFolder) {
  Stations3();
  STATIONLIST* list = OpenList("SHOWSTATIONLIST");
  ASSERT_NE(list, nullptr);
  // Cuts the user down to the production right, after the list has been opened. Both the layout
  // and the delete must then be refused, although the question is answered with yes.
  app_->nSecurity = static_cast<int32_t>(didodevo::rights::kProduction);
  EXPECT_FALSE(VIEWLABELFORMOPEN("replabel"));
  EXPECT_EQ(sink_.texts().back(), "Access Denied") << "the report layouts are maintained in Utilities";
  sink_.answer = true;
  ASSERT_TRUE(list->stations().goTop());
  list->DeleteRecord();
  EXPECT_EQ(sink_.texts().back(), "Access Denied");
  EXPECT_EQ(Stations(), 3) << "no station deleted without the right";

  // With all rights back, the refusals that follow come from the name itself and not from a
  // missing right.
  app_->nSecurity = static_cast<int32_t>(didodevo::rights::kAllRights);
  // The names try a parent folder, an absolute path, a backslash and a bare "..". Each must be
  // turned down by its form, before a file is looked for.
  for (const char* name : {"../replabel", "/etc/passwd", "sub\\replabel", ".."}) {
    EXPECT_FALSE(VIEWLABELFORMOPEN(name)) << name;
    EXPECT_EQ(sink_.texts().back(), std::string(peldll::kLayoutNameRefused)) << name;
  }
  // A well-formed name gets past that check and fails for another reason: there is no such file.
  EXPECT_FALSE(VIEWLABELFORMOPEN("nosuchlabel"));
  EXPECT_NE(sink_.texts().back().find(" - Report Defininition File Not Found"), std::string::npos);
}

TEST_F(StationWindows, TheBatchAndReBatchListsShowTheNewestFirstAndHandOnTheirCommands) {
  Stations3();
  {
    PRODBAT b;
    // The newer batch has the higher number and is the completed one, so it is first in the list
    // and also the one the tag command acts on below.
    AddTo(b, {{"PRODBATCH", 1.0}, {"BDATE", runtime::Date::FromYmd(2026, 1, 5)}, {"STATIONREF", 10.0}});
    AddTo(
        b,
        {{"PRODBATCH", 2.0}, {"BDATE", runtime::Date::FromYmd(2026, 2, 5)}, {"STATIONREF", 30.0}, {"COMPLETED", true}});
    REBATCH r;
    AddTo(r, {{"RBREF", 1.0}, {"ORDER", 77.0}, {"RBDATE", runtime::Date::FromYmd(2026, 2, 1)}, {"RBTIME", "10:00:00"}});
  }
  peldll::ModuleID(4);
  EXPECT_EQ(Shell().runCommand("PRODBATLIST"), gui::Answered::kCreated);
  auto* batches = qobject_cast<PRODBATLIST*>(Shell().mdiArea()->activeSubWindow()->widget());
  ASSERT_NE(batches, nullptr);
  EXPECT_EQ(batches->windowTitle(), "List of Production Batches");
  ASSERT_TRUE(batches->batches().goTop());
  EXPECT_EQ(batches->batches().fieldGet("PRODBATCH").number(), 2) << "the newest first";
  batches->SHOWUSAGE();
  ASSERT_NE(batches->details(), nullptr);
  EXPECT_EQ(batches->details()->pages()->currentIndex(), 3) << "Stock Usage, the fourth page";
  batches->details()->close();
  // The list stands on batch 2, which is completed already. The command must leave that flag
  // alone.
  batches->TAGBATCHCOMPLETE();
  EXPECT_TRUE(batches->batches().fieldGet("COMPLETED").logic()) << "a completed batch is left as it is";

  EXPECT_EQ(Shell().runCommand("REBATCHLIST"), gui::Answered::kCreated);
  auto* rebatches = qobject_cast<REBATCHLIST*>(Shell().mdiArea()->activeSubWindow()->widget());
  ASSERT_NE(rebatches, nullptr);
  EXPECT_EQ(rebatches->windowTitle(), "Re Batch List");
  double order = 0;
  {
    // Takes the place of the opening of an order, so the test gets the order number handed over
    // and no order window is opened.
    gui::ScopedService opener(didodevo::orders::kOpenOrderNumber, [&](double o, int) { order = o; });
    rebatches->ViewForm();
  }
  EXPECT_EQ(order, 77);
}

// Each window opens from its menu line of the full edition's bars.
class StationMenuLines : public StationWindows {
 protected:
  void SetUp() override {
    // The edition has to be set before the base SetUp, because that starts the program.
    edition_ = didodevo::kFullEdition;
    StationWindows::SetUp();
  }
  // Runs a command through its menu line and not by its symbol alone, so the line must exist and
  // be enabled. It returns the window in front afterwards, or null if there is none or the line is
  // missing.
  QWidget* Trigger(const char* symbol) {
    peldll::CorvanMenu* bar = Shell().Menu();
    if (!bar) return nullptr;
    QAction* line = bar->actionOf(bar->GetIDByMethod(symbol));
    EXPECT_NE(line, nullptr) << symbol;
    if (!line) return nullptr;
    EXPECT_TRUE(line->isEnabled()) << symbol;
    line->trigger();
    QApplication::processEvents();
    QMdiSubWindow* frame = Shell().mdiArea()->activeSubWindow();
    return frame ? frame->widget() : nullptr;
  }
};

TEST_F(StationMenuLines, TheStationWindowsOpenFromTheProductionAndUtilitiesBars) {
  Stations3();
  // Changing the module answers with kShell, as no window is opened. The menu bar then carries the
  // lines of the production side.
  ASSERT_EQ(Shell().runCommand("MODULEPROD"), gui::Answered::kShell);
  auto* list = qobject_cast<STATIONLIST*>(Trigger("STATIONCUTTING"));
  ASSERT_NE(list, nullptr);
  auto* capacity = qobject_cast<STATIONLIST*>(Trigger("STATIONCUTTINGCAP"));
  ASSERT_NE(capacity, nullptr);
  EXPECT_TRUE(capacity->capacityMode());
  EXPECT_NE(qobject_cast<MACHINELIST*>(Trigger("MACHINELIST")), nullptr);
  EXPECT_NE(qobject_cast<LOCATIONLIST*>(Trigger("LOCATIONLIST")), nullptr);
  // The other windows were opened after the list and lie in front of it. The Movement line belongs
  // to the station list, so the list is made active first.
  Shell().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(list->parentWidget()));
  ASSERT_TRUE(list->stations().goTop());
  QPointer<STATIONDETAILS> details = qobject_cast<STATIONDETAILS*>(Trigger("SHOWMOVEMENT"));
  ASSERT_TRUE(details) << "the station's Movement line opens its window";
  EXPECT_EQ(details->CURRENTTABCAPTION(), "Movement");
  QTest::keyClick(details, Qt::Key_Escape);
  QApplication::processEvents();
  // Closing by Escape deletes the window later through a posted event, which has to be sent here
  // before the pointer can be checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(details) << "Escape closes it";

  // These lines are on the Utilities bar, so the module is changed before they are triggered.
  ASSERT_EQ(Shell().runCommand("MODULEU"), gui::Answered::kShell);
  EXPECT_NE(qobject_cast<STATIONLIST*>(Trigger("SHOWSTATIONLIST")), nullptr);
  EXPECT_NE(qobject_cast<PRODUCTIONSTREAMLIST*>(Trigger("PRODUCTIONSTREAMLIST")), nullptr);
  EXPECT_NE(qobject_cast<DEFAULTSTATIONS*>(Trigger("DEFAULTSTATIONS")), nullptr);
  const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
  if (dir == nullptr) return;
  QTest::qWait(200);
  Shell().grab().save(QDir(dir).filePath("production-station-menus.png"));
}

// From their menu lines: a cutting station's Available page in its item
// grid, a location's items, and Orders > Print Delivery Docket(s) on the
// station window with its Tagging Out open.
TEST_F(StationMenuLines, TheSchedulePageLocationItemsAndDocketLineOpenFromTheBars) {
  Stations3();
  {
    DELIVERY d;
    // One item serves all three parts of the test: it waits at station 10 for the Available page,
    // stands at location 42 for the items page and belongs to order 500 for the docket.
    AddTo(d, {{"DELREF", 1.0},
              {"ORDER", 500.0},
              {"PIECES", 2.0},
              {"CSAVAIL", 2.0},
              {"CUTSTAT", 10.0},
              {"LOCREF", 42.0},
              {"CUTSCHED", runtime::Date::Today()}});
    LOCATION l;
    AddTo(l, {{"LOCREF", 42.0}, {"DESCRIPT", "Trolley A"}});
    INVOICE inv;
    AddTo(inv, {{"ORDER", 500.0}});
  }
  const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
  // Takes a picture if a folder is given in the environment and does nothing otherwise, so the
  // checks are the same either way.
  auto picture = [&](const char* name) {
    if (dir == nullptr) return;
    QTest::qWait(300);
    Shell().grab().save(QDir(dir).filePath(name));
  };
  // On a real display the lines follow the active window once the shell is.
  Shell().show();
  Shell().activateWindow();
  (void)QTest::qWaitForWindowActive(&Shell());
  ASSERT_EQ(Shell().runCommand("MODULEPROD"), gui::Answered::kShell);
  auto* list = qobject_cast<STATIONLIST*>(Trigger("STATIONCUTTING"));
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->stations().goTop());
  Shell().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(list->parentWidget()));
  QApplication::processEvents();
  QPointer<STATIONDETAILS> details = qobject_cast<STATIONDETAILS*>(Trigger("SHOWAVAILABLE"));
  ASSERT_TRUE(details);
  auto* available = qobject_cast<STATIONSCHEDULE*>(details->pageOfId(5));
  ASSERT_NE(available, nullptr);
  EXPECT_EQ(OpenCaptions(*available->grid(), 3), (std::vector<std::string>{"Qty Req", "Processed", "Re Bat"}));
  picture("production-station-schedule.png");

  details->ShowPage(9);
  // Opens the tagging-out dialog over the movement page. The docket line takes the reference typed
  // in this dialog, so the dialog must be open when the line is used.
  details->TAGOUTOFSTATION();
  auto* out = qobject_cast<PRODUCTIONITEMTAGOUT*>(details->tagging());
  ASSERT_NE(out, nullptr);
  std::vector<std::pair<int, int>> pressed;
  // Stands in for the printing of dockets and notes what it was asked for. Returning true tells
  // the caller that it was done.
  gui::ScopedService press(didodevo::orders::kPrintDespatchDockets, [&](QWidget*, int order, int invoices) {
    pressed.emplace_back(order, invoices);
    return true;
  });
  // The text is a reference and not an order number; item 1 leads to order 500, which is what the
  // service must receive.
  out->MDELREF()->setText("1");
  // The docket line goes to the active window, so the station window is put in front before it is
  // triggered.
  Shell().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(details->parentWidget()));
  (void)Trigger("PRINTDELIVERYDOCKETS");
  EXPECT_EQ(pressed, (std::vector<std::pair<int, int>>{{500, 0}}))
      << "the despatch dockets of the reference's order, no invoice";
  out->close();
  details->close();
  QApplication::processEvents();

  auto* locations = qobject_cast<LOCATIONLIST*>(Trigger("LOCATIONLIST"));
  ASSERT_NE(locations, nullptr);
  ASSERT_TRUE(locations->locations().goTop());
  locations->SHOWITEMS();
  ASSERT_TRUE(locations->lastDetails());
  auto* items = qobject_cast<LOCATIONITEM*>(locations->lastDetails()->pageOfId(2));
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(OpenCaptions(*items->grid(), 2), (std::vector<std::string>{"Qty Req", "Available"}));
  picture("production-location-items.png");
}

// The batch items window answers the transfers of the Tagging bar; they
// take only the chosen rows not yet processed at the station.
TEST_F(StationMenuLines, TheBatchItemsWindowAnswersTheTransfers) {
  Stations3();
  {
    PRODBAT b;
    AddTo(b, {{"PRODBATCH", 5.0}, {"STATIONREF", 10.0}});
    DELIVERY d;
    // Item 1 may be moved. Item 2 has one of its 2 pieces processed and item 3 is dated as cut, so
    // neither may leave the station.
    AddTo(d, {{"DELREF", 1.0}, {"ORDER", 500.0}, {"PIECES", 1.0}, {"CUTSTAT", 10.0}, {"PRODBATCHC", 5.0}});
    AddTo(
        d,
        {{"DELREF", 2.0}, {"ORDER", 500.0}, {"PIECES", 2.0}, {"CUTSTAT", 10.0}, {"PRODBATCHC", 5.0}, {"CSPROC", 1.0}});
    AddTo(d, {{"DELREF", 3.0},
              {"ORDER", 500.0},
              {"PIECES", 1.0},
              {"CUTSTAT", 10.0},
              {"PRODBATCHC", 5.0},
              {"CUTDATE", runtime::Date::Today()}});
  }
  const auto item = [](double delref, const char* field) {
    DELIVERY d;
    return d.setOrder("DELREF") && d.seek(runtime::Value(delref)) ? d.fieldGet(field).number() : -1;
  };
  Shell().show();
  Shell().activateWindow();
  (void)QTest::qWaitForWindowActive(&Shell());
  ASSERT_EQ(Shell().runCommand("MODULEPROD"), gui::Answered::kShell);
  auto* list = qobject_cast<PRODBATLIST*>(Trigger("PRODBATLIST"));
  ASSERT_NE(list, nullptr);
  // The list is placed on batch 5 by its number, since the item line opens the batch the list
  // stands on.
  ASSERT_TRUE(list->batches().setOrder("ProdBatch") && list->batches().seek(runtime::Value(5.0)));
  QPointer<PRODUCTIONBATCHDETAILS> batch = qobject_cast<PRODUCTIONBATCHDETAILS*>(Trigger("SHOWITEM"));
  ASSERT_TRUE(batch);
  peldll::CorvanMenu* bar = Shell().Menu();
  for (const char* symbol : {"TAGREBATCH", "TRANSFERSTAT", "TRANSFERPS"}) {
    QAction* line = bar->actionOf(bar->GetIDByMethod(symbol));
    ASSERT_NE(line, nullptr) << symbol;
    EXPECT_TRUE(line->isEnabled()) << symbol;
  }
  // Each command reads the rows afresh: the grid's view is taken again,
  // and its ticks with it. pick ticks the row of the reference.
  const auto pick = [&](double ref) {
    xbase::DataServer* rows = batch->items()->server();
    ASSERT_NE(rows, nullptr);
    for (rows->goTop(); !rows->eof() && rows->fieldGet("DELREF").number() != ref; rows->skip()) {
    }
    ASSERT_FALSE(rows->eof()) << ref;
    batch->items()->selectRecord(rows->recNo(), true);
  };
  // The dialogs are modal: each is answered as it shows.
  std::vector<std::string> opened;
  QTimer watch;
  // A modal dialog keeps the test waiting inside the command, but its event loop still runs the
  // timer. The timer finds the dialog and answers it; without it the test would hang.
  QObject::connect(&watch, &QTimer::timeout, [&] {
    QWidget* w = QApplication::activeModalWidget();
    if (auto* to = qobject_cast<STATIONTRANSFER*>(w)) {
      opened.push_back("station");
      if (const char* dir = std::getenv("GLASS_SCREENSHOT_DIR"))
        to->grab().save(QDir(dir).filePath("production-batch-transfer.png"));
      // Chooses the target by the station number stored with the entry, so the order of the
      // entries does not matter.
      to->MSTAT->setCurrentIndex(to->MSTAT->findData(11.0));
      (void)to->TRANSFERBUTTON();
    } else if (auto* stream = qobject_cast<PRODUCTIONSTREAMTRANSFER*>(w)) {
      opened.push_back("stream");
      // The stream transfer is only shown to have opened. Closing it without a choice leaves the
      // item for the station transfer later on.
      stream->reject();
    }
  });
  watch.start(20);
  // Row 3 is left out by both commands because it is cut, so there is nothing to ask the user and
  // the list of opened dialogs stays empty.
  pick(3);
  batch->TRANSFERPS();
  batch->TRANSFERSTAT();
  EXPECT_TRUE(opened.empty()) << "a row cut here is left out, and with nothing left no dialog opens";
  pick(1);
  batch->TRANSFERPS();
  EXPECT_EQ(opened, std::vector<std::string>{"stream"});
  // Pieces processed here: the dialog opens and leaves the row.
  pick(2);
  batch->TRANSFERSTAT();
  // Item 2 has pieces processed but no cutting date, so the dialog does open for it. The transfer
  // itself then leaves the item alone, as the checks at the end show.
  EXPECT_EQ(opened, (std::vector<std::string>{"stream", "station"}));
  Shell().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(batch->parentWidget()));
  pick(1);
  (void)Trigger("TRANSFERSTAT");
  watch.stop();
  EXPECT_EQ(opened, (std::vector<std::string>{"stream", "station", "station"}));
  EXPECT_EQ(item(1, "CUTSTAT"), 11);
  EXPECT_EQ(item(1, "PRODBATCHC"), 0) << "it leaves the batch";
  EXPECT_EQ(item(2, "CUTSTAT"), 10) << "pieces processed: it stays";
  EXPECT_EQ(item(2, "PRODBATCHC"), 5);
  EXPECT_EQ(item(3, "CUTSTAT"), 10) << "cut: it stays";
  EXPECT_EQ(item(3, "PRODBATCHC"), 5);
  if (batch) batch->close();
}

TEST_F(StationWindows, Screenshot) {
  const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
  // Marked as skipped and not as passed when no folder is given, because this test does nothing
  // but take a picture.
  if (dir == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR is not set";
  Stations3();
  STATIONLIST* list = OpenList("SHOWSTATIONLIST");
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->stations().goTop());
  list->ViewForm();
  QTest::qWait(300);
  Shell().grab().save(QDir(dir).filePath("production-station-details.png"));
}

}  // namespace station_windows_test
}  // namespace didodevo::production
