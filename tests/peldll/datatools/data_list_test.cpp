// The data file browser through its windows: opened from the re-index
// facility's Edit on a table held exclusively, its own deleted-records
// choice, a command composed and executed, Remove Memo without doubles,
// the SDF export's overwrite question and the column total; and the
// structure check from its button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QPointer>
#include <filesystem>
#include <fstream>

#include "peldll/datatools/add_commands.h"
#include "peldll/datatools/data_file_command.h"
#include "peldll/datatools/data_file_structure.h"
#include "peldll/datatools/data_list.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/tables/column_formats.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/read_failure.h"
#include "peldll/windows/bbrowser_color.h"
#include "peldll/windows/reindex_window.h"
#include "tests/peldll/windows/windows_fixture.h"
#include "tests/support/crash_points.h"

namespace {

using namespace peldll;
using runtime::Value;
using windows_testing::RecordingSink;

inline constexpr ColumnFormat Pane_NOTES = OwnFormat("NOTES", "Notes", "Pane_NOTES", 'M', 10);
inline constexpr ColumnFormat Pane_QTY = OwnFormat("QTY", "Qty", "Pane_QTY", 'N', 8, 2);

const TableDesc& PaneDesc() {
  static const TableDesc d{"Pane",
                           "Panes.dbf",
                           Folder::Data,
                           true,
                           1,
                           {Col("NAME", Character20), Col("QTY", Pane_QTY), Col("NOTES", Pane_NOTES)},
                           {{"Panes", "", {{"NAME", "UPPER(NAME)", "", true}, {"QTY", "QTY", "", false}}}}};
  return d;
}

class Browser : public testing::Test {
 protected:
  void SetUp() override {
    windows_testing::App();
    const QByteArray platform = qgetenv("GLASS_TEST_PLATFORM");
    datatools::AddCommands(gui::Commands::shell());
    path = folder.path() + "/panes.dbf";
    ASSERT_TRUE(xbase::Table::Create(path, PaneDesc().Spec()).ok());
    xbase::Table t;
    ASSERT_TRUE(t.open(path).ok());
    const char* names[] = {"Clear Float", "Tinted Bronze", "Clear Low-E", "Mirror", "x .or. .T."};
    const double qty[] = {-2.5, 10.25, 0.75, 4, 1};
    for (int i = 0; i < 5; ++i) {
      ASSERT_TRUE(t.append());
      ASSERT_TRUE(t.fieldPut(1, Value(std::string(names[i]))));
      ASSERT_TRUE(t.fieldPut(2, Value(qty[i])));
      ASSERT_TRUE(t.fieldPut(3, Value("memo of " + std::string(names[i]))));
      if (i == 3) {
        ASSERT_TRUE(t.deleteRecord());
      }
      ASSERT_TRUE(t.commit().ok());
    }
  }
  void TearDown() override {
    delete list;
    delete reindex;
    xbase::SetDeletedHidden(false);
  }
  DataList* Open() {
    reindex = new ReIndexWindow(nullptr, {{"Panes Of Glass", path, &PaneDesc()}});
    reindex->EditButton();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<DataList*>(w)) list = d;
    return list;
  }
  template <class T = QWidget>
  T* Get(QWidget* in, const char* name) {
    T* c = in->findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  // Each click a command of its own, as the program's application object
  // makes every user's action.
  void Click(QWidget* in, const char* name) {
    const xbase::CommandStart click;
    QTest::mouseClick(Get(in, name), Qt::LeftButton);
  }
  void Pick(QComboBox* box, const QString& text) {
    box->setCurrentIndex(box->findText(text));
    emit box->activated(box->currentIndex());
  }
  int Count(bool deleted) {
    xbase::Table t;
    EXPECT_TRUE(t.open(path, {.shared = true, .readOnly = true}).ok() || list != nullptr);
    xbase::Table& use = list ? list->table() : t;
    use.setDeletedHidden(false);
    int n = 0;
    for (uint32_t r = 1; r <= use.recCount(); ++r) n += (use.goTo(r) && use.deleted() == deleted) ? 1 : 0;
    use.setDeletedHidden(list ? std::optional<bool>(list->lDeletedHidden()) : std::nullopt);
    return n;
  }
  // The rows a walk of the browser's table shows.
  int Visible() {
    int n = 0;
    for (list->table().goTop(); !list->table().eof(); list->table().skip()) ++n;
    return n;
  }
  DataFileCommand* Composer() {
    Click(list, "CompileButton");
    return list->findChild<DataFileCommand*>();
  }

  glass_testing::TempFolder folder;
  std::string path;
  RecordingSink sink;
  windows_testing::FastLocks fast;
  ReIndexWindow* reindex = nullptr;
  DataList* list = nullptr;
};

TEST_F(Browser, OpensExclusivelyFromEdit) {
  // Another workstation has the table open: Edit is refused and closes nothing.
  {
    xbase::Table other;
    ASSERT_TRUE(other.open(path).ok());
    reindex = new ReIndexWindow(nullptr, {{"Panes Of Glass", path, &PaneDesc()}});
    reindex->EditButton();
    EXPECT_TRUE(sink.saw("Exclusive Use of Panes Of Glass Not Available"));
    EXPECT_TRUE(other.isOpen());
    delete reindex;
    reindex = nullptr;
  }
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(list->windowTitle(), "Panes O");
  EXPECT_EQ(list->mfile()->text(), "Panes O");
  EXPECT_EQ(list->IndexBox()->count(), 3);
  EXPECT_EQ(list->IndexBox()->itemText(1), "NAME : UPPER(NAME)");
  EXPECT_EQ(Get<QPushButton>(list, "DeletedButton")->text(), "Show Deleted");
  EXPECT_EQ(Visible(), 4);
  xbase::Table again;
  EXPECT_FALSE(again.open(path).ok()) << "held exclusively while browsed";
}

TEST_F(Browser, DeletedRecordsAreTheBrowsersOwnChoice) {
  ASSERT_NE(Open(), nullptr);
  Click(list, "DeletedButton");
  EXPECT_EQ(Get<QPushButton>(list, "DeletedButton")->text(), "Hide Deleted");
  EXPECT_EQ(Visible(), 5);
  EXPECT_FALSE(xbase::DeletedHidden());
  xbase::SetDeletedHidden(true);
  list->grid()->reload();
  EXPECT_EQ(Visible(), 5) << "the program's setting does not hide them here";
  Click(list, "DeletedButton");
  EXPECT_TRUE(xbase::DeletedHidden()) << "and the browser does not change the program's";
  EXPECT_EQ(Visible(), 4);
}

// A Replace whose value does not fit one row is refused before any row is
// written, and the box names the row.
TEST_F(Browser, AReplaceThatDoesNotFitARowChangesNoRowAndNamesIt) {
  ASSERT_NE(Open(), nullptr);
  Click(list, "ExecuteButton");
  DataFileCommand* c = list->findChild<DataFileCommand*>();
  ASSERT_NE(c, nullptr);
  // 10.25 + 99990 is 100000.25, one digit past QTY's N 8.2; -2.5 + 99990 fits.
  Pick(c->CommandBox(), "Replace All <Field> with <Field> + ??");
  Pick(c->FieldBox(), "QTY");
  Pick(c->SourceBox(), "QTY");
  c->ValueEdit()->setText("99990");
  Click(c, "SaveButton");
  Click(list, "ExecuteButton");
  ASSERT_FALSE(sink.boxes.empty());
  EXPECT_EQ(sink.boxes.back().text.rfind("The Command Failed: Record 2: ", 0), 0u) << sink.boxes.back().text;
  const double before[] = {-2.5, 10.25, 0.75, 4, 1};
  for (uint32_t r = 1; r <= 5; ++r) {
    ASSERT_TRUE(list->table().goTo(r));
    EXPECT_DOUBLE_EQ(list->table().fieldGet(2).number(), before[r - 1]) << "record " << r;
  }
}

// The composer opens on its first field, and Enter in a field saves the
// command (its Save is the default button, not the file's "..."); Escape
// leaves it without arming one.
TEST_F(Browser, TheComposerOpensOnItsFirstFieldAndTakesEnterAndEscape) {
  struct Case {
    const char* name;
    Qt::Key key;
    bool armed;
  } cases[] = {{"Enter saves", Qt::Key_Return, true}, {"Escape leaves", Qt::Key_Escape, false}};
  ASSERT_NE(Open(), nullptr);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Click(list, "CompileButton");
    QPointer<DataFileCommand> c = list->findChild<DataFileCommand*>();
    ASSERT_NE(c, nullptr);
    c->activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(c->focusWidget(), c->CommandBox());
    Pick(c->CommandBox(), "Replace All <Field> with ??");
    Pick(c->FieldBox(), "QTY");
    c->ValueEdit()->setText("5");
    c->ValueEdit()->setFocus();
    // A modal window the key opens (the file's browser) is closed and named.
    QStringList opened;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&opened] {
      if (QWidget* m = QApplication::activeModalWidget()) {
        opened << m->windowTitle();
        m->close();
      }
    });
    closer.start(20);
    QTest::keyClick(c->ValueEdit(), k.key);
    QApplication::processEvents();
    closer.stop();
    EXPECT_TRUE(opened.isEmpty()) << opened.join(", ").toStdString();
    EXPECT_TRUE(c.isNull() || !c->isVisible()) << "the composer closes";
    const std::string command = Get<QLineEdit>(list, "mCommand")->text().toStdString();
    EXPECT_EQ(command == "Replace All QTY With 5", k.armed) << command;
    if (c) c->close();
    QApplication::processEvents();
  }
}

TEST_F(Browser, ComposedCommandsRunOnTypedValues) {
  ASSERT_NE(Open(), nullptr);
  // Execute with nothing armed opens the composer.
  Click(list, "ExecuteButton");
  DataFileCommand* c = list->findChild<DataFileCommand*>();
  ASSERT_NE(c, nullptr);
  // "x .or. .T." typed as the value is a text to compare: it matches the one
  // record of that name only, never every record.
  Pick(c->CommandBox(), "Delete All For <Field> = ??");
  EXPECT_EQ(list->mCommand()->text(), "Delete All For <Field> = ??");
  Pick(c->ConditionBox(), "NAME");
  Pick(c->OperandBox(), "Is Equal To");
  c->ValueEdit()->setText("x .or. .T.");
  Click(c, "SaveButton");
  EXPECT_EQ(list->mCommand()->text(), "Delete All For NAME Is Equal To x .or. .T.");
  Click(list, "ExecuteButton");
  EXPECT_TRUE(sink.saw("The Command Has Been Completed - 1 Record(s) Changed"));
  EXPECT_EQ(Count(true), 2);
  // Replace All QTY with QTY + 0.5 twice: decimals and signs kept.
  c = Composer();
  EXPECT_EQ(c->windowTitle(), "Command Composition");
  Pick(c->CommandBox(), "Replace All <Field> with <Field> + ??");
  Pick(c->FieldBox(), "QTY");
  Pick(c->SourceBox(), "QTY");
  c->ValueEdit()->setText("0.5");
  Click(c, "SaveButton");
  Click(list, "ExecuteButton");
  Click(list, "ExecuteButton");
  list->table().goTo(1);
  EXPECT_DOUBLE_EQ(list->table().fieldGet(2).number(), -1.5);
  list->table().goTo(4);
  EXPECT_DOUBLE_EQ(list->table().fieldGet(2).number(), 4) << "a hidden deleted record is passed over";
  // A number field with a text value is refused before anything runs.
  c = Composer();
  Pick(c->CommandBox(), "Delete All For <Field> = ??");
  Pick(c->ConditionBox(), "QTY");
  Pick(c->OperandBox(), "Is Less Than");
  c->ValueEdit()->setText("x .or. .T.");
  Click(c, "SaveButton");
  Click(list, "ExecuteButton");
  EXPECT_TRUE(sink.saw("The Value For QTY Must Be A Number"));
  EXPECT_EQ(Count(true), 2);
}

TEST_F(Browser, RemoveMemoRewritesWithoutDoubles) {
  ASSERT_NE(Open(), nullptr);
  list->grid()->selectRecord(1, true);
  list->grid()->selectRecord(2, true);
  Click(list, "RemoveMemoButton");
  EXPECT_TRUE(sink.saw("The Command Has Been Completed - 2 Record(s) Changed"));
  EXPECT_EQ(Count(false), 4);
  EXPECT_EQ(Count(true), 3);
  xbase::Table& t = list->table();
  t.goTo(6);
  EXPECT_EQ(t.fieldGet(3).text(), "memo of Clear Float");
  EXPECT_TRUE(t.goTo(1) && t.deleted());
}

TEST_F(Browser, ExportAsksBeforeReplacingAFile) {
  ASSERT_NE(Open(), nullptr);
  const std::string out = folder.path() + "/panes.txt";
  std::ofstream(out) << "keep me";
  list->mfile()->setText(QString::fromStdString(out));
  sink.answer = false;
  Click(list, "ExportButton");
  ASSERT_EQ(sink.questions.size(), 1u);
  std::ifstream in(out);
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first, "keep me");
  sink.answer = true;
  Click(list, "ExportButton");
  EXPECT_TRUE(sink.saw(out + " Done"));
  EXPECT_GT(std::filesystem::file_size(out), 100u);
  list->mfile()->clear();
  Click(list, "ExportButton");
  EXPECT_TRUE(sink.saw("Name Not Specified"));
}

// Delete on three selected records, killed at each of its writes in turn
// and put back: the selection is deleted whole or not at all, never part.
TEST_F(Browser, DeleteKilledAtAnyWriteDeletesTheSelectionWholeOrNotAtAll) {
  glass_testing::KillTable t;
  t.folder = folder.path();
  t.op = [&] {
    if (Open() == nullptr) return false;
    for (uint32_t r : {1u, 2u, 3u}) list->grid()->selectRecord(r, true);
    Click(list, "DeleteButton");
    delete list;
    list = nullptr;
    return Count(true) == 4;
  };
  t.check = [&] {
    const int deleted = Count(true);
    EXPECT_TRUE(deleted == 1 || deleted == 4) << deleted << " deleted";
  };
  t.made = [&](const std::string&) { return Count(true) == 4; };
  const glass_testing::KillRun run = glass_testing::KillAtEveryWrite(t);
  EXPECT_TRUE(run.finished);
  EXPECT_GT(run.killed, 1);
}

TEST_F(Browser, ColumnTotalOverTheSelection) {
  ASSERT_NE(Open(), nullptr);
  Pick(list->ColumnBox(), "Qty");
  for (uint32_t r : {1u, 2u, 3u}) list->grid()->selectRecord(r, true);
  Click(list, "ColumnTotal");
  EXPECT_TRUE(sink.saw("Selected Records = 3\r\nQty Total = 8.5"));
}

TEST_F(Browser, StructureButtonAlignsTheChosenTables) {
  xbase::TableSpec old;
  old.fields = {{"NAME", 'C', 10, 0}, {"QTY", 'N', 5, 1}};
  const std::string other = folder.path() + "/older.dbf";
  ASSERT_TRUE(xbase::Table::Create(other, old).ok());
  ReIndexWindow w(nullptr, {{"Older Panes", other, &PaneDesc()}, {"Panes", path, &PaneDesc()}});
  QTest::mouseClick(Get(&w, "StructureButton"), Qt::LeftButton);
  EXPECT_EQ(Get<QLabel>(&w, "CURRENTFILE")->text(), "Structure Check Complete");
  EXPECT_EQ(Get<QLabel>(&w, "CURRENTTAG")->text(), "Re-Index Is Required");
  xbase::Table t;
  ASSERT_TRUE(t.open(other).ok());
  EXPECT_EQ(t.fields().size(), 3u);
}

TEST_F(Browser, StructureViewSavesAndExportsSafeCells) {
  ASSERT_NE(Open(), nullptr);
  const std::string savedData = pel3dll::SetDataPath(), savedTemp = pel3dll::SetTempPath();
  pel3dll::SetDataPath(folder.path() + "/");
  pel3dll::SetTempPath(folder.path() + "/");
  ASSERT_TRUE(xbase::Table::Create(folder.path() + "/DICTION.dbf", DICTION::Description().Spec()).ok());
  list->table().goTo(1);
  ASSERT_TRUE(list->table().fieldPut(1, Value(std::string("=HYPERLINK(1)"))));
  ASSERT_TRUE(list->table().commit().ok());
  Click(list, "StructureButton");
  auto* view = list->findChild<DataFileStructure*>();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->grid()->rowCount(), 3);
  EXPECT_EQ(view->Rows()[1].label, "QTY") << "a table without dictionary rows: every field under its name";
  view->grid()->item(1, 5)->setText("");                   // the Qty heading cleared
  view->grid()->item(2, 4)->setCheckState(Qt::Unchecked);  // Notes not exported
  Click(view, "SaveButton");
  EXPECT_TRUE(sink.saw("Field Dictionary Saved"));
  {
    DICTION d;
    ASSERT_TRUE(d.isOpen());
    const std::vector<DictRow> rows = d.ReadRows(0);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(runtime::AllTrim(rows[1].label), "") << "clearing a column clears it in the dictionary";
    EXPECT_FALSE(rows[2].eflag);
  }
  Click(view, "ExportDataButton");
  const std::string file = view->ExportFile();
  EXPECT_TRUE(sink.saw(file + " written successfully"));
  std::ifstream in(file);
  std::string heading, first;
  std::getline(in, heading);
  std::getline(in, first);
  EXPECT_EQ(heading.substr(0, 5), "NAME,");
  EXPECT_EQ(first.substr(0, 16), "\"'=HYPERLINK(1)\"") << "a formula is written as text";
  sink.answer = false;
  Click(view, "ExportButton");
  EXPECT_EQ(sink.questions.back().text, file + " Already Exists - Overwrite?");
  pel3dll::SetDataPath(savedData);
  pel3dll::SetTempPath(savedTemp);
}

// Pictures for the docs: GLASS_SCREENSHOT_DIR names the folder.
TEST_F(Browser, Screenshots) {
  const char* shots = std::getenv("GLASS_SCREENSHOT_DIR");
  if (shots == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR not set";
  ASSERT_NE(Open(), nullptr);
  Click(list, "DeletedButton");
  Pick(list->ColumnBox(), "Qty");
  list->CommandParameters({kReplaceFieldPlus, {"QTY", "QTY", "0.5"}});
  list->show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(list->grab().save(QString(shots) + "/data-file-browser.png"));
}

}  // namespace
