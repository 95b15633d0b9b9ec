// The order window's History and Order Notes pages, and the
// non-conformance reports: the remake rules, the remake written on a small
// folder, the report form and the report list.
#include <gtest/gtest.h>

#include <QPointer>

#include <optional>

#include <QApplication>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>

#include "didodevo/app/corvan_app.h"
#include "didodevo/data/clients/scanned.h"
#include "didodevo/data/production/ncr.h"
#include "didodevo/data/production/pstream.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/orders/windows/ncr_form.h"
#include "didodevo/orders/windows/ncr_list.h"
#include "didodevo/orders/windows/order_find.h"
#include "didodevo/orders/ncr_remake.h"
#include "didodevo/orders/order_account.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "peldll/tables/data_folder_recovery.h"
#include "didodevo/orders/windows/order_details.h"
#include "didodevo/orders/windows/order_form.h"
#include "didodevo/orders/windows/order_files.h"
#include "didodevo/orders/windows/order_history.h"
#include "didodevo/orders/windows/order_item_totals.h"
#include "didodevo/orders/windows/order_notes.h"
#include "didodevo/orders/order_rules.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/paths.h"
#include "platform/grid/glass_grid.h"
#include "platform/richtext/plain_text.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/orders/orders_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"
#include "tests/support/crash_points.h"
#include "tests/support/short_folder.h"

#include <QTextEdit>

namespace didodevo::orders {
namespace {

using orders_testing::AddRow;
using orders_testing::Cells;
using orders_testing::Num;
using orders_testing::Text;
using runtime::Date;
using runtime::Value;

// Fixture for the page and report tests. It opens the order's window through `Open` on the data
// folder of the base class, with client 7 added; the tests add the orders and rows they need,
// press the window's own handlers, and then read the tables through objects of their own, so that
// what is checked is what was stored.
class OrderPages : public orders_testing::OrdersFolder {
 protected:
  void SetUp() override {
    OrdersFolder::SetUp();
    // PSTREAM is not among these four, so a test that needs streams creates that table itself
    // before it adds rows to it.
    for (const peldll::TableDesc* d : {&didodevo::NCR::Description(), &didodevo::STOCK::Description(),
                                       &didodevo::SERVICE::Description(), &didodevo::SCANNED::Description()})
      folder_.Create(*d);
    windows_testing::App();
    app_ = std::make_unique<didodevo::CORVANAPP>();
    // A test that needs a user with fewer rights overwrites this mask after SetUp, as the item
    // totals test does before it opens its second dialog.
    app_->nSecurity = 0x7FFFFFFF;
    // Held in an optional so that TearDown can end the service at a chosen moment, before the
    // application object goes.
    user_.emplace(kUserId, [] { return std::string("ANNE"); });
    AddClient(7);
    orders_ = std::make_shared<didodevo::INVOICE>();
  }
  // Members are destroyed after TearDown has returned, which would be after the base class had
  // finished with the folder. The explicit resets let go of the order table and the application
  // first.
  void TearDown() override {
    user_.reset();
    orders_.reset();
    app_.reset();
    OrdersFolder::TearDown();
  }
  // Moves the shared `orders_` to the order and opens the window on it. The checks are EXPECT
  // because a fatal ASSERT cannot be used in a function that returns a value; a failed seek is
  // therefore reported and the window is still opened.
  std::unique_ptr<ORDERDETAILS> Open(double order, int page) {
    EXPECT_TRUE(orders_->setOrder("IORDER"));
    EXPECT_TRUE(orders_->seek(Value(order)));
    return std::make_unique<ORDERDETAILS>(nullptr, orders_, false, page, 0);
  }
  // Files a line under client 7 with today's date. The seconds come from the length of the text:
  // "Order Created" has 13 characters and gets 10:00:03, "Rang the client" has 15 and gets
  // 10:00:05. Two texts whose lengths end in the same digit share a time.
  static void History(double order, const std::string& text, bool userMade) {
    AddRow<didodevo::HISTORY>({{"CLIENTREF", 7.0},
                               {"ORDER", order},
                               {"DESCRIPT", text},
                               {"INTFLAG", userMade},
                               {"EVENTDATE", Value(Date::Today())},
                               {"EVENTTIME", std::string("10:00:0") + std::to_string(text.size() % 10)}});
  }
  // Reads the descriptions through the table as the page has set it up, so rows that the page
  // leaves out are missing here too. It leaves the table at its end: a caller that wants a line
  // afterwards has to position it again.
  static std::vector<std::string> Lines(didodevo::HISTORYCLIENT& h) {
    std::vector<std::string> out;
    for (bool more = h.goTop(); more && !h.eof(); more = h.skip(1)) out.push_back(runtime::Trim(Text(h, "DESCRIPT")));
    return out;
  }
  // The record of a table that holds `value` in `column` (0: none).
  template <class T>
  static uint32_t Find(T& t, const char* column, double value) {
    (void)t.setOrder(0);
    // The first match in record order wins, and the early return leaves the table on it. Callers
    // depend on that: they test the result against 0 and then read columns from the same object.
    // Deleted rows are not tested for here.
    for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1))
      if (Num(t, column) == value) return t.recNo();
    // Record numbers start at 1, so 0 is free to mean that nothing was found; the table then
    // stands at its end.
    return 0;
  }

  // Collects the message boxes. A test clears `boxes` just before the step it is interested in, so
  // that whatever is found afterwards came from that step.
  windows_testing::RecordingSink sink_;
  std::unique_ptr<didodevo::CORVANAPP> app_;
  std::optional<gui::ScopedService<std::string()>> user_;
  // `Open` and `Original` both position this one object, so a later call moves the record under
  // whatever still uses it.
  std::shared_ptr<didodevo::INVOICE> orders_;
};

// Order 6 has a line of the same client, so a page that selected by client instead of by order
// would show three lines at the start instead of two.
TEST_F(OrderPages, TheHistoryPageListsTheOrdersLinesAndAddsAndEditsOne) {
  AddOrder(5, {{"CLIENTREF", 7.0}});
  AddOrder(6, {{"CLIENTREF", 7.0}});
  History(5, "Order Created", false);
  History(5, "Rang the client", true);
  History(6, "Another order's line", true);
  auto w = Open(5, kHistoryPage);
  w->ShowPage(kHistoryPage);
  auto* page = qobject_cast<ORDERHISTORY*>(w->pageOfId(kHistoryPage));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Lines(page->history()).size(), 2u) << "only the order's own lines";
  EXPECT_FALSE(page->DeleteOK()) << "no line is deleted from the order";

  page->ADDRECORD();
  HISTORYFORM* add = page->lastForm();
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add->windowTitle(), "History Details");
  EXPECT_EQ(add->MORDER->text(), "5");
  add->MDESCRIPT->setPlainText("Glass re-measured");
  add->MALERTFLAG->setChecked(true);
  ASSERT_TRUE(add->SAVEBUTTON()) << (sink_.boxes.empty() ? "" : sink_.boxes.back().text);
  {
    didodevo::HISTORY h;
    // Looks the line up by its text, since order 5 has several lines by now. The lambda leaves `h`
    // on the record for the checks below; both returns must have the same type, hence `0u` and not
    // `0`.
    const uint32_t at = [&] {
      (void)h.setOrder(0);
      for (bool more = h.goTop(); more && !h.eof(); more = h.skip(1))
        if (runtime::Trim(Text(h, "DESCRIPT")) == "Glass re-measured") return h.recNo();
      return 0u;
    }();
    ASSERT_NE(at, 0u);
    EXPECT_EQ(Num(h, "ORDER"), 5);
    EXPECT_EQ(Num(h, "CLIENTREF"), 7);
    EXPECT_TRUE(h.fieldGet("INTFLAG").logic()) << "entered by a user";
    EXPECT_TRUE(h.fieldGet("ALERTFLAG").logic());
  }
  // The same page object is read again without being reopened: 2 seeded lines and the new one make
  // 3.
  EXPECT_EQ(Lines(page->history()).size(), 3u);

  // An existing line: its description and alert change, nothing else.
  page->history().goTop();
  // VIEWFORM takes the line on which the page's table stands, so the table has to be moved to the
  // wanted one first.
  while (!page->history().eof() && runtime::Trim(Text(page->history(), "DESCRIPT")) != "Rang the client")
    page->history().skip(1);
  ASSERT_FALSE(page->history().eof());
  // The record number is kept so that the check after the save goes back to this very record. A
  // form that appended a new line instead of changing this one would fail there.
  const uint32_t line = page->history().recNo();
  page->VIEWFORM();
  HISTORYFORM* view = page->lastForm();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->MDESCRIPT->toPlainText(), "Rang the client");
  view->MDESCRIPT->setPlainText("Rang the client twice");
  ASSERT_TRUE(view->SAVEBUTTON());
  didodevo::HISTORY h;
  ASSERT_TRUE(h.goTo(line));
  EXPECT_EQ(runtime::Trim(Text(h, "DESCRIPT")), "Rang the client twice");
  EXPECT_EQ(Num(h, "ORDER"), 5);
}

// A new history line's form keeps the order's and the client's numbers,
// not the window's tables: the order's window closed while it is open, the
// line is still saved for the order and its client.
TEST_F(OrderPages, AHistoryLineIsSavedForItsOrderAfterTheOrdersWindowClosed) {
  AddOrder(5, {{"CLIENTREF", 7.0}});
  auto w = Open(5, kHistoryPage);
  w->ShowPage(kHistoryPage);
  auto* page = qobject_cast<ORDERHISTORY*>(w->pageOfId(kHistoryPage));
  ASSERT_NE(page, nullptr);
  page->ADDRECORD();
  // A QPointer turns null when its object is destroyed, so the test can ask whether the form
  // survived without touching freed memory.
  QPointer<HISTORYFORM> add = page->lastForm();
  ASSERT_FALSE(add.isNull());
  // The window and then the fixture's own hold on the order table are dropped, so the save below
  // has to work from what the form itself keeps.
  w.reset();
  orders_.reset();
  ASSERT_FALSE(add.isNull()) << "the form outlives the order's window";
  EXPECT_EQ(add->MORDER->text(), "5");
  add->MDESCRIPT->setPlainText("Glass re-measured");
  ASSERT_TRUE(add->SAVEBUTTON()) << (sink_.boxes.empty() ? "" : sink_.boxes.back().text);
  didodevo::HISTORY h;
  // The test seeded no history, so the first line found for order 5 is taken to be the one the
  // form saved.
  const uint32_t at = Find(h, "ORDER", 5);
  ASSERT_NE(at, 0u);
  ASSERT_TRUE(h.goTo(at));
  EXPECT_EQ(runtime::Trim(Text(h, "DESCRIPT")), "Glass re-measured");
  EXPECT_EQ(Num(h, "CLIENTREF"), 7);
  // The window is gone and the test has to delete the form itself. If the form had already been
  // destroyed, `data()` would be null and the delete would do nothing.
  delete add.data();
}

// Runs the notes through three situations in turn: a page that was opened but not edited, an edit,
// and an edit that collides with another one. The untouched case matters because saving turns
// plain notes into RTF, so a needless save would rewrite old plain text.
TEST_F(OrderPages, TheNotesPageSavesRichTextWithTheWindowOnlyWhenChanged) {
  AddOrder(5, {{"CLIENTREF", 7.0}, {"NOTES", std::string("Deliver to the back door")}});
  AddOrder(6, {{"CLIENTREF", 7.0}, {"NOTES", std::string("Left alone")}});
  {
    auto w = Open(6, kNotesPage);
    w->ShowPage(kNotesPage);
    auto* notes = qobject_cast<CLIENTNOTES*>(w->pageOfId(kNotesPage));
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->MNOTES->plainText(), "Left alone") << "plain notes load as they stand";
    // Leaves the notes page before Apply, so that visiting the page and moving on is shown not to
    // count as a change.
    w->ShowPage(kDetailsPage);
    ASSERT_TRUE(w->ApplyButton());
    didodevo::INVOICE inv;
    ASSERT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(6.0)));
    EXPECT_EQ(Text(inv, "NOTES"), "Left alone") << "an unchanged page writes nothing";
  }
  auto w = Open(5, kNotesPage);
  w->ShowPage(kNotesPage);
  auto* notes = qobject_cast<CLIENTNOTES*>(w->pageOfId(kNotesPage));
  ASSERT_NE(notes, nullptr);
  notes->MNOTES->edit()->setPlainText("Deliver to the front door");
  ASSERT_TRUE(w->ApplyButton()) << (sink_.boxes.empty() ? "" : sink_.boxes.back().text);
  didodevo::INVOICE inv;
  ASSERT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(5.0)));
  const std::string stored = Text(inv, "NOTES");
  // `rfind` with position 0 can match at the very start of the text and nowhere else, so this asks
  // whether the stored notes begin with the RTF mark. The words are compared after conversion back
  // to plain text.
  EXPECT_EQ(stored.rfind("{\\rtf", 0), 0u) << "kept as RTF";
  EXPECT_EQ(runtime::Trim(richtext::PlainText(stored)), "Deliver to the front door");

  // Another workstation saves the notes meanwhile: told, kept, then replaced on a second save.
  notes->MNOTES->edit()->setPlainText("Ring first");
  {
    // A second table object plays the other workstation: it changes the stored notes while the
    // window still holds what it last saw.
    didodevo::INVOICE other;
    ASSERT_TRUE(other.setOrder("IORDER") && other.seek(Value(5.0)));
    pel2dll::RecordEdit e(other, pel2dll::EditMode::kLock);
    e.put("NOTES", std::string("Gate code 1234"));
    ASSERT_TRUE(e.commit());
  }
  sink_.boxes.clear();
  // The first Apply compares and refuses, the second goes through with nothing typed in between.
  // The refusal must therefore leave the user's text in the editor and take note of the foreign
  // change, or "Ring first" could not be stored by the second press.
  EXPECT_FALSE(w->ApplyButton());
  EXPECT_FALSE(sink_.boxes.empty()) << "the other workstation's notes are told";
  ASSERT_TRUE(inv.seek(Value(5.0)));
  EXPECT_EQ(Text(inv, "NOTES"), "Gate code 1234");
  ASSERT_TRUE(w->ApplyButton()) << "saving again writes these";
  ASSERT_TRUE(inv.seek(Value(5.0)));
  EXPECT_EQ(runtime::Trim(richtext::PlainText(Text(inv, "NOTES"))), "Ring first");
}

TEST_F(OrderPages, TheFilesPageListsTheOrdersDocumentsAndOpensOnlyDocuments) {
  AddOrder(5, {{"CLIENTREF", 7.0}});
  AddOrder(6, {{"CLIENTREF", 7.0}});
  // Their whole paths are stored: a short folder of their own.
  const glass_testing::ShortFolder docs;
  // Both files are given the same PDF first line below, so run.sh can be refused for its name but
  // not for its content.
  const std::string pdf = docs.path() + "drawing.pdf";
  const std::string script = docs.path() + "run.sh";
  for (const std::string& f : {pdf, script}) {
    FILE* out = std::fopen(f.c_str(), "w");
    ASSERT_NE(out, nullptr);
    std::fputs("%PDF-1.4\n", out);
    std::fclose(out);
  }
  AddRow<didodevo::SCANNED>({{"ORDER", 5.0}, {"DESCRIPT", std::string("A Drawing")}, {"FILENAME", pdf}});
  AddRow<didodevo::SCANNED>({{"ORDER", 5.0}, {"DESCRIPT", std::string("B Script")}, {"FILENAME", script}});
  // This path is filed but no file is created for it, which gives the "File Not Found" case.
  AddRow<didodevo::SCANNED>(
      {{"ORDER", 5.0}, {"DESCRIPT", std::string("C Gone")}, {"FILENAME", docs.path() + "gone.pdf"}});
  AddRow<didodevo::SCANNED>({{"ORDER", 6.0}, {"DESCRIPT", std::string("Other order")}, {"FILENAME", pdf}});
  std::vector<std::string> launched;
  // Replaces the launcher with one that records the path and reports success, so that the test
  // starts no viewer and can count what was handed over.
  os::SetDocumentLauncher([&](const std::string& path) {
    launched.push_back(path);
    return true;
  });
  auto w = Open(5, kFilesPage);
  w->ShowPage(kFilesPage);
  auto* page = qobject_cast<CLIENTSCAN*>(w->pageOfId(kFilesPage));
  ASSERT_NE(page, nullptr);
  std::vector<std::string> shown;
  for (bool more = page->documents().goTop(); more && !page->documents().eof(); more = page->documents().skip(1))
    shown.push_back(runtime::Trim(Text(page->documents(), "DESCRIPT")));
  // The descriptions begin with A, B and C in the order in which the rows were added, so the
  // expected list is the same whether it is sorted by description or by record.
  EXPECT_EQ(shown, (std::vector<std::string>{"A Drawing", "B Script", "C Gone"})) << "the order's documents only";

  struct Case {
    const char* description;
    bool opens;
    std::string told;
  } cases[] = {{"A Drawing", true, ""},
               {"B Script", false, "Not A Document - Cannot Open : " + script},
               {"C Gone", false, "File Not Found : " + docs.path() + "gone.pdf"}};
  for (const Case& c : cases) {
    page->documents().goTop();
    while (!page->documents().eof() && runtime::Trim(Text(page->documents(), "DESCRIPT")) != c.description)
      page->documents().skip(1);
    sink_.boxes.clear();
    // VIEWATTACHEDFILE works on the row under the table's cursor, which the loop above has just
    // placed. The box is compared for the two refused files; for the document that opens, no text
    // is expected or checked.
    EXPECT_EQ(page->VIEWATTACHEDFILE(), c.opens) << c.description;
    if (!c.told.empty()) {
      EXPECT_TRUE(sink_.saw(c.told)) << c.told;
    }
  }
  // The recording launcher refers to the local `launched`, so it is taken out before that vector
  // goes out of scope.
  os::SetDocumentLauncher({});
  EXPECT_EQ(launched.size(), 1u) << "only the document was handed to the desktop";
}

// Files dropped on the order window while Files Attached is selected are
// copied into the client's document store (a name taken gets "_1") and
// filed under the client and the order; a name that is no file is skipped,
// and the dropped files stay where they were.
TEST_F(OrderPages, DroppedFilesAreCopiedIntoTheStoreAndFiledUnderTheOrder) {
  // The stored copies' whole paths are filed: a short store of their own.
  const glass_testing::ShortFolder shortStore;
  const std::string store = shortStore.path();
  ASSERT_FALSE(store.empty());
  // Points the document store at the short folder, so the copies land there and can be told from
  // the dropped originals by the start of their path.
  pel3dll::SetAttPath(store);
  AddOrder(5, {{"CLIENTREF", 7.0}});
  const std::string drawing = folder_.path() + "drawing.pdf";
  // The same file name from another folder, so that the second copy meets a name already taken in
  // the store.
  const std::string other = folder_.path() + "again/drawing.pdf";
  ASSERT_TRUE(std::filesystem::create_directory(folder_.path() + "again"));
  for (const std::string& f : {drawing, other}) {
    FILE* out = std::fopen(f.c_str(), "w");
    ASSERT_NE(out, nullptr);
    std::fputs("%PDF-1.4\n", out);
    std::fclose(out);
  }
  auto w = Open(5, kFilesPage);
  w->ShowPage(kFilesPage);
  auto* page = qobject_cast<CLIENTSCAN*>(w->pageOfId(kFilesPage));
  ASSERT_NE(page, nullptr);
  QMimeData data;
  // The missing file stands between the two real ones: it must be passed over without ending the
  // drop, or the second drawing would not be filed.
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(drawing)),
                QUrl::fromLocalFile(QString::fromStdString(folder_.path() + "gone.pdf")),
                QUrl::fromLocalFile(QString::fromStdString(other))});
  // As a drag from the desktop comes: it enters the window, then drops.
  const auto dragAndDrop = [&] {
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.get(), &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.get(), &drop);
    return enter.isAccepted();
  };
  EXPECT_TRUE(dragAndDrop()) << "Files Attached takes files";

  std::vector<std::string> names;
  didodevo::SCANNED scanned;
  for (bool more = scanned.goTop(); more && !scanned.eof(); more = scanned.skip(1)) {
    const std::string path = runtime::AllTrim(Text(scanned, "FILENAME"));
    EXPECT_EQ(path.rfind(store, 0), 0u) << path << ": inside the store";
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
    EXPECT_EQ(Num(scanned, "CLIENTREF"), 7);
    EXPECT_EQ(Num(scanned, "ORDER"), 5);
    // A DELREF of 0 means the file is filed under the order as a whole and not under one of its
    // items.
    EXPECT_EQ(Num(scanned, "DELREF"), 0);
    EXPECT_EQ(scanned.fieldGet("SAVED").date(), Date::Today());
    names.push_back(std::filesystem::path(path).filename().string());
  }
  // The rows come in the order of the drop: the first drawing keeps its name and the second
  // becomes drawing_1.pdf.
  EXPECT_EQ(names, (std::vector<std::string>{"drawing.pdf", "drawing_1.pdf"}))
      << (sink_.boxes.empty() ? std::string("no box") : sink_.boxes.back().text);
  EXPECT_TRUE(std::filesystem::exists(drawing) && std::filesystem::exists(other)) << "copied, not moved";
  int shown = 0;
  for (bool more = page->documents().goTop(); more && !page->documents().eof(); more = page->documents().skip(1))
    ++shown;
  EXPECT_EQ(shown, 2) << "the list shows what was filed";
  w->ShowPage(kHistoryPage);
  EXPECT_FALSE(dragAndDrop()) << "another page takes no files";
  EXPECT_EQ(scanned.recCount(), 2u);
}

TEST_F(OrderPages, TheFormOffersTheStreamsBeforeProductionAndListsTheClientsAlerts) {
  // The three streams are added with references 3, 4 and 5. Stream 4 has no OESELECT and must be
  // left out, and the names sort as 5 before 3, so the expected list matches neither the record
  // order nor the order of the references.
  folder_.Create(didodevo::PSTREAM::Description());
  AddRow<didodevo::PSTREAM>({{"STREAMREF", 3.0}, {"STREAMNAME", std::string("Toughening Line")}, {"OESELECT", true}});
  AddRow<didodevo::PSTREAM>({{"STREAMREF", 4.0}, {"STREAMNAME", std::string("Hidden Line")}});
  AddRow<didodevo::PSTREAM>({{"STREAMREF", 5.0}, {"STREAMNAME", std::string("Annealed Line")}, {"OESELECT", true}});
  AddClient(8);
  AddRow<didodevo::HISTORY>(
      {{"CLIENTREF", 7.0}, {"ORDER", 5.0}, {"DESCRIPT", std::string("Pays late")}, {"ALERTFLAG", true}});
  // The two rows from here on each miss one condition of the alert list: this one belongs to the
  // client but has no ALERTFLAG, the next has the flag but belongs to client 8.
  AddRow<didodevo::HISTORY>({{"CLIENTREF", 7.0}, {"DESCRIPT", std::string("Not an alert")}});
  AddRow<didodevo::HISTORY>({{"CLIENTREF", 8.0}, {"DESCRIPT", std::string("Other client")}, {"ALERTFLAG", true}});
  AddOrder(5, {{"CLIENTREF", 7.0}});
  // PRINTEDC is what puts this order into production for the form: its stream is still shown, but
  // the box is disabled.
  AddOrder(6, {{"CLIENTREF", 7.0}, {"PRINTEDC", Value(Date::Today())}, {"STREAMREF", 5.0}});
  const std::vector<std::pair<std::string, int>> expected = {{"Annealed Line", 5}, {"Toughening Line", 3}};
  EXPECT_EQ(ORDERFORM::PSFILL(), expected) << "only the streams order entry may choose, by name";

  // Switched on before either window is opened, so that order 6 finds its box disabled because of
  // production and not because of the setting.
  app_->settings.LPRODSTREAMSELECT = true;
  {
    auto w = Open(6, kDetailsPage);
    EXPECT_FALSE(w->form()->STREAMBOX->isEnabled()) << "in production: shown, not offered";
    EXPECT_EQ(w->form()->STREAMBOX->currentText(), "Annealed Line");
  }
  auto w = Open(5, kDetailsPage);
  ORDERFORM* f = w->form();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->STREAMBOX->isEnabled());
  // Looks the entry up by the stream's reference, which the box carries as item data. Its position
  // in the list depends on the sorting: stream 3 is second here.
  f->STREAMBOX->setCurrentIndex(f->STREAMBOX->findData(3));
  f->mREFNUM->setText("R1");
  ASSERT_TRUE(w->ApplyButton()) << (sink_.boxes.empty() ? "" : sink_.boxes.back().text);
  didodevo::INVOICE inv;
  ASSERT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(5.0)));
  EXPECT_EQ(Num(inv, "STREAMREF"), 3);

  std::vector<std::string> alerts;
  for (bool more = f->alerts().goTop(); more && !f->alerts().eof(); more = f->alerts().skip(1))
    alerts.push_back(runtime::Trim(Text(f->alerts(), "DESCRIPT")));
  EXPECT_EQ(alerts, std::vector<std::string>{"Pays late"}) << "the client's alert lines only";
  f->alerts().goTop();
  f->VIEWFORM();
  ASSERT_NE(f->lastAlert(), nullptr);
  EXPECT_EQ(f->lastAlert()->MDESCRIPT->toPlainText(), "Pays late");
  EXPECT_TRUE(f->lastAlert()->MALERTFLAG->isChecked());
  f->lastAlert()->close();

  app_->settings.LPRODSTREAMSELECT = false;
  // The same order had its box enabled a moment ago with the setting on, so the setting alone
  // explains the disabled box now.
  auto off = Open(5, kDetailsPage);
  EXPECT_FALSE(off->form()->STREAMBOX->isEnabled()) << "the setting keeps order entry from choosing";
}

// Adds four rows and selects three. PIECESRB, DELIVERED and STATRB are filled in on one row
// apiece, so a total that read the wrong column would show a different figure.
TEST_F(OrderPages, TheItemTotalsAddUpTheSelectedRowsOnly) {
  AddOrder(5, {{"CLIENTREF", 7.0}});
  const double pieces[] = {2, 4, 1, 9};
  for (int i = 0; i < 4; ++i) {
    AddRow<didodevo::DELIVERYBASE>({{"ORDER", 5.0},
                                    {"DELREF", 50.0 + i},
                                    {"PIECES", pieces[i]},
                                    {"PIECESRB", i == 1 ? 1.0 : 0.0},
                                    {"DELIVERED", i == 1 ? 3.0 : 0.0},
                                    {"DEBIT", 10.5},
                                    {"NETT", 8.0},
                                    {"SERVICES", 2.5},
                                    {"STATRB", i == 2 ? 1.0 : 0.0}});
  }
  didodevo::DELIVERYLIST items;
  grid::GlassGrid g;
  g.use(&items, {"DELREF", "PIECES"});
  g.setSelectionMode(grid::SelectionMode::kMultiple);
  {
    ORDERITEMTOTALS none(nullptr, g);
    EXPECT_EQ(none.windowTitle(), "Order Item Totals");
    EXPECT_EQ(none.MSELECTED->text(), "") << "no row selected: every value empty";
    EXPECT_EQ(none.MPIECES->text(), "");
  }
  // The grid selects by record number; 1 to 3 are the first three rows added above. The fourth,
  // with 9 pieces, would bring the pieces to 16 and the debit to 42.00 if it were counted.
  for (uint32_t rec = 1; rec <= 3; ++rec) g.selectRecord(rec, true);
  ORDERITEMTOTALS totals(nullptr, g);
  EXPECT_EQ(totals.MSELECTED->text(), "3");
  EXPECT_EQ(totals.MPIECES->text(), "7") << "2 + 4 + 1, the fourth row not selected";
  EXPECT_EQ(totals.MREBATCHED->text(), "1");
  EXPECT_EQ(totals.MDELIVERED->text(), "3");
  EXPECT_EQ(totals.MNCR->text(), "1");
  // Three rows of 10.50, 8.00 and 2.50 give 31.50, 24.00 and 7.50, shown with two decimals.
  EXPECT_EQ(totals.MDEBIT->text(), "31.50");
  EXPECT_EQ(totals.MNETT->text(), "24.00");
  EXPECT_EQ(totals.MSERVICES->text(), "7.50");
  EXPECT_EQ(totals.MORDER->text(), "5");
  app_->nSecurity = 0x20000000;  // "Disable Order Pricing"
  // The amounts are decided when the dialog is made, so a new one is opened on the same selection
  // after the rights have changed. The pieces stay visible while the three amounts turn empty, not
  // zero.
  ORDERITEMTOTALS hidden(nullptr, g);
  EXPECT_EQ(hidden.MPIECES->text(), "7");
  EXPECT_EQ(hidden.MDEBIT->text(), "") << "no amount without the order-price right";
  EXPECT_EQ(hidden.MNETT->text(), "");
  EXPECT_EQ(hidden.MSERVICES->text(), "");
  // Takes the table away from the grid while both objects still exist.
  g.use(nullptr);
}

TEST(RemakeRules, PiecesServiceShareAndMinimumColumn) {
  EXPECT_EQ(RemakePieces(3, 10, 0), 3);
  // 12 were asked for, but 10 less 2 leaves 8, so 8 is the result. In the line above, 3 is below
  // the limit of 10 and stands.
  EXPECT_EQ(RemakePieces(12, 10, 2), 8) << "at most the production pieces";
  // 55 divided over 10 pieces is 5.50 a piece, and 3 of them make 16.50. The next line has 0
  // original pieces, which must give 0 instead of a division by zero.
  EXPECT_DOUBLE_EQ(ServiceShare(55, 10, 3), 16.5);
  EXPECT_DOUBLE_EQ(ServiceShare(55, 0, 0), 0) << "an original of no pieces shares nothing";
  // Upper limits of the thickness bands, each limit belonging to its own band: 5 is still band 10,
  // 6 and 6.38 are band 20, 8 is band 30, 10 is band 40, and 12 lies above the last limit and gets
  // band 50. Where toughened and laminated are both set, the toughened column wins.
  const std::array<double, 4> limits = {5, 6.38, 8, 10};
  struct Case {
    bool tough, lami;
    double thick;
    const char* column;
  } cases[] = {{false, false, 3, "anm10"}, {false, false, 6, "anm20"},   {false, false, 6.38, "anm20"},
               {false, true, 8, "lamm30"}, {true, true, 10, "toughm40"}, {true, false, 12, "toughm50"},
               {false, false, 5, "anm10"}};
  for (const Case& c : cases)
    EXPECT_EQ(MinimumColumn(c.tough, c.lami, c.thick, limits), c.column) << c.thick << " " << c.tough << c.lami;
}

// Adds one order with six items that differ in the points the remake rules turn on: tagged or not,
// remade before or not, head or component, with pieces or without. The tests call SAVEACTION on it
// directly or through the report form, and then look at the remake and at the originals.
class Remakes : public OrderPages {
 protected:
  void SetUp() override {
    OrderPages::SetUp();
    {
      didodevo::GLASS g;
      g.goTop();
      pel2dll::RecordEdit e(g, pel2dll::EditMode::kLock);
      e.put("SWID1", 5.0);
      e.put("SWID2", 6.38);
      e.put("SWID3", 8.0);
      e.put("SWID4", 10.0);
      // The counters hold the last number used. With INVOICE at 20, NCRREF at 40 and DELREF at 900
      // below, the first remake becomes order 21, report 41 and items from 901 on; the tests look
      // records up by these numbers.
      e.put("INVOICE", 20.0);
      e.put("NCRREF", 40.0);
      ASSERT_TRUE(e.commit());
      didodevo::GCP c;
      c.goTop();
      pel2dll::RecordEdit f(c, pel2dll::EditMode::kLock);
      f.put("DELREF", 900.0);
      // The station given to a remade item of type 5 that has none of its own, as item 101; it
      // reappears as TOUGHSTAT 12 on item 901.
      f.put("DEFTOUGHS", 12.0);
      ASSERT_TRUE(f.commit());
    }
    // The figures are chosen so that the two manufactured costs differ: 10 + 2 + 1 + 3 = 16
    // annealed, and 10 + 2 + 1 + 5 = 18 with MANT in place of MANUF when toughened. Neither equals
    // the customer's unit cost of 20 on the items.
    AddRow<didodevo::STOCK>({{"PRODUCTREF", 1.0},
                             {"PRODUCT", std::string("Clear Float")},
                             {"THICK", 6.0},
                             {"PURCHASE", 10.0},
                             {"CUTTING", 2.0},
                             {"WASTE", 1.0},
                             {"MANUF", 3.0},
                             {"MANT", 5.0}});
    // Three different minimums for the same band, so that the cost of a copied service shows which
    // column was read.
    AddRow<didodevo::SERVICE>({{"SERVICEREF", 1.0}, {"ANM20", 7.0}, {"TOUGHM20", 9.0}, {"LAMM20", 8.0}});
    // The original carries money, dates, flags and an address on purpose: the report test checks
    // which of them are copied to the remake and which are cleared. With blank fields, a remake
    // that copied too much would pass.
    AddOrder(5, {{"CLIENTREF", 7.0},
                 {"CUSTORDNO", std::string("PO-77")},
                 {"PAID", 50.0},
                 {"BAL", 20.0},
                 {"EMAILFLAG", 3.0},
                 {"CHECKED", std::string("BOB")},
                 {"INTERNET", std::string("Internet")},
                 {"OPDATE", Value(Date::Today())},
                 {"DATEREC", Value(Date::Today())},
                 {"PRINTEDI", Value(Date::Today())},
                 {"PACKREF", 4.0},
                 {"DELIVCHG", 25.0},
                 {"STREET1", std::string("1 Main St")}});
    // Appends the special cells after the common ones, so that a column named twice ends with the
    // later value. Item 105 relies on this to become untagged and item 106 to have no pieces.
    const auto item = [](double ref, Cells more) {
      Cells cells = {{"ORDER", 5.0},   {"DELREF", ref}, {"PRODUCTREF", 1.0},
                     {"PIECES", 10.0}, {"COST", 20.0},  {"PROV", true}};
      cells.insert(cells.end(), more.begin(), more.end());
      AddRow<didodevo::DELIVERYBASE>(cells);
    };
    // The item with the most to reset: 3 of its 10 pieces are to be remade, and it has been
    // processed, delivered and paid. It is also the one with service rows, two of them.
    item(101, {{"STATRB", 3.0},
               {"SERVICES", 55.0},
               {"NTYPE", 5.0},
               {"CSPROC", 10.0},
               {"PRODBATCHC", 8.0},
               {"DELIVERED", 7.0},
               {"PAYREF", 12.0}});
    AddRow<didodevo::DELSERV>({{"DELREF", 101.0}, {"SERVICEREF", 1.0}, {"SERVCOST", 4.0}, {"UNITS", 2.0}});
    AddRow<didodevo::DELSERV>({{"DELREF", 101.0}, {"SERVICEREF", 1.0}, {"SERVCOST", 6.0}, {"UNITS", 1.0}});
    item(102, {{"STATRB", 2.0}, {"CUTFLAG", true}, {"TOUGHSTAT", 3.0}});  // a made-up head, toughened
    item(103, {{"STATRB", 2.0}, {"DELREFA", 102.0}});                     // its component
    item(104, {{"STATRB", 1.0}, {"NCRREF", 9.0}});                        // remade before
    item(105, {{"PROV", false}, {"STATRB", 1.0}});                        // not tagged
    item(106, {{"PIECES", 0.0}, {"STATRB", 0.0}, {"SERVICES", 12.0}});    // no pieces
  }
  // Reason, action and origin get different numbers, so that two of them swapped on the way to the
  // report would be noticed. `customerCost` chooses between the customer's unit cost and the
  // manufactured cost.
  NcrEntry Entry(bool customerCost) {
    NcrEntry e;
    e.reason = 2;
    e.action = 3;
    e.origin = 4;
    e.notes = "Scratched";
    e.customerCost = customerCost;
    e.userId = "ANNE";
    e.today = Date::Today();
    e.priority = 10;
    return e;
  }
  // Seeks order 5 again on each call, because the shared table may have been moved since. The
  // reference is good for as long as the fixture keeps `orders_`.
  didodevo::INVOICE& Original() {
    EXPECT_TRUE(orders_->setOrder("IORDER"));
    EXPECT_TRUE(orders_->seek(Value(5.0)));
    return *orders_;
  }
  // Returns -1 for an item that does not exist, which differs from a stored 0. The tests use this
  // both to read values and to show that no further item was made.
  static double ItemNum(double delRef, const char* column) {
    didodevo::DELIVERYBASE items;
    return Find(items, "DELREF", delRef) ? Num(items, column) : -1;
  }
};

// A deleted tagged item is neither counted nor remade, whether or not the
// process hides deleted rows.
TEST_F(Remakes, ADeletedTaggedItemIsNeitherCountedNorRemade) {
  {
    // Deleting a row in this kind of table marks it and leaves it in place, so code that walks the
    // rows can still meet it. Item 101 is marked here while its tag is still set.
    didodevo::DELIVERYBASE items;
    ASSERT_NE(Find(items, "DELREF", 101.0), 0u);
    ASSERT_TRUE(items.table().lockRecord());
    ASSERT_TRUE(items.table().deleteRecord());
    ASSERT_TRUE(items.table().commit().ok());
    ASSERT_TRUE(items.table().unlock());
  }
  // The switch applies to the whole process, so its value is kept and put back at the end for the
  // tests that follow. With hiding off, the count and the remake have to skip the deleted row
  // themselves: 102, 103 and 106 remain, hence 3.
  const bool before = xbase::DeletedHidden();
  xbase::SetDeletedHidden(false);
  didodevo::DELIVERY count;
  EXPECT_EQ(TaggedForNcr(count, 5), 3);
  didodevo::NCR ncr;
  const RemakeOutcome out = SAVEACTION(Original(), ncr, Entry(false));
  EXPECT_EQ(out.itemsMade, 3);
  xbase::SetDeletedHidden(before);
}

TEST_F(Remakes, AReportWritesItsRemakeOrderWithTheTaggedItemsAndTheirServices) {
  // Six items less 104, which already has a report, and 105, which is not tagged, leaves 101, 102,
  // 103 and 106.
  didodevo::DELIVERY count;
  EXPECT_EQ(TaggedForNcr(count, 5), 4) << "tagged and not remade before";
  didodevo::NCR ncr;
  const RemakeOutcome out = SAVEACTION(Original(), ncr, Entry(false));
  ASSERT_TRUE(out.written) << (sink_.boxes.empty() ? "" : sink_.boxes.back().text);
  EXPECT_EQ(out.order, 21);
  EXPECT_EQ(out.ncrRef, 41);
  EXPECT_EQ(out.itemsMade, 4);

  ASSERT_NE(Find(ncr, "NCRREF", 41), 0u);
  EXPECT_EQ(Num(ncr, "ORDER"), 21);
  EXPECT_EQ(Num(ncr, "NCRORDER"), 5);
  EXPECT_EQ(Num(ncr, "CLIENTREF"), 7);
  EXPECT_EQ(Num(ncr, "NCRREASON"), 2);
  EXPECT_EQ(Num(ncr, "NCRACTION"), 3);
  EXPECT_EQ(Num(ncr, "NCRORIGIN"), 4);
  EXPECT_EQ(runtime::Trim(Text(ncr, "USERID")), "ANNE");
  EXPECT_EQ(Text(ncr, "NOTES"), "Scratched");

  didodevo::INVOICE remake;
  ASSERT_NE(Find(remake, "ORDER", 21), 0u);
  EXPECT_EQ(Num(remake, "NCRREF"), 41);
  EXPECT_EQ(runtime::Trim(Text(remake, "REFNUM")), "NCR:41");
  // The customer's number is kept behind the number of the original order, so that the remake can
  // be traced back from either.
  EXPECT_EQ(runtime::Trim(Text(remake, "CUSTORDNO")), "(5) - PO-77");
  EXPECT_EQ(runtime::Trim(Text(remake, "STREET1")), "1 Main St") << "the header is copied";
  EXPECT_EQ(Num(remake, "PRIORITY"), 10);
  // Nothing of the original's money, state, dates or notices comes along.
  for (const char* zero : {"PAID", "EMAILFLAG", "PACKREF", "DELIVCHG"}) EXPECT_EQ(Num(remake, zero), 0) << zero;
  for (const char* blank : {"CHECKED", "INTERNET"}) EXPECT_EQ(runtime::Trim(Text(remake, blank)), "") << blank;
  for (const char* date : {"OPDATE", "DATEREC", "PRINTEDI"})
    EXPECT_TRUE(remake.fieldGet(date).date().isBlank()) << date;
  // The one date that is set on the remake: it starts today, while the dates checked above are
  // blank.
  EXPECT_EQ(remake.fieldGet("INVDATE").date(), Date::Today());

  // Item 101: 3 of 10 pieces, type 5 without a station: the default one.
  EXPECT_EQ(ItemNum(901, "ORDER"), 21) << "consecutive references from the item counter";
  EXPECT_EQ(ItemNum(901, "PIECES"), 3);
  EXPECT_EQ(ItemNum(901, "CSAVAIL"), 3);
  EXPECT_EQ(ItemNum(901, "CSPROC"), 0);
  EXPECT_EQ(ItemNum(901, "PRODBATCHC"), 0);
  EXPECT_EQ(ItemNum(901, "STATRB"), 0);
  EXPECT_EQ(ItemNum(901, "TOUGHSTAT"), 12);
  // The amounts of item 901 build on one another: services 55 / 10 * 3 = 16.50, net 3 * 18 = 54,
  // and debit 54 + 16.50 = 70.50.
  EXPECT_DOUBLE_EQ(ItemNum(901, "SERVICES"), 16.5);
  EXPECT_DOUBLE_EQ(ItemNum(901, "COST"), 18) << "manufactured cost, toughened";
  EXPECT_DOUBLE_EQ(ItemNum(901, "NETT"), 54);
  EXPECT_DOUBLE_EQ(ItemNum(901, "DEBIT"), 70.5);
  EXPECT_EQ(ItemNum(901, "PRIORITY"), 10);
  EXPECT_EQ(ItemNum(901, "DELIVERED"), 0) << "not delivered, though the original was";
  EXPECT_EQ(ItemNum(901, "PAYREF"), 0) << "nor paid";
  // The head and its component; the head lost its own type-5 station.
  EXPECT_EQ(ItemNum(902, "DELREFA"), 0);
  EXPECT_EQ(ItemNum(902, "TOUGHSTAT"), 0);
  // Item 103 pointed at head 102. Its remake must point at the new head 902, so the link is
  // translated to the new reference and not copied.
  EXPECT_EQ(ItemNum(903, "DELREFA"), 902);
  EXPECT_DOUBLE_EQ(ItemNum(903, "COST"), 16) << "annealed manufactured cost";
  // Item 106 becomes 904: items 104 and 105 are passed over without using up a number. Its
  // services of 12 come out as 0, since it has no pieces to share them over.
  EXPECT_EQ(ItemNum(904, "PIECES"), 0) << "no pieces to remake of an empty item";
  EXPECT_DOUBLE_EQ(ItemNum(904, "SERVICES"), 0);
  EXPECT_EQ(ItemNum(905, "ORDER"), -1) << "one item a tag";

  // The services at the annealed band-2 minimum (the original had no station).
  didodevo::DELSERV services;
  int copied = 0;
  (void)services.setOrder(0);
  // Item 101 is 6 thick, which lies between the limits 5 and 6.38, so the ANM20 minimum of 7
  // applies. It replaces the costs of 4 and 6 on the original rows, and the toughened 9 is not
  // used although the remade item now has a station.
  for (bool more = services.goTop(); more && !services.eof(); more = services.skip(1)) {
    if (Num(services, "DELREF") != 901) continue;
    ++copied;
    EXPECT_DOUBLE_EQ(Num(services, "COST"), 7);
    EXPECT_EQ(Num(services, "PRIORITY"), 10);
  }
  EXPECT_EQ(copied, 2);

  // The originals: untagged and marked, the one remade before too.
  for (const double ref : {101.0, 102.0, 103.0, 104.0, 106.0}) {
    didodevo::DELIVERYBASE items;
    ASSERT_NE(Find(items, "DELREF", ref), 0u);
    EXPECT_FALSE(items.fieldGet("PROV").logic()) << ref;
    EXPECT_EQ(Num(items, "NCRREF"), 41) << ref;
  }
  EXPECT_EQ(ItemNum(105, "NCRREF"), 0);
  EXPECT_EQ(ItemNum(101, "PIECES"), 10) << "the original keeps its pieces";
}

// NCR Create killed at every write, each kill followed by the folder's next
// opening and another NCR Create: the report, the remake order, its items
// with their services, its totals and the originals' marks stand all or
// not at all, and at the end there is one report and each tagged item is
// remade once, the remake equal to its re-total.
TEST_F(Remakes, ARemakeKilledAtEveryWriteIsWholeOrAbsentAndMadeOnce) {
  // Counts the reports that are not deleted by walking the table with a new object on each call,
  // so the number is what the folder holds at that moment.
  const auto reports = [] {
    didodevo::NCR ncr;
    int n = 0;
    (void)ncr.setOrder(0);
    for (bool more = ncr.goTop(); more && !ncr.eof(); more = ncr.skip(1)) n += ncr.table().deleted() ? 0 : 1;
    return n;
  };
  // The remade items (those of orders other than the original) and their services.
  const auto remade = [] {
    // First the items, then the services. The first walk collects the references of the remade
    // items, and the second counts the service rows that belong to one of them; the services of
    // the original items are thereby left out.
    std::pair<int, int> n{0, 0};
    std::set<double> refs;
    didodevo::DELIVERYBASE items;
    (void)items.setOrder(0);
    for (bool more = items.goTop(); more && !items.eof(); more = items.skip(1)) {
      if (items.table().deleted() || Num(items, "ORDER") == 5) continue;
      ++n.first;
      refs.insert(Num(items, "DELREF"));
    }
    didodevo::DELSERV services;
    (void)services.setOrder(0);
    for (bool more = services.goTop(); more && !services.eof(); more = services.skip(1))
      n.second += !services.table().deleted() && refs.count(Num(services, "DELREF")) ? 1 : 0;
    return n;
  };
  // Accepts two states of the folder: one order, no report and 4 items still tagged, or one
  // report, two orders, no tagged item, 4 remade items and their 2 services. A mixture of the two
  // fails at least one of the comparisons.
  const auto check = [&] {
    didodevo::DELIVERY tagged;
    const int open = TaggedForNcr(tagged, 5);
    const int made = reports();
    EXPECT_EQ(OrderCount(), 1 + made) << "a remake order with each report";
    if (made == 0) {
      EXPECT_EQ(open, 4) << "nothing remade: every item still tagged";
      EXPECT_EQ(remade(), std::make_pair(0, 0));
    } else {
      EXPECT_EQ(made, 1) << "one report";
      EXPECT_EQ(open, 0) << "remade: no item still tagged";
      EXPECT_EQ(remade(), std::make_pair(4, 2)) << "each item once, with its services";
    }
  };
  glass_testing::KillTable t;
  t.folder = pel3dll::SetDataPath();
  // Opens its own tables on each call instead of using `orders_`, which was made before any kill.
  // It returns whether the remake was written.
  t.op = [this] {
    didodevo::INVOICE original;
    didodevo::NCR ncr;
    if (!original.setOrder("IORDER") || !original.seek(Value(5.0))) return false;
    return SAVEACTION(original, ncr, Entry(false)).written;
  };
  // The recovery must leave nothing in its `kept` list, or the folder was not brought back to a
  // settled state.
  t.recover = [&](int) { EXPECT_TRUE(peldll::RecoverDataFolder(t.folder).kept.empty()); };
  t.check = check;
  const glass_testing::KillRun run = glass_testing::KillAtEveryWrite(t);
  EXPECT_TRUE(run.finished);
  // Guards the test itself: a run that was hardly interrupted would pass the other checks without
  // proving anything.
  EXPECT_GT(run.killed, 20);
  EXPECT_TRUE(run.wholeEachTime()) << "every kill left the folder as before the remake or as after it";
  check();
  // `check` is also content with a folder without a report, so the finished remake has to be asked
  // for separately.
  ASSERT_EQ(reports(), 1);

  // NCR Create once more makes nothing: no item is tagged and new.
  {
    didodevo::NCR ncr;
    EXPECT_FALSE(SAVEACTION(Original(), ncr, Entry(false)).written);
  }
  check();

  // The remake order as its re-total makes it.
  didodevo::INVOICE remake;
  ASSERT_NE(Find(remake, "ORDER", 21), 0u);
  // The stored figures are copied out first, because the re-total writes to the same order. They
  // are read back afterwards through a new table object. `fieldPos` leaves out the columns that
  // the table does not have.
  std::vector<std::pair<std::string, double>> stored;
  for (const char* money : {"COST", "STAX", "DEBIT", "BAL", "ROUNDING"})
    if (remake.fieldPos(money) > 0) stored.emplace_back(money, Num(remake, money));
  {
    didodevo::DELIVERYLIST lines;
    didodevo::DELSERV services;
    ASSERT_TRUE(RetotalOrder(lines, remake, &services, nullptr, true));
  }
  didodevo::INVOICE again;
  ASSERT_NE(Find(again, "ORDER", 21), 0u);
  for (const auto& [money, value] : stored) EXPECT_DOUBLE_EQ(Num(again, money.c_str()), value) << money;
}

TEST_F(Remakes, CustomerCostAndABusyCounterThatWritesNothing) {
  {
    didodevo::GLASS other;  // another workstation holds the counters
    other.goTop();
    // The lock on the counter record keeps SAVEACTION from drawing numbers. It is released at the
    // end of the block, so that the second attempt can go through.
    ASSERT_TRUE(other.table().lockRecord());
    didodevo::NCR ncr;
    const RemakeOutcome out = SAVEACTION(Original(), ncr, Entry(true));
    EXPECT_FALSE(out.written);
    EXPECT_TRUE(sink_.saw(kSystemBusyText));
    other.table().unlock();
  }
  EXPECT_EQ(OrderCount(), 1) << "no remake order";
  // Had the refused attempt used up a number, this would be 21. The item counter is covered too:
  // the items of the second attempt still start at 901.
  EXPECT_EQ(Counter(), 20) << "no number consumed";
  didodevo::DELIVERY tagged;
  EXPECT_EQ(TaggedForNcr(tagged, 5), 4) << "every item still tagged";

  didodevo::NCR ncr;
  ASSERT_TRUE(SAVEACTION(Original(), ncr, Entry(true)).written);
  // The unit cost of 20 comes from the original item instead of the manufactured 18, and 3 pieces
  // make 60.
  EXPECT_DOUBLE_EQ(ItemNum(901, "COST"), 20) << "the customer's unit cost";
  EXPECT_DOUBLE_EQ(ItemNum(901, "NETT"), 60);
}

TEST_F(Remakes, TheReportFormAndListWriteAndOpenTheReports) {
  {
    auto form = std::make_unique<NCRFORM>(nullptr, nullptr, true, &Original());
    EXPECT_EQ(form->windowTitle(), "NCR");
    EXPECT_EQ(form->MCLIENTREF->text(), "CLIENT 7");
    EXPECT_EQ(form->MORDER->text(), "5");
    EXPECT_EQ(form->tagged(), 4);
    form->MNOTES->edit()->setPlainText("Chipped edge");
    ASSERT_TRUE(form->SAVEBUTTON());
    EXPECT_TRUE(form->outcome().written);
  }
  didodevo::NCR ncr;
  ASSERT_NE(Find(ncr, "NCRREF", 41), 0u);
  EXPECT_EQ(runtime::Trim(richtext::PlainText(Text(ncr, "NOTES"))), "Chipped edge");
  {
    // Nothing tagged any more: Save writes nothing.
    auto again = std::make_unique<NCRFORM>(nullptr, nullptr, true, &Original());
    // The first report has cleared the tags, so there is nothing left to remake. SAVEBUTTON still
    // returns true: it tells that the form is done, and `outcome().written` tells whether a report
    // was made. The counter stays at 21.
    EXPECT_EQ(again->tagged(), 0);
    ASSERT_TRUE(again->SAVEBUTTON());
    EXPECT_FALSE(again->outcome().written);
    EXPECT_EQ(Counter(), 21);
  }

  NCRLIST list(nullptr);
  EXPECT_EQ(list.windowTitle(), "List of NCRs");
  ASSERT_FALSE(list.reports().eof());
  EXPECT_EQ(Num(list.reports(), "NCRREF"), 41);
  EXPECT_FALSE(list.DeleteOK());
  list.VIEWFORM();
  NCRFORM* edit = list.lastForm();
  ASSERT_NE(edit, nullptr);
  // With a table of its own, the form stays on its report when the list is moved. The `goBottom`
  // further down checks this before the save.
  EXPECT_NE(edit->server(), static_cast<xbase::DataServer*>(&list.reports())) << "a report table of the form's own";
  EXPECT_EQ(edit->server()->recNo(), list.reports().recNo()) << "on the list's report";
  EXPECT_EQ(edit->MORDER->text(), "21") << "an existing report shows its remake order";
  EXPECT_EQ(runtime::Trim(edit->MNOTES->plainText()), "Chipped edge");
  edit->MNOTES->edit()->setPlainText("Chipped edge, both panes");
  {
    didodevo::NCR other;  // the report held elsewhere: the form stays with its entry
    ASSERT_NE(Find(other, "NCRREF", 41), 0u);
    ASSERT_TRUE(other.table().lockRecord());
    // The record is locked elsewhere: the save fails and the text typed so far stays in the form,
    // ready for the save after the lock has gone.
    EXPECT_FALSE(edit->SAVEBUTTON());
    EXPECT_EQ(edit->MNOTES->plainText(), "Chipped edge, both panes");
    other.table().unlock();
  }
  {
    // Another workstation sets the reason meanwhile: the form writes only its notes.
    didodevo::NCR other;
    ASSERT_NE(Find(other, "NCRREF", 41), 0u);
    pel2dll::RecordEdit e(other, pel2dll::EditMode::kLock);
    // Changes a column that the form has not touched. If the form wrote back all the values it had
    // loaded, it would put the old reason in place of this 5.
    e.put("NCRREASON", 5.0);
    ASSERT_TRUE(e.commit());
  }
  list.reports().goBottom();  // the list moves on meanwhile
  ASSERT_TRUE(edit->SAVEBUTTON());
  ASSERT_NE(Find(ncr, "NCRREF", 41), 0u);
  EXPECT_EQ(runtime::Trim(richtext::PlainText(Text(ncr, "NOTES"))), "Chipped edge, both panes");
  EXPECT_EQ(Num(ncr, "NCRREASON"), 5) << "the other workstation's reason stays";

  // Both change the notes: told, nothing saved; saving again writes these.
  list.reports().goTop();
  // Opens a form anew, so that it starts from the notes just saved and the next change made
  // elsewhere is the one that collides.
  list.VIEWFORM();
  NCRFORM* both = list.lastForm();
  ASSERT_NE(both, nullptr);
  both->MNOTES->edit()->setPlainText("Mine");
  {
    didodevo::NCR other;
    ASSERT_NE(Find(other, "NCRREF", 41), 0u);
    pel2dll::RecordEdit e(other, pel2dll::EditMode::kLock);
    e.put("NOTES", std::string("Theirs"));
    ASSERT_TRUE(e.commit());
  }
  sink_.boxes.clear();
  EXPECT_FALSE(both->SAVEBUTTON());
  EXPECT_FALSE(sink_.boxes.empty()) << "the change made elsewhere is told";
  ASSERT_NE(Find(ncr, "NCRREF", 41), 0u);
  EXPECT_EQ(Text(ncr, "NOTES"), "Theirs");
  // The first press told of the foreign notes and wrote nothing; the second, with the same text,
  // replaces them. The notes page of the order follows the same rule.
  EXPECT_TRUE(both->SAVEBUTTON());
  ASSERT_NE(Find(ncr, "NCRREF", 41), 0u);
  EXPECT_EQ(runtime::Trim(richtext::PlainText(Text(ncr, "NOTES"))), "Mine");

  // Opens the remake of the report on which the list stands, order 21 and not the original 5,
  // directly on the items page.
  list.ORDERITEM();
  ORDERDETAILS* details = list.lastOrder();
  ASSERT_NE(details, nullptr);
  EXPECT_EQ(details->MORDER->text(), "21");
  EXPECT_EQ(details->NCRLABEL->text(), "NCR");
  EXPECT_EQ(details->SETTAB, kItemsPage);
  details->close();
}

// "Find  F3" on the NCR list: the order find dialog finds an order, and the
// list stands on the report of it, by its remake or its original order;
// "Show Items" opens that report's remake. An order without a report
// leaves the list where it was.
TEST_F(OrderPages, TheNcrListFindsTheReportOfAnOrderAndShowsItsRemake) {
  AddOrder(401, {{"CLIENTREF", 7.0}});
  AddOrder(402, {{"CLIENTREF", 7.0}, {"CUSTORDNO", std::string("PO-402")}});
  AddOrder(501, {{"CLIENTREF", 7.0}});
  AddOrder(502, {{"CLIENTREF", 7.0}});
  AddOrder(600, {{"CLIENTREF", 7.0}});
  // Report 1 links original 401 with remake 501 and is dated today; report 2 links 402 with 502
  // and is dated yesterday. The list is sorted with the newest first, so it opens on report 1.
  AddRow<didodevo::NCR>({{"NCRREF", 1.0}, {"ORDER", 501.0}, {"NCRORDER", 401.0}, {"NCRDATE", Value(Date::Today())}});
  AddRow<didodevo::NCR>(
      {{"NCRREF", 2.0}, {"ORDER", 502.0}, {"NCRORDER", 402.0}, {"NCRDATE", Value(Date::Today().addDays(-1))}});
  NCRLIST list(nullptr);
  ASSERT_EQ(Num(list.reports(), "NCRREF"), 1) << "newest first";
  // Fills in and confirms the find dialog while LOCATE is running. The timer is set before the
  // call and fires when Qt next handles events, by which time the dialog is looked for among the
  // visible top-level windows. `fill` is captured by value, as the timer's function runs later.
  const auto find = [&](const std::function<void(ORDERLISTFIND&)>& fill) {
    QTimer::singleShot(0, [fill] {
      for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<ORDERLISTFIND*>(top); d && d->isVisible()) {
          fill(*d);
          d->FINDBUTTON();
        }
    });
    list.LOCATE();
  };
  struct Case {
    const char* name;
    double order;
    const char* custOrdNo;
    double report;
  } cases[] = {
      {"by the original order", 402, "", 2},
      {"by the remake order", 501, "", 1},
      {"by the customer's order number", 0, "PO-402", 2},
  };
  for (const Case& k : cases) {
    list.reports().goBottom();
    find([&k](ORDERLISTFIND& d) {
      // The order number 0 of the last case stands for an empty field, so that search rests on the
      // customer's number PO-402 alone.
      d.mORDER->setValue(Value(k.order));
      d.mCUSTORDNO->setText(k.custOrdNo);
    });
    EXPECT_EQ(Num(list.reports(), "NCRREF"), k.report) << k.name;
  }
  // Order 600 exists, so the dialog can find it, but neither report names it. The list must still
  // be on report 2, where the last case of the loop left it.
  find([](ORDERLISTFIND& d) { d.mORDER->setValue(Value(600.0)); });
  EXPECT_EQ(Num(list.reports(), "NCRREF"), 2) << "no report of that order: the list stays";

  find([](ORDERLISTFIND& d) {
    d.mORDER->setValue(Value(401.0));
    // The search is made by the original order 401, but the window opened must be that of its
    // remake 501, taken from the report that was found.
    d.ITEMBOX->setChecked(true);
  });
  ORDERDETAILS* details = list.lastOrder();
  ASSERT_NE(details, nullptr) << "Show Items opens the remake";
  EXPECT_EQ(details->MORDER->text(), "501");
  details->close();
}

// Makes pictures for people to look at and is skipped unless the environment names a folder for
// them. The report is saved between the first and the second picture, so that the list has a row
// to show.
TEST_F(Remakes, Screenshots) {
  const char* folder = std::getenv("GLASS_SCREENSHOT_DIR");
  if (folder == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR not set";
  History(5, "Order Created", false);
  History(5, "Rang the client about the delivery", true);
  {
    auto form = std::make_unique<NCRFORM>(nullptr, nullptr, true, &Original());
    form->resize(560, 480);
    form->show();
    // Lets Qt deal with the pending show and layout events before the window is grabbed.
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->grab().save(QString(folder) + "/ncr-form.png"));
    form->MNOTES->edit()->setPlainText("Scratched in transport");
    ASSERT_TRUE(form->SAVEBUTTON());
  }
  NCRLIST list(nullptr);
  list.resize(1100, 300);
  list.show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(list.grab().save(QString(folder) + "/ncr-list.png"));
  auto w = Open(5, kHistoryPage);
  w->ShowPage(kHistoryPage);
  w->resize(1100, 760);
  w->show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(w->grab().save(QString(folder) + "/order-history.png"));
}

}  // namespace
}  // namespace didodevo::orders
