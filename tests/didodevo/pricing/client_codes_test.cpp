// A client's own stock and service codes: the writer (one row per client,
// item and reference, checked under the file lock), and the client window's
// pages and code forms through the real windows over a data folder, each
// page given the client view and its own view limited to the client.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <string>
#include <vector>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/services/cservice.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/stock/cli_stock.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/pricing/windows/client_code_forms.h"
#include "didodevo/pricing/windows/client_code_lists.h"
#include "didodevo/pricing/client_codes.h"
#include "peldll/tables/row_lock.h"
#include "platform/grid/grid_table_view.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/data/services/services_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"

namespace didodevo::pricing {
namespace {

using didodevo::testing::AddRow;

// Covers a client's own codes from the writer up to the windows. The writer is called directly
// with codes that do and do not repeat a row, and with the file held; the pages and forms are then
// driven with clicks and keys, and the result is checked both in the grid and in the table. The
// pages share one client view: a page is first limited to it, then the client is sought, and the
// page's rows follow. Counting is done through separate table objects, so rows hidden from a page
// are still seen.
std::string Text(xbase::DataServer& s, const char* column) { return runtime::AllTrim(s.fieldGet(column).text()); }
double Num(xbase::DataServer& s, const char* column) { return s.fieldGet(column).number(); }

// The data folder with the tables of the pages and two clients, 7 and 8;
// made before the fixture's client view opens. Deleted rows are hidden, as
// the program sets it at start-up.
struct CodesFolder {
  // The setting for deleted rows is shared by the whole process, so its old value is taken before
  // it is changed and the destructor puts it back for the tests that follow.
  CodesFolder() : hidden(xbase::DeletedHidden()) {
    windows_testing::App();
    xbase::SetDeletedHidden(true);
    folder.Create(didodevo::CLIENT::Description());
    folder.Create(didodevo::STOCK::Description());
    folder.Create(didodevo::SERVICE::Description());
    folder.Create(didodevo::CLISTOCK::Description());
    folder.Create(didodevo::CLIENTSERVICE::Description());
    didodevo::CLIENT clients;
    AddRow(clients, {{"CLIENTREF", 7.0}, {"SEARCHNAME", std::string("Acme Glass")}});
    AddRow(clients, {{"CLIENTREF", 8.0}, {"SEARCHNAME", std::string("Bayside Windows")}});
  }
  ~CodesFolder() { xbase::SetDeletedHidden(hidden); }
  bool hidden;
  didodevo::testing::DataFolder folder;
};

class ClientCodes : public ::testing::Test {
 protected:
  // Stock 1 "Clear Float 6.00mm", 2 "Grey Float", 3 type 0, 4 and 5 the
  // client's own items (4 of client 7, 5 of client 8).
  void AddStock() {
    // The rows are chosen for their edges: a type of 0 that must not be offered, a name in small
    // letters to show how the list sorts, and a thickness on one product alone to show when it is
    // added to the name.
    didodevo::STOCK stock;
    AddRow(stock, {{"PRODUCTREF", 1.0}, {"TYPE", 1.0}, {"PRODUCT", std::string("Clear Float")}, {"THICK", 6.0}});
    AddRow(stock, {{"PRODUCTREF", 2.0}, {"TYPE", 1.0}, {"PRODUCT", std::string("Grey Float")}});
    AddRow(stock, {{"PRODUCTREF", 3.0}, {"TYPE", 0.0}, {"PRODUCT", std::string("No Type")}});
    AddRow(stock, {{"PRODUCTREF", 4.0}, {"TYPE", 1.0}, {"PRODUCT", std::string("Acme Mirror")}, {"CLIENTREF", 7.0}});
    AddRow(stock, {{"PRODUCTREF", 5.0}, {"TYPE", 1.0}, {"PRODUCT", std::string("bay Tint")}, {"CLIENTREF", 8.0}});
  }
  void AddServices() {
    // Neither the order of adding nor the service numbers follow the alphabet, so a list that
    // comes out by name has really been sorted.
    didodevo::SERVICE services;
    AddRow(services, {{"SERVICEREF", 3.0}, {"TYPE", std::string("polish")}});
    AddRow(services, {{"SERVICEREF", 9.0}, {"TYPE", std::string("Arris")}});
    AddRow(services, {{"SERVICEREF", 1.0}, {"TYPE", std::string("Hole")}});
  }

  // The client view on client, and the page view limited to it.
  void Stand(peldll::TableObject& page, double client) {
    // The page is tied to the client view before that view moves, so the seek brings both to the
    // client. A failed assertion here ends this helper but not the test that called it.
    ASSERT_TRUE(LimitToClient(client_, page).ok());
    ASSERT_TRUE(client_.seek(runtime::Value(client)));
  }

  // Column of the rows the grid shows, in its order.
  static std::vector<std::string> Shown(peldll::BBROWSERCOLOR& grid, const char* column) {
    std::vector<std::string> out;
    // Goes through the grid's own rows and not the table's, so the client limit and the grid's
    // order are part of what is compared. The texts come back trimmed.
    grid.forEachRow([&](xbase::DataServer& s) { out.push_back(Text(s, column)); });
    return out;
  }

  bool Asked(const std::string& text) const {
    // Questions are recorded apart from the message boxes, so clearing the boxes does not lose
    // them.
    for (const windows_testing::Box& q : sink_.questions) {
      if (q.text == text) return true;
    }
    return false;
  }

  // Live code rows of a client in a code table (by a view of its own).
  template <class T>
  static int Rows(double client) {
    // A new object carries no client limit, so it walks the whole table and also counts rows of a
    // client that no page is showing.
    T t;
    int n = 0;
    for (t.goTop(); !t.eof(); t.skip()) {
      if (!t.deleted() && Num(t, "CLIENTREF") == client) ++n;
    }
    return n;
  }

  // The order of these members matters: the folder's tables must exist before client_ opens its
  // view, and as members are destroyed in reverse, the view is gone before the folder.
  CodesFolder folder_;
  windows_testing::FastLocks fast_;
  windows_testing::RecordingSink sink_;
  didodevo::CLIENTLOOKUP client_;
};

// --- the writer

TEST_F(ClientCodes, OneRowPerClientItemAndReference) {
  didodevo::CLISTOCK codes;
  // A code is given as client, item number, item text and reference.
  ASSERT_TRUE(AddClientCode(codes, kStockCodeColumns, {7, 1, "Clear Float 6.00mm", "CF6"}).ok());
  EXPECT_EQ(Text(codes, "PRODUCT"), "Clear Float 6.00mm") << "left on the new row";
  EXPECT_FALSE(codes.table().recordLocked(codes.recNo())) << "nothing left locked";
  struct Case {
    const char* name;
    ClientCode code;
    xbase::Code expected;
  };
  // The cases run in this order on one table, so each meets the rows left by those before it.
  // Client, item and reference must all agree for a row to be a repeat; the item's text does not
  // decide. The reference "CF" follows "CF6" on purpose, as a search by the beginning of a key
  // could take the longer one for a match.
  const Case cases[] = {
      {"the same code again", {7, 1, "Clear Float 6.00mm", "CF6"}, xbase::Code::kExists},
      {"the same code in other case and blanks", {7, 1, "Clear Float 6.00mm", " cf6 "}, xbase::Code::kExists},
      {"a second code for the product", {7, 1, "Clear Float 6.00mm", "CF6-B"}, xbase::Code::kOk},
      {"the code for another product", {7, 2, "Grey Float", "CF6"}, xbase::Code::kOk},
      {"another client's same code", {8, 1, "Clear Float 6.00mm", "CF6"}, xbase::Code::kOk},
      {"a code that begins like one held", {7, 1, "Clear Float 6.00mm", "CF"}, xbase::Code::kOk},
      {"no product", {7, 0, "", "X1"}, xbase::Code::kInvalidArgument},
      {"no reference", {7, 2, "Grey Float", "   "}, xbase::Code::kInvalidArgument},
  };
  for (const Case& c : cases) {
    const xbase::Status st = AddClientCode(codes, kStockCodeColumns, c.code);
    EXPECT_EQ(st.code(), c.expected) << c.name << ": " << st.message();
    if (c.expected == xbase::Code::kExists) {
      EXPECT_EQ(st.message(), kDuplicateCode) << c.name;
    }
  }
  // The first CF6 and the three accepted cases for client 7 (CF6-B, CF6 for product 2, and CF)
  // make four; the refused ones added nothing.
  EXPECT_EQ(Rows<didodevo::CLISTOCK>(7), 4);
  EXPECT_EQ(Rows<didodevo::CLISTOCK>(8), 1);
  // A deleted row no longer counts.
  ASSERT_TRUE(codes.table().setOrder("reference"));
  // The key of this order is the client number set right in six characters, then the reference:
  // five blanks, "8", "CF6".
  ASSERT_TRUE(codes.seek(runtime::Value(runtime::Str(8, 6) + "CF6")));
  // The row is locked before it is deleted and released afterwards, so that the writer can take
  // the file lock for the next code.
  ASSERT_TRUE(peldll::LockRow(codes.table()));
  ASSERT_TRUE(codes.table().deleteRecord());
  ASSERT_TRUE(peldll::Release(codes.table()));
  EXPECT_TRUE(AddClientCode(codes, kStockCodeColumns, {8, 1, "Clear Float 6.00mm", "CF6"}).ok());
}

TEST_F(ClientCodes, AHeldFileOrALongTextWritesNothingWrong) {
  didodevo::CLIENTSERVICE codes;
  didodevo::CLIENTSERVICE other;
  // The lock is held through a second object, as another workstation would hold it. The writer
  // returns kLocked with the text for the user and does not wait for the release.
  ASSERT_TRUE(peldll::LockWholeFile(other.table()));
  const xbase::Status held = AddClientCode(codes, kServiceCodeColumns, {7, 3, "polish", "P1"});
  EXPECT_EQ(held.code(), xbase::Code::kLocked);
  EXPECT_EQ(held.message(), "Unable to Lock File - File : CSERVICE is Already in Use - Please Try Again");
  ASSERT_TRUE(peldll::Release(other.table()));
  // The refusal comes before a row is added, so no empty or half filled row stays behind.
  EXPECT_EQ(Rows<didodevo::CLIENTSERVICE>(7), 0);
  // The service's name is a copy for the list: a long one is cut to the column.
  const std::string longName(40, 'x');
  ASSERT_TRUE(AddClientCode(codes, kServiceCodeColumns, {7, 3, longName, "P1"}).ok());
  didodevo::CLIENTSERVICE read;
  read.goTop();
  // The 40 letters are cut to the column's 25 and the save still succeeds; the number and the
  // reference are stored whole.
  EXPECT_EQ(Text(read, "SERVICENAM"), std::string(25, 'x'));
  EXPECT_EQ(Num(read, "SERVICEREF"), 3);
  EXPECT_EQ(Text(read, "REFERENCE"), "P1");
}

// --- the stock codes page and its form

TEST_F(ClientCodes, StockCodesAreAddedFromTheFormAndListedForTheClient) {
  AddStock();
  didodevo::CLISTOCK page;
  AddRow(page, {{"CLIENTREF", 7.0},
                {"PRODUCTREF", 2.0},
                {"PRODUCT", std::string("Grey Float")},
                {"REFERENCE", std::string("G1")}});
  // A row of the other client, so that the page's limit has something to keep out.
  AddRow(page, {{"CLIENTREF", 8.0},
                {"PRODUCTREF", 1.0},
                {"PRODUCT", std::string("Bayside Clear")},
                {"REFERENCE", std::string("B1")}});
  Stand(page, 7);
  CLIENTSTOCKCODE list(nullptr, page, client_);
  list.resize(520, 300);
  list.show();
  EXPECT_EQ(list.windowTitle(), "Stock Codes");
  EXPECT_EQ(list.oGrid->getColumn("PRODUCT")->caption(), "Product");
  EXPECT_EQ(list.oGrid->getColumn("PRODUCTREF")->caption(), "Productref");
  EXPECT_EQ(list.oGrid->getColumn("REFERENCE")->caption(), "Reference");
  EXPECT_GE(list.nWindowWidth, 280 + 82 + 187) << "the window is sized to every column, the frozen one too";
  EXPECT_EQ(Shown(*list.oGrid, "PRODUCT"), std::vector<std::string>{"Grey Float"}) << "only the shown client's";
  // The base key is the client number in six characters, the same form that begins the keys of the
  // code table's orders.
  EXPECT_EQ(list.BaseKeyGet(), std::optional<std::string>("     7"));

  // The list hands out a form that may delete itself on closing, so it is held by a guarded
  // pointer here and in the other tests.
  QPointer<CLIENTSCFORMSTOCK> form = list.AddRecord();
  ASSERT_TRUE(form);
  EXPECT_EQ(form->windowTitle(), "Client Stock Code Form");
  EXPECT_EQ(form->client(), 7);
  // The form's products are not limited to the client: client 8's "bay Tint" is offered to client
  // 7 as well. The thickness is part of the name where the product has one, so product 1 reads
  // "Clear Float 6.00mm" and product 2 just "Grey Float".
  std::vector<std::string> offered;
  for (int i = 0; i < form->mProduct->count(); ++i) offered.push_back(form->mProduct->itemText(i).toStdString());
  EXPECT_EQ(offered, (std::vector<std::string>{"Acme Mirror", "bay Tint", "Clear Float 6.00mm", "Grey Float"}))
      << "every product with a type, sorted in any case";

  // Nothing chosen: told, nothing added, the form stays.
  QTest::keyClicks(form->mReference, "C6");
  QTest::mouseClick(form->saveButton, Qt::LeftButton);
  EXPECT_TRUE(sink_.saw("Please Select A Product"));
  EXPECT_TRUE(form->isVisible());
  // A product typed in other case is the product; its own text is kept.
  form->mProduct->lineEdit()->setFocus();
  QTest::keyClicks(form->mProduct->lineEdit(), "clear float 6.00MM");
  // The typed text is matched to the list without regard to case, which gives product 1. The row
  // saved below still gets the list's spelling and not the typed one.
  EXPECT_EQ(form->MPRODUCT(), 1);
  // This button saves and keeps the form open with its values, so another code can be entered from
  // them; added counts the rows saved so far.
  QTest::mouseClick(form->saveAddButton, Qt::LeftButton);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->added(), 1);
  EXPECT_EQ(Shown(*list.oGrid, "PRODUCT"), (std::vector<std::string>{"Clear Float 6.00mm", "Grey Float"}))
      << "the list shows the new code at once, by product text";
  EXPECT_EQ(list.oGrid->currentRecno(), 1u) << "moved to the last row (Grey Float)";
  // Pressed again unchanged: the same code is refused, the values stay.
  sink_.boxes.clear();
  // The form still holds product 1 and C6, so this press offers the writer the triple it has just
  // stored. The count of 2 is the G1 row and the first C6.
  QTest::mouseClick(form->saveAddButton, Qt::LeftButton);
  EXPECT_TRUE(sink_.saw(std::string(kDuplicateCode)));
  EXPECT_EQ(Rows<didodevo::CLISTOCK>(7), 2);
  EXPECT_EQ(form->MREFERENCE(), "C6");
  // Only the reference changed: a second code for the product, then closed.
  form->mReference->selectAll();
  QTest::keyClicks(form->mReference, "C6-TRADE");
  QTest::mouseClick(form->saveButton, Qt::LeftButton);
  QApplication::processEvents();
  // The form may be just hidden or already deleted once the events have run; either counts as
  // closed.
  EXPECT_TRUE(form.isNull() || !form->isVisible());
  // G1, C6 and C6-TRADE. The row of client 8 is untouched.
  EXPECT_EQ(Rows<didodevo::CLISTOCK>(7), 3);
  EXPECT_EQ(Rows<didodevo::CLISTOCK>(8), 1);

  didodevo::CLISTOCK read;
  ASSERT_TRUE(read.table().setOrder("reference"));
  ASSERT_TRUE(read.seek(runtime::Value(runtime::Str(7, 6) + "C6-TRADE")));
  EXPECT_EQ(Num(read, "PRODUCTREF"), 1);
  EXPECT_EQ(Text(read, "PRODUCT"), "Clear Float 6.00mm");
  // The code keeps the text it got, whatever the product is called later.
  didodevo::STOCKLOOKUP stock;
  ASSERT_TRUE(stock.seek(runtime::Value(1.0)));
  ASSERT_TRUE(peldll::LockRow(stock.table()));
  ASSERT_TRUE(stock.fieldPut("PRODUCT", runtime::Value(std::string("Clear Float Renamed"))));
  ASSERT_TRUE(peldll::Release(stock.table()));
  // Goes to its own record again, so that the text is read after the rename. The code row holds a
  // copy of the name and not a link to it.
  read.table().goTo(read.recNo());
  EXPECT_EQ(Text(read, "PRODUCT"), "Clear Float 6.00mm");
}

TEST_F(ClientCodes, SaveAndExitStaysOpenWhenTheFileIsHeld) {
  AddStock();
  didodevo::CLISTOCK page;
  Stand(page, 7);
  CLIENTSTOCKCODE list(nullptr, page, client_);
  QPointer<CLIENTSCFORMSTOCK> form = list.AddRecord();
  ASSERT_TRUE(form);
  form->MPRODUCT(2);
  form->MREFERENCE("G7");
  didodevo::CLISTOCK other;
  // The file is taken after the form has been filled in, so the refusal falls on the save and not
  // on the opening.
  ASSERT_TRUE(peldll::LockWholeFile(other.table()));
  EXPECT_FALSE(form->SAVEBUTTON());
  EXPECT_TRUE(sink_.saw("Unable to Lock File - File : CLISTOCK is Already in Use - Please Try Again"));
  // A close that had been asked for would take effect while events run; without this the form
  // could look open just because its closing was still waiting.
  QApplication::processEvents();
  ASSERT_TRUE(form);
  EXPECT_TRUE(form->isVisible()) << "nothing was added: the form stays";
  EXPECT_EQ(form->MPRODUCT(), 2);
  ASSERT_TRUE(peldll::Release(other.table()));
  // The same form is saved again with nothing entered anew, which shows that the refusal left it
  // usable.
  EXPECT_TRUE(form->SAVEBUTTON());
  EXPECT_EQ(Rows<didodevo::CLISTOCK>(7), 1);
  EXPECT_EQ(Shown(*list.oGrid, "REFERENCE"), std::vector<std::string>{"G7"});
}

TEST_F(ClientCodes, TheStockCodeListDeletesTheSelectedRows) {
  didodevo::CLISTOCK page;
  // AddRow returns the record number, which the grid uses below to select this row.
  const uint32_t a = AddRow(
      page, {{"CLIENTREF", 7.0}, {"PRODUCTREF", 1.0}, {"PRODUCT", std::string("A")}, {"REFERENCE", std::string("1")}});
  AddRow(page,
         {{"CLIENTREF", 7.0}, {"PRODUCTREF", 2.0}, {"PRODUCT", std::string("B")}, {"REFERENCE", std::string("2")}});
  Stand(page, 7);
  CLIENTSTOCKCODE list(nullptr, page, client_);
  list.show();
  // One of the two rows is selected, so the other shows that the deletion keeps to the selection.
  // The question is agreed to, as the sink's answer has not been changed.
  list.oGrid->selectRecord(a, true);
  list.DeleteRecord();
  EXPECT_TRUE(Asked("Confirm Delete Selected Item(s)"));
  EXPECT_EQ(Shown(*list.oGrid, "PRODUCT"), std::vector<std::string>{"B"});
  // The client view past its last client: no form to add to nobody.
  client_.goBottom();
  // One step beyond the last record leaves the view on no client, and AddRecord then returns null,
  // which callers have to expect.
  client_.skip();
  EXPECT_EQ(list.AddRecord(), nullptr);
}

TEST_F(ClientCodes, TypingFindsTheClientsCodeByProductText) {
  didodevo::CLISTOCK page;
  // "Green Tint" of client 8 sorts before "Grey Float", so a search for "gr" over the whole table
  // would stop there. Within client 7's rows the first match is "Grey Float".
  for (const auto& [client, product] : {std::pair{7.0, "Clear Float"}, std::pair{7.0, "Grey Float"},
                                        std::pair{7.0, "Mirror"}, std::pair{8.0, "Green Tint"}}) {
    AddRow(page, {{"CLIENTREF", client},
                  {"PRODUCTREF", 1.0},
                  {"PRODUCT", std::string(product)},
                  {"REFERENCE", std::string("R")}});
  }
  Stand(page, 7);
  CLIENTSTOCKCODE list(nullptr, page, client_);
  list.show();
  // Typed keys reach the table only when its window is active and it has the focus, so the
  // activation is processed before the focus is set.
  list.activateWindow();
  QApplication::processEvents();
  list.oGrid->tableView()->setFocus();
  QTest::keyClicks(list.oGrid->tableView(), "gr");
  EXPECT_EQ(Text(page, "PRODUCT"), "Grey Float") << "sought within the client's codes";
  // The search moves the page's table and the grid together; if they parted, a later action could
  // work on a row other than the highlighted one.
  EXPECT_EQ(list.oGrid->currentRecno(), page.recNo());
}

// --- the service codes page and its form

TEST_F(ClientCodes, ServiceCodesAreListedByNameAndAddedFromTheForm) {
  AddServices();
  didodevo::CLIENTSERVICE page;
  AddRow(page, {{"CLIENTREF", 7.0},
                {"SERVICEREF", 3.0},
                {"SERVICENAM", std::string("polish")},
                {"REFERENCE", std::string("PL")}});
  AddRow(page, {{"CLIENTREF", 7.0},
                {"SERVICEREF", 9.0},
                {"SERVICENAM", std::string("Arris")},
                {"REFERENCE", std::string("AR")}});
  AddRow(
      page,
      {{"CLIENTREF", 8.0}, {"SERVICEREF", 1.0}, {"SERVICENAM", std::string("Hole")}, {"REFERENCE", std::string("H")}});
  Stand(page, 7);
  CLIENTSERVICECODE list(nullptr, page, client_);
  list.show();
  EXPECT_EQ(list.windowTitle(), "Service Codes");
  EXPECT_EQ(list.oGrid->getColumn("SERVICENAM")->caption(), "Service");
  EXPECT_EQ(list.oGrid->getColumn("SERVICEREF")->caption(), "Ref.");
  EXPECT_EQ(list.oGrid->getColumn("REFERENCE")->caption(), "Client Ref.");
  // "polish" was added first but is listed second, so the order comes from the name. Client 8's
  // "Hole" stays out.
  EXPECT_EQ(Shown(*list.oGrid, "SERVICENAM"), (std::vector<std::string>{"Arris", "polish"}));

  QPointer<CLIENTSCFORMSERVICE> form = list.AddRecord();
  ASSERT_TRUE(form);
  EXPECT_EQ(form->windowTitle(), "Client Service Code Form");
  EXPECT_EQ(form->productLabel->text(), "Service:");
  ASSERT_EQ(form->mProduct->count(), 3);
  EXPECT_EQ(form->mProduct->itemText(0), "Arris");
  form->mProduct->setCurrentIndex(form->mProduct->findText("Hole"));
  // The form gives the service's number and not its place in the list: "Hole" stands second but
  // has number 1.
  EXPECT_EQ(form->MPRODUCT(), 1);
  form->MREFERENCE("HL");
  EXPECT_TRUE(form->SAVEBUTTON());
  // The new row appears at its place by name without the test refreshing the grid.
  EXPECT_EQ(Shown(*list.oGrid, "SERVICENAM"), (std::vector<std::string>{"Arris", "Hole", "polish"}));
  // Client 8 already had a code for this service; the save has neither added to its rows nor
  // changed their number.
  EXPECT_EQ(Rows<didodevo::CLIENTSERVICE>(8), 1);
}

TEST_F(ClientCodes, DeletingHighlightedServiceCodesSkipsTheOneHeldElsewhere) {
  didodevo::CLIENTSERVICE page;
  std::vector<uint32_t> recs;
  for (const char* name : {"Arris", "Bevel", "Cutout"}) {
    recs.push_back(AddRow(page, {{"CLIENTREF", 7.0},
                                 {"SERVICEREF", 1.0},
                                 {"SERVICENAM", std::string(name)},
                                 {"REFERENCE", std::string(name)}}));
  }
  Stand(page, 7);
  CLIENTSERVICECODE list(nullptr, page, client_);
  list.show();
  for (uint32_t r : recs) list.oGrid->selectRecord(r, true);
  // Declined: nothing goes.
  sink_.answer = false;
  // The question is asked before a row is touched, so a refusal leaves the three rows as they
  // were.
  list.DeleteRecord();
  EXPECT_TRUE(Asked("Confirm Delete Highlighted Item(s)?"));
  EXPECT_EQ(Rows<didodevo::CLIENTSERVICE>(7), 3);
  // Agreed, with the second row held by another workstation.
  sink_.answer = true;
  sink_.boxes.clear();
  didodevo::CLIENTSERVICE other;
  // The second object must stand on the row before locking it, as the lock is taken on the current
  // record; the rows before and after stay free.
  ASSERT_TRUE(other.goTo(recs[1]));
  ASSERT_TRUE(peldll::LockRow(other.table()));
  list.DeleteRecord();
  ASSERT_TRUE(peldll::Release(other.table()));
  // One warning for one held row: the deletion tells of it and goes on, so "Cutout", which comes
  // after the held "Bevel", is deleted as well.
  int lockWarnings = 0;
  for (const windows_testing::Box& b : sink_.boxes) {
    if (b.text.find("Unable to Lock Record") != std::string::npos) ++lockWarnings;
  }
  EXPECT_EQ(lockWarnings, 1);
  EXPECT_EQ(Shown(*list.oGrid, "SERVICENAM"), std::vector<std::string>{"Bevel"});
  EXPECT_EQ(Rows<didodevo::CLIENTSERVICE>(7), 1);
}

// --- the client's own stock items

TEST_F(ClientCodes, StockItemsListsTheClientsOwnStock) {
  AddStock();
  didodevo::STOCK page;
  // The stock page is put in client order before it is limited to the client; the code tables are
  // limited without such a step.
  ASSERT_TRUE(page.table().setOrder("client"));
  Stand(page, 7);
  CLIENTSTOCK list(nullptr, page, client_);
  list.show();
  EXPECT_EQ(list.windowTitle(), "Stock Items");
  // Products 1 to 3 carry no client and product 5 belongs to client 8, which leaves product 4
  // alone.
  EXPECT_EQ(Shown(*list.oGrid, "PRODUCT"), std::vector<std::string>{"Acme Mirror"});
  // The client window moves its client view: the page follows.
  ASSERT_TRUE(client_.seek(runtime::Value(8.0)));
  // The page is not told that the client view has moved, so the test asks the grid to show its
  // rows again.
  list.oGrid->refresh();
  EXPECT_EQ(Shown(*list.oGrid, "PRODUCT"), std::vector<std::string>{"bay Tint"});
}

TEST_F(ClientCodes, AnEmptyStockTableOffersNoProduct) {
  // The form stands without a list behind it and is given the client number directly. An empty
  // stock table must still give a form that opens.
  CLIENTSCFORMSTOCK form(nullptr, 7, nullptr);
  EXPECT_EQ(form.mProduct->count(), 0);
  form.MREFERENCE("X");
  // With nothing to choose, the save answers false and tells the user, though a reference has been
  // entered.
  EXPECT_FALSE(form.SAVEADDBUTTON());
  EXPECT_TRUE(sink_.saw("Please Select A Product"));
}

// GLASS_SCREENSHOT_DIR names the folder (skipped without it): the three
// pages and the two forms at their own sizes.
TEST_F(ClientCodes, Screenshot) {
  const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
  if (dir == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR is not set";
  const QString at = QString::fromLatin1(dir) + "/";
  AddStock();
  AddServices();
  didodevo::CLISTOCK stockCodes;
  for (const auto& [ref, product, code] :
       {std::tuple{1.0, "Clear Float 6.00mm", "CF6"}, std::tuple{2.0, "Grey Float", "GRY-FLT"}}) {
    AddRow(
        stockCodes,
        {{"CLIENTREF", 7.0}, {"PRODUCTREF", ref}, {"PRODUCT", std::string(product)}, {"REFERENCE", std::string(code)}});
  }
  didodevo::CLIENTSERVICE serviceCodes;
  AddRow(serviceCodes, {{"CLIENTREF", 7.0},
                        {"SERVICEREF", 9.0},
                        {"SERVICENAM", std::string("Arris")},
                        {"REFERENCE", std::string("ARR")}});
  Stand(stockCodes, 7);
  // Stand has already limited the first page and sought the client; the other two are limited to
  // the same view, so the one seek below places the three of them.
  ASSERT_TRUE(LimitToClient(client_, serviceCodes).ok());
  didodevo::STOCK stock;
  ASSERT_TRUE(stock.table().setOrder("client"));
  ASSERT_TRUE(LimitToClient(client_, stock).ok());
  ASSERT_TRUE(client_.seek(runtime::Value(7.0)));

  CLIENTSTOCKCODE codes(nullptr, stockCodes, client_);
  codes.show();
  // A page of the client window takes the window's width.
  codes.resize(620, 260);
  // The new width reaches the page's layout through events, so they run before the picture is
  // taken.
  QApplication::processEvents();
  EXPECT_TRUE(codes.grab().save(at + "client-stock-codes.png"));
  QPointer<CLIENTSCFORMSTOCK> form = codes.AddRecord();
  // Filled in for the picture and closed without saving, so no code is added.
  form->MPRODUCT(1);
  form->MREFERENCE("CF6-TRADE");
  QApplication::processEvents();
  EXPECT_TRUE(form->grab().save(at + "client-stock-code-form.png"));
  form->close();

  CLIENTSERVICECODE services(nullptr, serviceCodes, client_);
  services.show();
  // A page of the client window takes the window's width.
  services.resize(620, 260);
  QPointer<CLIENTSCFORMSERVICE> serviceForm = services.AddRecord();
  serviceForm->MPRODUCT(1);
  serviceForm->MREFERENCE("HOLE-20");
  QApplication::processEvents();
  // A widget's grab draws that widget alone, so the form open in front does not cover the page in
  // the picture.
  EXPECT_TRUE(services.grab().save(at + "client-service-codes.png"));
  EXPECT_TRUE(serviceForm->grab().save(at + "client-service-code-form.png"));
  serviceForm->close();

  CLIENTSTOCK items(nullptr, stock, client_);
  items.show();
  // A page of the client window takes the window's width.
  items.resize(1000, 260);
  QApplication::processEvents();
  EXPECT_TRUE(items.grab().save(at + "client-stock-items.png"));
}

}  // namespace
}  // namespace didodevo::pricing
