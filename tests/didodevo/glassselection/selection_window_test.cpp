// The selection window through its real buttons under the offscreen
// platform: the keypad, a path to a result with its stock and the
// suppliers' prices asked of a local portal, leaving the results, the
// refused wind step, the colour scheme; the weight calculator, the stock
// form and the stock request on its own.
#include "didodevo/glassselection/windows/selection_window.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPointer>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <set>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "didodevo/data/settings/gcp.h"
#include "peldll/app/colour_window.h"
#include "didodevo/glassselection/windows/stock_form.h"
#include "didodevo/glassselection/windows/stock_list.h"
#include "didodevo/glassselection/windows/logo.h"
#include "didodevo/glassselection/windows/span_browser.h"
#include "didodevo/glassselection/stock_request.h"
#include "didodevo/glassselection/windows/tool_windows.h"
#include "didodevo/glassselection/windows/weight_calculator.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/tables/cg_stock.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/glassselection/fixture.h"
#include "tests/support/test_paths.h"
#include "tests/support/typed_text.h"

namespace selection_window_test {

using namespace didodevo::glassselection;
using namespace glassselection_testing;

// Makes the one QApplication a process may have on the first call and returns it on later ones, so
// tests can call it in any order and each can run alone. It has to come before the first widget a
// test creates. The object is left undeleted, which keeps Qt's teardown out of static destruction.
QApplication& App() {
  // QApplication takes argc by reference and keeps using argc and argv while it lives, so these
  // are static; as locals they would dangle once this function returned.
  static int argc = 1;
  static char name[] = "glassselection_window_test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// Stands in for the message boxes: a real modal box would stop the test until somebody pressed a
// button. Each call is answered at once and its text kept in order, so a test can check both the
// wording and how many messages there were.
class RecordingSink : public pel2dll::MessageSink {
 public:
  std::vector<std::string> texts;
  int ShowMessage(pel2dll::MessageKind, std::string_view, std::string_view text) override {
    texts.emplace_back(text);
    return 1;
  }
  // Answers every question with false, and files its text in the same list as the plain messages,
  // so a question raises texts.size() too.
  bool AskDecision(std::string_view, std::string_view text, std::string_view, std::string_view) override {
    texts.emplace_back(text);
    return false;
  }
};

// A supplier's portal on 127.0.0.1, started for the test and stopped by it.
class SupplierPortal {
 public:
  // Forks, runs the Python script in the child and waits for the script's "port" file to learn
  // where it listens. The folder must hold no "port" file beforehand, or the wait ends at once
  // with an old number. If slow and refuse are both set, slow wins.
  SupplierPortal(const std::string& folder, bool slow = false, bool refuse = false) : folder_(folder) {
    const std::string script = std::string(GLASS_SOURCE_DIR) + "/tests/didodevo/glassselection/supplier_server.py";
    pid_ = fork();
    if (pid_ == 0) {
      // On success execl does not return, as the child becomes the Python process. The script gets
      // the folder and then one word for its behaviour; the closing nullptr ends the argument
      // list.
      execl("/usr/bin/python3", "python3", script.c_str(), folder.c_str(),
            slow     ? "slow"
            : refuse ? "refuse"
                     : "fast",
            nullptr);
      // Reached only if Python could not be started. _exit skips the exit handlers and static
      // destructors the child copied from the test program, which must run in the parent alone.
      _exit(127);
    }
    // At most 200 waits of 25 ms, so 5 seconds. When the file does not turn up the constructor
    // still finishes, and the tests notice by port() being 0.
    for (int i = 0; i < 200 && !std::filesystem::exists(folder + "/port"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    std::ifstream in(folder + "/port");
    in >> port_;
  }
  // Stops the script and then reaps it with waitpid, so no zombie process stays behind for the
  // rest of the run.
  ~SupplierPortal() {
    // The check matters beyond skipping useless work: fork gives -1 on failure, and kill(-1, ...)
    // would signal every process this user may signal.
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  int port() const { return port_; }
  // The text the script recorded of the request it received; an empty string if there is no such
  // file.
  std::string request() const {
    std::ifstream in(folder_ + "/request.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::string folder_;
  pid_t pid_ = -1;
  // Stays 0 when no port could be read, which is why each test asserts port() > 0 before it goes
  // on.
  int port_ = 0;
};

// Creates the settings table with the single record that GcpNumber later reads. A failed ASSERT
// leaves only this helper and not the calling test, so the caller runs on with the failure
// recorded.
void MakeGcp(const std::string& folder) {
  const std::string path = folder + "/GCP.DBF";
  ASSERT_TRUE(xbase::Table::Create(path, didodevo::GCP::Description().Spec()).ok());
  xbase::Table t;
  ASSERT_TRUE(t.open(path).ok());
  ASSERT_TRUE(t.append());
  // The background as the setup tool sets it; the text and grid colours
  // left 0 (not set).
  Put(t, "N1288BACK", runtime::Value(330));
  Put(t, "N1288GRAD", runtime::Value(12));
  ASSERT_TRUE(t.commit().ok());
}

// Opens the table anew on each call, so it sees what was written to the file and not what a window
// holds in memory. EXPECT is used because the ASSERT macros need a function returning void. A
// fraction would be cut off by the cast.
int GcpNumber(const std::string& folder, const char* field) {
  xbase::Table t;
  EXPECT_TRUE(t.open(folder + "/GCP.DBF").ok());
  return static_cast<int>(t.fieldGet(t.fieldPos(field)).number());
}

// Writes three suppliers: one with a web address that points at the test's portal, one without,
// and one that ends up deleted. The portal must be running first, as its port is stored here.
void MakeSuppliers(const std::string& folder, int port) {
  const std::string path = folder + "/Supplier.dbf";
  ASSERT_TRUE(xbase::Table::Create(path, peldll::Supplier::Description().Spec()).ok());
  xbase::Table t;
  xbase::OpenOptions o;
  o.shared = false;
  ASSERT_TRUE(t.open(path, o).ok());
  struct S {
    int ref, priority;
    const char* name;
    bool web;
  } rows[] = {{1, 2, "Glass Co", true}, {2, 1, "Local Glass", false}, {3, 3, "Gone Glass", false}};
  for (const S& s : rows) {
    ASSERT_TRUE(t.append());
    Put(t, "SREFNUM", runtime::Value(s.ref));
    Put(t, "SUPPNAME", runtime::Value(s.name));
    Put(t, "PRIORITY", runtime::Value(s.priority));
    if (s.web) {
      // The scheme is spelled out to get plain HTTP: a bare address counts as HTTPS on a port such
      // as 8080, as the StockRequest test shows with UsesHttps.
      Put(t, "IPADDRESS", runtime::Value("http://127.0.0.1"));
      Put(t, "IPPORT", runtime::Value(port));
      Put(t, "WEBID", runtime::Value("AB"));
      // Holds &, +, = and %, the characters that would be split or changed in a form body if the
      // request were sent without encoding.
      Put(t, "WEBPWORD", runtime::Value("p&ss+w=rd%"));
      // Only a folder; the request adds the program's name, giving /progs/tremwick.exe.
      Put(t, "WEBEXE", runtime::Value("/progs/"));
    }
  }
  // Acts on the current record, which is the last one appended by the loop, "Gone Glass". Another
  // row added after it would be the deleted one instead.
  ASSERT_TRUE(t.deleteRecord());  // a deleted supplier gets no columns
  ASSERT_TRUE(t.commit().ok());
}

// The visible row button of that caption.
QPushButton* RowButton(QWidget& w, int row, const QString& caption) {
  // Finds a button by position and caption, with no regard to which of the row's eight it is.
  // isVisible() is false for every child of a window not yet shown, so the window must be shown
  // before this can find anything.
  for (int c = 1; c <= 8; ++c) {
    auto* b = w.findChild<QPushButton*>(QString("ROW%1BUTTON%2").arg(row).arg(c));
    if (b && b->isVisible() && b->text() == caption) return b;
  }
  return nullptr;
}

::testing::AssertionResult ClickPath(QWidget& w, const QStringList& path, int firstRow = 1) {
  // Takes path[i] from row firstRow + i, so each click has to bring up the row the next caption is
  // looked for in. With firstRow 6 and three captions it clicks in rows 6, 7 and 8. The first
  // caption not found stops the walk and is named in the failure.
  for (int i = 0; i < path.size(); ++i) {
    QPushButton* b = RowButton(w, firstRow + i, path[i]);
    if (!b) return ::testing::AssertionFailure() << "row " << firstRow + i << " shows no " << path[i].toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
  }
  return ::testing::AssertionSuccess();
}

// Clicks the on-screen keys one by one: digits go to NUMBUTTON0 to NUMBUTTON9, the point to 10 and
// C, which clears the current entry, to 11. "C7" therefore replaces what was there by 7. Any other
// character has no button, so the string must hold only these.
void Keys(QWidget& w, const QString& keys) {
  for (QChar k : keys) {
    const int n = k == '.' ? 10 : k == 'C' ? 11 : k.digitValue();
    QTest::mouseClick(w.findChild<QPushButton*>(QString("NUMBUTTON%1").arg(n)), Qt::LeftButton);
  }
}

// The name must be that of an existing button, as the pointer found is passed on unchecked.
void Press(QWidget& w, const char* name) { QTest::mouseClick(w.findChild<QPushButton*>(name), Qt::LeftButton); }
QString Text(QWidget& w, const char* edit) { return w.findChild<QLineEdit*>(edit)->text(); }

// Pictures of the window for the documentation, when asked for.
void Picture(QWidget& w, const char* name) {
  // Without the environment variable nothing is grabbed or written. The folder must already exist,
  // since saving a picture does not create it.
  if (const char* dir = std::getenv("GLASS_SCREENSHOT_DIR")) w.grab().save(QString("%1/%2").arg(dir, name));
}

// Gives each test its own tables: GoogleTest builds a new fixture object per test, so nothing a
// test stores in the settings or stock reaches the next one.
class SelectionWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    // The sink is registered by address and is a member of this fixture, so TearDown takes it out
    // again before the fixture is destroyed.
    pel2dll::SetMessageSink(&sink);
    MakeGcp(folder.path());
    // The tables have to be in the folder before a test constructs WIN1288 on it.
    MakeSpanTable(folder.path(), StandardSpans());
    MakeTableA4(folder.path(), {{"B", "TC3", 1.0, 0.5, 3.0, 1.5}});
    // Each row is reference, name, thickness and a set of glass type bits; 1 | 4 marks one item as
    // available in two types.
    MakeStock(folder.path(), {{3, "clear laminate", 5, 2}, {4, "clear float", 5, 1 | 4}, {6, "silver mirror", 5, 256}});
  }
  void TearDown() override { pel2dll::SetMessageSink(nullptr); }
  RecordingSink sink;
  glass_testing::TempFolder folder;
  // Kept apart from the tables, for the portal's "port" and "request.txt". A portal declared in a
  // test body is destroyed before the fixture, so the script has stopped by the time this folder
  // goes.
  glass_testing::TempFolder portalFolder;
};

TEST_F(SelectionWindow, KeypadAPathToAResultWithStockAndPricesAndBack) {
  // Comes first because its port goes into the supplier table, and the window reads that table.
  // Being declared before the window, it also outlives it.
  SupplierPortal portal(portalFolder.path());
  ASSERT_GT(portal.port(), 0);
  MakeSuppliers(folder.path(), portal.port());
  WIN1288 w(nullptr, folder.path());
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  EXPECT_EQ(w.windowTitle(), "Vitrasel");
  EXPECT_TRUE(RowButton(w, 1, "External") && RowButton(w, 1, "Internal") && RowButton(w, 1, "Exclusions"));
  // Only the first row is on show at the start; a further row appears when the one above it is
  // answered.
  EXPECT_FALSE(w.findChild<QPushButton*>("ROW2BUTTON1")->isVisible());
  EXPECT_FALSE(w.findChild<QPushButton*>("NUMBUTTON10")->isVisible()) << "no point key for the height";
  EXPECT_FALSE(w.findChild<QWidget*>("BBROWSER1BOX")->isVisible());
  // Opening applies the colour defaults in memory and writes nothing.
  EXPECT_EQ(w.GETBUTTONTEXTCOLOR(), 15);
  EXPECT_EQ(w.GETBUTTONHOVERTEXTCOLOR(), 12);
  EXPECT_EQ(w.GETBUTTONSELECTEDTEXTCOLOR(), 14);
  EXPECT_EQ(GcpNumber(folder.path(), "N1288TEXT"), 0);

  // The keypad types into the height from the start; a fifth digit has no place.
  Keys(w, "12005");
  EXPECT_EQ(Text(w, "SIZE1"), "1200");
  Press(w, "WIDTHBUTTON");
  Keys(w, "600");
  EXPECT_EQ(Text(w, "SIZE2"), "600");
  // 1.2 m by 0.6 m is 0.720 square metres, and 1200 / 600 gives the ratio 2.000.
  EXPECT_EQ(Text(w, "SIZE3"), "0.720");
  EXPECT_EQ(Text(w, "ASPRAT"), "2.000");
  Keys(w, "C7");
  EXPECT_EQ(Text(w, "SIZE2"), "7");
  // Puts the width back to 600; the weight expected further down depends on it.
  Keys(w, "C600");

  ASSERT_TRUE(ClickPath(w, {"Internal", "Doors", "Decorative Panel", "Decorative Panel <= 0.26 sq m"}));
  auto* glass = w.findChild<QTableWidget*>("BBROWSER1");
  ASSERT_TRUE(glass->isVisible());
  EXPECT_TRUE(w.findChild<QLabel*>("MNOTES1")->isVisible());
  EXPECT_FALSE(w.findChild<QPushButton*>("NUMBUTTON1")->isVisible()) << "the keypad hides at a result";
  EXPECT_TRUE(w.findChild<QLabel*>("BBROWSER1TITLE")->text().contains("Use 5 mm Or 6 mm Annealed Glass"));
  ASSERT_EQ(glass->rowCount(), 4);
  EXPECT_EQ(glass->item(0, 0)->text(), "5");
  // The trailing space belongs to the text in the cell, so it must stay in the comparison.
  EXPECT_EQ(glass->item(3, 1)->text(), "Mirrored Glass ");
  // Each answered row repeats its answer in its first button.
  EXPECT_EQ(w.findChild<QPushButton*>("ROW3BUTTON1")->text(), "Decorative Panel");
  EXPECT_FALSE(w.findChild<QPushButton*>("ROW3BUTTON2")->isVisible());

  auto* stock = w.findChild<QTableWidget*>("BBROWSER3");
  ASSERT_TRUE(stock->isVisible());
  ASSERT_EQ(stock->rowCount(), 3);
  EXPECT_EQ(stock->item(1, 1)->text(), "Clear Float Toughened");
  // 5 mm glass weighs 5 x 2.5 = 12.5 kg per square metre, and 0.72 x 12.5 = 9.
  EXPECT_EQ(stock->item(0, 3)->text(), "9.0000") << "0.72 square metres at 12.5 kg";
  // Four columns of the item itself and five for each of the two suppliers left, 14 in all. The
  // deleted third supplier would have made it 19.
  EXPECT_EQ(stock->columnCount(), 4 + 5 * 2) << "one group of five columns per visible supplier";
  // Columns 4 to 8 belong to Glass Co with priority 2 and columns 9 to 13 to Local Glass with
  // priority 1, so the larger number stands further left.
  EXPECT_TRUE(stock->horizontalHeaderItem(9)->text().startsWith("Local Glass"))
      << "the highest priority first: " << stock->horizontalHeaderItem(9)->text().toStdString();
  // The prices arrive while the window stays responsive.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !w.askingSuppliers(); }, 10000));
  const int block2 = 4 + 1;  // supplier 1's "Blk $"
  // Checked first because a cell without a price has no item at all, and the next line
  // dereferences it.
  ASSERT_NE(stock->item(0, block2), nullptr);
  EXPECT_EQ(stock->item(0, block2)->text(), "40.00");
  // Column 8, the last of the first supplier's five.
  EXPECT_EQ(stock->item(0, block2 + 3)->text(), "81.50");
  EXPECT_EQ(stock->item(1, block2)->text(), "30.00");
  // A missing price is a missing item and not a zero, so it cannot be mistaken for a price of
  // 0.00.
  EXPECT_EQ(stock->item(2, block2), nullptr) << "reference 6 had no record";
  // The path, then the body as the portal decoded it: one #S for each of the three stock items, #U
  // with the id, #P with the password and a closing ##.
  EXPECT_EQ(portal.request(), "/progs/tremwick.exe\n#S3#S4#S6#UAB#Pp&ss+w=rd%##") << "the password arrives whole";
  EXPECT_TRUE(w.stockStatus().contains("plain HTTP")) << w.stockStatus().toStdString();
  Picture(w, "vitrasel-wizard-results.png");

  // A click on an earlier answer leaves the results and rebuilds that row.
  QTest::mouseClick(w.findChild<QPushButton*>("ROW2BUTTON1"), Qt::LeftButton);
  EXPECT_FALSE(w.tree().resultsShown());
  EXPECT_FALSE(w.findChild<QLabel*>("MNOTES1")->isVisible());
  EXPECT_TRUE(w.findChild<QPushButton*>("NUMBUTTON1")->isVisible());
  EXPECT_TRUE(RowButton(w, 3, "Fire Door") != nullptr);
}

// By the keyboard: each choice puts the focus back in the edit the keypad
// types into (here the width, its last target); Tab leaves each results
// grid for the next control; a step refused for want of the sizes puts the
// focus in the size the keypad types into.
TEST_F(SelectionWindow, AChoiceKeepsTheKeypadsEditAndTabLeavesTheResults) {
  WIN1288 w(nullptr, folder.path());
  w.show();
  // QApplication::focusWidget() is null while no window of the program is active, so the focus
  // checks below need an active window and not merely a visible one.
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  Keys(w, "1200");
  Press(w, "WIDTHBUTTON");
  Keys(w, "600");
  const QStringList path{"Internal", "Doors", "Decorative Panel", "Decorative Panel <= 0.26 sq m"};
  auto* glass = w.findChild<QTableWidget*>("BBROWSER1");
  auto* stock = w.findChild<QTableWidget*>("BBROWSER3");
  for (int i = 0; i < path.size(); ++i) {
    QPushButton* b = RowButton(w, i + 1, path[i]);
    ASSERT_NE(b, nullptr) << path[i].toStdString();
    // Moves the focus off the edit on purpose and presses the button with the space bar. Unless
    // the choice itself puts the focus back, it would still be on the button when it is read.
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Space);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << path[i].toStdString();
    EXPECT_EQ(focus->objectName().toStdString(), "SIZE2") << "after " << path[i].toStdString();
  }
  ASSERT_TRUE(glass->isVisible() && stock->isVisible());
  // The Down key needs a second row to move to.
  ASSERT_GT(glass->rowCount(), 1);
  glass->setFocus();
  QTest::keyClick(glass, Qt::Key_Down);
  EXPECT_EQ(glass->currentRow(), 1) << "the arrows still move within the grid";
  QTest::keyClick(glass, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), stock) << "Tab goes on to the stock";
  QTest::keyClick(stock, Qt::Key_Tab);
  EXPECT_NE(QApplication::focusWidget(), stock) << "and on out of it";
  // The focus could also sit in a child of the grid, such as a cell editor, which the comparison
  // with the grid itself would miss.
  EXPECT_FALSE(stock->isAncestorOf(QApplication::focusWidget()));

  // A second window, given no sizes. The list of messages is still empty here, so the count of one
  // below also shows that the first window, which had its sizes, asked for nothing.
  WIN1288 unsized(nullptr, folder.path());
  unsized.show();
  unsized.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&unsized));
  const QStringList external{"External",
                             "Other Buildings <= 10m Average Roof Height",
                             "Region B",
                             "Terrain TC 3",
                             "Topography Classification T2",
                             "Shielding Partial"};
  for (int i = 0; i < external.size(); ++i) {
    QPushButton* b = RowButton(unsized, i + 1, external[i]);
    ASSERT_NE(b, nullptr) << external[i].toStdString();
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Space);
  }
  ASSERT_EQ(sink.texts.size(), 1u) << "the sizes are asked for";
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), "SIZE1");
}

// The external path's wind step asks for the pane's size: the focus goes to
// the size that is missing, whichever the keypad typed into last.
TEST_F(SelectionWindow, TheExternalStepAskingForASizePutsTheFocusInTheMissingOne) {
  struct Case {
    const char* height;  // keyed into the height ("": none)
    const char* width;   // then into the width
    const char* focus;
  };
  // With both sizes missing the height comes first. With only the width given, the focus must go
  // to the height although the keypad typed into the width last.
  const Case cases[] = {{"", "", "SIZE1"}, {"1200", "", "SIZE2"}, {"", "600", "SIZE1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.height) + " x " + c.width);
    // The fixture lasts for all the cases, so the messages of the case before would otherwise be
    // counted again.
    sink.texts.clear();
    WIN1288 w(nullptr, folder.path());
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // An empty string presses no key. The width button is pressed in every case, which makes the
    // width the keypad's last target even when nothing is typed into it.
    Keys(w, c.height);
    Press(w, "WIDTHBUTTON");
    Keys(w, c.width);
    ASSERT_TRUE(ClickPath(w, {"External", "Other Buildings <= 10m Average Roof Height", "Region B", "Terrain TC 3",
                              "Topography Classification T2", "Shielding Partial"}));
    ASSERT_EQ(sink.texts.size(), 1u) << "the sizes are asked for";
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), c.focus);
  }
}

TEST_F(SelectionWindow, AButtonWithAPictureShowsItInAPictureWindowBelowTheKeypad) {
  const std::string file = folder.path() + "/advfile96.jpg";
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(Qt::red);
  // The format is given explicitly, so PNG data is written although the name ends in .jpg, and no
  // JPEG writer is needed.
  ASSERT_TRUE(image.save(QString::fromStdString(file), "PNG"));
  WIN1288 w(nullptr, folder.path());
  // Set before the click, as the picture is looked up in this folder when its button is chosen.
  w.tree().setPictureFolder(folder.path());
  w.show();
  ASSERT_TRUE(ClickPath(w, {"External", "Housing - Window > 1.2m From Corner"}));
  EXPECT_EQ(w.photo(), nullptr) << "no picture before a button with one";
  // Continues in row 3, where the path above stopped; the split lets the test see that no picture
  // window existed before this click.
  ASSERT_TRUE(ClickPath(w, {"Region A"}, 3));
  // A QPointer turns null when its object is deleted, so the check at the end can tell a closed
  // window without touching freed memory.
  QPointer<peldll::PHOTO> photo = w.photo();
  ASSERT_TRUE(photo);
  EXPECT_TRUE(photo->isVisible());
  EXPECT_EQ(photo->fileName(), file);
  EXPECT_EQ(photo->parentWidget(), &w) << "the wizard's own: it goes with the wizard";
  EXPECT_EQ(w.findChild<QLabel*>("PHOTO"), nullptr) << "no label of the wizard's own shows it";
  // Its lower-left corner: the "." key's, 50 pixels left and 300 down, on the wizard.
  const QRect key = w.findChild<QPushButton*>("NUMBUTTON10")->geometry();
  // The picture is a top-level window, so its position is in screen coordinates and must be mapped
  // into the wizard to compare it with the key. The height less 1 is its last row of pixels.
  const QPoint corner = w.mapFromGlobal(photo->pos() + QPoint(0, photo->height() - 1));
  // Held to at least 1: a key whose left edge is at 30 would give -20, and the expected corner is
  // then 1. The next line limits the other direction to the wizard's last row.
  EXPECT_EQ(corner.x(), std::max(1, key.left() - 50));
  EXPECT_EQ(corner.y(), std::min(w.height() - 1, key.bottom() + 300));
  Picture(w, "vitrasel-wizard-picture.png");
  if (const char* dir = std::getenv("GLASS_SCREENSHOT_DIR")) {
    QApplication::processEvents();
    // The whole screen: the picture window stands beside the wizard.
    QGuiApplication::primaryScreen()->grabWindow(0).save(QString("%1/vitrasel-photo.png").arg(dir));
  }

  // A button without a picture closes the window.
  QPushButton* next = nullptr;
  // Any visible button of row 4 will do, so the test does not depend on the captions there.
  for (int c = 1; c <= 8 && next == nullptr; ++c) {
    auto* b = w.findChild<QPushButton*>(QString("ROW4BUTTON%1").arg(c));
    if (b && b->isVisible()) next = b;
  }
  ASSERT_NE(next, nullptr);
  QTest::mouseClick(next, Qt::LeftButton);
  EXPECT_FALSE(photo) << "closed";
  EXPECT_EQ(w.photo(), nullptr);
}

TEST_F(SelectionWindow, TheTable6p1PairFollowsTheAngleAndTheIguBox) {
  WIN1288 w(nullptr, folder.path());
  // Turns the array into plain numbers for comparison. An array of any size but two becomes an
  // empty vector, which fails the comparison instead of reading past the end.
  auto pair = [&w] {
    const runtime::Array a = w.GETTABLE6P1();
    return a.size() == 2 ? std::vector<double>{a[0].number(), a[1].number()} : std::vector<double>{};
  };
  w.findChild<QLineEdit*>("ANGLE")->setText("");
  EXPECT_EQ(pair(), (std::vector<double>{0.57, 0.13})) << "no angle: flat";
  w.findChild<QCheckBox*>("IGUBOX")->setChecked(true);
  // Both figures are twice those of the flat case without the box: 2 x 0.57 and 2 x 0.13.
  EXPECT_EQ(pair(), (std::vector<double>{1.14, 0.26})) << "the unit's column";
  w.findChild<QLineEdit*>("ANGLE")->setText("80");
  // The box is still ticked here, so the zeros come from the angle alone.
  EXPECT_EQ(pair(), (std::vector<double>{0, 0}));
}

TEST_F(SelectionWindow, SizesTypedIntoTheEditsCountAsTheKeypadsAndTheResultFollows) {
  WIN1288 w(nullptr, folder.path());
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  auto* height = w.findChild<QLineEdit*>("SIZE1");
  auto* width = w.findChild<QLineEdit*>("SIZE2");
  // Selects the old text first so that the new text replaces it, and sends real key presses.
  // setText would not do, as Qt emits textEdited for the user's typing only.
  auto type = [](QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClicks(edit, text);
  };
  type(height, "1200");
  type(width, "600");
  EXPECT_EQ(Text(w, "SIZE3"), "0.720") << "typed as the keypad types";
  EXPECT_EQ(Text(w, "ASPRAT"), "2.000");

  type(height, "1000");
  type(width, "1200");
  ASSERT_TRUE(ClickPath(w, {"External", "Other Buildings <= 10m Average Roof Height", "Region B", "Terrain TC 3",
                            "Topography Classification T2", "Shielding Partial", "Windows", "4 Edge Support"}));
  auto* glass = w.findChild<QTableWidget*>("BBROWSER1");
  ASSERT_EQ(glass->rowCount(), 4);
  EXPECT_EQ(glass->item(2, 0)->text(), "4.00");
  // The pane grows at the result: the wind list and the result are those of the new pane.
  type(height, "2000");
  type(width, "2400");
  // 2 m by 2.4 m is 4.800 square metres. The ratio is the longer side over the shorter, 2400 /
  // 2000 = 1.200, although here the width is the longer.
  EXPECT_EQ(Text(w, "SIZE3"), "4.800");
  EXPECT_EQ(Text(w, "ASPRAT"), "1.200");
  EXPECT_TRUE(w.tree().resultsShown());
  // No button was clicked since the sizes changed: four rows became two, starting at 10.00, by the
  // typing alone.
  ASSERT_EQ(glass->rowCount(), 2);
  EXPECT_EQ(glass->item(0, 0)->text(), "10.00");
  EXPECT_EQ(glass->item(0, 1)->text(), "Annealed Glass ");
}

TEST_F(SelectionWindow, CancelStopsWaitingForASupplierThatDoesNotAnswer) {
  // The second argument makes the portal slow, so the request is still open when the button is
  // pressed.
  SupplierPortal portal(portalFolder.path(), true);
  ASSERT_GT(portal.port(), 0);
  MakeSuppliers(folder.path(), portal.port());
  WIN1288 w(nullptr, folder.path());
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  // Sets both sizes without the keypad; there is no function to hand the chosen glass to.
  w.SETSIZE(1200, 600, nullptr);
  ASSERT_TRUE(ClickPath(w, {"Internal", "Doors", "Decorative Panel", "Decorative Panel <= 0.26 sq m"}));
  EXPECT_TRUE(w.askingSuppliers()) << "the click came back while the supplier is still asked";
  // Lets the event loop run, so the window can bring up the cancel button and the request can get
  // going.
  QTest::qWait(100);
  ASSERT_TRUE(w.findChild<QPushButton*>("STOCKCANCEL")->isVisible());
  Press(w, "STOCKCANCEL");
  // Checked straight after the click with no wait: cancelling takes effect at once and not when
  // the supplier's answer or a time limit arrives.
  EXPECT_FALSE(w.askingSuppliers());
  EXPECT_TRUE(w.stockStatus().contains("cancelled"));
  EXPECT_EQ(w.findChild<QTableWidget*>("BBROWSER3")->item(0, 5), nullptr) << "no prices";
}

TEST_F(SelectionWindow, TheExternalWindStepWaitsForTheSizesAndTheWindKeysHoldDecimals) {
  WIN1288 w(nullptr, folder.path());
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  // Pointing at a button explains it; leaving it empties the text.
  QEvent enter(QEvent::Enter), leave(QEvent::Leave);
  // The events are sent directly to the button, so the test needs no real pointer and does not
  // depend on where it happens to be.
  QApplication::sendEvent(RowButton(w, 1, "External"), &enter);
  EXPECT_EQ(w.findChild<QLabel*>("MEXPLAIN")->text(),
            "External Selection Will Not Compute Unless Height And Width Are Supplied.");
  QApplication::sendEvent(RowButton(w, 1, "External"), &leave);
  EXPECT_EQ(w.findChild<QLabel*>("MEXPLAIN")->text(), "");
  ASSERT_TRUE(ClickPath(w, {"External", "Other Buildings <= 10m Average Roof Height", "Region B", "Terrain TC 3",
                            "Topography Classification T2", "Shielding Partial"}));
  // The last click was refused with one message, and row 7 stays hidden below.
  ASSERT_EQ(sink.texts.size(), 1u);
  // "IGU" toggles its box.
  auto* igu = w.findChild<QCheckBox*>("IGUBOX");
  Press(w, "IGUBUTTON");
  EXPECT_TRUE(igu->isChecked());
  EXPECT_TRUE(w.tree().igu());
  Press(w, "IGUBUTTON");
  EXPECT_FALSE(igu->isChecked());
  EXPECT_EQ(sink.texts[0], "External Selection Will Not Compute Unless Height And Width Are Supplied.");
  EXPECT_FALSE(w.findChild<QPushButton*>("ROW7BUTTON1")->isVisible());
  Keys(w, "1000");
  Press(w, "WIDTHBUTTON");
  Keys(w, "1200");
  // Starts again in row 6, the step that was refused. Now that both sizes are in, the same button
  // goes through and opens rows 7 and 8.
  ASSERT_TRUE(ClickPath(w, {"Shielding Partial", "Windows", "4 Edge Support"}, 6));
  EXPECT_EQ(Text(w, "WIND"), "1.000");
  EXPECT_EQ(w.findChild<QTableWidget*>("BBROWSER1")->item(1, 0)->text(), "6.38");
  Picture(w, "vitrasel-wizard-external.png");
  // The wind display takes one, two and three decimals, and no more.
  QTest::mouseClick(w.findChild<QPushButton*>("ROW2BUTTON1"), Qt::LeftButton);
  Press(w, "WINDBUTTON");
  EXPECT_TRUE(w.findChild<QPushButton*>("NUMBUTTON10")->isVisible());
  // The fourth decimal is dropped and not rounded: 1.5259 would round to 1.526, but the display
  // holds 1.525.
  Keys(w, "C1.5259");
  EXPECT_EQ(Text(w, "WIND"), "1.525");
}

// Each explanation over the choices shows whole, the longest (a side
// panel's, with its section) too: hovered or chosen.
TEST_F(SelectionWindow, EveryExplanationFitsItsBoxWhole) {
  WIN1288 w(nullptr, folder.path());
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  auto* explain = w.findChild<QLabel*>("MEXPLAIN");
  ASSERT_NE(explain, nullptr);
  // Lays the text out again with the label's own font, wrapped to the room inside it, and compares
  // sizes. The height shows too many lines; the width shows a single word too long to wrap.
  const auto fits = [explain] {
    const QRect room = explain->contentsRect();
    const QRect needed = QFontMetrics(explain->font())
                             .boundingRect(room, static_cast<int>(Qt::AlignCenter | Qt::TextWordWrap), explain->text());
    return needed.height() <= room.height() && needed.width() <= room.width();
  };
  int seen = 0;
  for (const QStringList& path : {QStringList{"Internal"}, QStringList{"External"}}) {
    ASSERT_TRUE(ClickPath(w, path));
    // Walks over every place a button could have, ten rows of eight, and leaves out those that do
    // not exist or are hidden.
    for (int row = 1; row <= 10; ++row) {
      for (int c = 1; c <= 8; ++c) {
        auto* b = w.findChild<QPushButton*>(QString("ROW%1BUTTON%2").arg(row).arg(c));
        if (b == nullptr || !b->isVisible()) continue;
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(b, &enter);
        // A button without an explanation has nothing to measure and is not counted.
        if (explain->text().isEmpty()) continue;
        ++seen;
        EXPECT_TRUE(fits()) << explain->text().toStdString();
      }
    }
  }
  // Without this the test would pass even if no button had shown any text.
  EXPECT_GT(seen, 0);
  ASSERT_TRUE(ClickPath(w, {"Internal", "Side Panels"}));
  EXPECT_TRUE(fits()) << explain->text().toStdString();
  Picture(w, "selection-side-panel-explanation.png");
}

TEST_F(SelectionWindow, SaveHandsTheChosenGlassBackAndTheColourCommandsStore) {
  WIN1288 w(nullptr, folder.path());
  // Stays empty until the window calls the function below, so has_value() tells that the save
  // really handed something over.
  std::optional<ChosenGlass> handed;
  w.SETSIZE(1200, 600, [&](const ChosenGlass& g) { handed = g; });
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  EXPECT_TRUE(w.findChild<QPushButton*>("OKBUTTON")->isVisible());
  ASSERT_TRUE(ClickPath(w, {"Internal", "Side Panels", "Not Fully Framed No Exposed Edges"}));
  // Rows count from 0, so this is the third row, the one with 6 mm toughened glass.
  w.findChild<QTableWidget*>("BBROWSER1")->selectRow(2);
  Press(w, "OKBUTTON");
  ASSERT_TRUE(handed.has_value());
  EXPECT_EQ(handed->height, 1200);
  EXPECT_EQ(handed->glass, (GlassRow{"6", "Toughened", 4}));

  // The third argument is a background from whoever opens the window. It takes the place of the
  // stored 330 for this window only, as the check on N1288BACK shows.
  WIN1288 c(nullptr, folder.path(), 95);
  EXPECT_EQ(c.scheme().background, 95);
  c.COLOURBUTTONTEXTSET(9);
  c.COLOURSTBSET(6);
  c.COLOURBACKGROUNDSET(0);
  // Read through a second opening of the table while the window is still open, so each colour
  // command must have written its value at once.
  EXPECT_EQ(GcpNumber(folder.path(), "N1288TEXT"), 9);
  EXPECT_EQ(GcpNumber(folder.path(), "N1288STB"), 6);
  EXPECT_EQ(GcpNumber(folder.path(), "N1288BACK"), 330) << "0 is ignored, and the opener's background is not stored";
  EXPECT_EQ(c.GETBUTTONTEXTCOLOR(), 9);
  // The palette for the hover text: its caption names the current number,
  // a pick stores it and closes the palette.
  QPointer<QWidget> picker = c.ShowColours(4);
  ASSERT_TRUE(picker);
  // 12 is the default hover colour, used because the settings table holds none.
  EXPECT_EQ(picker->windowTitle(), "Button Hover Text - Current color number is 12");
  static_cast<peldll::ColourWindow*>(picker.data())->Pick(60);
  EXPECT_EQ(GcpNumber(folder.path(), "N1288HOV"), 60);
  EXPECT_EQ(c.GETBUTTONHOVERTEXTCOLOR(), 60);
  QApplication::processEvents();
  // Either outcome counts as closed, since a closed window may still await its deletion.
  EXPECT_TRUE(picker.isNull() || !picker->isVisible());
}

TEST(FurtherWizards, TheBackgroundListWrapsWithinItsTenColours) {
  EXPECT_EQ(FurtherWizardBackground(1), 95);
  EXPECT_EQ(FurtherWizardBackground(2), 371);
  EXPECT_EQ(FurtherWizardBackground(10), 211);
  // The number counts from 1 and starts over after ten: 11 gives the first colour again and 20 the
  // tenth, as 10 does.
  EXPECT_EQ(FurtherWizardBackground(11), 95);
  EXPECT_EQ(FurtherWizardBackground(20), 211);
}

TEST(WeightCalculator, WeighsOnEachFocusChangeAndKeepsTheLastWeight) {
  App();
  // One square metre of 6 mm at 2.5 kg for each millimetre gives 15 kg.
  EXPECT_DOUBLE_EQ(PiecesWeight(1000, 1000, 6, 1), 15);
  EXPECT_DOUBLE_EQ(PiecesWeight(1000, 1000, 6, 2), 30);
  // 5.76 is weighed as 5 mm (5 x 2.5 = 12.5) and 5.77 as 6 mm (6 x 2.5 = 15), so the weight goes
  // up in steps and not in proportion to the thickness typed.
  EXPECT_DOUBLE_EQ(PiecesWeight(1000, 1000, 5.76, 1), 12.5);
  EXPECT_DOUBLE_EQ(PiecesWeight(1000, 1000, 5.77, 1), 15);
  WEIGHTCALCULATOR d(nullptr);
  EXPECT_EQ(d.windowTitle(), "Weight Calculator");
  d.VALUESSET(1200, 2400, 6, 1);
  // 1.2 m x 2.4 m = 2.88 square metres, times 15 kg is 43.2.
  EXPECT_EQ(d.weightText(), "43.2000");
  d.show();
  Picture(d, "weight-calculator.png");
  d.findChild<QLineEdit*>("MQTY")->setText("0");
  d.CALCWEIGHT();
  EXPECT_EQ(d.weightText(), "43.2000") << "a quantity of 0 leaves the last weight";
}

// The item's form opened from the glass stock list holds its own item: the
// list moved on and then closed, the form still saves onto its item.
TEST(StockForm, TheFormSavesOntoItsItemAfterTheListMovedAndClosed) {
  App();
  glass_testing::TempFolder folder;
  // The data path is shared by the whole program and the list is given no folder of its own, so
  // each test sets it before opening anything.
  pel3dll::SetDataPath(folder.path() + "/");
  MakeGcp(folder.path());
  MakeStock(folder.path(), {{3, "clear laminate", 5, 2}, {4, "clear float", 5, 1 | 4}});
  auto list = std::make_unique<CORVANSTOCKLIST>(nullptr);
  ASSERT_TRUE(list->stock().isOpen());
  (void)list->stock().setOrder(0);
  // With order 0 the table runs in the order of its records, so the top is the first item made
  // above and skip(1) leads to the second.
  ASSERT_TRUE(list->stock().goTop());
  // The form is found as the one STOCK1288FORM that was not a top-level window before VIEWFORM, so
  // a form left by another test cannot be picked up.
  const auto before = QApplication::topLevelWidgets();
  list->VIEWFORM();
  QPointer<STOCK1288FORM> form;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* f = qobject_cast<STOCK1288FORM*>(w); f && !before.contains(w)) form = f;
  ASSERT_FALSE(form.isNull());
  EXPECT_EQ(form->findChild<QLineEdit*>("MPRODUCT")->text(), "clear laminate");
  // Moves the list's table to "clear float". If the form shared that position, its save would land
  // on this item.
  ASSERT_TRUE(list->stock().skip(1));
  list.reset();
  ASSERT_FALSE(form.isNull()) << "the form outlives the list";
  form->findChild<QLineEdit*>("MPRODUCT")->setText("clear laminate 6.38");
  form->SAVERECORD();
  // Opened anew after the save, so the check reads the file; the second item must be unchanged.
  peldll::CGStock stock(peldll::OpenArgs{.file = folder.path() + "/cgstock.dbf"});
  ASSERT_TRUE(stock.goTop());
  EXPECT_EQ(runtime::AllTrim(stock.fieldGet("PRODUCT").text()), "clear laminate 6.38");
  ASSERT_TRUE(stock.skip(1));
  EXPECT_EQ(runtime::AllTrim(stock.fieldGet("PRODUCT").text()), "clear float");
  // The list is gone, so the test deletes the form itself.
  delete form.data();
}

TEST(StockForm, SavingKeepsTheBitsNoBoxShows) {
  App();
  // The first argument is the stored value and the second what the boxes say. 1024 has no box, so
  // it is taken from the stored value; in the next line the 1 is dropped because its box is clear.
  EXPECT_EQ(CombineGlassType(1 | 4 | 1024 | 8192, 1 | 4 | 8192), 1 | 4 | 1024 | 8192);
  EXPECT_EQ(CombineGlassType(1 | 1024, 0), 1024);
  glass_testing::TempFolder folder;
  pel3dll::SetDataPath(folder.path() + "/");
  MakeGcp(folder.path());
  MakeStock(folder.path(), {{7, "clear", 6, 1 | 4 | 1024 | 8192}});
  peldll::CGStock stock(peldll::OpenArgs{.file = folder.path() + "/cgstock.dbf"});
  ASSERT_TRUE(stock.isOpen());
  {
    // With false the form edits the record the table stands on; with true, as further down, it
    // adds a new one.
    STOCK1288FORM form(nullptr, OwnGlassStock(stock, false), runtime::Array{runtime::Value(false)});
    EXPECT_TRUE(form.findChild<QCheckBox*>("CBANNEALED")->isChecked());
    EXPECT_TRUE(form.findChild<QCheckBox*>("CBLAMINATEDTOUGHENED")->isChecked());
    EXPECT_FALSE(form.findChild<QCheckBox*>("CBDEFLECTION")->isChecked());
    form.findChild<QCheckBox*>("CBTOUGHENED")->setChecked(false);
    form.findChild<QCheckBox*>("CBDEFLECTION")->setChecked(true);
    form.findChild<QLineEdit*>("MPRODUCT")->setText("clear float");
    form.show();
    Picture(form, "stock-form.png");
    ASSERT_TRUE(form.SaveRecord());
  }
  ASSERT_TRUE(stock.goTop());
  // 1 + 4 + 1024 + 8192 less the 4 of the cleared box. Ticking the deflection box adds no bit to
  // this field.
  EXPECT_EQ(static_cast<int>(stock.fieldGet("GTYPEN").number()), 1 | 1024 | 8192);
  EXPECT_EQ(runtime::AllTrim(stock.fieldGet("PRODUCT").text()), "clear float");
  {
    STOCK1288FORM form(nullptr, OwnGlassStock(stock, true), runtime::Array{runtime::Value(true)});
    form.findChild<QLineEdit*>("MPRODUCT")->setText("grey");
    form.findChild<QLineEdit*>("MTHICK")->setText("6.38");
    form.findChild<QCheckBox*>("CBLAMINATED")->setChecked(true);
    ASSERT_TRUE(form.SaveRecord());
  }
  EXPECT_EQ(stock.recCount(), 2u);
  ASSERT_TRUE(stock.goTo(2));
  // The blank counter moves from 0 to 1, and 1 is free because the installed item holds 7. The new
  // reference is thus the next free one after the counter and not the highest plus one.
  EXPECT_EQ(static_cast<int>(stock.fieldGet("PRODUCTREF").number()), 1) << "the counter's next reference";
  EXPECT_DOUBLE_EQ(stock.fieldGet("THICK").number(), 6.38);
  EXPECT_EQ(GcpNumber(folder.path(), "PRODUCTREF"), 1);
}

// A thickness typed in the digits of any script is saved as the number
// typed, never as 0 without a word.
TEST(StockForm, AThicknessTypedInAnyScriptsDigitsIsSavedAsTyped) {
  App();
  // The decimal point is the ASCII one in each case, and only the digits change script. The whole
  // number covers a text with no ASCII character at all.
  const struct Case {
    const char* name;
    const char16_t* typed;
    double thick;
  } cases[] = {
      {"ASCII", u"6.38", 6.38},
      {"Arabic-Indic", u"\u0666.\u0663\u0668", 6.38},
      {"Arabic-Indic, whole", u"\u0666", 6},
      {"full-width", u"\uFF16.\uFF13\uFF18", 6.38},
      {"Devanagari", u"\u096C.\u0969\u096E", 6.38},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    glass_testing::TempFolder folder;
    pel3dll::SetDataPath(folder.path() + "/");
    MakeGcp(folder.path());
    // The stock starts empty, so the item saved below is record 1.
    MakeStock(folder.path(), {});
    peldll::CGStock stock(peldll::OpenArgs{.file = folder.path() + "/cgstock.dbf"});
    ASSERT_TRUE(stock.isOpen());
    {
      STOCK1288FORM form(nullptr, OwnGlassStock(stock, true), runtime::Array{runtime::Value(true)});
      form.show();
      QTest::keyClicks(form.findChild<QLineEdit*>("MPRODUCT"), "6.38 Laminated Clear");
      // QTest::keyClicks sends Latin-1 characters, which does for the product name; digits of
      // other scripts have to be entered in another way.
      glass_testing::TypeText(form.findChild<QLineEdit*>("MTHICK"), QString::fromUtf16(c.typed));
      form.findChild<QCheckBox*>("CBLAMINATED")->setChecked(true);
      ASSERT_TRUE(form.SaveRecord());
    }
    ASSERT_EQ(stock.recCount(), 1u);
    ASSERT_TRUE(stock.goTo(1));
    EXPECT_DOUBLE_EQ(stock.fieldGet("THICK").number(), c.thick);
  }
}

// The glass stock reaches the folder apart from its counter (installed,
// copied, restored): a new item never takes a reference an installed one
// holds, whatever the counter says, and the counter then holds the one given.
TEST(StockForm, ANewItemTakesAReferenceNoInstalledItemHolds) {
  App();
  const struct Case {
    const char* name;
    std::vector<int> installed;
    int counter;
    int expected;
  } cases[] = {
      {"installed, the counter blank", {1, 2, 3}, 0, 4}, {"installed, the counter behind", {1, 2, 3}, 1, 4},
      {"installed, the counter equal", {1, 2, 3}, 3, 4}, {"installed, the counter ahead", {1, 2, 3}, 5, 6},
      {"none installed, the counter blank", {}, 0, 1},   {"none installed, the counter ahead", {}, 5, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    glass_testing::TempFolder folder;
    pel3dll::SetDataPath(folder.path() + "/");
    MakeGcp(folder.path());
    {
      xbase::Table gcp;
      // Writing to an existing record takes its lock first. The chain stops at the first step that
      // fails, so nothing is locked in a table that did not open. The table is closed at the end
      // of this block, before the form uses the counter.
      ASSERT_TRUE(gcp.open(folder.path() + "/GCP.DBF").ok() && gcp.goTop() && gcp.lockRecord());
      Put(gcp, "PRODUCTREF", runtime::Value(static_cast<double>(c.counter)));
      ASSERT_TRUE(gcp.commit().ok());
    }
    std::vector<Stock> rows;
    for (int ref : c.installed) rows.push_back({ref, "10.38 Laminated Clear", 10.38, 2});
    MakeStock(folder.path(), rows);
    peldll::CGStock stock(peldll::OpenArgs{.file = folder.path() + "/cgstock.dbf"});
    ASSERT_TRUE(stock.isOpen());
    {
      // As the stock list's Add opens it.
      STOCK1288FORM form(nullptr, OwnGlassStock(stock, true), runtime::Array{runtime::Value(true)});
      form.findChild<QLineEdit*>("MPRODUCT")->setText("6.38 Laminated Grey");
      form.findChild<QLineEdit*>("MTHICK")->setText("6.38");
      form.findChild<QCheckBox*>("CBLAMINATED")->setChecked(true);
      ASSERT_TRUE(form.SaveRecord());
    }
    // A multiset keeps duplicates, so a reference given twice shows as a count of 2; a set would
    // hide it.
    std::multiset<int> refs;
    (void)stock.setOrder(0);
    // Goes through all records in record order. On an empty table goTop fails and the loop does
    // not start.
    for (bool more = stock.goTop(); more && !stock.eof(); more = stock.skip(1))
      refs.insert(static_cast<int>(stock.fieldGet("PRODUCTREF").number()));
    EXPECT_EQ(refs.count(c.expected), 1u) << "the new item's reference, held by it alone";
    EXPECT_EQ(refs.size(), c.installed.size() + 1);
    EXPECT_EQ(GcpNumber(folder.path(), "PRODUCTREF"), c.expected) << "the counter holds the reference given";
  }
}

TEST(ToolWindows, TheGlassListCaptionAndTheAboutNotice) {
  App();
  // Empty notes are left out, the others are trimmed, and each ends with a carriage return and
  // line feed, the last one too.
  EXPECT_EQ(NotesCaption({"A", "", "  B  "}), "A\r\nB\r\n");
  EXPECT_EQ(NotesCaption({}), "");
  EXPECT_EQ(CopyrightPart("Corvan Software Copyright 2024"), "Copyright 2024");
  EXPECT_EQ(CopyrightPart("Corvan Software"), "Corvan Software");
  WIN1288BROWSER list(nullptr, {{"6", "Toughened Glass"}, {"", "Refer To AS 1288 Table 5.1"}}, {"Note"});
  EXPECT_EQ(list.windowTitle(), "List of Allowable Glass Types");
  glass_testing::TempFolder folder;
  // The settings file does not exist yet, and the dialog must open all the same.
  _1288HELPABOUT about(nullptr, folder.file("vitrasel.ini"));
  EXPECT_EQ(about.windowTitle(), "About Vitrasel");
  EXPECT_EQ(about.findChild<QLabel*>("CORVANWEB2")->text(), "Version : V1.0 B17 - 01/01/2024");
  // Without a settings file the web address and the notice line are empty.
  EXPECT_EQ(about.findChild<QLabel*>("CORVANWEB")->text(), "");
  EXPECT_EQ(about.findChild<QLabel*>("CORVANWEB4")->text(), "");
  EXPECT_FALSE(about.findChild<QLabel*>("BLOGO")->pixmap().isNull());

  folder.write("vitrasel.ini",
               "# the About dialog\r\nAboutWebAddress = https://glass.example/vitrasel\r\n"
               "AboutNotice=Glass to AS 1288 & AS 1170\r\n");
  // Each change of the file is followed by a new dialog, as the one already open keeps what it
  // read. The first file has a comment line, spaces around one equals sign and CRLF line ends,
  // none of which may show up in the values.
  _1288HELPABOUT set(nullptr, folder.file("vitrasel.ini"));
  auto* web = set.findChild<QLabel*>("CORVANWEB");
  EXPECT_EQ(web->text(), "<a href=\"https://glass.example/vitrasel\">https://glass.example/vitrasel</a>");
  EXPECT_TRUE(web->openExternalLinks());
  EXPECT_EQ(set.findChild<QLabel*>("CORVANWEB4")->text(), "Glass to AS 1288 & AS 1170");
  set.show();
  Picture(set, "vitrasel-about.png");
  // Anything but a web address is shown, never opened.
  folder.write("vitrasel.ini", "AboutWebAddress=file:///etc/passwd\n");
  _1288HELPABOUT other(nullptr, folder.file("vitrasel.ini"));
  EXPECT_FALSE(other.findChild<QLabel*>("CORVANWEB")->openExternalLinks());
  EXPECT_EQ(other.findChild<QLabel*>("CORVANWEB")->text(), "file:///etc/passwd");
}

TEST(ToolWindows, TheLogoIsAPictureOfItsOwnSize) {
  App();
  const BMCSLOGO logo;
  EXPECT_EQ(logo.width(), BMCSLOGO::kWidth);
  EXPECT_EQ(logo.height(), BMCSLOGO::kHeight);
  const QImage image = logo.toImage();
  // Compares the centre with a point near the left edge at the same height; a tile of one plain
  // colour would make them equal.
  EXPECT_NE(image.pixelColor(image.width() / 2, image.height() / 2), image.pixelColor(4, image.height() / 2))
      << "panes drawn on the tile";
  EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "the tile's corners are round";
}

TEST(SpanBrowser, ThirtyNineColumnsBandByBandWithinEachCoefficient) {
  const std::vector<SpanColumn> c = SpanBrowserColumns();
  // 3 leading columns and 4 coefficients of 9 columns each make 39. K1 takes 3 to 11, the last of
  // them for two sides, K2 begins at 12 and K4 ends at 38.
  ASSERT_EQ(c.size(), 39u);
  EXPECT_EQ(c[0].caption, "Thick");
  EXPECT_EQ(c[3].field, "ASP1100");
  EXPECT_EQ(c[3].caption, "AR=1,K1");
  EXPECT_EQ(c[11].field, "ASP1000");
  EXPECT_EQ(c[11].caption, "2 Sides,K1");
  EXPECT_EQ(c[12].caption, "AR=1,K2");
  EXPECT_EQ(c[38].caption, "2 Sides,K4");
}

TEST(StockRequest, TextPathAndReply) {
  // The references keep the order given, each behind #S, followed by id and password; ## closes
  // the text. With no references the rest stays the same.
  EXPECT_EQ(StockRequestText({12, 57}, "AB", "pw"), "stockrequest=#S12#S57#UAB#Ppw##");
  EXPECT_EQ(StockRequestText({}, "AB", "pw"), "stockrequest=#UAB#Ppw##");
  // A space becomes %20 and a real + becomes %2B, so the two cannot be confused when the form is
  // decoded.
  EXPECT_EQ(PercentEncode("#Ua b&c+d=e%"), "%23Ua%20b%26c%2Bd%3De%25");
  EXPECT_EQ(StockRequestPath("/progs/"), "/progs/tremwick.exe");
  // The slash before the program's name is added only if the folder lacks one, and an empty folder
  // gives the root.
  EXPECT_EQ(StockRequestPath("progs"), "progs/tremwick.exe");
  EXPECT_EQ(StockRequestPath(""), "/tremwick.exe");
  // The reply lists 57 before 12 although 12 was asked first: prices are matched by the reference
  // after R and not by position. T, B, S and C fill the four prices in that order.
  const auto prices = ParseStockReply("R57T81.50B40.00S42.25C60.00R12T70.00B30.00S31.00C45.00E", {12, 57});
  EXPECT_EQ(prices.at(57), (ItemPrices{81.5, 40, 42.25, 60}));
  EXPECT_EQ(prices.at(12), (ItemPrices{70, 30, 31, 45}));
  // A line of plain text gives no prices and no failure here; telling a refusal from an empty
  // answer is left to AskSupplier.
  EXPECT_TRUE(ParseStockReply("No match Password", {12}).empty());
  const auto cut = ParseStockReply("R12T1B2S3", {12});
  // C is absent, so its price stays 0.
  EXPECT_EQ(cut.at(12), (ItemPrices{1, 2, 3, 0})) << "a record short of its last marker keeps what it had";
  EXPECT_EQ(ParseStockReply("R9T1B1S1C1R12T5B5S5C5E", {12}).size(), 1u) << "an unasked reference is skipped";
  SupplierAddress a{"10.0.0.1", 8080, "", "AB", "pw"};
  // Without a scheme in the address the port decides: 8080 counts as HTTPS and 80 as plain HTTP.
  EXPECT_TRUE(UsesHttps(a));
  a.port = 80;
  EXPECT_FALSE(UsesHttps(a));
  a.address = "https://portal.example";
  // The port is still 80, so a scheme in the address outweighs it.
  EXPECT_TRUE(UsesHttps(a));
  EXPECT_EQ(HostOf(a), "portal.example");
  // A supplier is left out when its port is 0, and in the next line when it has no id.
  EXPECT_FALSE(SupplierAsked({"h", 0, "", "AB", ""}));
  EXPECT_FALSE(SupplierAsked({"h", 80, "", "", ""}));
}

TEST(StockRequest, ASupplierThatDoesNotAnswerTimesOut) {
  glass_testing::TempFolder folder;
  SupplierPortal portal(folder.path(), true);
  ASSERT_GT(portal.port(), 0);
  const auto start = std::chrono::steady_clock::now();
  // The last argument is the time limit in milliseconds. The 5 seconds allowed below are far more
  // than the 500 asked for, so a busy machine does not fail the test.
  const SupplierAnswer answer = AskSupplier({"http://127.0.0.1", portal.port(), "", "AB", "pw"}, {1}, 500);
  EXPECT_FALSE(answer.ok);
  EXPECT_TRUE(answer.plain);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(answer.error.find("pw"), std::string::npos) << "no password in the error";
  // # separates the parts of the request text, so this id would be read as #UA followed by a part
  // #B.
  const SupplierAnswer hash = AskSupplier({"http://127.0.0.1", portal.port(), "", "A#B", "pw"}, {1}, 500);
  EXPECT_FALSE(hash.ok);
}

// A supplier refusing the log-on answers a line of text: told with its
// words (never the password), not taken for a supplier without prices.
TEST(StockRequest, ASupplierRefusingTheLogOnIsTold) {
  glass_testing::TempFolder folder;
  SupplierPortal portal(folder.path(), false, true);
  ASSERT_GT(portal.port(), 0);
  const SupplierAnswer refused = AskSupplier({"http://127.0.0.1", portal.port(), "", "AB", "pw"}, {3, 4});
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.error, "it answered \"No match Password\"");
  // The password "match" occurs in the reply "No match Password", so quoting the reply would give
  // it away; the error falls back to a fixed text.
  const SupplierAnswer secret = AskSupplier({"http://127.0.0.1", portal.port(), "", "AB", "match"}, {3});
  EXPECT_FALSE(secret.ok);
  EXPECT_EQ(secret.error, "it answered without prices") << "a reply holding the password is not repeated";
}

}  // namespace selection_window_test
