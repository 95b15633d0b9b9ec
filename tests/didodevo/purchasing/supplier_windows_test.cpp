// The creditor windows through the real windows: the list by name, a new
// creditor with the next number (only its Details page until stored, a
// full counter refused with nothing added), the notes, the preferred
// supplier, deletion refused while purchase orders name the creditor or
// without the right, and the purchase-order page's access rule.
#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>

#include "didodevo/purchasing/supplier_rules.h"
#include "didodevo/purchasing/windows/purchase_order_windows.h"
#include "didodevo/purchasing/windows/supplier_pages.h"
#include "didodevo/purchasing/windows/supplier_windows.h"
#include "helpers/pel3dll/counters.h"
#include "helpers/pel3dll/record_lock.h"
#include "peldll/app/decision.h"
#include "peldll/tables/secret_box.h"
#include "platform/richtext/notes_editor.h"
#include "tests/didodevo/purchasing/purchasing_fixture.h"
#include "tests/platform/gui/gui_script.h"

namespace didodevo::purchasing {
namespace supplier_windows_test {

using namespace purchasing_testing;

// Runs a command that is expected to ask for a decision and answers it: 1 for yes, 0 for no. The
// reply is registered before the command runs, so a Decision raised inside it finds its answer
// waiting. The script's own failure text is printed if it did not finish as set up.
template <typename F>
void Answering(bool yes, F command) {
  guitest::GuiScript script;
  script.On<peldll::Decision>([yes](peldll::Decision* d) { d->done(yes ? 1 : 0); });
  command();
  EXPECT_TRUE(script.Done()) << script.failure();
}

// Counts the creditors not marked deleted, walking with a Supplier object of its own rather than
// the one a list under test holds. A failed goTop gives 0.
int Suppliers() {
  peldll::Supplier s;
  int n = 0;
  for (bool more = s.goTop(); more && !s.eof(); more = s.skip(1)) n += !s.deleted();
  return n;
}

// The two creditors are numbered against their names: by number zeta (3) comes first, by name
// Alpha (4) does, so a list in the wrong order shows at once. The message sink is declared after
// the folder, so it is destroyed before it.
class SupplierWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    data_.AddSupplier(3, "zeta glass");
    data_.AddSupplier(4, "Alpha Hardware");
  }
  PurchasingFolder data_;
  windows_testing::RecordingSink sink_;
};

TEST_F(SupplierWindows, ListsByNameAndAddsWithTheNextNumber) {
  SUPPLIERLIST list(nullptr);
  EXPECT_EQ(list.windowTitle(), "List of Creditors");
  list.suppliers().goTop();
  EXPECT_EQ(Num(list.suppliers(), "SREFNUM"), 4) << "Alpha first";
  SUPPLIERDETAILS* w = list.SHOWDETAILS(kSupplierDetailsPage, true);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->oTabControl->count(), 1) << "only Details while adding";
  auto* form = qobject_cast<SUPPLIERFORM*>(w->pageOfId(kSupplierDetailsPage));
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->Edit("SREFNUM")->text().isEmpty()) << "no other creditor's number shows";
  form->Edit("MSUPPNAME")->setText("Bay Glass");
  // Qt does not emit textEdited for text set by a program, so the test reports the change to the
  // form itself.
  form->EditChange(form->Edit("MSUPPNAME"));
  ASSERT_TRUE(w->ApplyButton());
  EXPECT_EQ(Suppliers(), 3);
  // 21, not 5: the number comes from a counter and not from the highest creditor on file, which is
  // 4.
  EXPECT_EQ(Num(w->suppliers(), "SREFNUM"), 21);
  EXPECT_EQ(w->MSUPPLIER->text(), "Bay Glass");
  EXPECT_EQ(w->oTabControl->count(), 8) << "every page once stored";
  w->close();
}

TEST_F(SupplierWindows, AFullCounterAddsNothingAndKeepsTheWindow) {
  // The counter is filled before the window opens, so the refusal comes at the save, once a name
  // has been entered.
  data_.Settings({{"SUPPNUM", 999999.0}});
  SUPPLIERLIST list(nullptr);
  SUPPLIERDETAILS* w = list.SHOWDETAILS(kSupplierDetailsPage, true);
  auto* form = qobject_cast<SUPPLIERFORM*>(w->pageOfId(kSupplierDetailsPage));
  form->Edit("MSUPPNAME")->setText("Bay Glass");
  form->EditChange(form->Edit("MSUPPNAME"));
  // Save-and-exit is the harder case, since it would normally close the window; after a refusal
  // the window and the typed name must both remain.
  w->SaveExitButton();
  EXPECT_EQ(Suppliers(), 2) << "no blank creditor";
  // A widget whose parent is not shown is neither visible nor explicitly hidden, so this accepts a
  // window that is merely not on screen and fails for one that was closed.
  EXPECT_TRUE(w->isVisible() || !w->isHidden());
  EXPECT_TRUE(w->ACTION);
  EXPECT_EQ(form->Edit("MSUPPNAME")->text(), "Bay Glass");
  ASSERT_FALSE(sink_.boxes.empty());
  w->close();
}

TEST_F(SupplierWindows, NotesAndNameSavedOnAnExistingCreditor) {
  SUPPLIERLIST list(nullptr);
  // The list has not been moved, so the window must open on the first creditor by name, Alpha.
  SUPPLIERDETAILS* w = list.SHOWDETAILS(kSupplierNotesPage, false);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->MSUPPLIER->text(), "Alpha Hardware");
  auto* notes = qobject_cast<SUPPLIERNOTES*>(w->pageOfId(kSupplierNotesPage));
  ASSERT_NE(notes, nullptr);
  notes->MNOTES->edit()->setPlainText("Deliveries before noon");
  ASSERT_TRUE(w->ApplyButton());
  // Reads the creditor back by number through a separate object, so the stored row is checked and
  // not what the window still holds.
  didodevo::SUPPLIERLOOKUP s(runtime::Value(4.0));
  EXPECT_NE(s.fieldGet("NOTES").text().find("Deliveries before noon"), std::string::npos);
  w->close();
}

TEST_F(SupplierWindows, PreferredSupplierAndDeletion) {
  // Order 55 names zeta (3) and leaves Alpha (4) free, so one deletion over both rows must give
  // two different outcomes.
  data_.AddOrder({{"PREFNUM", 55.0}, {"SREFNUM", 3.0}});
  SUPPLIERLIST list(nullptr);
  list.suppliers().goTop();  // Alpha (4)
  list.PREFERREDSUPPLIER();
  didodevo::GCP gcp;
  EXPECT_EQ(Num(gcp, "PREFERSUP"), 4);
  // Without the Purchase Orders right nothing is deleted.
  data_.Rights(didodevo::rights::kUtilities);
  list.DeleteRecord();
  EXPECT_EQ(Suppliers(), 2);
  data_.Rights(0x7FFFFFFF);
  list.oGrid->selectAll();
  // Both rows are selected: Alpha goes and zeta is refused, taking the count from 2 to 1. One
  // refused row must not stop the other.
  Answering(true, [&] { list.DeleteRecord(); });
  EXPECT_EQ(Suppliers(), 1) << "zeta is named by purchase order 55";
  bool told = false;
  for (const auto& b : sink_.boxes) told = told || b.text.find("Purchase Order : 55") != std::string::npos;
  EXPECT_TRUE(told);
  // Declined: nothing.
  list.suppliers().goTop();
  Answering(false, [&] { list.DeleteRecord(); });
  EXPECT_EQ(Suppliers(), 1);
}

// Another workstation raising a purchase order for the creditor holds the
// order counter; the deletion waits for it and, checking under its locks,
// finds the new order and keeps the creditor.
TEST_F(SupplierWindows, ADeletionChecksAndDeletesUnderOneChange) {
  didodevo::GLASS elsewhere;
  // The lock must be held before the deletion starts, or the deletion would have nothing to wait
  // for.
  ASSERT_TRUE(elsewhere.goTop() && peldll::LockRow(elsewhere.table()));
  bool raised = false;
  // Runs while the deletion waits for the lock. The first call adds order 56 for Alpha and then
  // releases the counter, so the wait can end; later calls do nothing. A deletion that looked for
  // orders before taking its lock would have found none and removed Alpha.
  pel3dll::SetLockPause([&](int) {
    if (raised) return;
    raised = true;
    data_.AddOrder({{"PREFNUM", 56.0}, {"SREFNUM", 4.0}});
    ASSERT_TRUE(peldll::Release(elsewhere.table()));
  });
  peldll::Supplier suppliers;
  uint32_t alpha = 0;
  for (bool more = suppliers.goTop(); more && !suppliers.eof(); more = suppliers.skip(1))
    if (Num(suppliers, "SREFNUM") == 4) alpha = suppliers.recNo();
  ASSERT_NE(alpha, 0u);
  const std::string why = didodevo::purchasing::DeleteSupplier(suppliers, alpha);
  // The earlier callback refers to this test's local variables, so it is replaced before they go
  // out of scope.
  pel3dll::SetLockPause([](int) {});
  EXPECT_TRUE(raised) << "the deletion never waited for the order counter";
  EXPECT_EQ(why, "Creditor Is In Use - Cannot Delete! - Purchase Order : 56");
  EXPECT_EQ(Suppliers(), 2);
  // Free, and named by nothing, the other creditor goes.
  uint32_t zeta = 0;
  for (bool more = suppliers.goTop(); more && !suppliers.eof(); more = suppliers.skip(1))
    if (Num(suppliers, "SREFNUM") == 3) zeta = suppliers.recNo();
  // An empty string means the creditor was deleted; otherwise the result is the reason for
  // refusing.
  EXPECT_EQ(didodevo::purchasing::DeleteSupplier(suppliers, zeta), "");
  EXPECT_EQ(Suppliers(), 1);
}

TEST_F(SupplierWindows, APurchaseOrderOpensForItsRaiserOrWithTheRight) {
  data_.AddOrder({{"PREFNUM", 60.0}, {"SREFNUM", 4.0}, {"PAY_NO", 8.0}});
  SUPPLIERLIST list(nullptr);
  list.suppliers().goTop();
  SUPPLIERDETAILS* w = list.SHOWDETAILS(kSupplierOrdersPage, false);
  auto* page = qobject_cast<SUPPLIERPOLIST*>(w->pageOfId(kSupplierOrdersPage));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Num(page->orders(), "PREFNUM"), 60) << "the creditor's own purchase orders";
  // The rights stay the same for both attempts below and just the pay number changes: 5 did not
  // raise order 60 and is refused, 8 did and gets the window.
  data_.Rights(didodevo::rights::kPurchaseOrders);
  pel3dll::SetPayno(5);
  EXPECT_EQ(page->DETAILSTAB(false, 1), nullptr);
  ASSERT_FALSE(sink_.boxes.empty());
  EXPECT_EQ(sink_.boxes.back().text, "Access Denied");
  pel3dll::SetPayno(8);
  QWidget* po = page->DETAILSTAB(false, 1);
  ASSERT_NE(po, nullptr);
  po->close();
  // The pay number is set through a free function and would outlast this test, so it is put back
  // to -1.
  pel3dll::SetPayno(-1);
  w->close();
}

}  // namespace supplier_windows_test
}  // namespace didodevo::purchasing

namespace didodevo::purchasing {
namespace supplier_windows_test {

TEST_F(SupplierWindows, TheWebPasswordIsStoredProtectedAndNeverShown) {
  std::string keys = (std::filesystem::temp_directory_path() / "glass-keys-XXXXXX").string();
  // mkdtemp replaces the X's within the string itself, so keys holds the real folder name from
  // here on.
  ASSERT_NE(::mkdtemp(keys.data()), nullptr);
  peldll::SetInstallationKeyPath(keys + "/installation.key");
  SUPPLIERLIST list(nullptr);
  SUPPLIERDETAILS* w = list.SHOWDETAILS(kSupplierWebPage, false);
  auto* web = qobject_cast<SUPPLIERWEBFORM*>(w->pageOfId(kSupplierWebPage));
  ASSERT_NE(web, nullptr);
  EXPECT_EQ(web->Edit("MWEBPWORD")->echoMode(), QLineEdit::Password);
  EXPECT_EQ(web->Edit("MWEBPWORD")->maxLength(), peldll::kWebPasswordLength) << "what the column holds";
  web->Edit("MWEBID")->setText("corvan");
  web->EditChange(web->Edit("MWEBID"));
  // Typed as key events, so no EditChange call is needed here. The markup-like ending checks that
  // such characters come back unaltered.
  QTest::keyClicks(web->Edit("MWEBPWORD"), "s3cret</E>");
  ASSERT_TRUE(w->ApplyButton());
  EXPECT_TRUE(web->Edit("MWEBPWORD")->text().isEmpty()) << "never shown again";
  didodevo::SUPPLIERLOOKUP s(runtime::Value(4.0));
  EXPECT_EQ(runtime::AllTrim(s.fieldGet("WEBID").text()), "corvan");
  EXPECT_EQ(s.fieldGet("WEBPWORD").text().find("s3cret"), std::string::npos) << "not in the clear";
  const peldll::SecretResult back = s.WebPassword();
  ASSERT_TRUE(back.ok) << back.message;
  EXPECT_EQ(back.text, "s3cret</E>");
  // Saved again without typing one: the stored password stays.
  web->Edit("MWEBURL")->setText("supplier.example");
  web->EditChange(web->Edit("MWEBURL"));
  // The password box is empty at this save, which must count as unchanged and not as a new blank
  // password.
  ASSERT_TRUE(w->ApplyButton());
  didodevo::SUPPLIERLOOKUP again(runtime::Value(4.0));
  EXPECT_EQ(again.WebPassword().text, "s3cret</E>");
  w->close();
  std::filesystem::remove_all(keys);
}

// Just the positive status is accepted. 0 and -1 share a message, -2 has its own, and -3, text
// that is no number and an empty reply are refused without a message.
TEST(SupplierAccount, TheStatusInAReply) {
  windows_testing::RecordingSink sink;
  const struct {
    const char* g072;
    bool ok;
    const char* told;
  } cases[] = {
      {"5", true, ""},
      {"0", false, "There appears to be a problem with your account, please call Alpha Glass on 02 9999 0000"},
      {"-1", false, "There appears to be a problem with your account, please call Alpha Glass on 02 9999 0000"},
      {"-2", false, "Your account is closed, please call Alpha Glass on 02 9999 0000"},
      {"-3", false, ""},
      {"abc", false, ""},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.g072);
    sink.boxes.clear();
    // The name is passed in capitals and both values end in a space; the expected messages show
    // the name recased and the spaces gone.
    EXPECT_EQ(didodevo::purchasing::CORVANSUPPLIERACCESSOK(c.g072, "ALPHA GLASS ", "02 9999 0000 "), c.ok);
    // No box is read as empty text, so one comparison covers the silent rows as well.
    EXPECT_EQ(sink.boxes.empty() ? std::string() : sink.boxes[0].text, c.told);
  }
}

}  // namespace supplier_windows_test
}  // namespace didodevo::purchasing
